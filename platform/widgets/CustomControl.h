#pragma once
// TCustomControl: a control that paints itself through a canvas on an off-screen surface.
#include "Canvas.h"
#include "Control.h"

#include <QImage>
#include <memory>

/** A self-painting control. Its Canvas draws on a control-sized surface at any time; Paint
    runs when a repaint was asked for (Invalidate, Repaint, first show, resize) and the
    surface is then copied to the screen. Without csOpaque the surface is cleared to
    transparent before each Paint, so the parent shows wherever Paint draws nothing. */
class TCustomControl : public TControl {
    Q_OBJECT
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;

    TCanvas& Canvas() { return *FCanvas; }
    /** What the control shows (ARGB32 premultiplied, control-sized). */
    const QImage& Surface() const { return FSurface; }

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
    void SizeChanged() override;
    void paintEvent(QPaintEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    void RunPaint();

    QImage FSurface;
    std::unique_ptr<TCanvas> FCanvas;
    bool FPaintPending = true;
    bool FPainting = false;
};
