/*
 * Finds the point on nearby outlines that a given point should snap to. SnapToOutlines asks the
 * cache for the outlines meeting a square around P and passes them to SnapAmong, which searches
 * their rings for a vertex and, failing that, an edge point. IntoNeighbour shifts the result
 * before it is returned.
 */
#include "OutlineSnap.h"

#include "OutlineCache.h"

#include <vistrel/authoring/OutlineVertices.h>

#include <vistrel/control/HotSpots.h>

#include <QLineF>
#include <algorithm>

namespace {
// One pixel toward the side of At where Spot's inside lies, when it lies to one side only.
QPointF IntoNeighbour(const THotSpot& Spot, QPointF At)
{
    // The row above too: a bottom edge's own row lies outside.
    const QPoint p = At.toPoint();
    const THotSpotShape& shape = Spot.Shape();
    const bool right = shape.HitTest(p.x() + 1, p.y()) != 0 || shape.HitTest(p.x() + 1, p.y() - 1) != 0;
    const bool left = shape.HitTest(p.x() - 1, p.y()) != 0 || shape.HitTest(p.x() - 1, p.y() - 1) != 0;
    // Inside on both sides or on neither gives no shift; inside on the right only gives x + 1.
    return At + QPointF(right == left ? 0 : right ? 1 : -1, 0);
}
}  // namespace

std::vector<int> SnapCandidates(const TOutlineCache& Outlines, const QRectF& Area, const std::vector<int>& Exclude)
{
    std::vector<int> near;
    Outlines.Query(Area, near);
    std::erase_if(near, [&](int i) { return std::binary_search(Exclude.begin(), Exclude.end(), i); });
    return near;
}

std::optional<QPointF> SnapToOutlines(const TOutlineCache& Outlines, const THotSpots& Spots, QPointF P,
                                      double Radius, const std::vector<int>& Exclude)
{
    const QRectF area(P.x() - Radius, P.y() - Radius, 2 * Radius, 2 * Radius);
    return SnapAmong(Outlines, Spots, P, Radius, SnapCandidates(Outlines, area, Exclude));
}

std::optional<QPointF> SnapAmong(const TOutlineCache& Outlines, const THotSpots& Spots, QPointF P, double Radius,
                                 const std::vector<int>& Candidates)
{
    std::optional<QPointF> vertex, edge;
    int vertexOf = -1, edgeOf = -1;
    // The vertex limit is squared and the edge limit is not: a Radius of 5 starts them at 25 and
    // 5.
    double vertexDistance = Radius * Radius, edgeDistance = Radius;
    const QRectF area(P.x() - Radius, P.y() - Radius, 2 * Radius, 2 * Radius);
    for (int i : Candidates) {
        // QRectF::intersects is false for a rectangle without width or height, so the bounds of a
        // straight line are widened first.
        if (!Outlines.Bounds(i).adjusted(-1, -1, 1, 1).intersects(area)) continue;
        const std::vector<TPoints>& rings = Outlines.Rings(i);
        for (const TPoints& ring : rings)
            for (const QPointF& v : ring) {
                const double dx = v.x() - P.x(), dy = v.y() - P.y(), d = dx * dx + dy * dy;  // squared
                // A vertex exactly at Radius still counts, and of two equally near the later one
                // wins.
                if (d <= vertexDistance) vertexDistance = d, vertex = v, vertexOf = i;
            }
        if (vertex) continue;  // a vertex wins over any edge
        if (const std::optional<TEdgePoint> on = NearestEdge(rings, P, edgeDistance)) {
            // The next outline has to offer an edge within this smaller distance.
            edgeDistance = on->Distance;
            edge = on->Point;
            edgeOf = i;
        }
    }
    if (vertex) return IntoNeighbour(*Spots.Items(vertexOf), *vertex);
    if (edge) return IntoNeighbour(*Spots.Items(edgeOf), *edge);
    return std::nullopt;
}
