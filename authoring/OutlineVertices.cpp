/*
 * Breaks a hot spot's outline into rings whose vertices can be moved singly, turns such rings back
 * into one polygon, and finds the edge nearest a point. EditableRings and OutlineOfRings are the
 * two ends of an edit, though an ellipse or rectangle comes back as a polygon. A TVertexRef is a
 * pair of plain indexes, so it holds only while the rings keep their layout.
 */
#include "OutlineVertices.h"

#include "OutlineParts.h"

#include <algorithm>
#include <cmath>

std::vector<TPoints> EditableRings(const THotSpotOutline& Outline)
{
    const TPoints& p = Outline.Points;
    if (Outline.Type == stEllipse && p.size() == 13) {
        // Its vertices are the anchors and control points of four cubic arcs: points on the
        // curve are what a user drags, a few along each arc.
        constexpr int perArc = EllipseVertices / 4;
        TPoints ring;
        for (std::size_t arc = 0; arc + 3 < p.size(); arc += 3)
            for (int i = 0; i < perArc; ++i) {
                // t takes 0, 0.25, 0.5 and 0.75; 1 is left out because it is the next arc's start
                // and would repeat a vertex.
                const double t = static_cast<double>(i) / perArc, u = 1 - t;
                const QPointF at = u * u * u * p[arc] + 3 * u * u * t * p[arc + 1] + 3 * u * t * t * p[arc + 2] + t * t * t * p[arc + 3];
                ring.emplace_back(std::round(at.x()), std::round(at.y()));
            }
        return {ring};
    }
    if (Outline.Type == stPolygon) {
        std::vector<TPoints> rings = SplitRings(p);
        // A polygon that yields no ring of three vertices falls through to its raw points.
        if (!rings.empty()) return rings;
    }
    if (p.size() < 3) return {};
    return {p};
}

THotSpotOutline OutlineOfRings(const std::vector<TPoints>& Rings)
{
    return THotSpotOutline::Polygon(Rings.size() == 1 ? Rings.front() : JoinRings(Rings));
}

bool HasVertex(const std::vector<TPoints>& Rings, TVertexRef V)
{
    return V.Ring >= 0 && V.Ring < static_cast<int>(Rings.size()) && V.Index >= 0 &&
           V.Index < static_cast<int>(Rings[static_cast<std::size_t>(V.Ring)].size());
}

QPointF ProjectOnSegment(QPointF P, QPointF A, QPointF B)
{
    const QPointF d = B - A;
    const double length = QPointF::dotProduct(d, d);
    if (length <= 0) return A;
    // Clamping keeps the result on the segment: a P beyond B gives t = 1, so B itself.
    const double t = std::clamp(QPointF::dotProduct(P - A, d) / length, 0.0, 1.0);
    return A + d * t;
}

std::optional<TEdgePoint> NearestEdge(const std::vector<TPoints>& Rings, QPointF P, double MaxDistance)
{
    std::optional<TEdgePoint> best;
    double bestSquared = MaxDistance * MaxDistance;
    for (std::size_t r = 0; r < Rings.size(); ++r) {
        const TPoints& ring = Rings[r];
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const QPointF on = ProjectOnSegment(P, ring[i], ring[(i + 1) % ring.size()]);
            const double dx = on.x() - P.x(), dy = on.y() - P.y(), squared = dx * dx + dy * dy;
            // An edge exactly MaxDistance away still counts; on a tie the earlier edge stays.
            if (squared <= bestSquared && (!best || squared < bestSquared)) {
                bestSquared = squared;
                best = TEdgePoint{{static_cast<int>(r), static_cast<int>(i)}, on, 0};
            }
        }
    }
    if (best) best->Distance = std::sqrt(bestSquared);
    return best;
}
