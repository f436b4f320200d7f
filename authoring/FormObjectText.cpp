#include "FormObjectText.h"

#include <QHash>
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
    static const QRegularExpression header(
        QStringLiteral("^( *)(?:object|inherited|inline) (?:([A-Za-z_]\\w*): )?([A-Za-z_]\\w*)"
                       "(?: \\[\\d+\\])?$"));
    return header;
}

// "  Name = value" at exactly Indent spaces: a property line of the component at that level.
bool ParseProperty(const QString& Line, int Indent, QString& Name, QString& Value)
{
    static const QRegularExpression property(QStringLiteral("^( *)([A-Za-z_][\\w.]*) = (.*)$"));
    // A name starts right after the indent: most lines (values' continuations) fail here.
    if (Line.size() <= Indent || !(Line[Indent].isLetter() || Line[Indent] == QLatin1Char('_')) ||
        LeadingSpaces(Line) != Indent)
        return false;
    const auto match = property.match(Line);
    if (!match.hasMatch() || match.capturedLength(1) != Indent) return false;
    Name = match.captured(2);
    Value = match.captured(3);
    return true;
}

// Where the component's own child objects (or its "end") begin.
int EndOfOwnProperties(const QStringList& Lines)
{
    for (int i = 1; i < Lines.size(); ++i) {
        if (!MayBeObjectHeader(Lines[i])) continue;
        const auto match = ObjectHeader().match(Lines[i]);
        if (match.hasMatch() && match.capturedLength(1) == 2) return i;
    }
    return static_cast<int>(Lines.size()) - 1;
}

// The component's own properties (Lines[1, End)), each with its value's continuation lines.
QList<TPreservedObjectText::TProperty> OwnProperties(const QStringList& Lines, int End)
{
    QList<TPreservedObjectText::TProperty> properties;
    QString name, value;
    for (int i = 1; i < End; ++i) {
        if (ParseProperty(Lines[i], 2, name, value) || properties.isEmpty())
            properties << TPreservedObjectText::TProperty{name, {}};
        properties.last().Lines << Lines[i];
    }
    return properties;
}

QHash<QString, QStringList> ByName(const QList<TPreservedObjectText::TProperty>& Properties)
{
    QHash<QString, QStringList> byName;
    for (const auto& p : Properties) byName.insert(p.Name, p.Lines);
    return byName;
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

TPreservedObjectText::TPreservedObjectText(const QStringList& Lines, const TSetAside& SetAside)
    : FOriginal(Lines)
{
    const int ownEnd = EndOfOwnProperties(Lines);
    QString name, value;
    for (int i = 0; i < Lines.size(); ++i) {
        const bool own = i > 0 && i < ownEnd && ParseProperty(Lines[i], 2, name, value);
        if (own && SetAside(name, value)) {
            FAside << TAside{Lines[i], {}};
            FAsideNames.insert(name);
            continue;
        }
        FRemaining << Lines[i];
        if (own)
            for (TAside& aside : FAside) aside.Followers << name;
    }
}

QStringList TPreservedObjectText::Restore(const QStringList& Written) const
{
    if (Written == FBaseline) return FOriginal;
    return PutAsideBack(Merge(Written));
}

// The written text, with every property written as right after reading in the file's text
// instead, and without the properties set aside (a default written again gives way to them).
QStringList TPreservedObjectText::Merge(const QStringList& Written) const
{
    const int writtenEnd = EndOfOwnProperties(Written);
    const auto baseline = ByName(OwnProperties(FBaseline, EndOfOwnProperties(FBaseline)));
    const auto original = ByName(OwnProperties(FOriginal, EndOfOwnProperties(FOriginal)));
    QStringList lines{Written.value(0)};
    for (const TProperty& p : OwnProperties(Written, writtenEnd)) {
        if (FAsideNames.contains(p.Name)) continue;
        const bool unchanged = baseline.value(p.Name) == p.Lines && original.contains(p.Name);
        lines << (unchanged ? original.value(p.Name) : p.Lines);
    }
    lines << Written.mid(writtenEnd);
    return lines;
}

QStringList TPreservedObjectText::PutAsideBack(QStringList Lines) const
{
    for (const TAside& aside : FAside) {
        const int ownEnd = EndOfOwnProperties(Lines);
        QHash<QString, int> written;
        QString name, value;
        for (int i = 1; i < ownEnd; ++i)
            if (ParseProperty(Lines[i], 2, name, value)) written.insert(name, i);
        // Properties are written in a fixed order: the first follower still written marks the
        // place.
        int at = ownEnd;
        for (const QString& follower : aside.Followers)
            if (written.contains(follower)) {
                at = written.value(follower);
                break;
            }
        Lines.insert(at, aside.Line);
    }
    return Lines;
}
