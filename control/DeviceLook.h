#pragma once
// A hot spot's look at device resolution (a HiDPI screen): what its look in control pixels
// shows, with the background as the screen's (the picture scaled smoothly) and the cut
// following the outline in device pixels rather than enlarged from control pixels.
#include "ClippedLooks.h"

#include <QImage>
#include <QRegion>
#include <optional>
#include <vector>

class THotSpotShape;

/** A clip region with its rectangles listed, for copying whole rows within it. */
struct TCutRegion {
    explicit TCutRegion(QRegion Cut);
    QRegion Region;
    std::vector<QRect> Rects;  // top to bottom
    QRect Bounds;
};

/** Control coordinates to device pixels at Ratio, rounded as the control rounds (halves to
    even): a rectangle by its edges, so neighbouring rectangles stay edge to edge. */
int ToDevice(double V, qreal Ratio);
QPoint ToDevice(QPoint P, qreal Ratio);
QRect ToDevice(const QRect& R, qreal Ratio);
QRegion ToDevice(const QRegion& Region, qreal Ratio);

/** The outline cut to a look of Size at the extents' top left, in device pixels of the whole
    control: an ellipse inscribed in that rectangle at device resolution, a polygon through the
    vertices scaled then rounded; none where the control would cut nothing. */
std::optional<QRegion> DeviceOutline(const THotSpotShape& Shape, QSize Size, qreal Ratio);

/** Where the screen's background comes from on a HiDPI screen: the picture laid out over Into
    (control coordinates), scaled smoothly, over white. */
struct TDeviceBackground {
    QImage Picture;
    QRect Into;
};

/** Paints Background on Target (device pixels, its top-left pixel at Origin of the whole
    control's device pixels, a fraction at some ratios) within Area (device pixels of Target). */
void PaintDeviceBackground(QImage& Target, QPointF Origin, qreal Ratio, const TDeviceBackground& Background,
                           const QRegion& Area);

/** Builds In's look at Ratio over Background: the look's rectangle in device pixels, the state
    picture or colour and the image-list image enlarged to it, cut to the outline at device
    resolution. A null image when the look stays empty. OwnCut, when given, is that cut
    (DeviceOutline at the look's size) as the caller made it, and the look is shown through it
    alone: what lies outside need not be drawn. */
QImage BuildDeviceLook(const TClippedLookInput& In, qreal Ratio, const TDeviceBackground& Background,
                       const std::optional<QRegion>* OwnCut = nullptr);

/** Qt's view of Image's pixels as plain device pixels (no ratio), sharing them. */
QImage DevicePixels(QImage& Image);
