#pragma once
// TSelectTool: selects hot spots, moves, resizes and turns them, and edits a polygon's vertices.
#include "CanvasTool.h"

#include <vistrel/authoring/HotSpotOutline.h>
#include <vistrel/authoring/OutlineVertices.h>

#include <QRectF>
#include <vector>

/** A click selects the hot spot under it (Shift or Ctrl adds or takes away); a drag on empty
    picture draws a rubber band selecting every hot spot it touches or encloses; a drag on a
    selected hot spot moves the selection. With one hot spot selected, the corner handles
    resize it, the handle above turns it, and its vertices are handles: dragged, added by a
    double click on an edge, removed with Delete once selected. A rectangle or ellipse becomes
    a polygon when its vertices are edited. Each drag is shown live through the hot spots'
    writers and becomes one command when released. */
class TSelectTool : public TCanvasTool {
public:
    using TCanvasTool::TCanvasTool;

    void Press(const TToolEvent& Event) override;
    void Move(const TToolEvent& Event) override;
    void Release(const TToolEvent& Event) override;
    void DoubleClick(const TToolEvent& Event) override;
    bool Delete() override;
    void Deactivate() override;
    bool Dragging() const override { return FDrag != TDrag::None; }
    void PaintOverlay(QPainter& Painter) const override;
    Qt::CursorShape Cursor() const override { return Qt::ArrowCursor; }
    std::vector<int> SnapExclusions() const override;

    /** The resize handles (0..3, clockwise from top left) and the turn handle (4), in widget
        coordinates; empty unless one hot spot is selected. */
    std::vector<QPointF> HandlePoints() const;
    /** The selected vertex of the one selected hot spot, Ring -1 for none. */
    TVertexRef SelectedVertex() const;

private:
    enum class TDrag { None, Move, Resize, Turn, Vertex, Band };
    struct TStart {
        int Index;
        THotSpotOutline Outline;
    };

    int HandleAt(QPointF WidgetPoint) const;
    /** The one selected hot spot, or -1. */
    int Single() const;
    std::vector<TPoints> Rings() const;
    TVertexRef VertexAt(QPointF WidgetPoint) const;
    bool NearSelectedEdge(QPointF WidgetPoint) const;
    void PressSpot(const TToolEvent& Event);
    void StartEdit(TDrag Drag);
    void DragTo(const TToolEvent& Event);
    void MoveBy(QPointF By, bool Snap);
    void DragVertex(QPointF To);
    void SelectInBand(Qt::KeyboardModifiers Modifiers);
    void Finish();
    /** Pushes a change of the one selected hot spot's outline to After, noticing a rectangle
        or ellipse made a polygon. */
    void ChangeOutline(const THotSpotOutline& Before, const THotSpotOutline& After, const QString& Text);
    QRectF BandRect() const;

    TDrag FDrag = TDrag::None;
    int FHandle = -1;
    QPointF FFrom;      // picture point where the drag began, snapped
    QPointF FFromRaw;   // and as it was
    QPointF FBandFrom;  // widget points of the rubber band
    QPointF FBandTo;
    std::vector<TStart> FStarts;  // the dragged hot spots' outlines when the drag began
    bool FTurnedRectangle = false;
    uint64_t FVertexSpot = 0;  // serial of the hot spot whose vertex FVertex is
    TVertexRef FVertex;
    std::vector<TPoints> FStartRings;
    std::vector<QPointF> FMovedVertices;  // tried for a snap as the selection moves  // the edited outline's rings when a vertex drag began
};
