/*
 * Hands each conversion to a parser or writer built for that one call, so no scanning position or
 * output buffer carries over from one form to the next.
 */
#include "FormText.h"

#include "FormTextParser.h"
#include "FormTextWriter.h"

bool TFormText::IsBinary(const QByteArray& Data)
{
    return Data.startsWith("TPF0");
}

QByteArray TFormText::BinaryToText(const QByteArray& Binary)
{
    return TFormTextWriter(Binary).Convert();
}

void TFormText::BinaryToText(const QByteArray& Binary, QIODevice& Text)
{
    TFormTextWriter(Binary).Convert(Text);
}

QByteArray TFormText::TextToBinary(const QByteArray& Text)
{
    return TFormTextParser(Text).Convert();
}

void TFormText::TextToBinary(const QByteArray& Text, QIODevice& Binary)
{
    TFormTextParser(Text).Convert(Binary);
}
