#pragma once
// TJpegEncoder: writes a picture as a baseline JFIF file with libjpeg.
#include <QByteArray>
#include <QImage>

/** Baseline JPEG/JFIF, 8-bit YCbCr, luminance sampled 2 x 2 against the colour components. */
class TJpegEncoder {
public:
    /** The file at the given quality (1 to 100); empty when libjpeg refuses. */
    static QByteArray Encode(const QImage& Image, int Quality);
    /** The file of the quality (30 to 98) whose size comes nearest to TargetBytes. */
    static QByteArray EncodeNearSize(const QImage& Image, qsizetype TargetBytes, int* Quality = nullptr);
};
