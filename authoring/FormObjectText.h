#pragma once
// Components of a form file found in its text notation, as formconv lays it out: one property
// per line, two spaces of indent per level, each object closed by "end" at its own indent.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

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

/** One component's own text as a file had it, kept so that writing the component again
    changes only what was edited. Some of its property lines are set aside: nobody here reads
    them, and they go back where they stood. A property whose written text is what it was right
    after reading keeps the file's own text (a picture stays in the file's encoding). */
class TPreservedObjectText {
public:
    /** Tells whether the component's own property Name, written as Value, is set aside. */
    using TSetAside = std::function<bool(const QString& Name, const QString& Value)>;

    /** Lines: a component's text, starting at indent 0. */
    TPreservedObjectText(const QStringList& Lines, const TSetAside& SetAside);

    /** The component's text without the lines set aside, for reading. */
    const QStringList& Remaining() const { return FRemaining; }
    /** The component's text as written right after it was read. */
    void SetBaseline(const QStringList& Written) { FBaseline = Written; }
    /** Written: the component's text as written now (indent 0); returns the text to save. */
    QStringList Restore(const QStringList& Written) const;

    /** A property of the component itself: its first line and the deeper lines of its value. */
    struct TProperty {
        QString Name;
        QStringList Lines;
    };

private:
    struct TAside {
        QString Line;
        QStringList Followers;  // the properties after it that stayed, in order
    };
    QStringList Merge(const QStringList& Written) const;
    QStringList PutAsideBack(QStringList Lines) const;

    QStringList FOriginal;
    QStringList FRemaining;
    QStringList FBaseline;
    QList<TAside> FAside;
    QSet<QString> FAsideNames;
};
