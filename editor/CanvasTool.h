#pragma once
// TCanvasTool: one way of working on the canvas (select, draw, trace), fed by the canvas's input.
#include <QPointF>
#include <Qt>
#include <vector>

class QKeyEvent;
class QPainter;
class TMapCanvas;

/** A pointer event as a tool sees it: where it is on the widget and on the picture. */
struct TToolEvent {
    QPointF Widget;
    /** The picture point: snapped (to whole pixels, or a neighbour's vertex or edge) unless Alt
        is held. */
    QPointF Picture;
    /** The picture point under the pointer, as it is. */
    QPointF Raw;
    /** Snapping is on (Alt is not held). */
    bool Snap = true;
    /** The picture pixel under the pointer. */
    QPoint Pixel;
    Qt::MouseButton Button = Qt::NoButton;
    Qt::KeyboardModifiers Modifiers;
};

/** A tool of the map canvas. The canvas keeps the view and hands each press, move, release,
    double click and key to the current tool, which edits through the undo stack and paints its
    own preview over the outlines. */
class TCanvasTool {
public:
    explicit TCanvasTool(TMapCanvas& Canvas) : FCanvas(Canvas) {}
    virtual ~TCanvasTool() = default;
    TCanvasTool(const TCanvasTool&) = delete;
    TCanvasTool& operator=(const TCanvasTool&) = delete;

    virtual void Press(const TToolEvent&) {}
    virtual void Move(const TToolEvent&) {}
    virtual void Release(const TToolEvent&) {}
    /** The second press of a double click (it follows a press and a release). */
    virtual void DoubleClick(const TToolEvent& Event) { Press(Event); }
    /** True when the tool took the key. */
    virtual bool Key(QKeyEvent&) { return false; }
    /** Delete was asked for: true when the tool deleted something of its own (a vertex). */
    virtual bool Delete() { return false; }
    /** The tool is put down (another is taken, or the map goes): drop what is half done. */
    virtual void Deactivate() {}
    /** True while a press is being dragged. */
    virtual bool Dragging() const { return false; }
    /** Drawn in picture coordinates, over the outlines. */
    virtual void PaintPreview(QPainter&) const {}
    /** Drawn in widget coordinates, over everything (handles keep their size at any zoom). */
    virtual void PaintOverlay(QPainter&) const {}
    virtual Qt::CursorShape Cursor() const { return Qt::CrossCursor; }
    /** The hot spots (ascending indexes) a point is not snapped to: those being edited. */
    virtual std::vector<int> SnapExclusions() const { return {}; }

protected:
    TMapCanvas& FCanvas;
};
