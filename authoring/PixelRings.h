#pragma once
// The borders of a set of pixels as rings of vertices on pixel corners.
#include <vistrel/control/SpotShapeType.h>

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <vector>

/** A set of pixels over Area: one byte per pixel, row by row, nonzero for a pixel in the set. */
struct TPixelMask {
    QRect Area;
    std::vector<uint8_t> Bits;

    explicit TPixelMask(const QRect& AArea = {});
    bool Contains(int X, int Y) const;
    void Set(int X, int Y) { Bits[Offset(X, Y)] = 1; }
    bool Empty() const;

private:
    std::size_t Offset(int X, int Y) const;
};

/** One border of a pixel set: vertices on pixel corners (pixel (x, y) spans x..x+1, y..y+1),
    each a turn of the border. Outer borders run clockwise on screen, holes anticlockwise, so a
    point is inside when its winding number is not 0, and by the even-odd rule too. */
using TPixelRing = std::vector<QPoint>;

/** Every border of Mask's pixels, outer ones and holes. Pixels touching only at a corner belong
    to separate borders, which then share that corner. */
std::vector<TPixelRing> TracePixelRings(const TPixelMask& Mask);

/** The rings as one closed outline: each ring after the first reached from the first ring's
    first vertex by a bridge along one column line and one row line of pixel corners, walked
    out and back. The bridge's edges cancel in any crossing count, so the outline holds exactly
    the rings' pixels, and its edges, bridges included, all lie on pixel borders. */
TPixelRing JoinPixelRings(const std::vector<TPixelRing>& Rings);

/** The polygon outline the control's crossing test answers at exactly the pixels inside Ring
    (a closed outline along pixel borders, rings joined by bridges too): each edge walked
    upwards one pixel further left. */
TPoints ControlPolygon(const TPixelRing& Ring);
