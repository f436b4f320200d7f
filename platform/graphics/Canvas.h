#pragma once
// TCanvas: the one drawing surface type, over a QImage owned by a bitmap or a control.
#include "Brush.h"
#include "Color.h"
#include "Pen.h"
#include <vistrel/core/Persistent.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

class TGraphic;

/** The rectangle from (Left, Top) to (Right, Bottom), right and bottom edges excluded. */
inline QRect Rect(int Left, int Top, int Right, int Bottom)
{
    return QRect(Left, Top, Right - Left, Bottom - Top);
}

/** Image's rectangle in its logical coordinates (its pixels unless it has a device pixel
    ratio). */
inline QRect LogicalRect(const QImage& Image)
{
    return Image.devicePixelRatio() == 1 ? Image.rect()
                                         : QRect(QPoint(0, 0), Image.deviceIndependentSize().toSize());
}

/** The part of A inside B (empty when none); inline, for the per-draw bookkeeping. */
inline QRect Overlap(const QRect& A, const QRect& B)
{
    return QRect(QPoint(std::max(A.left(), B.left()), std::max(A.top(), B.top())),
                 QPoint(std::min(A.right(), B.right()), std::min(A.bottom(), B.bottom())));
}

/** Draws on a QImage without antialiasing; scaling is nearest-pixel. Every operation opens
    its own QPainter (or writes scanlines directly), so the canvas can draw at any time.
    Targets of Format_RGB32 or Format_ARGB32_Premultiplied take the fast paths. Rectangles
    with a right edge left of the left one (or bottom above top) draw nothing.
    A target with a device pixel ratio (a control's surface on a HiDPI screen) is drawn in its
    logical coordinates, lines and shapes at device resolution; copied images are enlarged to
    device pixels nearest-pixel (crisp), and read in their own pixels (SourceRect).
    A target may stand for part of a larger area (a control's surface over its exposed part):
    its top-left pixel is then at Origin, and every coordinate the canvas takes or reports,
    clip regions included, is in that larger area's coordinates. */
class TCanvas : public TPersistent {
    Q_GADGET
    VISTREL_PERSISTENT_META
public:
    explicit TCanvas(QImage* Target);
    ~TCanvas() override;

    QImage* Target() const { return FTarget; }
    void SetTarget(QImage* Value) { FTarget = Value; }
    /** Where the target's top-left pixel stands in the canvas's coordinates ((0, 0) unless set). */
    QPoint Origin() const { return FOrigin; }
    void SetOrigin(QPoint Value) { FOrigin = Value; }
    /** The target's logical rectangle in the canvas's coordinates. */
    QRect Bounds() const;
    TPen& Pen() { return FPen; }
    TBrush& Brush() { return FBrush; }

    /** Draws Graphic unscaled with its top-left corner at (X, Y). */
    void Draw(int X, int Y, const TGraphic& Graphic);
    /** Draws Graphic scaled into Dest (nearest pixel). */
    void StretchDraw(const QRect& Dest, const TGraphic& Graphic);
    /** Copies Source's SourceRect into Dest, opaque, scaled (nearest pixel) when sizes differ. */
    void CopyRect(const QRect& Dest, TCanvas& Source, const QRect& SourceRect);
    /** Fills the rectangle with the brush. */
    void FillRect(const QRect& R);
    /** Outline with the pen on the edges inside R, interior with the brush. */
    void Rectangle(const QRect& R);
    /** Closed polygon, filled even-odd with the brush and outlined with the pen. */
    void Polygon(const std::vector<QPoint>& Points);
    /** Cubic Bezier curves through 3n+1 points (outline only); surplus points are ignored and
        fewer than 4 draw nothing. */
    void PolyBezier(const std::vector<QPoint>& Points);
    /** The colour at (X, Y); -1 outside the target. */
    TColor Pixels(int X, int Y) const;
    /** Writes one pixel; ignored outside the target or the clip region. */
    void SetPixel(int X, int Y, TColor Color);
    /** Limits later drawing to a copy of Region; null removes the limit. */
    void SetClipRegion(const QRegion* Region);
    bool Clipping() const { return FClip.has_value(); }

    /** Copies SourceRect of Source into Dest opaque, nearest-pixel; pixels of colour Key (RGB
        compared) are left undrawn. Cost follows Dest's size, not Source's. */
    void CopyImage(const QRect& Dest, const QImage& Source, const QRect& SourceRect,
                   std::optional<QRgb> Key = std::nullopt);
    /** Draws Source unscaled at At, blended by its alpha channel. */
    void BlendImage(const QPoint& At, const QImage& Source);

    /** Reports drawing made directly on Target() within Area (canvas coordinates). */
    void Changed(const QRect& Area);

    /** Called after each drawing operation (a bitmap reports its edit through it). */
    std::function<void()> OnChange;
    /** Called before OnChange with the part of the target the operation may have changed
        (a control asks the screen for just that part). */
    std::function<void(const QRect&)> OnAreaChange;

private:
    // Reports a change given in the target's own logical coordinates.
    void ChangedInTarget(const QRect& Area) { Changed(Area.translated(FOrigin)); }
    void CopyImageScaled(const QRect& Dest, const QImage& Source, const QRect& SourceRect,
                         std::optional<QRgb> Key, const QRegion& Area);

    QImage* FTarget;
    QPoint FOrigin;
    TPen FPen;
    TBrush FBrush;
    std::optional<QRegion> FClip;  // in the target's coordinates
};
