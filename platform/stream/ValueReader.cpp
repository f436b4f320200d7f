/*
 * Decodes a binary form stream held in memory, moving front to back through one shared position,
 * FPos. A value is a kind byte followed by its payload: the typed readers take the kind, choose
 * the payload's layout from it and raise EReadError when the kind doesn't fit. They note the
 * position before the kind, so a message points at the value's start rather than past it. The
 * readers that return views do the parsing, and their copying counterparts wrap them. SkipValue
 * passes over a value of whatever kind, recursing into lists and collections under a depth limit.
 */
#include "ValueReader.h"

#include <vistrel/core/Exceptions.h>
#include "Extended.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

// Deeper nesting than any real form needs; bounds the recursion on hostile input.
constexpr int MaxDepth = 256;

} // namespace

QString TValueReader::KindName(TValueType Kind)
{
    return QString::fromLatin1(ValueTypeName(static_cast<uint8_t>(Kind)));
}

// Counts one nesting level for the lifetime of a scope, so the level is given back on an exception
// too. If Enter throws, the guard was never constructed and its destructor doesn't run.
TValueReader::DepthGuard::DepthGuard(TValueReader& Reader) : FReader(Reader)
{
    Reader.Enter();
}

TValueReader::DepthGuard::~DepthGuard()
{
    FReader.Leave();
}

TValueReader::TValueReader(const QByteArray& Data) : FData(Data) {}

TValueReader::~TValueReader() = default;

// --- errors ---------------------------------------------------------------------------------

QString TValueReader::PropertyPath() const
{
    // Parts named Form1 and Items, an index part 2 and a part named Caption give
    // "Form1.Items[2].Caption": an index is appended in brackets without a dot, a name gets a dot
    // unless it comes first.
    QString path;
    for (const TPathPart& part : FPath) {
        if (part.Index >= 0) {
            path += QStringLiteral("[%1]").arg(part.Index);
            continue;
        }
        // A non-null Name wins over Text. Text is only pointed to, so the string must outlive its
        // part on the path.
        const QString text = !part.Name.isNull() ? QString::fromLatin1(part.Name) : part.Text ? *part.Text : QString();
        // Text that already starts with a bracket attaches directly, like an index part.
        if (!path.isEmpty() && !text.startsWith(QLatin1Char('['))) path += QLatin1Char('.');
        path += text;
    }
    return path;
}

void TValueReader::Error(const QString& Message) const
{
    Error(Message, FPos);
}

void TValueReader::Error(const QString& Message, qint64 Offset) const
{
    const QString path = PropertyPath();
    const QString where = path.isEmpty() ? QStringLiteral("at offset %1").arg(Offset)
                                         : QStringLiteral("at %1, offset %2").arg(path).arg(Offset);
    const QString text = QStringLiteral("%1 %2").arg(Message, where);
    throw EReadError(text, EReadError::TPlace::Named);
}

void TValueReader::ResetPlace()
{
    // Forgets the path and the nesting depth only; the read position stays where it is.
    FPath.clear();
    FDepth = 0;
}

void TValueReader::Enter()
{
    // Level 256 is still accepted, the 257th raises the error.
    if (++FDepth > MaxDepth) {
        // Undone here because a guard whose constructor throws never reaches Leave; otherwise the
        // count would stay one too high.
        --FDepth;
        Error(QStringLiteral("Form data nested too deeply"));
    }
}

// --- raw bytes ------------------------------------------------------------------------------

void TValueReader::UnexpectedEnd(qint64 Count) const
{
    Error(QStringLiteral("Unexpected end of form data (%1 bytes needed, %2 left)").arg(Count).arg(FData.size() - FPos));
}

namespace {
// Builds the value byte by byte, so neither the host's byte order nor the alignment of p matters.
// For int16_t the bytes FE FF give 0xFFFE, then -2 through the final signed cast. Without the
// uint8_t cast a negative char would overwrite the higher bits.
template <class T>
T LittleEndian(const char* p)
{
    std::make_unsigned_t<T> v = 0;
    for (std::size_t i = sizeof(T); i-- > 0;)
        v = static_cast<std::make_unsigned_t<T>>((v << 8) | static_cast<uint8_t>(p[i]));
    return static_cast<T>(v);
}
} // namespace

// Reads a four-byte count of units, each UnitSize bytes long. The product is formed in 64 bits so
// a huge count can't wrap. With UnitSize 2, a count of 5 and 9 bytes left, 10 exceeds 9 and the
// error names the offset of the count itself.
uint32_t TValueReader::ReadLength(qint64 UnitSize)
{
    const qint64 at = FPos;
    const auto length = LittleEndian<uint32_t>(Take(4));
    // Checked before anything is allocated: a length must fit in what is left.
    if (static_cast<qint64>(length) * UnitSize > FData.size() - FPos)
        Error(QStringLiteral("Length %1 exceeds the remaining %2 bytes")
                  .arg(length)
                  .arg(FData.size() - FPos),
              at);
    return length;
}

QByteArray TValueReader::ReadBytes(qint64 Count)
{
    return ReadView(Count).toByteArray();
}

// The view owns nothing and is good only while the bytes behind it live; ReadBytes makes a copy.
QByteArrayView TValueReader::ReadView(qint64 Count)
{
    return QByteArrayView(Take(Count), static_cast<qsizetype>(Count));
}

QByteArray TValueReader::ReadStr()
{
    return ReadStrView().toByteArray();
}

QByteArrayView TValueReader::ReadStrView()
{
    // Read in its own statement because the length is needed both as the argument of Take and as
    // the view's size.
    const int length = ReadByte();
    return QByteArrayView(Take(length), length);
}

// --- values ---------------------------------------------------------------------------------

void TValueReader::UnknownValueKind(uint8_t Byte) const
{
    // The kind byte has been consumed by the time this is called, so its offset is one back.
    Error(QStringLiteral("Unknown value kind %1").arg(Byte), FPos - 1);
}

void TValueReader::CheckValue(TValueType Expected)
{
    const qint64 at = FPos;
    const TValueType t = ReadValue();
    if (t != Expected)
        Error(QStringLiteral("%1: %2 expected, %3 found")
                  .arg(InvalidValue, KindName(Expected), KindName(t)),
              at);
}

void TValueReader::ReadListBegin()
{
    CheckValue(TValueType::vaList);
}

void TValueReader::ReadListEnd()
{
    // A list has no count in front; a vaNull in the place of a further value closes it.
    CheckValue(TValueType::vaNull);
}

void TValueReader::ListNotClosed() const
{
    Error(QStringLiteral("Unexpected end of form data (list not closed)"));
}

// Accepts the four integer widths and sign-extends the narrower ones: a vaInt8 with the byte FF
// gives -1.
int64_t TValueReader::ReadInt64()
{
    const qint64 at = FPos;
    switch (const TValueType t = ReadValue()) {
    case TValueType::vaInt8: return static_cast<int8_t>(ReadByte());
    case TValueType::vaInt16: return LittleEndian<int16_t>(Take(2));
    case TValueType::vaInt32: return LittleEndian<int32_t>(Take(4));
    case TValueType::vaInt64: return LittleEndian<int64_t>(Take(8));
    default: Error(QStringLiteral("%1: integer expected, %2 found").arg(InvalidValue, KindName(t)), at);
    }
}

int32_t TValueReader::ReadInteger()
{
    // Decided by kind, not by magnitude: a vaInt64 holding 5 is refused as well. The remaining
    // integer kinds fit 32 bits, so the cast below loses nothing.
    if (NextValue() == TValueType::vaInt64)
        Error(QStringLiteral("%1: 32-bit integer expected, vaInt64 found").arg(InvalidValue));
    return static_cast<int32_t>(ReadInt64());
}

double TValueReader::ReadFloat()
{
    const qint64 at = FPos;
    const TValueType t = NextValue();
    // NextValue only peeks, which leaves the kind byte for ReadInt64 to read. A 64-bit integer
    // beyond 2^53 may be rounded.
    if (IsIntegerKind(t)) return static_cast<double>(ReadInt64());
    // Consumes the kind byte peeked at above, so that Take starts at the payload.
    ReadValue();
    double value = 0;
    switch (t) {
    case TValueType::vaExtended: {
        TExtended e;
        std::memcpy(e.Bytes.data(), Take(10), 10);
        value = e.ToDouble();
        break;
    }
    case TValueType::vaDouble: value = std::bit_cast<double>(LittleEndian<uint64_t>(Take(8))); break;
    case TValueType::vaSingle: value = std::bit_cast<float>(LittleEndian<uint32_t>(Take(4))); break;
    default: Error(QStringLiteral("%1: float expected, %2 found").arg(InvalidValue, KindName(t)), at);
    }
    // Form values are finite; NaN and infinities (and extended values beyond the double range)
    // would poison the geometry that reads them.
    if (!std::isfinite(value)) Error(QStringLiteral("%1: float out of range").arg(InvalidValue), at);
    return value;
}

QString TValueReader::ReadString()
{
    const qint64 at = FPos;
    switch (const TValueType t = ReadValue()) {
    case TValueType::vaString: {
        const int length = ReadByte();
        return QString::fromLatin1(Take(length), length);
    }
    case TValueType::vaLString: {
        const uint32_t length = ReadLength(1);
        return QString::fromLatin1(Take(length), static_cast<qsizetype>(length));
    }
    case TValueType::vaUTF8String: {
        const uint32_t length = ReadLength(1);
        return QString::fromUtf8(Take(length), static_cast<qsizetype>(length));
    }
    case TValueType::vaWString: {
        // The count is in UTF-16 units, not bytes, hence the unit size of 2 here and the doubling
        // in Take.
        const uint32_t count = ReadLength(2);
        const char* p = Take(static_cast<qint64>(count) * 2);
        QString s(static_cast<qsizetype>(count), Qt::Uninitialized);
        for (uint32_t i = 0; i < count; ++i) s[i] = QChar(LittleEndian<uint16_t>(p + 2 * i));
        return s;
    }
    default: Error(QStringLiteral("%1: string expected, %2 found").arg(InvalidValue, KindName(t)), at);
    }
}

QString TValueReader::ReadIdent()
{
    return QString::fromLatin1(ReadIdentView());
}

// The kinds for constants carry no text, so their names come from string literals, which live for
// the whole program; a vaIdent gives a view of the stream's own bytes.
QByteArrayView TValueReader::ReadIdentView()
{
    const qint64 at = FPos;
    switch (const TValueType t = ReadValue()) {
    case TValueType::vaIdent: return ReadStrView();
    case TValueType::vaFalse: return "False";
    case TValueType::vaTrue: return "True";
    case TValueType::vaNil: return "nil";
    case TValueType::vaNull: return "Null";
    default: Error(QStringLiteral("%1: identifier expected, %2 found").arg(InvalidValue, KindName(t)), at);
    }
}

bool TValueReader::ReadBoolean()
{
    const qint64 at = FPos;
    const TValueType t = ReadValue();
    if (t == TValueType::vaTrue) return true;
    if (t == TValueType::vaFalse) return false;
    Error(QStringLiteral("%1: True or False expected, %2 found").arg(InvalidValue, KindName(t)), at);
}

QByteArray TValueReader::ReadBinary()
{
    return ReadBinaryView().toByteArray();
}

QByteArrayView TValueReader::ReadBinaryView()
{
    CheckValue(TValueType::vaBinary);
    const uint32_t length = ReadLength(1);
    return QByteArrayView(Take(length), static_cast<qsizetype>(length));
}

QStringList TValueReader::ReadSet()
{
    CheckValue(TValueType::vaSet);
    QStringList members;
    // An empty name ends the set. The bytes 01 41 01 42 00 give "A" and "B"; an empty set is a
    // lone zero byte.
    for (QByteArray s = ReadStr(); !s.isEmpty(); s = ReadStr()) members << QString::fromLatin1(s);
    return members;
}

// Must consume exactly one value, payload included, or whatever is read next starts in the wrong
// place.
void TValueReader::SkipValue()
{
    DepthGuard guard(*this);
    const qint64 at = FPos;
    switch (ReadValue()) {
    // The loops below test for the end of the list before they recurse, so a vaNull arriving here
    // stands where a value is required.
    case TValueType::vaNull: Error(QStringLiteral("%1: value expected, vaNull found").arg(InvalidValue), at);
    case TValueType::vaList:
        while (!EndOfList()) SkipValue();
        ReadListEnd();
        break;
    case TValueType::vaInt8: Take(1); break;
    case TValueType::vaInt16: Take(2); break;
    case TValueType::vaInt32: case TValueType::vaSingle: Take(4); break;
    case TValueType::vaInt64: case TValueType::vaCurrency: case TValueType::vaDate:
    case TValueType::vaDouble: Take(8); break;
    case TValueType::vaExtended: Take(10); break;
    case TValueType::vaString: case TValueType::vaIdent: Take(ReadByte()); break;
    case TValueType::vaLString: case TValueType::vaUTF8String: case TValueType::vaBinary:
        Take(ReadLength(1));
        break;
    case TValueType::vaWString: Take(static_cast<qint64>(ReadLength(2)) * 2); break;
    case TValueType::vaSet:
        // The condition does the work: each pass consumes one name, and the empty one that stops
        // the loop is consumed too.
        while (!ReadStrView().isEmpty()) {}
        break;
    case TValueType::vaFalse: case TValueType::vaTrue: case TValueType::vaNil: break;
    case TValueType::vaCollection:
        while (!EndOfList()) {
            // An item may have an integer in front of its property list; it is read and dropped.
            if (IsIntegerKind(NextValue())) ReadInt64();
            ReadListBegin();
            while (!EndOfList()) {
                // Properties are pairs of a name and a value, so the name goes first and SkipValue
                // handles the rest.
                ReadStrView();
                SkipValue();
            }
            ReadListEnd();
        }
        // Closes the collection itself; the ReadListEnd inside the loop closes a single item.
        ReadListEnd();
        break;
    }
}

// --- the stream's start -----------------------------------------------------------------------

void TValueReader::ReadSignature()
{
    // The size is tested first so that memcmp never reads past the data. On a mismatch the
    // position hasn't moved, and the error gives the offset where the signature was expected.
    if (FData.size() - FPos < 4 || std::memcmp(FData.constData() + FPos, "TPF0", 4) != 0)
        Error(QStringLiteral("Invalid stream format: signature TPF0 expected"));
    FPos += 4;
}

