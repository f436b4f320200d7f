#include "ValueWriter.h"

#include <vistrel/core/Exceptions.h>
#include "Extended.h"

#include <cmath>
#include <utility>

namespace {

bool IsAscii(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() > 127) return false;
    return true;
}

} // namespace

TValueWriter::~TValueWriter() = default;

bool TValueWriter::HasCapacityFor(qsizetype Count) const
{
    return FData.isDetached() && FData.capacity() - FSize >= Count;
}

void TValueWriter::MakeRoom(qsizetype Count)
{
    // All of the buffer's capacity when it holds Count more; else a new buffer for what Count
    // needs, to which QByteArray adds room by its own steps (asked for the whole capacity it
    // would double it at every new buffer).
    FData.resize(HasCapacityFor(Count) ? FData.capacity() : FSize + Count);
}

void TValueWriter::AppendGrowing(const char* Bytes, qsizetype Count)
{
    // Bytes may lie in the stream: a buffer it leaves is kept until they are copied.
    const QByteArray before = HasCapacityFor(Count) ? QByteArray() : FData;
    MakeRoom(Count);
    std::memcpy(FData.data() + FSize, Bytes, static_cast<std::size_t>(Count));
    FSize += Count;
}

template <class T>
void TValueWriter::AppendLittleEndian(T Value)
{
    auto v = static_cast<std::make_unsigned_t<T>>(Value);
    char bytes[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    Append(bytes, sizeof(T));
}

void TValueWriter::WriteValue(TValueType Value)
{
    const char kind = static_cast<char>(Value);
    Append(&kind, 1);
}

void TValueWriter::WriteListBegin()
{
    WriteValue(TValueType::vaList);
}

void TValueWriter::WriteListEnd()
{
    WriteValue(TValueType::vaNull);
}

void TValueWriter::WriteInteger(int64_t Value)
{
    // The kind byte and the little-endian value in one append.
    const auto [kind, size] = Value >= INT8_MIN && Value <= INT8_MAX     ? std::pair(TValueType::vaInt8, 1)
                              : Value >= INT16_MIN && Value <= INT16_MAX ? std::pair(TValueType::vaInt16, 2)
                              : Value >= INT32_MIN && Value <= INT32_MAX ? std::pair(TValueType::vaInt32, 4)
                                                                         : std::pair(TValueType::vaInt64, 8);
    char* const place = Room(1 + size);
    place[0] = static_cast<char>(kind);
    const auto u = static_cast<uint64_t>(Value);
    for (int i = 0; i < size; ++i) place[1 + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

void TValueWriter::WriteFloat(double Value)
{
    // Readers refuse NaN and infinities, so they are never written either.
    if (!std::isfinite(Value)) throw EFilerError(QStringLiteral("Invalid floating point value"));
    WriteExtended(TExtended::FromDouble(Value));
}

void TValueWriter::WriteString(const QString& Value)
{
    // Plain ASCII as a byte string; anything else as UTF-16, as the text notation's
    // #n escapes above 127 read back.
    if (IsAscii(Value)) {
        const QByteArray bytes = Value.toLatin1();
        if (bytes.size() <= 255) {
            WriteValue(TValueType::vaString);
            const char length = static_cast<char>(bytes.size());
            Append(&length, 1);
        } else {
            WriteValue(TValueType::vaLString);
            AppendLittleEndian(static_cast<uint32_t>(bytes.size()));
        }
        Append(bytes.constData(), bytes.size());
        return;
    }
    WriteValue(TValueType::vaWString);
    AppendLittleEndian(static_cast<uint32_t>(Value.size()));
    for (QChar c : Value) AppendLittleEndian(c.unicode());
}

void TValueWriter::WriteStr(QByteArrayView Value)
{
    if (Value.size() > 255)
        throw EFilerError(QStringLiteral("Name too long for form data: %1").arg(QString::fromLatin1(Value.first(40))));
    char bytes[256];  // the length byte and the name in one append (the name may lie in the stream)
    bytes[0] = static_cast<char>(Value.size());
    if (!Value.isEmpty()) std::memcpy(bytes + 1, Value.data(), static_cast<std::size_t>(Value.size()));
    Append(bytes, 1 + Value.size());
}

void TValueWriter::WriteIdent(const QString& Value)
{
    WriteValue(TValueType::vaIdent);
    // The temporary Latin-1 array lives until the statement ends, so the view passed to WriteStr
    // stays valid.
    WriteStr(Value.toLatin1());
}

void TValueWriter::WriteBoolean(bool Value)
{
    WriteValue(Value ? TValueType::vaTrue : TValueType::vaFalse);
}

void TValueWriter::WriteBinary(const QByteArray& Value)
{
    WriteValue(TValueType::vaBinary);
    AppendLittleEndian(static_cast<uint32_t>(Value.size()));
    Append(Value.constData(), Value.size());
}

// The members A and B become 0B 01 41 01 42 00. A member must not be empty, since its 00 would end
// the set early.
void TValueWriter::WriteSet(const QStringList& Members)
{
    WriteValue(TValueType::vaSet);
    for (const QString& m : Members) WriteStr(m.toLatin1());
    WriteStr(QByteArray());
}

void TValueWriter::WriteNil()
{
    WriteValue(TValueType::vaNil);
}

// --- components -----------------------------------------------------------------------------

void TValueWriter::WriteSignature()
{
    Append("TPF0", 4);
}

