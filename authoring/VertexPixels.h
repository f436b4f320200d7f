#pragma once
// The pixels an outline's vertices stand on, set to answer as they should.
#include <vistrel/control/SpotShapeType.h>

#include <QPoint>
#include <functional>

/** Makes every pixel a vertex of Outline (a polygon as the control hit-tests it) stands on
    answer Wanted(pixel): the hit test's rules for a point at a vertex depend on the edges that
    meet there, not on the side the pixel belongs to. A pixel that answers wrongly gets a spike
    one pixel down and back, which turns its answer alone. */
void SettleVertexPixels(TPoints& Outline, const std::function<bool(QPoint)>& Wanted);
