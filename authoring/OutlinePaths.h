#pragma once
// Outlines as painter paths, for drawing them.
#include <vistrel/control/SpotShapeType.h>

#include <QPainterPath>
#include <vector>

/** Each ring a closed subpath of its own (drawn even-odd, a ring inside another is a hole). */
QPainterPath PathOfRings(const std::vector<TPoints>& Rings);
/** An ellipse's 13 vertices (the anchors and control points of four cubic arcs) as its curve. */
QPainterPath EllipsePath(const TPoints& Vertices);
