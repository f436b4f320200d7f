#pragma once
// TMapCanvas: the picture with its hot spots' outlines, zoomed and panned, and the tools that
// draw, trace, select, move, resize and turn them.
#include <vistrel/authoring/HotSpotOutline.h>
#include <vistrel/authoring/RegionTracer.h>

#include <QWidget>
#include <vector>

class QUndoStack;
class THotSpots;
class TVistrel;

/** The editing surface of one map. Every edit goes on the undo stack as a command; moves,
    resizes and turns are shown live through the hot spots' own writers while the pointer
    drags, and become one command when it is released. */
class TMapCanvas : public QWidget {
    Q_OBJECT
public:
    enum class TTool { Select, Rectangle, Ellipse, Polygon, Wand };

    explicit TMapCanvas(QUndoStack& Stack, QWidget* Parent = nullptr);

    /** The control whose picture and hot spots are edited; null leaves the canvas empty. */
    void SetControl(TVistrel* Control);
    TVistrel* Control() const { return FControl; }
    void SetTool(TTool Tool);
    TTool Tool() const { return FTool; }

    /** Indexes of the selected hot spots, ascending. */
    const std::vector<int>& Selection() const { return FSelection; }
    void SetSelection(std::vector<int> Indexes);
    /** Removes the selected hot spots (one command). */
    void DeleteSelection();

    /** Screen pixels per picture pixel, 1/16 to 16. */
    double Zoom() const { return FZoom; }
    /** Zooms about Anchor (widget coordinates; the centre when omitted). */
    void SetZoom(double Zoom, QPointF Anchor = {-1, -1});
    void ZoomIn() { SetZoom(FZoom * ZoomStep); }
    void ZoomOut() { SetZoom(FZoom / ZoomStep); }
    QPointF ToPicture(QPointF WidgetPoint) const { return (WidgetPoint - FPan) / FZoom; }
    QPointF ToWidget(QPointF PicturePoint) const { return PicturePoint * FZoom + FPan; }

    TTraceOptions& TraceOptions() { return FTraceOptions; }
    /** The polygon being drawn closes into a hot spot (3 vertices or more) or is dropped. */
    void ClosePolygon();
    void AbandonPolygon();
    const TPoints& PolygonInProgress() const { return FPolygon; }

    static constexpr double ZoomStep = 1.4142135623730951;

signals:
    void selectionChanged();
    /** The pointer's picture pixel, the hot spot under it and the zoom. */
    void statusChanged(const QString& Text);
    /** Something an edit did that the user should know (a rectangle turned into a polygon). */
    void noticed(const QString& Text);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;

private:
    enum class TDrag { None, Pan, Draw, Move, Resize, Turn };
    struct TStart {
        int Index;
        THotSpotOutline Outline;
    };

    THotSpots* Spots() const;
    QImage PictureImage() const;
    /** The picture point under Pos: whole pixels unless Alt is held. */
    QPointF PointAt(const QMouseEvent& Event) const;
    QPoint PixelAt(QPointF WidgetPoint) const;
    int SpotAt(QPointF PicturePoint) const;
    /** The resize handle (0..3, clockwise from top left) or turn handle (4) under Pos, or -1. */
    int HandleAt(QPointF WidgetPoint) const;
    std::vector<QPointF> HandlePoints() const;

    void PressSelect(const QMouseEvent& Event);
    void DragEdit(QPointF PicturePoint);
    void FinishEdit();
    void FinishDraw(QPointF PicturePoint);
    void Trace(QPoint Pixel);
    void Report(QPointF WidgetPoint);
    void PruneSelection();

    void PaintOutlines(QPainter& Painter) const;
    void PaintHandles(QPainter& Painter) const;
    void PaintToolPreview(QPainter& Painter) const;

    QUndoStack& FStack;
    TVistrel* FControl = nullptr;  // the document's; replaced before it is freed
    TTool FTool = TTool::Select;
    std::vector<int> FSelection;
    double FZoom = 1.0;
    QPointF FPan{8, 8};
    TTraceOptions FTraceOptions;

    TDrag FDrag = TDrag::None;
    int FHandle = -1;
    QPointF FDragFrom;        // picture point where the drag began
    QPointF FDragTo;          // picture point the drag is at
    QPointF FPanFrom;         // widget point of the last pan step
    std::vector<TStart> FStarts;  // the dragged hot spots' outlines when the drag began
    bool FSpaceHeld = false;
    bool FTurnedRectangle = false;
    TPoints FPolygon;
    QPointF FPointer{-1, -1};  // widget point of the pointer, for the polygon's next edge
};
