/*
 * Builds clip regions from integer outlines, checking the coordinate range before Qt does any work
 * in proportion to the size.
 */
#include "Region.h"

#include <QPolygon>
#include <algorithm>
#include <cstdlib>

namespace {

// Widened first because the absolute value of the smallest int does not fit in an int.
bool InRange(int v) { return std::abs(static_cast<long long>(v)) <= MaxRegionCoordinate; }

}  // namespace

std::optional<QRegion> CreateEllipticRgn(int Left, int Top, int Right, int Bottom)
{
    if (!InRange(Left) || !InRange(Top) || !InRange(Right) || !InRange(Bottom))
        return std::nullopt;
    // Corners may come in either order: Left 10 and Right 4 give l = 4 and a width of 6.
    const int l = std::min(Left, Right), r = std::max(Left, Right);
    const int t = std::min(Top, Bottom), b = std::max(Top, Bottom);
    if (r == l || b == t) return std::nullopt;
    return QRegion(QRect(l, t, r - l, b - t), QRegion::Ellipse);
}

std::optional<QRegion> CreatePolygonRgn(const TIntPoints& Points)
{
    if (Points.size() < 3) return std::nullopt;
    QPolygon polygon;
    polygon.reserve(static_cast<int>(Points.size()));
    for (const QPoint& p : Points) {
        if (!InRange(p.x()) || !InRange(p.y())) return std::nullopt;
        polygon << p;
    }
    return QRegion(polygon, Qt::OddEvenFill);
}
