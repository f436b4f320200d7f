#pragma once
// The outline of what the control's own hit test answers inside a hot spot.
#include <QPoint>
#include <vector>

class THotSpot;

/** The outline of the pixels Spot's hit test answers, traced from the hit test itself (the
    largest connected run of them, clockwise, as the wand traces a region); empty when nothing
    answers or the hot spot is larger than any control. */
std::vector<QPoint> HitOutline(THotSpot& Spot);
