#pragma once
// TFormTextWriter: writes the text notation of a binary form stream.
#include "ValueReader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <algorithm>
#include <cstring>

/** Binary form stream to text: `object Name: TClass` ... `end`, one `Prop = value` per line.
    Names and payloads are read in place and appended to one growing buffer. */
class TFormTextWriter {
public:
    explicit TFormTextWriter(const QByteArray& Binary);
    QByteArray Convert();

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

    /** Where Count more bytes of text go (FLength says how far the text runs in FOut). */
    char* Room(qsizetype Count)
    {
        if (FOut.size() - FLength < Count) FOut.resize(std::max(FOut.size() * 2, FLength + Count));
        return FOut.data() + FLength;
    }
    void Put(QByteArrayView Text)
    {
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
};
