#pragma once
// TFormTextWriter: writes the text notation of a binary form stream.
#include "ValueReader.h"

#include <QByteArray>

/** Binary form stream to text: `object Name: TClass` ... `end`, one `Prop = value` per line. */
class TFormTextWriter {
public:
    explicit TFormTextWriter(const QByteArray& Binary);
    QByteArray Convert();

private:
    /** A short string that must be an identifier (Dotted: Font.Style; Optional: may be empty). */
    QByteArray ReadName(bool Dotted, bool Optional);
    void WriteObject(const QByteArray& Indent);
    void WriteProperties(const QByteArray& Indent);
    void WriteValue(TValueType Type, const QByteArray& Indent);
    void WriteList(const QByteArray& Indent);
    void WriteCollection(const QByteArray& Indent);
    void WriteBinary(const QByteArray& Indent);
    void WriteSet();
    void WriteFloat(const QByteArray& Bytes, char Suffix);
    void WriteCurrency();
    void WriteQuoted(const QString& Text);

    TValueReader FReader;
    QByteArray FOut;
};
