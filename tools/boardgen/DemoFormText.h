#pragma once
// TDemoFormText: the motherboard demo window's form data in the text notation.
#include "BoardParts.h"

#include <QByteArray>
#include <QImage>
#include <vector>

/** Writes the window, its photograph control with the ten hot spots, its label and panel. */
class TDemoFormText {
public:
    /** Photo is the JPEG file; Highlights the hover pictures in part order. The text comes back
        in the notation's canonical layout (as formconv writes it); EReadError if it is not
        well-formed. */
    static QByteArray Build(const QByteArray& Photo, const std::vector<TBoardPart>& Parts,
                            const std::vector<QImage>& Highlights);

    /** A picture's stored data: class name, size and file, as the picture property keeps it. */
    static QByteArray BitmapData(const QImage& Image);
    static QByteArray EmptyBitmapData();
    static QByteArray JpegData(const QByteArray& File);
};
