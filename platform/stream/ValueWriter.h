#pragma once
// TValueWriter: writes the tagged values of a binary form stream.
#include "Extended.h"
#include "ValueType.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstring>

/** Appends form data to an in-memory stream, value by value. */
class TValueWriter {
public:
    TValueWriter() = default;
    virtual ~TValueWriter();
    TValueWriter(const TValueWriter&) = delete;
    TValueWriter& operator=(const TValueWriter&) = delete;

    /** The bytes written so far. */
    const QByteArray& Data() const
    {
        if (FData.size() != FSize) FData.resize(FSize);
        return FData;
    }
    qint64 Position() const { return FSize; }
    /** Room for Bytes in all, so that a large form is not copied as it grows. */
    void Reserve(qint64 Bytes) { FData.reserve(static_cast<qsizetype>(Bytes)); }
    /** Forgets the bytes written so far and keeps their room, for a caller that hands the
        stream on a chunk at a time (Position starts again from 0). */
    void Clear() { FSize = 0; }

    void WriteSignature();
    void WriteValue(TValueType Value);
    void WriteListBegin();
    void WriteListEnd();
    /** The smallest of vaInt8/16/32/64 that holds Value. */
    void WriteInteger(int64_t Value);
    /** vaExtended, converted exactly from the double. */
    void WriteFloat(double Value);
    /** vaExtended with these ten bytes, in place: assembled elsewhere first, the eleven bytes
        would be read back across the stores that made them. */
    void WriteExtended(const TExtended& Value)
    {
        char* const place = Room(11);
        place[0] = static_cast<char>(TValueType::vaExtended);
        std::memcpy(place + 1, Value.Bytes.data(), 10);
    }
    /** vaString (up to 255 chars) or vaLString when every char is ASCII, else vaWString. */
    void WriteString(const QString& Value);
    /** vaIdent; an identifier is at most 255 bytes. */
    void WriteIdent(const QString& Value);
    void WriteBoolean(bool Value);
    void WriteBinary(const QByteArray& Value);
    /** vaSet with these member identifiers. */
    void WriteSet(const QStringList& Members);
    void WriteNil();
    /** A length-prefixed short string without a kind byte (at most 255 bytes). */
    void WriteStr(QByteArrayView Value);
    /** Raw bytes, no kind byte. */
    void WriteBuffer(const void* Data, qint64 Count)
    {
        Append(static_cast<const char*>(Data), static_cast<qsizetype>(Count));
    }

private:
    /** Copies into the room past the stream, made when it runs out: a small value costs no
        call into QByteArray (its append is a general insert, its resize a call per value). */
    void Append(const char* Bytes, qsizetype Count)
    {
        if (FData.size() - FSize < Count) return AppendGrowing(Bytes, Count);
        std::memcpy(FData.data() + FSize, Bytes, static_cast<std::size_t>(Count));
        FSize += Count;
    }
    /** Where the next Count bytes go, taken as written: for bytes made in place (Append for
        bytes copied from elsewhere, which may be the stream itself). */
    char* Room(qsizetype Count)
    {
        if (FData.size() - FSize < Count) MakeRoom(Count);
        char* const place = FData.data() + FSize;
        FSize += Count;
        return place;
    }
    void AppendGrowing(const char* Bytes, qsizetype Count);
    bool HasCapacityFor(qsizetype Count) const;
    void MakeRoom(qsizetype Count);
    template <class T>
    void AppendLittleEndian(T Value);

    // The stream is FData's first FSize bytes; the rest is room, cut off when Data is asked.
    mutable QByteArray FData;
    qsizetype FSize = 0;
};
