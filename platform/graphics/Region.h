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

/** The ellipse inscribed in the box (Left, Top)-(Right, Bottom), right and bottom exclusive,
    corners in any order; none when the box has no width or height. Covers the pixels whose
    centre lies inside the ellipse through the middles of the box's sides, so it is symmetric
    and its middle row and column reach all four sides. */
std::optional<QRegion> CreateEllipticRgn(int Left, int Top, int Right, int Bottom);
/** The polygon through Points in order, filled even-odd; none with fewer than 3 points.
    Coverage is Qt's scan conversion: pixel (x, y) is in when the point (x, y), its top-left
    corner, is inside, with points on left and top edges in and on right and bottom edges out;
    so the square (0, 0), (10, 0), (10, 10), (0, 10) covers pixels 0 to 9 both ways. */
std::optional<QRegion> CreatePolygonRgn(const TIntPoints& Points);
