/*
 * Renders onto a QImage that the canvas does not own, either by writing 32-bit scanlines directly
 * or through a QPainter opened for the one operation. Incoming coordinates are shifted by -FOrigin
 * into the target's own, limited to the target and FClip, and the result is reported through
 * Changed, which calls OnAreaChange before OnChange. Image copies meet in CopyImage, which picks a
 * painter, whole-row copies or a per-pixel loop from the formats, sizes and key. Outlined shapes
 * share Prepare for painter state and PenReach for the reported area.
 */
#include "Canvas.h"

#include "Graphic.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <algorithm>

namespace {

// These formats hold one QRgb per pixel, which is what lets the code below cast scanlines to
// QRgb*. Other formats have to go through QPainter or QImage's own pixel calls.
bool IsDirect(QImage::Format f)
{
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied
        || f == QImage::Format_ARGB32;
}

// TColor keeps red in the low byte and QRgb keeps blue there, so 0x0000FF becomes 0xFFFF0000.
QRgb Opaque(TColor color) { return ToQColor(color).rgb() | 0xFF000000u; }

// A target drawn in logical coordinates through QPainter (see the class comment).
bool Scaled(const QImage& Target)
{
    return Target.devicePixelRatio() != 1;
}

// Converts one 32-bit pixel from the source's format to the target's.
QRgb ConvertPixel(QRgb p, QImage::Format from, QImage::Format to)
{
    // The top byte of an RGB32 pixel carries no alpha, so it is forced to 0xFF, which is also
    // valid in both ARGB formats.
    if (from == QImage::Format_RGB32) return p | 0xFF000000u;
    // Dropping alpha leaves the colour as if blended over black: ARGB32 0x80FF0000 premultiplies
    // to 0x80800000 and is stored as 0xFF800000.
    if (to == QImage::Format_RGB32)
        return (from == QImage::Format_ARGB32_Premultiplied ? p : qPremultiply(p)) | 0xFF000000u;
    if (from == to) return p;
    return to == QImage::Format_ARGB32_Premultiplied ? qPremultiply(p) : qUnpremultiply(p);
}

// Source coordinate of destination offset i when n source pixels map onto m destination ones:
// the source pixel under the destination pixel's centre.
int NearestIndex(int i, int n, int m)
{
    // Enlarging n = 2 to m = 4 gives 0, 0, 1, 1; shrinking n = 4 to m = 2 gives 1, 3. For i from 0
    // to m - 1 the result stays within 0 to n - 1. m must not be 0, which CopyImage ensures by
    // rejecting an empty Dest. The product is taken in 64 bits so that large sizes do not
    // overflow.
    return static_cast<int>((static_cast<qint64>(2 * i + 1) * n) / (2 * static_cast<qint64>(m)));
}

QPainter::CompositionMode ModeFor(TPenMode mode)
{
    switch (mode) {
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    case pmCopy: break;
    }
    return QPainter::CompositionMode_SourceOver;
}

}  // namespace

TCanvas::TCanvas(QImage* Target) : FTarget(Target) {}

TCanvas::~TCanvas() = default;

QRect TCanvas::Bounds() const
{
    return FTarget ? LogicalRect(*FTarget).translated(FOrigin) : QRect();
}

void TCanvas::Changed(const QRect& Area)
{
    // FClip is kept in target coordinates, so its bounds are shifted back by FOrigin before they
    // are compared with Area. An operation that falls wholly outside skips OnAreaChange but still
    // reaches OnChange.
    if (OnAreaChange && FTarget) {
        QRect changed = Overlap(Area, Bounds());
        if (FClip) changed = Overlap(changed, FClip->boundingRect().translated(FOrigin));
        if (!changed.isEmpty()) OnAreaChange(changed);
    }
    if (OnChange) OnChange();
}

void TCanvas::SetClipRegion(const QRegion* Region)
{
    // The shift uses the origin in force now, and a later SetOrigin does not move the stored
    // region, so set the origin first. With origin (10, 0), a region over x 15 to 19 is stored as
    // 5 to 9.
    if (Region) FClip = Region->translated(-FOrigin);
    else FClip.reset();
}

void TCanvas::Draw(int X, int Y, const TGraphic& Graphic)
{
    Graphic.Draw(*this, QRect(X, Y, Graphic.Width(), Graphic.Height()));
}

void TCanvas::StretchDraw(const QRect& Dest, const TGraphic& Graphic)
{
    Graphic.Draw(*this, Dest);
}

// The origin is in logical units but CopyImage reads source pixels, hence the factor: origin (10,
// 0) at ratio 2 moves SourceRect 20 pixels left. A source canvas without a target copies nothing.
void TCanvas::CopyRect(const QRect& Dest, TCanvas& Source, const QRect& SourceRect)
{
    // SourceRect is in Source's coordinates: its target's pixels start at its origin.
    if (const QImage* source = Source.Target())
        CopyImage(Dest, *source, SourceRect.translated(-Source.Origin() * source->devicePixelRatio()));
}

void TCanvas::CopyImage(const QRect& At, const QImage& Source, const QRect& SourceRect,
                        std::optional<QRgb> Key)
{
    // From here on Dest is in the target's own coordinates, as are FClip and area.
    const QRect Dest = At.translated(-FOrigin);
    if (!FTarget || FTarget->isNull() || Dest.isEmpty() || SourceRect.isEmpty() || Source.isNull())
        return;
    QRegion area(Dest & LogicalRect(*FTarget));
    if (FClip) area &= *FClip;
    if (area.isEmpty()) return;
    // Scanlines are device pixels while area is logical, so the direct paths below hold only for a
    // ratio of 1.
    if (Scaled(*FTarget)) return CopyImageScaled(Dest, Source, SourceRect, Key, area);

    // Work on a private copy of just the source rectangle when it is not directly readable or
    // shares pixels with the target (an overlapping copy must read the old pixels).
    QImage part;
    const QImage* src = &Source;
    QRect sr = SourceRect;
    if (!IsDirect(Source.format()) || Source.constBits() == FTarget->constBits()) {
        part = Source.copy(SourceRect).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        src = &part;
        // The copy begins at SourceRect's corner, so the rectangle is rebased: (30, 40, 8, 8)
        // becomes (0, 0, 8, 8).
        sr = QRect(0, 0, SourceRect.width(), SourceRect.height());
    }

    if (!IsDirect(FTarget->format())) {
        // Rare: compose on a 32-bit copy of the destination rectangle, then paint it back.
        QImage tile(Dest.size(), QImage::Format_ARGB32_Premultiplied);
        // Pixels skipped because of Key stay transparent, so painting the tile back leaves the
        // target unchanged there.
        tile.fill(Qt::transparent);
        // The tile has a direct format and ratio 1, so the nested CopyImage cannot come back to
        // this branch. Origin and clip are left out of it, as they are applied when the tile is
        // painted.
        TCanvas tileCanvas(&tile);
        tileCanvas.CopyImage(tile.rect(), *src, sr, Key);
        QPainter p(FTarget);
        p.setClipRegion(area);
        p.drawImage(Dest.topLeft(), tile);
        // An image takes only one active painter at a time, so it ends before the change callbacks
        // run and perhaps draw.
        p.end();
        ChangedInTarget(area.boundingRect());
        return;
    }

    const QImage::Format from = src->format(), to = FTarget->format();
    // Unscaled, unkeyed and bit-identical in both formats (RGB32 keeps alpha 0xFF): row copies.
    const bool sameBits = from == to
        || (from == QImage::Format_RGB32 && to != QImage::Format_RGB32);
    // A key needs a test per pixel and a size change needs column mapping, so either one rules out
    // copying rows.
    if (!Key && sameBits && Dest.size() == sr.size()) {
        // Only destination pixels that have a source pixel are written, as below.
        const QRect inside = src->rect().translated(Dest.topLeft() - sr.topLeft()) & Dest;
        // With a source 10 pixels wide, sr.left() = -2 and Dest.left() = 20, inside starts at x =
        // 22, so no row is read before its first pixel.
        for (const QRect& r : area & inside) {
            // Clipping may start r to the right of Dest, and the source start moves with it:
            // Dest.left() 10, sr.left() 3 and r.left() 12 give 5.
            const int dx = r.left() - Dest.left() + sr.left();
            for (int y = r.top(); y <= r.bottom(); ++y) {
                const int sy = y - Dest.top() + sr.top();
                const auto* in = reinterpret_cast<const QRgb*>(src->constScanLine(sy)) + dx;
                std::copy_n(in, r.width(), reinterpret_cast<QRgb*>(FTarget->scanLine(y)) + r.left());
            }
        }
        ChangedInTarget(area.boundingRect());
        return;
    }
    const QRgb keyRgb = Key ? (*Key & 0xFFFFFFu) : 0;
    const int sourceWidth = src->width();
    std::vector<int> columns;
    for (const QRect& r : area) {
        columns.resize(r.width());
        // Offsets count from Dest, not from the clipped r, so clipping never shifts the scaling.
        // For 2 source columns on 4 destination ones, an r starting at the third gets 1, 1.
        for (int x = 0; x < r.width(); ++x)
            columns[x] = sr.left() + NearestIndex(r.left() + x - Dest.left(), sr.width(), Dest.width());
        // Columns grow with x, so those inside the source form one span [first, last).
        const int first = int(std::find_if(columns.begin(), columns.end(), [](int c) { return c >= 0; })
                              - columns.begin());
        // Columns -1, 0, 1, 2 on a source 2 wide give first = 1 and last = 3. If no column lies
        // inside, the span is empty and the loops below do nothing.
        const int last = int(std::find_if(columns.begin() + first, columns.end(),
                                          [&](int c) { return c >= sourceWidth; })
                             - columns.begin());
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const int sy = sr.top() + NearestIndex(y - Dest.top(), sr.height(), Dest.height());
            // Destination rows that map outside the source keep their old pixels.
            if (sy < 0 || sy >= src->height()) continue;
            const auto* in = reinterpret_cast<const QRgb*>(src->constScanLine(sy));
            auto* out = reinterpret_cast<QRgb*>(FTarget->scanLine(y)) + r.left();
            if (!Key && sameBits && first < last) {
                for (int x = first; x < last; ++x) out[x] = in[columns[x]];
                continue;
            }
            for (int x = first; x < last; ++x) {
                const QRgb pixel = in[columns[x]];
                // The raw source pixel is compared, before any conversion to the target's format.
                if (Key && (pixel & 0xFFFFFFu) == keyRgb) continue;
                out[x] = ConvertPixel(pixel, from, to);
            }
        }
    }
    ChangedInTarget(area.boundingRect());
}

// Expects Dest and Area already in the target's logical coordinates and Area already clipped, as
// CopyImage passes them.
void TCanvas::CopyImageScaled(const QRect& Dest, const QImage& Source, const QRect& SourceRect,
                              std::optional<QRgb> Key, const QRegion& Area)
{
    QImage keyed;
    const QImage* src = &Source;
    QRect sr = SourceRect;
    if (Key) {
        // Key-colour pixels become fully transparent, so that blending leaves them undrawn.
        keyed = Source.copy(SourceRect).convertToFormat(QImage::Format_ARGB32);
        // The copy inherits the source's ratio; resetting it to 1 keeps sr counted in plain
        // pixels.
        keyed.setDevicePixelRatio(1);
        const QRgb keyRgb = *Key & 0xFFFFFFu;
        for (int y = 0; y < keyed.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
            // With key 0xFF00FF, pixel 0x80FF00FF becomes 0, while every other pixel is made fully
            // opaque so that blending replaces what lies under it.
            for (int x = 0; x < keyed.width(); ++x)
                row[x] = (row[x] & 0xFFFFFFu) == keyRgb ? 0u : (row[x] | 0xFF000000u);
        }
        src = &keyed;
        sr = keyed.rect();
    } else if (Source.constBits() == FTarget->constBits()) {
        keyed = Source.copy(SourceRect);  // an overlapping copy must read the old pixels
        src = &keyed;
        sr = keyed.rect();
    }
    QPainter p(FTarget);
    p.setClipRegion(Area);
    // Source mode overwrites the target, alpha included. A keyed copy must blend instead, or its
    // transparent pixels would erase the target.
    p.setCompositionMode(Key ? QPainter::CompositionMode_SourceOver : QPainter::CompositionMode_Source);
    // Without the smooth-transform hint QPainter samples the nearest pixel, which keeps enlarged
    // images crisp.
    p.drawImage(QRectF(Dest), *src, QRectF(sr));
    p.end();
    ChangedInTarget(Area.boundingRect());
}

void TCanvas::BlendImage(const QPoint& At, const QImage& Source)
{
    if (!FTarget || FTarget->isNull() || Source.isNull()) return;
    QPainter p(FTarget);
    if (FClip) p.setClipRegion(*FClip);
    p.drawImage(At - FOrigin, Source);
    p.end();
    // At is still in canvas coordinates, so this calls Changed directly and not ChangedInTarget,
    // which would add the origin twice.
    Changed(QRect(At, Source.size()));
}

void TCanvas::FillRect(const QRect& Area)
{
    if (!FTarget || FTarget->isNull() || FBrush.Style() == bsClear) return;
    const QRect R = Area.translated(-FOrigin);
    QRegion area(R.normalized() & LogicalRect(*FTarget));
    if (FClip) area &= *FClip;
    if (area.isEmpty()) return;
    const QRgb colour = Opaque(FBrush.Color());
    if (IsDirect(FTarget->format()) && !Scaled(*FTarget)) {
        for (const QRect& r : area)
            for (int y = r.top(); y <= r.bottom(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(FTarget->scanLine(y));
                // QRect::right() is the last column inside, so the end pointer needs + 1: left 2
                // and width 3 give right 4 and fill columns 2 to 4.
                std::fill(row + r.left(), row + r.right() + 1, colour);
            }
    } else {
        QPainter p(FTarget);
        p.setClipRegion(area);
        p.fillRect(R.normalized(), QColor(colour));
    }
    ChangedInTarget(area.boundingRect());
}

namespace {

// A painter on the target with the canvas's clip region, pen, brush and mix mode.
void Prepare(QPainter& p, QPoint origin, const std::optional<QRegion>& clip, TPen& pen, TBrush* brush)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    // The clip is set before the translation because FClip is already in target coordinates;
    // afterwards the painter would shift it by the origin a second time.
    if (clip) p.setClipRegion(*clip);
    // Lets the callers pass their points in canvas coordinates unchanged.
    p.translate(-origin);
    if (pen.Style() == psClear) {
        p.setPen(Qt::NoPen);
    } else {
        QPen qpen(ToQColor(pen.Color()));
        // Width 0 is Qt's cosmetic pen, one device pixel wide whatever the target's ratio.
        qpen.setWidth(pen.Width() <= 1 ? 0 : pen.Width());
        if (pen.Style() == psDash) qpen.setStyle(Qt::DashLine);
        if (pen.Style() == psDot) qpen.setStyle(Qt::DotLine);
        p.setPen(qpen);
    }
    if (brush && brush->Style() == bsSolid) p.setBrush(ToQColor(brush->Color()));
    else p.setBrush(Qt::NoBrush);
    p.setCompositionMode(ModeFor(pen.Mode()));
}

// Where a shape with outline Box may have drawn: a wide pen reaches beyond the outline.
QRect PenReach(const QRect& Box, const TPen& Pen)
{
    // A pen straddles the outline, so half its width lies outside, plus a margin of 2: width 5
    // gives 4. Changed cuts off whatever passes the target or the clip bounds.
    const int reach = Pen.Style() == psClear ? 1 : Pen.Width() / 2 + 2;
    return Box.adjusted(-reach, -reach, reach, reach);
}

}  // namespace

void TCanvas::Rectangle(const QRect& R)
{
    if (!FTarget || FTarget->isNull() || R.isEmpty()) return;
    QPainter p(FTarget);
    Prepare(p, FOrigin, FClip, FPen, &FBrush);
    // An aliased outline runs one pixel beyond the rectangle's right and bottom: keep it inside.
    if (FPen.Style() == psClear) p.drawRect(R);
    else p.drawRect(R.adjusted(0, 0, -1, -1));
    p.end();
    Changed(PenReach(R.normalized(), FPen));
}

void TCanvas::Polygon(const std::vector<QPoint>& Points)
{
    if (!FTarget || FTarget->isNull() || Points.size() < 2) return;
    QPolygon polygon(Points.begin(), Points.end());
    QPainter p(FTarget);
    Prepare(p, FOrigin, FClip, FPen, &FBrush);
    p.drawPolygon(polygon, Qt::OddEvenFill);
    p.end();
    Changed(PenReach(polygon.boundingRect(), FPen));
}

void TCanvas::PolyBezier(const std::vector<QPoint>& Points)
{
    if (!FTarget || FTarget->isNull() || Points.size() < 4) return;
    // Rounds down to 3n + 1 points: 9 points give 7, so two curves are drawn and the last two
    // points ignored.
    const size_t used = (Points.size() - 1) / 3 * 3 + 1;
    QPainterPath path(Points[0]);
    for (size_t i = 1; i + 2 < used; i += 3)
        path.cubicTo(Points[i], Points[i + 1], Points[i + 2]);
    QPainter p(FTarget);
    Prepare(p, FOrigin, FClip, FPen, nullptr);
    p.drawPath(path);
    p.end();
    // A Bezier curve stays within the hull of its control points, so their rectangle bounds it
    // without tracing the curve; toAlignedRect rounds outwards.
    Changed(PenReach(path.controlPointRect().toAlignedRect(), FPen));
}

TColor TCanvas::Pixels(int X, int Y) const
{
    if (!FTarget || !Bounds().contains(X, Y)) return TColor(-1);
    // On a scaled target: the first device pixel of the logical one.
    const qreal ratio = FTarget->devicePixelRatio();
    // With origin 10 and ratio 2, X = 13 reads device column 6.
    const QPoint at(int((X - FOrigin.x()) * ratio), int((Y - FOrigin.y()) * ratio));
    if (!FTarget->valid(at)) return TColor(-1);
    return FromQColor(QColor(FTarget->pixel(at)));
}

void TCanvas::SetPixel(int AtX, int AtY, TColor Color)
{
    if (!FTarget || !Bounds().contains(AtX, AtY)) return;
    const int X = AtX - FOrigin.x(), Y = AtY - FOrigin.y();
    // Tested after the shift, because FClip is in target coordinates.
    if (FClip && !FClip->contains(QPoint(X, Y))) return;
    if (Scaled(*FTarget)) {
        QPainter p(FTarget);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        // One logical pixel covers a block of device pixels, 2 x 2 at ratio 2.
        p.fillRect(QRect(X, Y, 1, 1), ToQColor(Color));
    } else if (IsDirect(FTarget->format())) {
        FTarget->setPixel(X, Y, Opaque(Color));
    } else {
        FTarget->setPixelColor(X, Y, ToQColor(Color));
    }
    ChangedInTarget(QRect(X, Y, 1, 1));
}
