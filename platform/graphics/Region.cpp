/*
 * Builds clip regions from integer outlines, an ellipse row by row and a polygon through Qt. Both
 * functions range-check their coordinates first and report refused input as nullopt.
 */
#include "Region.h"

#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Widened before taking the magnitude, since abs of the smallest int overflows in int.
bool InRange(int v) { return std::abs(static_cast<long long>(v)) <= MaxRegionCoordinate; }

}  // namespace

std::optional<QRegion> CreateEllipticRgn(int Left, int Top, int Right, int Bottom)
{
    if (!InRange(Left) || !InRange(Top) || !InRange(Right) || !InRange(Bottom))
        return std::nullopt;
    const int l = std::min(Left, Right), r = std::max(Left, Right);
    const int t = std::min(Top, Bottom), b = std::max(Top, Bottom);
    if (r == l || b == t) return std::nullopt;
    // One span per row: the pixels whose centre lies inside the ellipse.
    const double cx = (l + r) / 2.0, cy = (t + b) / 2.0, rx = (r - l) / 2.0, ry = (b - t) / 2.0;
    std::vector<QRect> rows;
    rows.reserve(b - t);
    for (int y = t; y < b; ++y) {
        const double dy = (y + 0.5 - cy) / ry;
        if (dy * dy >= 1.0) continue;
        const double half = rx * std::sqrt(1.0 - dy * dy);
        // Both bounds are strict on pixel centres. Box (0, 0)-(4, 4), row 0: half is about 1.32,
        // first = floor(1.18) = 1, last = ceil(2.82) - 1 = 2.
        const int first = static_cast<int>(std::floor(cx - half + 0.5));
        const int last = static_cast<int>(std::ceil(cx + half - 0.5)) - 1;
        if (first <= last) rows.emplace_back(first, y, last - first + 1, 1);
    }
    QRegion region;
    // setRects needs sorted, non-overlapping rectangles; one span per row, top to bottom, meets
    // that.
    region.setRects(rows.data(), static_cast<int>(rows.size()));
    return region;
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
