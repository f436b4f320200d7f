#pragma once
// TCustomControl: a control that paints itself through a canvas on an off-screen surface.
#include <vistrel/graphics/Canvas.h>
#include "Control.h"

#include <QImage>
#include <QRegion>
#include <memory>
#include <vector>

/** A self-painting control. Its Canvas draws on a control-sized surface at any time; Paint
    runs when a repaint was asked for (Invalidate, Repaint, first show, resize) and the
    surface is then copied to the screen. Drawing outside Paint asks the screen for just the
    rectangles it changed. Without csOpaque the surface is cleared to transparent before each
    Paint, so the parent shows wherever Paint draws nothing. */
class TCustomControl : public TControl {
    Q_OBJECT
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;

    TCanvas& Canvas() { return *FCanvas; }
    /** What the control shows, control-sized in device pixels (its devicePixelRatio is the
        screen's; Canvas draws on it in control coordinates): Format_RGB32 when csOpaque (the
        format of the window's backing store, so the copy to the screen converts nothing), else
        Format_ARGB32_Premultiplied. A change of csOpaque converts it at the next paint. */
    const QImage& Surface() const { return FSurface; }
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
    void RunPaint();

    QImage FSurface;
    std::unique_ptr<TCanvas> FCanvas;
    // DrawnArea as rectangles that may overlap: cheaper to grow than a QRegion, which a pointer
    // move or a blink tick would otherwise rebuild for every hot spot it draws.
    std::vector<QRect> FDrawnRects;
    bool FPaintPending = true;
    bool FPainting = false;
};
