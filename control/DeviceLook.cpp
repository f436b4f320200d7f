/*
 * Builds hot spot looks at the screen's pixel ratio instead of enlarging looks made at ratio 1.
 * Control coordinates are turned into device pixels by the ToDevice functions, whose shared
 * rounding keeps outlines, boxes and backgrounds aligned. BuildDeviceLook sizes the image, paints
 * the background, draws the state on a copy and puts that back through the cut. Regions and
 * outlines stay in the control's device coordinates until they are moved to the look's top left.
 */
#include "DeviceLook.h"

#include "HotSpotShape.h"
#include <vistrel/core/Rounding.h>
#include <vistrel/graphics/Canvas.h>
#include <vistrel/graphics/Picture.h>
#include <vistrel/graphics/Region.h>

#include <QPainter>

// Rects and Bounds read the member Region because Cut has already been moved from, so Region must
// be declared before them.
TCutRegion::TCutRegion(QRegion Cut)
    : Region(std::move(Cut)), Rects(Region.begin(), Region.end()), Bounds(Region.boundingRect())
{
}

// Halves go to the even neighbour: at ratio 1.5, 3 gives 4.5 and becomes 4, while 5 gives 7.5 and
// becomes 8.
int ToDevice(double V, qreal Ratio)
{
    return RoundHalfEven(V * Ratio);
}

QPoint ToDevice(QPoint P, qreal Ratio)
{
    return QPoint(ToDevice(P.x(), Ratio), ToDevice(P.y(), Ratio));
}

QRect ToDevice(const QRect& R, qreal Ratio)
{
    const QPoint topLeft = ToDevice(R.topLeft(), Ratio);
    // Both edges are rounded and the size is their difference, so touching rectangles still touch.
    // At ratio 1.5, the spans 1 to 2 and 2 to 3 become 2 to 3 and 3 to 4; rounding each width of
    // 1.5 to 2 would make them overlap. Adding as double avoids integer overflow.
    const QPoint end(ToDevice(double(R.left()) + R.width(), Ratio), ToDevice(double(R.top()) + R.height(), Ratio));
    return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
}

QRegion ToDevice(const QRegion& Region, qreal Ratio)
{
    // Scaling keeps the rectangles' order and keeps them apart: they make the region as they are.
    std::vector<QRect> rects;
    rects.reserve(Region.rectCount());
    // A small rectangle can round to nothing: at ratio 0.5, the span 0 to 1 becomes 0 to 0 and is
    // dropped.
    for (const QRect& r : Region)
        if (const QRect d = ToDevice(r, Ratio); !d.isEmpty()) rects.push_back(d);
    QRegion out;
    out.setRects(rects.data(), int(rects.size()));
    return out;
}

std::optional<QRegion> DeviceOutline(const THotSpotShape& Shape, QSize Size, qreal Ratio)
{
    if (Shape.ShapeType() == stEllipse) {
        const QRect box = ToDevice(QRect(Shape.ExtentsBox().topLeft(), Size), Ratio);
        return CreateEllipticRgn(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
    }
    TIntPoints points;
    points.reserve(Shape.Points().size());
    // Vertices are scaled before rounding, which keeps their fractions: 10.4 at ratio 2 gives 21,
    // not the 20 that rounding first would give.
    for (const QPointF& p : Shape.Points()) points.emplace_back(ToDevice(p.x(), Ratio), ToDevice(p.y(), Ratio));
    return CreatePolygonRgn(points);
}

void PaintDeviceBackground(QImage& Target, QPointF Origin, qreal Ratio, const TDeviceBackground& Background,
                           const QRegion& Area)
{
    const QRegion area = Area & Target.rect();
    if (area.isEmpty()) return;
    QPainter p(&Target);
    // The clip is set before the transform below because area is in Target's pixels.
    p.setClipRegion(area);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // White remains wherever the picture does not reach, or everywhere in the area when there is
    // none.
    p.fillRect(area.boundingRect(), Qt::white);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // In this order a point lands at its value times Ratio minus Origin: x 40 at ratio 1.5 with
    // Origin x 30 lands at 30. Swapping the calls would scale Origin too.
    p.translate(-Origin);
    p.scale(Ratio, Ratio);
    if (!Background.Picture.isNull() && !Background.Into.isEmpty()) p.drawImage(Background.Into, Background.Picture);
}

namespace {

// Draws In's state on Look in the look's control coordinates (a colour fills it, pictures are
// enlarged).
void DrawStateAtRatio(const TClippedLookInput& In, qreal Ratio, QImage& Look, QSize Size)
{
    Look.setDevicePixelRatio(Ratio);
    TCanvas canvas(&Look);
    DrawLookState(In, canvas, QRect(QPoint(0, 0), Size));
    // Back to 1 so that later drawing copies the image pixel for pixel instead of shrinking it by
    // the ratio.
    Look.setDevicePixelRatio(1);
}

}  // namespace

QImage BuildDeviceLook(const TClippedLookInput& In, qreal Ratio, const TDeviceBackground& Background,
                       const std::optional<QRegion>* OwnCut)
{
    const QSize size = ClippedLookSize(In);
    const QRect device = ToDevice(QRect(In.Shape.ExtentsBox().topLeft(), size), Ratio);
    if (size.isEmpty() || device.isEmpty()) return {};
    QImage look(device.size(), QImage::Format_RGB32);
    if (look.isNull()) return {};
    // A null OwnCut means the cut comes from the shape if Clipped is set; an OwnCut holding no
    // region means no cut, even when Clipped is set.
    const std::optional<QRegion> made = !OwnCut && In.Clipped ? DeviceOutline(In.Shape, size, Ratio) : std::nullopt;
    const std::optional<QRegion>& cut = OwnCut ? *OwnCut : made;
    // A colour fills the whole look: shown through its own cut alone, no background shows.
    if (OwnCut && cut && IsEmptyPicture(&In.StatePicture) && In.Color != clNone) {
        // This look is returned uncut, so the caller has to apply its own cut when showing it.
        DrawStateAtRatio(In, Ratio, look, size);
        return look;
    }
    PaintDeviceBackground(look, device.topLeft(), Ratio, Background, QRegion(look.rect()));
    // The state goes on a copy, then onto the background through the cut.
    QImage state = look.copy();
    DrawStateAtRatio(In, Ratio, state, size);
    if (!cut) return state;
    QPainter p(&look);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // The cut moves from the control's device coordinates to the look's: with the look at (30,
    // 15), that point becomes (0, 0). Pixels outside it keep the background.
    p.setClipRegion(cut->translated(-device.topLeft()));
    p.drawImage(0, 0, state);
    p.end();
    return look;
}

QImage DevicePixels(QImage& Image)
{
    // The result shares Image's memory and must not outlive it. The ratio is not carried over, so
    // an image 200 pixels wide at ratio 2 is addressed as 200 wide at ratio 1.
    return QImage(Image.bits(), Image.width(), Image.height(), Image.bytesPerLine(), Image.format());
}
