#pragma once
// The outline of the pixels the control hits in a hot spot, traced from its own hit test.
#include <QPoint>
#include <vector>

class THotSpot;

/** A polygon whose hit test takes in exactly the pixels Spot's own hit test answers at, for
    outlines the polygon test cannot share (ellipses, turned boxes); empty when nothing is hit
    or the outline spans more than 2^26 pixels. */
std::vector<QPoint> TraceHitOutline(THotSpot& Spot);
