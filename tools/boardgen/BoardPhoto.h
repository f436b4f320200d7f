#pragma once
// TBoardPhoto: renders the motherboard photograph: the bare board, the parts with their
// shadows, then what a camera adds (uneven light, softness, sensor noise).
#include "BoardParts.h"

#include <QImage>

class TBoardPhoto {
public:
    static constexpr int Width = 400;
    static constexpr int Height = 265;

    /** The photograph, its ten parts standing inside the parts' outlines. Deterministic. */
    static QImage Render(const std::vector<TBoardPart>& Parts);

private:
    static void CastShadow(QImage& Target, const QImage& Layer, QPoint Offset, int Radius, double Strength);
    static void Photograph(QImage& Image);
};
