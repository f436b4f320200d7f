/*
 * Encodes an image into a byte array through a write-only in-memory buffer.
 */
#include "ImageBytes.h"

#include <QBuffer>

QByteArray EncodeImage(const QImage& Image, const char* Format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!Image.save(&buffer, Format)) return {};
    return bytes;
}
