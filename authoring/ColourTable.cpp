/*
 * Turns CSV bytes into checked table rows. The bytes are decoded to text, a scanner cuts the text
 * into records, the first record that is not blank fixes which column holds what, and each later
 * one becomes a row. The scanner counts lines as it goes, so a fault in a record can be reported
 * with its place. The first fault throws, so a caller gets the whole table or nothing.
 */
#include "ColourTable.h"

#include <QStringDecoder>
#include <QStringList>
#include <algorithm>

namespace {

struct TRecord {
    QStringList Fields;
    int Line = 0;
};

// RFC 4180 records: fields split at commas, double quotes around a field that holds commas,
// quotes or line ends, a doubled quote inside for one quote.
class TCsvScanner {
public:
    // Text and file name are held by reference, so both must outlive the scanner.
    TCsvScanner(const QString& Text, const QString& FileName) : FText(Text), FFile(FileName) {}

    bool Next(TRecord& Record)
    {
        // The line is noted before scanning, because a quoted field may hold line ends and push
        // FLine further on.
        Record = {{}, FLine};
        // Text that ends in a line end stops here, so it yields no extra empty record.
        if (FAt >= FText.size()) return false;
        QString field;
        bool quoted = false;
        for (;;) {
            // The last record may lack a line end; the field gathered so far still counts, so "a,"
            // gives "a" and an empty field.
            if (FAt >= FText.size()) {
                Record.Fields << field;
                return true;
            }
            const QChar c = FText[FAt++];
            // A quote opens a quoted field only as its first character; later in an unquoted field
            // it is kept as plain text. The quoted flag is needed because a closed "" also leaves
            // the field empty.
            if (c == u'"' && field.isEmpty() && !quoted) {
                ReadQuoted(field);
                quoted = true;
            } else if (c == u',') {
                Record.Fields << field;
                field.clear();
                quoted = false;
            } else if (c == u'\n' || c == u'\r') {
                // CRLF is taken as one line end, so the line count goes up once; a lone CR ends a
                // record too.
                if (c == u'\r' && FAt < FText.size() && FText[FAt] == u'\n') ++FAt;
                ++FLine;
                Record.Fields << field;
                return true;
            } else if (quoted) {
                throw EColourTable(Where(FLine) + QStringLiteral("text after a closing quote"));
            } else {
                field += c;
            }
        }
    }

    QString Where(int Line) const { return QStringLiteral("%1: line %2: ").arg(FFile).arg(Line); }

private:
    // Starts just after the opening quote and returns just after the closing one. For "a""b" the
    // doubled quote adds one quote and the field becomes a"b.
    void ReadQuoted(QString& Field)
    {
        // An unclosed quote runs to the end of the text, so the error names the line where it
        // opened.
        const int opened = FLine;
        while (FAt < FText.size()) {
            const QChar c = FText[FAt++];
            if (c == u'"') {
                if (FAt < FText.size() && FText[FAt] == u'"') {
                    Field += u'"';
                    ++FAt;
                    continue;
                }
                return;
            }
            if (c == u'\n') ++FLine;
            Field += c;
        }
        throw EColourTable(Where(opened) + QStringLiteral("a quoted field is not closed"));
    }

    const QString& FText;
    const QString& FFile;
    qsizetype FAt = 0;
    int FLine = 1;
};

// A row of nothing but commas and spaces counts as blank too, not just an empty line.
bool Blank(const TRecord& Record)
{
    return std::all_of(Record.Fields.begin(), Record.Fields.end(),
                       [](const QString& f) { return f.trimmed().isEmpty(); });
}

struct TColumns {
    // -1 marks a column the header lacks; Field then reads it as empty.
    int Name = -1, Colour = -1, X = -1, Y = -1, Hint = -1, Id = -1;
};

TColumns FindColumns(const TRecord& Header, const TCsvScanner& Scanner)
{
    TColumns c;
    for (int i = 0; i < Header.Fields.size(); ++i) {
        const QString title = Header.Fields[i].trimmed().toLower();
        int* column = title == u"name" ? &c.Name : title == u"colour" || title == u"color" ? &c.Colour
                    : title == u"x" ? &c.X : title == u"y" ? &c.Y : title == u"hint" ? &c.Hint
                    : title == u"id" ? &c.Id : nullptr;
        // The first column with a given title wins, and unknown titles are passed over.
        if (column && *column < 0) *column = i;
    }
    const QString where = Scanner.Where(Header.Line);
    if (c.Name < 0) throw EColourTable(where + QStringLiteral("the header has no \"name\" column"));
    if (c.Colour < 0 && (c.X < 0 || c.Y < 0))
        throw EColourTable(where + QStringLiteral("the header has no \"colour\" column (nor \"x\" and \"y\")"));
    return c;
}

// For "#ff8000" the value is 0xff8000, which the shifts split into 255, 128 and 0.
std::optional<QRgb> ParseColour(const QString& Text)
{
    if (Text.size() != 7 || Text[0] != u'#') return std::nullopt;
    bool ok = false;
    const uint value = Text.mid(1).toUInt(&ok, 16);
    // toUInt ignores spaces around a number, so "# ff800" would pass by length and conversion
    // alone; each character is therefore checked as well.
    const auto hexDigit = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    };
    if (!ok || !std::all_of(Text.begin() + 1, Text.end(), hexDigit))
        return std::nullopt;
    return qRgb(int(value >> 16) & 255, int(value >> 8) & 255, int(value) & 255);
}

class TRowReader {
public:
    TRowReader(const TColumns& Columns, const TRecord& Record, const TCsvScanner& Scanner)
        : FColumns(Columns), FRecord(Record), FWhere(Scanner.Where(Record.Line)) {}

    TColourTableRow Read() const
    {
        TColourTableRow row;
        row.Line = FRecord.Line;
        row.Name = Field(FColumns.Name);
        if (row.Name.isEmpty()) throw EColourTable(FWhere + QStringLiteral("the name is empty"));
        row.Hint = Field(FColumns.Hint);
        if (!Field(FColumns.Id).isEmpty()) row.Id = Number(FColumns.Id, "id");
        const QString colour = Field(FColumns.Colour);
        // Either coordinate is enough to count as a point, so a row with x but no y fails in
        // Number, naming the y column, and not as a row without a place.
        const bool hasPoint = !Field(FColumns.X).isEmpty() || !Field(FColumns.Y).isEmpty();
        // A colour takes precedence: when it is given, x and y are not read, even if they are
        // filled in.
        if (!colour.isEmpty()) {
            row.Colour = ParseColour(colour);
            if (!row.Colour)
                throw EColourTable(FWhere + QStringLiteral("bad colour \"%1\" (not #rrggbb)").arg(colour));
        } else if (hasPoint) {
            row.At = QPoint(Number(FColumns.X, "x"), Number(FColumns.Y, "y"));
        } else {
            throw EColourTable(FWhere + QStringLiteral("the row gives neither a colour nor x and y"));
        }
        return row;
    }

private:
    QString Field(int Column) const
    {
        // A row shorter than the header is accepted; its absent fields read as empty.
        return Column >= 0 && Column < FRecord.Fields.size() ? FRecord.Fields[Column].trimmed() : QString();
    }

    int Number(int Column, const char* Title) const
    {
        bool ok = false;
        const QString text = Field(Column);
        const int value = text.toInt(&ok);
        if (!ok) throw EColourTable(FWhere + QStringLiteral("bad number \"%1\" in column \"%2\"").arg(text, QLatin1String(Title)));
        return value;
    }

    const TColumns& FColumns;
    const TRecord& FRecord;
    QString FWhere;
};

QString DecodeUtf8(const QByteArray& Data, const QString& FileName)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // Storing the result as a QString makes the decoder run, so hasError below reflects the whole
    // input.
    QString text = decoder.decode(Data);
    if (decoder.hasError()) throw EColourTable(QStringLiteral("%1: the table is not UTF-8 text").arg(FileName));
    // A byte order mark left in place would become part of the first title, and trimming would not
    // remove it.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

}  // namespace

std::vector<TColourTableRow> ReadColourTable(const QByteArray& Data, const QString& FileName)
{
    const QString text = DecodeUtf8(Data, FileName);
    TCsvScanner scanner(text, FileName);
    TRecord record;
    bool headerFound = false;
    while (!headerFound && scanner.Next(record)) headerFound = !Blank(record);
    if (!headerFound) throw EColourTable(QStringLiteral("%1: the table has no header row").arg(FileName));
    const TColumns columns = FindColumns(record, scanner);
    std::vector<TColourTableRow> rows;
    while (scanner.Next(record))
        if (!Blank(record)) rows.push_back(TRowReader(columns, record, scanner).Read());
    return rows;
}
