#pragma once
// The hot-spot outline of filled SVG shapes: the pixels whose centres they fill.
#include "SvgElementReader.h"

#include <vistrel/control/SpotShapeType.h>

#include <QPointF>
#include <vector>

/** One polygon outline on which the control's hit test (even-odd crossings of whole-pixel
    vertices) answers at the pixels whose centres lie in the union of Shapes (given in picture
    coordinates, pixel corners whole, as Qt SVG draws), each filled by its own rule. Rings are
    joined by zero-width bridges, holes cut. Empty when no ring of 3 vertices remains. */
TPoints FilledOutline(const std::vector<TFilledShape>& Shapes);

/** Ring (picture coordinates) as whole-pixel vertices for the hit test. The test counts a
    crossing with a horizontal or vertical edge lying exactly on a pixel by the edge's
    direction, so such edges are placed to answer as the pixel centres would; other vertices
    go to the nearest pixel. Integer vertices shifted by half a pixel come back unchanged,
    which is what an exported outline relies on. */
TPoints SnapRing(const std::vector<QPointF>& Ring);
