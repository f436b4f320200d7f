#include "OutlineVertices.h"

#include "OutlineParts.h"
#include "OutlinePaths.h"

#include <QLineF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

std::vector<TPoints> EditableRings(const THotSpotOutline& Outline)
{
    const TPoints& p = Outline.Points;
    if (Outline.Type == stEllipse && p.size() == 13) {
        // Its vertices are the anchors and control points of four cubic arcs: points on the
        // curve are what a user drags.
        const QPainterPath path = EllipsePath(p);
        TPoints ring;
        for (int i = 0; i < EllipseVertices; ++i) {
            const QPointF at = path.pointAtPercent(static_cast<double>(i) / EllipseVertices);
            ring.emplace_back(std::round(at.x()), std::round(at.y()));
        }
        return {ring};
    }
    if (Outline.Type == stPolygon) {
        std::vector<TPoints> rings = SplitRings(p);
        if (!rings.empty()) return rings;
    }
    if (p.size() < 3) return {};
    return {p};
}

THotSpotOutline OutlineOfRings(const std::vector<TPoints>& Rings)
{
    return THotSpotOutline::Polygon(Rings.size() == 1 ? Rings.front() : JoinRings(Rings));
}

QPointF ProjectOnSegment(QPointF P, QPointF A, QPointF B)
{
    const QPointF d = B - A;
    const double length = QPointF::dotProduct(d, d);
    if (length <= 0) return A;
    const double t = std::clamp(QPointF::dotProduct(P - A, d) / length, 0.0, 1.0);
    return A + d * t;
}

std::optional<TEdgePoint> NearestEdge(const std::vector<TPoints>& Rings, QPointF P, double MaxDistance)
{
    std::optional<TEdgePoint> best;
    for (std::size_t r = 0; r < Rings.size(); ++r) {
        const TPoints& ring = Rings[r];
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const QPointF on = ProjectOnSegment(P, ring[i], ring[(i + 1) % ring.size()]);
            const double distance = QLineF(P, on).length();
            if (distance <= MaxDistance && (!best || distance < best->Distance))
                best = TEdgePoint{{static_cast<int>(r), static_cast<int>(i)}, on, distance};
        }
    }
    return best;
}
