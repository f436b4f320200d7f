#include "FormTextWriter.h"

#include "Extended.h"
#include "ExtendedText.h"

#include <bit>
#include <cctype>
#include <cstring>

namespace {

constexpr int HexBytesPerLine = 32;

QByteArray Quoted(const QString& text)
{
    // Printable ASCII between quotes (a quote doubled), everything else as #n.
    QByteArray out;
    bool inQuotes = false;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u >= 32 && u < 127) {
            if (!inQuotes) out += '\'';
            inQuotes = true;
            out += static_cast<char>(u);
            if (u == '\'') out += '\'';
        } else {
            if (inQuotes) out += '\'';
            inQuotes = false;
            out += '#' + QByteArray::number(u);
        }
    }
    if (inQuotes) out += '\'';
    return out.isEmpty() ? QByteArray("''") : out;
}

// Whether the text notation can hold Name where an identifier goes (dotted: Font.Style).
bool IsIdentifier(const QByteArray& Name, bool Dotted)
{
    if (Name.isEmpty()) return false;
    for (const QByteArray& part : Dotted ? Name.split('.') : QList<QByteArray>{Name}) {
        if (part.isEmpty() || std::isdigit(static_cast<unsigned char>(part[0]))) return false;
        for (char c : part)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

} // namespace

TFormTextWriter::TFormTextWriter(const QByteArray& Binary) : FReader(Binary) {}

QByteArray TFormTextWriter::Convert()
{
    // The text runs to about three times the binary; growing to it step by step costs more
    // than the writing.
    FOut.reserve(FReader.Data().size() * 3);
    FReader.ReadSignature();
    WriteObject(QByteArray());
    if (!FReader.AtEnd()) FReader.Error(QStringLiteral("Unexpected data after the form's end"));
    return FOut;
}

void TFormTextWriter::WriteObject(const QByteArray& Indent)
{
    if (Indent.size() > 512) FReader.Error(QStringLiteral("Form data nested too deeply"));
    uint8_t flags = 0;
    if (!FReader.AtEnd() && (static_cast<uint8_t>(FReader.Data()[FReader.Position()]) & 0xF0) == 0xF0)
        flags = static_cast<uint8_t>(FReader.ReadBytes(1)[0]);
    qint64 childPos = 0;
    if (flags & 2) childPos = FReader.ReadInt64();
    const QByteArray className = ReadName(false, false);
    const QByteArray name = ReadName(false, true);
    FOut += Indent;
    FOut += (flags & 1) ? "inherited " : (flags & 4) ? "inline " : "object ";
    if (!name.isEmpty()) FOut += name + ": ";
    FOut += className;
    if (flags & 2) FOut += '[' + QByteArray::number(childPos) + ']';
    FOut += '\n';
    WriteProperties(Indent + "  ");
    while (!FReader.EndOfList()) WriteObject(Indent + "  ");
    FReader.ReadListEnd();
    FOut += Indent + "end\n";
}

QByteArray TFormTextWriter::ReadName(bool Dotted, bool Optional)
{
    const qint64 at = FReader.Position();
    const QByteArray name = FReader.ReadStr();
    if ((Optional && name.isEmpty()) || IsIdentifier(name, Dotted)) return name;
    FReader.Error(QStringLiteral("Invalid name for the text notation: %1").arg(QString::fromLatin1(name)), at);
}

void TFormTextWriter::WriteProperties(const QByteArray& Indent)
{
    while (!FReader.EndOfList()) {
        const qint64 at = FReader.Position();
        const QByteArray name = ReadName(true, false);
        // Words that end a property list in the text cannot start a property name there.
        const QByteArray first = name.split('.').first().toLower();
        if (first == "end" || first == "object" || first == "inherited" || first == "inline")
            FReader.Error(QStringLiteral("Invalid name for the text notation: %1").arg(QString::fromLatin1(name)), at);
        FOut += Indent + name + " = ";
        WriteValue(FReader.ReadValue(), Indent);
        FOut += '\n';
    }
    FReader.ReadListEnd();
}

void TFormTextWriter::WriteValue(TValueType Type, const QByteArray& Indent)
{
    if (Indent.size() > 512) FReader.Error(QStringLiteral("Form data nested too deeply"));
    switch (Type) {
    case TValueType::vaNull:
        FReader.Error(QStringLiteral("Invalid property value: value expected, vaNull found"),
                      FReader.Position() - 1);
    case TValueType::vaList: WriteList(Indent); break;
    case TValueType::vaInt8: FOut += QByteArray::number(static_cast<int8_t>(FReader.ReadBytes(1)[0])); break;
    case TValueType::vaInt16: case TValueType::vaInt32: case TValueType::vaInt64: {
        const int size = Type == TValueType::vaInt16 ? 2 : Type == TValueType::vaInt32 ? 4 : 8;
        const QByteArray b = FReader.ReadBytes(size);
        uint64_t u = 0;
        for (int i = size; i-- > 0;) u = (u << 8) | static_cast<uint8_t>(b[i]);
        const int shift = 64 - 8 * size; // sign-extend
        FOut += QByteArray::number(static_cast<qlonglong>(static_cast<int64_t>(u << shift) >> shift));
        break;
    }
    case TValueType::vaExtended: WriteFloat(FReader.ReadBytes(10), 0); break;
    case TValueType::vaDouble: WriteFloat(FReader.ReadBytes(8), 0); break;
    case TValueType::vaDate: WriteFloat(FReader.ReadBytes(8), 'd'); break;
    case TValueType::vaSingle: WriteFloat(FReader.ReadBytes(4), 's'); break;
    case TValueType::vaCurrency: WriteCurrency(); break;
    case TValueType::vaString: {
        const QByteArray bytes = FReader.ReadStr();
        FOut += Quoted(QString::fromLatin1(bytes));
        break;
    }
    case TValueType::vaLString: {
        const QByteArray bytes = FReader.ReadBytes(FReader.ReadLength(1));
        FOut += Quoted(QString::fromLatin1(bytes));
        break;
    }
    case TValueType::vaUTF8String: {
        const QByteArray bytes = FReader.ReadBytes(FReader.ReadLength(1));
        FOut += Quoted(QString::fromUtf8(bytes));
        break;
    }
    case TValueType::vaWString: {
        const QByteArray bytes = FReader.ReadBytes(static_cast<qint64>(FReader.ReadLength(2)) * 2);
        QString text(bytes.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
            text[i] = QChar(static_cast<ushort>(static_cast<uint8_t>(bytes[2 * i]) |
                                                (static_cast<uint8_t>(bytes[2 * i + 1]) << 8)));
        FOut += Quoted(text);
        break;
    }
    case TValueType::vaIdent: FOut += ReadName(true, false); break;
    case TValueType::vaFalse: FOut += "False"; break;
    case TValueType::vaTrue: FOut += "True"; break;
    case TValueType::vaNil: FOut += "nil"; break;
    case TValueType::vaBinary: WriteBinary(Indent); break;
    case TValueType::vaSet: WriteSet(); break;
    case TValueType::vaCollection: WriteCollection(Indent); break;
    }
}

void TFormTextWriter::WriteList(const QByteArray& Indent)
{
    FOut += '(';
    // Built once: lists of coordinates run to thousands of values.
    const QByteArray inner = Indent + "  ";
    while (!FReader.EndOfList()) {
        FOut += '\n';
        FOut += inner;
        WriteValue(FReader.ReadValue(), inner);
    }
    FReader.ReadListEnd();
    FOut += ')';
}

void TFormTextWriter::WriteCollection(const QByteArray& Indent)
{
    FOut += '<';
    while (!FReader.EndOfList()) {
        FOut += '\n' + Indent + "  item";
        const TValueType t = FReader.NextValue();
        if (t == TValueType::vaInt8 || t == TValueType::vaInt16 || t == TValueType::vaInt32 ||
            t == TValueType::vaInt64)
            FOut += '[' + QByteArray::number(static_cast<qlonglong>(FReader.ReadInt64())) + ']';
        FReader.ReadListBegin();
        FOut += '\n';
        WriteProperties(Indent + "    ");
        FOut += Indent + "  end";
    }
    FReader.ReadListEnd();
    FOut += '>';
}

void TFormTextWriter::WriteBinary(const QByteArray& Indent)
{
    const QByteArray data = FReader.ReadBytes(FReader.ReadLength(1));
    FOut += '{';
    for (qsizetype i = 0; i < data.size(); i += HexBytesPerLine)
        FOut += '\n' + Indent + "  " + data.mid(i, HexBytesPerLine).toHex().toUpper();
    FOut += '}';
}

void TFormTextWriter::WriteSet()
{
    FOut += '[';
    bool first = true;
    for (QByteArray s = ReadName(false, true); !s.isEmpty(); s = ReadName(false, true)) {
        if (!first) FOut += ", ";
        first = false;
        FOut += s;
    }
    FOut += ']';
}

void TFormTextWriter::WriteFloat(const QByteArray& Bytes, char Suffix)
{
    const qint64 at = FReader.Position() - Bytes.size() - 1;
    TExtended e;
    if (Bytes.size() == 10) {
        std::memcpy(e.Bytes.data(), Bytes.constData(), 10);
    } else {
        uint64_t u = 0;
        for (qsizetype i = Bytes.size(); i-- > 0;) u = (u << 8) | static_cast<uint8_t>(Bytes[i]);
        const double d = Bytes.size() == 4 ? std::bit_cast<float>(static_cast<uint32_t>(u))
                                           : std::bit_cast<double>(u);
        e = TExtended::FromDouble(d);
    }
    if (!AppendExtendedText(FOut, e))
        FReader.Error(QStringLiteral("Invalid property value: float out of range"), at);
    if (Suffix) FOut += Suffix;
}

void TFormTextWriter::WriteCurrency()
{
    // A 64-bit count of ten-thousandths, written exactly as a decimal.
    const QByteArray b = FReader.ReadBytes(8);
    uint64_t u = 0;
    for (int i = 8; i-- > 0;) u = (u << 8) | static_cast<uint8_t>(b[i]);
    const auto v = static_cast<int64_t>(u);
    const uint64_t magnitude = v < 0 ? 0 - u : u;
    QByteArray fraction = QByteArray::number(static_cast<qulonglong>(magnitude % 10000));
    fraction = QByteArray(4 - fraction.size(), '0') + fraction;
    FOut += (v < 0 ? "-" : "") + QByteArray::number(static_cast<qulonglong>(magnitude / 10000)) +
            '.' + fraction + 'c';
}
