#pragma once
// TFormTextWriter: writes the text notation of a binary form stream.
#include "ValueReader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstring>

class QIODevice;

/** Binary form stream to text: `object Name: TClass` ... `end`, one `Prop = value` per line.
    Names and payloads are read in place and appended to one buffer: the whole text, or a chunk
    at a time for a device. */
class TFormTextWriter {
public:
    explicit TFormTextWriter(const QByteArray& Binary);
    QByteArray Convert();
    /** The text written to Sink in chunks; a refused write raises EStreamError. */
    void Convert(QIODevice& Sink);

private:
    /** A short string that must be an identifier (Dotted: Font.Style; Optional: may be empty). */
    QByteArrayView ReadName(bool Dotted, bool Optional);
    void WriteObject(const QByteArray& Indent);
    void WriteProperties(const QByteArray& Indent);
    void WriteValue(TValueType Type, const QByteArray& Indent);
    void WriteInteger(int Size);
    void WriteList(const QByteArray& Indent);
    void WriteCollection(const QByteArray& Indent);
    void WriteBinary(const QByteArray& Indent);
    void WriteSet();
    void WriteFloat(int Size, char Suffix);
    void WriteCurrency();
    void WriteQuoted(QStringView Text);
    void WriteNumber(long long Value);

    void WriteForm();
    /** Where Count more bytes of text go (FLength says how far the text runs in FOut). */
    char* Room(qsizetype Count)
    {
        if (FOut.size() - FLength < Count) MakeRoom(Count);
        return FOut.data() + FLength;
    }
    /** Hands the text so far to the sink, or grows the buffer. */
    void MakeRoom(qsizetype Count);
    void Flush();
    void Put(QByteArrayView Text)
    {
        if (Text.isEmpty()) return;  // an empty view may have no data at all
        std::memcpy(Room(Text.size()), Text.data(), static_cast<std::size_t>(Text.size()));
        FLength += Text.size();
    }
    void Put(char C)
    {
        *Room(1) = C;
        ++FLength;
    }

    TValueReader FReader;
    QByteArray FOut;
    qsizetype FLength = 0;
    QIODevice* FSink = nullptr;
};
