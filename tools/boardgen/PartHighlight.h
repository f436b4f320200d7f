#pragma once
// TPartHighlight: a part's hover picture: the photograph under the part's box, brightened,
// tinted and rimmed along its outline with a glow.
#include "BoardParts.h"

#include <QImage>

class TPartHighlight {
public:
    /** A picture of the part's box size (Width x Height). Photo is the photograph as the
        control will show it (decoded from the stored file), so the highlight lines up with it;
        pixels of the box beyond the photograph repeat its edge. */
    static QImage Render(const QImage& Photo, const TBoardPart& Part);

private:
    static QImage Crop(const QImage& Photo, const QRect& Box);
    static void Brighten(QImage& Image);
    static void Rim(QImage& Image, const TBoardPart& Part);
};
