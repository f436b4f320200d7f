#pragma once
// TCustomControl: a control that paints itself through a canvas on an off-screen surface.
#include <vistrel/graphics/Canvas.h>
#include "Control.h"

#include <QImage>
#include <QRegion>
#include <memory>
#include <vector>

/** A self-painting control. Its Canvas draws on an off-screen surface at any time; Paint
    runs when a repaint was asked for (Invalidate, Repaint, first show, resize, a new part of
    the control brought into view) and the surface is then copied to the screen. Drawing
    outside Paint asks the screen for just the rectangles it changed. Without csOpaque the
    surface is cleared to transparent before each Paint, so the parent shows wherever Paint
    draws nothing.
    The surface covers the part of the control inside all its ancestors (SurfaceRect): the
    whole control unless it is larger than what holds it (a picture in a scroll area), so its
    memory follows what can be seen. It is made when first drawn on or read. */
class TCustomControl : public TControl {
    Q_OBJECT
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;

    /** Draws on the surface in control coordinates; drawing beyond SurfaceRect is dropped. */
    TCanvas& Canvas();
    /** What the control shows over SurfaceRect, in device pixels (its devicePixelRatio is the
        screen's): Format_RGB32 when csOpaque (the format of the window's backing store, so the
        copy to the screen converts nothing), else Format_ARGB32_Premultiplied. A change of
        csOpaque converts it at the next paint. */
    const QImage& Surface() const;
    /** The part of the control the surface covers, in control coordinates. */
    QRect SurfaceRect() const;
    /** The part of the control inside all its ancestors' rectangles. */
    QRect ExposableRect() const;
    /** The control's area in its own coordinates (the surface's logical rectangle). */
    QRect ClientRect() const { return QRect(0, 0, Width(), Height()); }

    void Invalidate() override;
    void Repaint() override;
    void Update() override;
    /** Copies the surface to the screen soon, without a Paint: drawing made on Canvas outside
        Paint becomes visible. */
    void ShowSurface() { update(); }
    bool PaintPending() const { return FPaintPending; }

protected:
    /** The full paint, drawing on Canvas. */
    virtual void Paint() {}
    /** Where the surface was drawn on through Canvas (or replaced, or cleared) since the last
        ForgetDrawnArea: a Paint that knows what the surface held then need only redraw this. */
    QRegion DrawnArea() const;
    void ForgetDrawnArea() { FDrawnRects.clear(); }
    /** Adds Area to DrawnArea (drawing on the surface through another canvas). */
    void NoteDrawn(const QRect& Area);
    void SizeChanged() override;
    void paintEvent(QPaintEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    QImage::Format SurfaceFormat() const;
    void MatchSurfaceFormat();
    bool SurfaceFits() const;
    /** Makes the surface again, blank, when it no longer covers ExposableRect. */
    void FitSurface() const;
    void RunPaint();

    // Made on demand, so a const read of the surface may make it.
    mutable QImage FSurface;
    mutable QRect FSurfaceRect;
    mutable bool FSurfaceMade = false;
    std::unique_ptr<TCanvas> FCanvas;
    // DrawnArea as rectangles that may overlap: cheaper to grow than a QRegion, which a pointer
    // move or a blink tick would otherwise rebuild for every hot spot it draws.
    mutable std::vector<QRect> FDrawnRects;
    mutable bool FPaintPending = true;
    bool FPainting = false;
};
