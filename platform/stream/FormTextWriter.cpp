/*
 * Reads the binary stream once from front to back and writes its text on the way, without building
 * a tree of the form. WriteObject handles properties first and then calls itself for the children;
 * each property value goes through WriteValue, which lists and collections enter again. The text
 * gathers in FOut, of which the first FLength bytes are in use: with a device the buffer is
 * emptied when room runs short, without one it grows. A name the notation cannot hold raises an
 * error instead of being written.
 */
#include "FormTextWriter.h"

#include <vistrel/core/Exceptions.h>
#include "Extended.h"
#include "ExtendedText.h"

#include <QIODevice>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

namespace {

constexpr int HexBytesPerLine = 32;
constexpr qsizetype ChunkSize = 256 * 1024;

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsNameChar(char c)
{
    return IsAsciiDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Whether the text notation can hold Name where an identifier goes (dotted: Font.Style): parts
// that are not empty and do not start with a digit, of letters, digits and '_'.
bool IsIdentifier(QByteArrayView Name, bool Dotted)
{
    if (Name.isEmpty()) return false;
    // True where a part must begin. "Font..Style" meets its second dot with it set and "Font."
    // ends with it set, so both fail. When Dotted is false a dot is just a character no name may
    // have.
    bool partStart = true;
    for (const char c : Name) {
        if (partStart && (c == '.' || IsAsciiDigit(c))) return false;
        partStart = Dotted && c == '.';
        if (!partStart && !IsNameChar(c)) return false;
    }
    return !partStart;
}

// Words that end a property list in the text cannot start a property name there.
bool StartsWithKeyword(QByteArrayView Name)
{
    // Setting bit 0x20 lowers an ASCII letter, so 'E' and 'e' both pass as 'e', and names with
    // other initials skip the word comparison.
    const char initial = static_cast<char>(Name.front() | 0x20);  // names are not empty here
    if (initial != 'e' && initial != 'o' && initial != 'i') return false;
    const qsizetype dot = Name.indexOf('.');
    // Only the first part counts, and it must match in full: "End.Style" is refused, while
    // "Style.End" and "Ending" are not.
    const QByteArrayView first = dot < 0 ? Name : Name.first(dot);
    for (const char* word : {"end", "object", "inherited", "inline"})
        if (qstrnicmp(first.data(), first.size(), word) == 0) return true;
    return false;
}

} // namespace

TFormTextWriter::TFormTextWriter(const QByteArray& Binary) : FReader(Binary) {}

QByteArray TFormTextWriter::Convert()
{
    // The text runs to about three times the binary; growing to it step by step costs more
    // than the writing.
    FOut.resize(FReader.Data().size() * 3 + 64);
    WriteForm();
    // The buffer was sized by estimate, so the unused tail is cut off.
    FOut.truncate(FLength);
    return FOut;
}

void TFormTextWriter::Convert(QIODevice& Sink)
{
    // A chunk that stays in the cache: fresh memory for the whole text costs more to map than
    // to fill.
    FSink = &Sink;
    FOut.resize(ChunkSize);
    WriteForm();
    Flush();
}

void TFormTextWriter::WriteForm()
{
    FReader.ReadSignature();
    WriteObject(QByteArray());
    if (!FReader.AtEnd()) FReader.Error(QStringLiteral("Unexpected data after the form's end"));
}

void TFormTextWriter::Flush()
{
    if (FSink->write(FOut.constData(), FLength) != FLength) throw EStreamError(FSink->errorString());
    FLength = 0;
}

void TFormTextWriter::MakeRoom(qsizetype Count)
{
    // With a device the whole buffer becomes free again, so it grows only when Count alone exceeds
    // it. Without one it at least doubles, which keeps repeated copying rare.
    if (FSink && FLength > 0) Flush();
    if (FOut.size() - FLength < Count) FOut.resize(std::max(FOut.size() * 2, FLength + Count));
}

void TFormTextWriter::WriteObject(const QByteArray& Indent)
{
    // Each level adds two spaces, so this allows 256 levels, as many as the parser accepts.
    if (Indent.size() > 512) FReader.Error(QStringLiteral("Form data nested too deeply"));
    uint8_t flags = 0;
    // The byte is only looked at first. With its high half all ones it is the flag byte and is
    // consumed; otherwise it is the class name's length and must stay for ReadName. 0xF6 means
    // inline with a position.
    if (!FReader.AtEnd() && (static_cast<uint8_t>(FReader.Data()[FReader.Position()]) & 0xF0) == 0xF0)
        flags = static_cast<uint8_t>(FReader.ReadView(1)[0]);
    qint64 childPos = 0;
    if (flags & 2) childPos = FReader.ReadInt64();
    // The stream holds the class first and the text shows the name first, so both are read before
    // either is written.
    const QByteArrayView className = ReadName(false, false);
    const QByteArrayView name = ReadName(false, true);
    Put(Indent);
    Put((flags & 1) ? "inherited " : (flags & 4) ? "inline " : "object ");
    if (!name.isEmpty()) {
        Put(name);
        Put(": ");
    }
    Put(className);
    if (flags & 2) {
        Put('[');
        WriteNumber(childPos);
        Put(']');
    }
    Put('\n');
    const QByteArray inner = Indent + "  ";
    WriteProperties(inner);
    while (!FReader.EndOfList()) WriteObject(inner);
    FReader.ReadListEnd();
    Put(Indent);
    Put("end\n");
}

QByteArrayView TFormTextWriter::ReadName(bool Dotted, bool Optional)
{
    // Kept so that an error points at the start of the name and not past it.
    const qint64 at = FReader.Position();
    const QByteArrayView name = FReader.ReadStrView();
    if ((Optional && name.isEmpty()) || IsIdentifier(name, Dotted)) return name;
    FReader.Error(QStringLiteral("Invalid name for the text notation: %1").arg(QString::fromLatin1(name)), at);
}

void TFormTextWriter::WriteProperties(const QByteArray& Indent)
{
    while (!FReader.EndOfList()) {
        const qint64 at = FReader.Position();
        const QByteArrayView name = ReadName(true, false);
        if (StartsWithKeyword(name))
            FReader.Error(QStringLiteral("Invalid name for the text notation: %1").arg(QString::fromLatin1(name)), at);
        Put(Indent);
        Put(name);
        Put(" = ");
        // ReadValue consumes the kind byte, and WriteValue then reads the contents that belong to
        // it.
        WriteValue(FReader.ReadValue(), Indent);
        Put('\n');
    }
    FReader.ReadListEnd();
}

void TFormTextWriter::WriteValue(TValueType Type, const QByteArray& Indent)
{
    // Lists and collections nest through here without passing WriteObject, so the depth is tested
    // again.
    if (Indent.size() > 512) FReader.Error(QStringLiteral("Form data nested too deeply"));
    switch (Type) {
    case TValueType::vaNull:
        FReader.Error(QStringLiteral("Invalid property value: value expected, vaNull found"),
                      FReader.Position() - 1);
    case TValueType::vaList: WriteList(Indent); break;
    case TValueType::vaInt8: WriteInteger(1); break;
    case TValueType::vaInt16: WriteInteger(2); break;
    case TValueType::vaInt32: WriteInteger(4); break;
    case TValueType::vaInt64: WriteInteger(8); break;
    case TValueType::vaExtended: WriteFloat(10, 0); break;
    case TValueType::vaDouble: WriteFloat(8, 0); break;
    case TValueType::vaDate: WriteFloat(8, 'd'); break;
    case TValueType::vaSingle: WriteFloat(4, 's'); break;
    case TValueType::vaCurrency: WriteCurrency(); break;
    case TValueType::vaString: WriteQuoted(QString::fromLatin1(FReader.ReadStrView())); break;
    case TValueType::vaLString: WriteQuoted(QString::fromLatin1(FReader.ReadView(FReader.ReadLength(1)))); break;
    case TValueType::vaUTF8String: WriteQuoted(QString::fromUtf8(FReader.ReadView(FReader.ReadLength(1)))); break;
    case TValueType::vaWString: {
        // The length counts UTF-16 units, two bytes each, and is widened before it is doubled.
        const QByteArrayView bytes = FReader.ReadView(static_cast<qint64>(FReader.ReadLength(2)) * 2);
        QString text(bytes.size() / 2, Qt::Uninitialized);
        // Each unit is put together low byte first, whatever the machine's own order: bytes 41 30
        // give 0x3041.
        for (qsizetype i = 0; i < text.size(); ++i)
            text[i] = QChar(static_cast<ushort>(static_cast<uint8_t>(bytes[2 * i]) |
                                                (static_cast<uint8_t>(bytes[2 * i + 1]) << 8)));
        WriteQuoted(text);
        break;
    }
    case TValueType::vaIdent: Put(ReadName(true, false)); break;
    case TValueType::vaFalse: Put("False"); break;
    case TValueType::vaTrue: Put("True"); break;
    case TValueType::vaNil: Put("nil"); break;
    case TValueType::vaBinary: WriteBinary(Indent); break;
    case TValueType::vaSet: WriteSet(); break;
    case TValueType::vaCollection: WriteCollection(Indent); break;
    }
}

void TFormTextWriter::WriteNumber(long long Value)
{
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room.
    char* out = Room(24);
    FLength += std::to_chars(out, out + 24, Value).ptr - out;
}

void TFormTextWriter::WriteInteger(int Size)
{
    // Little-endian, sign-extended from Size bytes.
    const QByteArrayView b = FReader.ReadView(Size);
    uint64_t u = 0;
    for (int i = Size; i-- > 0;) u = (u << 8) | static_cast<uint8_t>(b[i]);
    // Moves the value's sign bit to the top so that shifting back copies it down: for one byte FE
    // the shift is 56 and the result -2.
    const int shift = 64 - 8 * Size;
    WriteNumber(static_cast<int64_t>(u << shift) >> shift);
}

void TFormTextWriter::WriteQuoted(QStringView Text)
{
    // Printable ASCII between quotes (a quote doubled), everything else as #n.
    if (Text.isEmpty()) {
        Put("''");
        return;
    }
    // Tells whether a quoted run is open, so quotes are written only where the kind of character
    // changes. A CR followed by 5 becomes #13'5', which keeps the digit out of the code.
    bool inQuotes = false;
    for (QChar c : Text) {
        const ushort u = c.unicode();
        if (u >= 32 && u < 127) {
            if (!inQuotes) Put('\'');
            inQuotes = true;
            Put(static_cast<char>(u));
            if (u == '\'') Put('\'');
        } else {
            if (inQuotes) Put('\'');
            inQuotes = false;
            Put('#');
            WriteNumber(u);
        }
    }
    if (inQuotes) Put('\'');
}

void TFormTextWriter::WriteList(const QByteArray& Indent)
{
    Put('(');
    // Built once: lists of coordinates run to thousands of values.
    const QByteArray inner = Indent + "  ";
    while (!FReader.EndOfList()) {
        Put('\n');
        Put(inner);
        WriteValue(FReader.ReadValue(), inner);
    }
    FReader.ReadListEnd();
    Put(')');
}

void TFormTextWriter::WriteCollection(const QByteArray& Indent)
{
    Put('<');
    const QByteArray item = Indent + "  ";
    const QByteArray properties = Indent + "    ";
    while (!FReader.EndOfList()) {
        Put('\n');
        Put(item);
        Put("item");
        // The index is optional: an integer kind here is the index, otherwise the item's list
        // begins at once.
        if (IsIntegerKind(FReader.NextValue())) {
            Put('[');
            WriteNumber(FReader.ReadInt64());
            Put(']');
        }
        FReader.ReadListBegin();
        Put('\n');
        // Also consumes the list end that closes this item; the one read after the loop closes the
        // collection.
        WriteProperties(properties);
        Put(item);
        Put("end");
    }
    FReader.ReadListEnd();
    Put('>');
}

void TFormTextWriter::WriteBinary(const QByteArray& Indent)
{
    static const char Hex[] = "0123456789ABCDEF";
    const QByteArrayView data = FReader.ReadView(FReader.ReadLength(1));
    Put('{');
    for (qsizetype i = 0; i < data.size(); ++i) {
        // The break comes before bytes 0, 32, 64 and so on, so empty data stays on one line as {}.
        if (i % HexBytesPerLine == 0) {
            Put('\n');
            Put(Indent);
            Put("  ");
        }
        const auto byte = static_cast<uint8_t>(data[i]);
        Put(Hex[byte >> 4]);
        Put(Hex[byte & 15]);
    }
    Put('}');
}

void TFormTextWriter::WriteSet()
{
    Put('[');
    bool first = true;
    // An empty name ends the set in the stream, which is why ReadName is told to accept one.
    for (QByteArrayView s = ReadName(false, true); !s.isEmpty(); s = ReadName(false, true)) {
        if (!first) Put(", ");
        first = false;
        Put(s);
    }
    Put(']');
}

void TFormTextWriter::WriteFloat(int Size, char Suffix)
{
    // The kind byte has already been read, so the value starts one byte back.
    const qint64 at = FReader.Position() - 1;
    const QByteArrayView bytes = FReader.ReadView(Size);
    TExtended e;
    if (Size == 10) {
        std::memcpy(e.Bytes.data(), bytes.data(), 10);
    } else {
        uint64_t u = 0;
        for (qsizetype i = Size; i-- > 0;) u = (u << 8) | static_cast<uint8_t>(bytes[i]);
        // A single widens to a double without loss, so both sizes share one path. The digits are
        // then the shortest for the extended value, so a single holding 0.1 is written with more
        // digits than that.
        const double d = Size == 4 ? std::bit_cast<float>(static_cast<uint32_t>(u)) : std::bit_cast<double>(u);
        e = TExtended::FromDouble(d);
    }
    const int length = WriteExtendedText(Room(MaxExtendedText), e);
    if (length < 0) FReader.Error(QStringLiteral("Invalid property value: float out of range"), at);
    // Advanced only after success; on failure nothing was written at that place.
    FLength += length;
    if (Suffix) Put(Suffix);
}

void TFormTextWriter::WriteCurrency()
{
    // A 64-bit count of ten-thousandths, written exactly as a decimal.
    const QByteArrayView b = FReader.ReadView(8);
    uint64_t u = 0;
    for (int i = 8; i-- > 0;) u = (u << 8) | static_cast<uint8_t>(b[i]);
    const auto v = static_cast<int64_t>(u);
    // Negated as unsigned, because the lowest int64_t has no positive counterpart.
    const uint64_t magnitude = v < 0 ? 0 - u : u;
    QByteArray fraction = QByteArray::number(static_cast<qulonglong>(magnitude % 10000));
    // Padded on the left: -10050 has the remainder 50, which becomes 0050, and the text is
    // -1.0050c. With just four decimals the parser can read it back without going through a
    // double.
    fraction = QByteArray(4 - fraction.size(), '0') + fraction;
    // The sign is written apart, since the whole part of -5000 is 0 and would lose it: -0.5000c.
    Put((v < 0 ? "-" : "") + QByteArray::number(static_cast<qulonglong>(magnitude / 10000)) + '.' +
        fraction + 'c');
}
