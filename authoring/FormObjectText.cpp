/*
 * Finds components in form text by their lines, and moves blocks of lines left or right.
 * FormObjectSpans pairs a header line with the first later line that is exactly "end" at the
 * header's own indent, so it depends on regular indentation. ShiftIndent lets a block cut out at
 * one depth be set in at another.
 */
#include "FormObjectText.h"

#include <QRegularExpression>

namespace {

int LeadingSpaces(const QString& Line)
{
    int count = 0;
    while (count < Line.size() && Line[count] == QLatin1Char(' ')) ++count;
    return count;
}

// Whether Line may be an object's first line: checked before the expression, since most lines
// of a form (a picture's digits) are none.
bool MayBeObjectHeader(const QString& Line)
{
    const QStringView rest = QStringView(Line).mid(LeadingSpaces(Line));
    return rest.startsWith(QLatin1String("object ")) || rest.startsWith(QLatin1String("inherited ")) ||
           rest.startsWith(QLatin1String("inline "));
}

const QRegularExpression& ObjectHeader()
{
    // "  object Clip: TVistrel" gives two spaces, Clip and TVistrel; without "Clip: " the name
    // comes back empty.
    static const QRegularExpression header(
        QStringLiteral("^( *)(?:object|inherited|inline) (?:([A-Za-z_]\\w*): )?([A-Za-z_]\\w*)"
                       "(?: \\[\\d+\\])?$"));
    return header;
}

}  // namespace

QList<TFormObjectSpan> FormObjectSpans(const QStringList& Lines)
{
    QList<TFormObjectSpan> spans;
    for (int i = 0; i < Lines.size(); ++i) {
        if (!MayBeObjectHeader(Lines[i])) continue;
        const auto match = ObjectHeader().match(Lines[i]);
        if (!match.hasMatch()) continue;
        TFormObjectSpan span{match.captured(2), match.captured(3),
                             static_cast<int>(match.capturedLength(1)), i, -1};
        const QString end = QString(span.Indent, QLatin1Char(' ')) + QLatin1String("end");
        // The outer loop still goes on from the next line, so nested components get spans of their
        // own; a header without a matching end gets none.
        for (int j = i + 1; j < Lines.size() && span.Last < 0; ++j)
            if (Lines[j] == end) span.Last = j;
        if (span.Last >= 0) spans << span;
    }
    return spans;
}

QStringList ShiftIndent(const QStringList& Lines, int Shift)
{
    QStringList shifted;
    shifted.reserve(Lines.size());
    const QString pad(std::max(Shift, 0), QLatin1Char(' '));
    for (const QString& line : Lines) {
        if (Shift >= 0) shifted << pad + line;
        else shifted << line.mid(std::min(-Shift, LeadingSpaces(line)));
    }
    return shifted;
}
