#pragma once
// TFormText: converts form data between the binary stream and its text notation.
#include <QByteArray>

class QIODevice;

/** Whole-form conversions; malformed input raises EReadError saying what and where (byte offset
    for binary input, line and column for text). Converting either way and back reproduces the
    input exactly for the forms this system writes; for other streams the text notation keeps
    values but not their kinds where it has no way to tell them apart (an integer in a larger
    integer kind than needed, a UTF-8 or non-ASCII byte string, a 64-bit double). */
class TFormText {
public:
    /** True when Data starts with the binary signature "TPF0". */
    static bool IsBinary(const QByteArray& Data);
    static QByteArray BinaryToText(const QByteArray& Binary);
    /** BinaryToText written to Text a chunk at a time, for large forms: no buffer the size of
        the text. Part of the text may be written before an error; a refused write raises
        EStreamError with the device's message. */
    static void BinaryToText(const QByteArray& Binary, QIODevice& Text);
    static QByteArray TextToBinary(const QByteArray& Text);
    /** TextToBinary written to Binary a chunk at a time, as BinaryToText to a device. */
    static void TextToBinary(const QByteArray& Text, QIODevice& Binary);
};
