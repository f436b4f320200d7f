#pragma once
// Components of a form file found in its text notation, as formconv lays it out: one property
// per line, two spaces of indent per level, each object closed by "end" at its own indent.
#include <QList>
#include <QString>
#include <QStringList>

/** Where one component's `object Name: TClass` ... `end` lies in a form text's lines. */
struct TFormObjectSpan {
    QString Name;
    QString ClassName;
    int Indent = 0;  // spaces before "object"
    int First = 0;   // the "object" line
    int Last = 0;    // its "end" line
};

/** Every component of Lines (the root first), in the order they appear. */
QList<TFormObjectSpan> FormObjectSpans(const QStringList& Lines);

/** Lines with Shift spaces of indent added (negative: removed) on each line. */
QStringList ShiftIndent(const QStringList& Lines, int Shift);
