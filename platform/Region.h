#pragma once
// Clip regions of outlines: the inscribed ellipse and the even-odd polygon.
#include <QPoint>
#include <QRegion>
#include <optional>
#include <vector>

/** Integer outline vertices. */
using TIntPoints = std::vector<QPoint>;

/** Coordinates beyond this magnitude give no region (they would cost time in proportion). */
constexpr int MaxRegionCoordinate = 1 << 16;

/** The ellipse inscribed in the box (Left, Top)-(Right, Bottom), right and bottom exclusive;
    none when the box is empty. Coverage is Qt's: pixels whose centre lies inside the ellipse
    through the box's edges. */
std::optional<QRegion> CreateEllipticRgn(int Left, int Top, int Right, int Bottom);
/** The polygon through Points in order, filled even-odd; none with fewer than 3 points.
    Coverage is Qt's scan conversion: pixels whose centre lies inside, a pixel centred exactly
    on a left or top edge counted in, on a right or bottom edge out. */
std::optional<QRegion> CreatePolygonRgn(const TIntPoints& Points);
