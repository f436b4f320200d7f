#pragma once
// TPcbSurface: the bare board under the parts: solder mask, copper traces and vias.
#include <QImage>

class TBoardRandom;

/** Paints the bare board over a whole image. */
class TPcbSurface {
public:
    explicit TPcbSurface(TBoardRandom& Random) : R(Random) {}
    void Paint(QImage& Board);

private:
    void PaintMask(QImage& Board);
    void PaintTraces(QPainter& P);
    void PaintVias(QPainter& P, int Count);

    TBoardRandom& R;
};
