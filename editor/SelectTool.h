#pragma once
// TSelectTool: selects hot spots and moves, resizes and turns them.
#include "CanvasTool.h"

#include <vistrel/authoring/HotSpotOutline.h>

#include <vector>

/** A click selects the hot spot under it (Shift or Ctrl adds or takes away); a drag moves the
    selection, a corner handle resizes the one selected hot spot and the handle above it turns
    it. Each drag is shown live through the hot spots' writers and becomes one command when
    released. */
class TSelectTool : public TCanvasTool {
public:
    using TCanvasTool::TCanvasTool;

    void Press(const TToolEvent& Event) override;
    void Move(const TToolEvent& Event) override;
    void Release(const TToolEvent& Event) override;
    void Deactivate() override;
    bool Dragging() const override { return FDrag != TDrag::None; }
    void PaintOverlay(QPainter& Painter) const override;
    Qt::CursorShape Cursor() const override { return Qt::ArrowCursor; }

    /** The resize handles (0..3, clockwise from top left) and the turn handle (4), in widget
        coordinates; empty unless one hot spot is selected. */
    std::vector<QPointF> HandlePoints() const;

private:
    enum class TDrag { None, Move, Resize, Turn };
    struct TStart {
        int Index;
        THotSpotOutline Outline;
    };

    int HandleAt(QPointF WidgetPoint) const;
    void PressSpot(const TToolEvent& Event);
    void DragTo(QPointF To);
    void Finish();

    TDrag FDrag = TDrag::None;
    int FHandle = -1;
    QPointF FFrom;  // picture point where the drag began
    std::vector<TStart> FStarts;  // the dragged hot spots' outlines when the drag began
    bool FTurnedRectangle = false;
};
