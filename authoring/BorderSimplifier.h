#pragma once
// One border between two areas, along pixel edges, simplified for the control's hit test.
#include <QPoint>
#include <vector>

/** Corners (a border's pixel corners, one unit step apart, ends included) as outline vertices
    for the control's hit test, the same for the areas on both sides. The hit test asks about
    pixel (x, y) at the point (x, y), the top left corner of its square, counting a point on a
    slanted or upright edge as on neither side and one on a level edge as below it. Each
    stretch runs as far along the border as it can while every pixel beside the corners it
    skips stays on its own side, strictly, and the middles of the pixel edges it skips (where
    the line between the pixels' centres runs) lie within MaxError of it; its ends may move a
    pixel each way for that. Where a stretch ends moved and the next cannot start there, a
    step of one pixel joins them. The border's own ends stay where they are, so the borders
    meeting there meet at one point. Pixels under vertices are left to be settled. A MaxError
    under half a pixel counts as half: the pixels keep their sides at any error. */
std::vector<QPoint> SimplifyBorder(const std::vector<QPoint>& Corners, double MaxError);

/** The pixels on the right and on the left of the unit step From -> To (on the screen, y down). */
void PixelsBeside(QPoint From, QPoint To, QPoint& Right, QPoint& Left);
