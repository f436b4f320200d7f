/*
 * Builds painter paths from outline vertices, either straight-edged rings or one closed curve, for
 * drawing.
 */
#include "OutlinePaths.h"

QPainterPath PathOfRings(const std::vector<TPoints>& Rings)
{
    QPainterPath path;
    for (const TPoints& ring : Rings) {
        if (ring.empty()) continue;
        path.moveTo(ring.front());
        for (std::size_t i = 1; i < ring.size(); ++i) path.lineTo(ring[i]);
        path.closeSubpath();
    }
    return path;
}

QPainterPath EllipsePath(const TPoints& p)
{
    QPainterPath path;
    if (p.size() != 13) return path;
    path.moveTo(p[0]);
    // i runs 1, 4, 7, 10: each arc starts where the last ended, and the fourth ends on p[12].
    for (std::size_t i = 1; i + 2 < p.size(); i += 3) path.cubicTo(p[i], p[i + 1], p[i + 2]);
    path.closeSubpath();
    return path;
}
