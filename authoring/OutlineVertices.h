#pragma once
// A hot spot's outline as rings of vertices to edit one at a time, and back.
#include "HotSpotOutline.h"

#include <QPointF>
#include <optional>
#include <vector>

/** One vertex of an outline's rings. */
struct TVertexRef {
    int Ring = -1;
    int Index = -1;
    bool operator==(const TVertexRef&) const = default;
};

/** Where a point lies nearest an outline's edge: the edge from vertex At to the next, and the
    point on it. */
struct TEdgePoint {
    TVertexRef At;
    QPointF Point;
    double Distance = 0;
};

/** The rings whose vertices an editor shows: a polygon's rings (its bridges taken out), a
    rectangle's four corners, an ellipse as EllipseVertices points around it. */
std::vector<TPoints> EditableRings(const THotSpotOutline& Outline);
/** An unturned polygon through Rings (joined by bridges when there are several). */
THotSpotOutline OutlineOfRings(const std::vector<TPoints>& Rings);
/** Whether V names a vertex of Rings. */
bool HasVertex(const std::vector<TPoints>& Rings, TVertexRef V);
/** The edge of Rings nearest P within MaxDistance, if any. */
std::optional<TEdgePoint> NearestEdge(const std::vector<TPoints>& Rings, QPointF P, double MaxDistance);
/** P's nearest point on segment A-B. */
QPointF ProjectOnSegment(QPointF P, QPointF A, QPointF B);

/** How many vertices an ellipse becomes when its vertices are edited. */
constexpr int EllipseVertices = 16;
/** The fewest vertices a ring keeps. */
constexpr int FewestRingVertices = 3;
