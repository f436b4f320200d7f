#pragma once
// A picture encoded in memory, for writing through WriteWholeFile.
#include <QByteArray>
#include <QImage>

/** Image encoded in Format ("PNG", "BMP", "JPG"); empty when it cannot be encoded (a null image,
    a format no image plugin writes). */
QByteArray EncodeImage(const QImage& Image, const char* Format);
