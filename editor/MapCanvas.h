#pragma once
// TMapCanvas: the picture with its hot spots' outlines, zoomed and panned; input goes to the
// current tool.
#include <vistrel/authoring/HotSpotOutline.h>
#include <vistrel/authoring/RegionTracer.h>

#include <QPen>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QUndoStack;
class TCanvasTool;
class THotSpots;
class TPolygonTool;
class TVistrel;
class TWandTool;
struct TToolEvent;

/** The editing surface of one map: the view (zoom, pan, outlines, selection) and the tools.
    Every edit goes on the undo stack as a command; a tool shows a drag live through the hot
    spots' own writers and makes it one command when the pointer is released. */
class TMapCanvas : public QWidget {
    Q_OBJECT
public:
    enum class TTool { Select, Rectangle, Ellipse, Polygon, Wand };

    explicit TMapCanvas(QUndoStack& Stack, QWidget* Parent = nullptr);
    ~TMapCanvas() override;

    /** The control whose picture and hot spots are edited; null leaves the canvas empty. */
    void SetControl(TVistrel* Control);
    TVistrel* Control() const { return FControl; }
    THotSpots* Spots() const;
    QUndoStack& Stack() const { return FStack; }
    /** The control's picture, null without one. */
    QImage PictureImage() const;

    void SetTool(TTool Tool);
    TTool Tool() const { return FTool; }
    TCanvasTool& CurrentTool() const { return *FTools[static_cast<std::size_t>(FTool)]; }

    /** Indexes of the selected hot spots, ascending. */
    const std::vector<int>& Selection() const { return FSelection; }
    void SetSelection(std::vector<int> Indexes);
    /** Removes what the tool has selected (a vertex), or else the selected hot spots (one
        command). */
    void DeleteSelection();
    /** The topmost hot spot whose hit test holds the pixel under PicturePoint, or -1. */
    int SpotAt(QPointF PicturePoint) const;

    /** Screen pixels per picture pixel, 1/16 to 16. */
    double Zoom() const { return FZoom; }
    /** Zooms about Anchor (widget coordinates; the centre when omitted). */
    void SetZoom(double Zoom, QPointF Anchor = {-1, -1});
    void ZoomIn() { SetZoom(FZoom * ZoomStep); }
    void ZoomOut() { SetZoom(FZoom / ZoomStep); }
    QPointF ToPicture(QPointF WidgetPoint) const { return (WidgetPoint - FPan) / FZoom; }
    QPointF ToWidget(QPointF PicturePoint) const { return PicturePoint * FZoom + FPan; }

    TTraceOptions& TraceOptions();
    /** The polygon being drawn closes into a hot spot (3 vertices or more) or is dropped. */
    void ClosePolygon();
    void AbandonPolygon();
    const TPoints& PolygonInProgress() const;

    /** A tool wrote hot spot Index's outline outside a command (a drag step). */
    void OutlineMoved(int Index);
    /** Tells the user something an edit did (a rectangle turned into a polygon). */
    void Notice(const QString& Text) { emit noticed(Text); }
    /** The pen of what a tool is about to make. */
    static QPen PreviewPen();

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
    TToolEvent ToolEvent(const QMouseEvent& Event) const;
    QPoint PixelAt(QPointF WidgetPoint) const;
    void Report(QPointF WidgetPoint);
    void PruneSelection();
    void PaintOutlines(QPainter& Painter) const;

    QUndoStack& FStack;
    TVistrel* FControl = nullptr;  // the document's; replaced before it is freed
    std::array<std::unique_ptr<TCanvasTool>, 5> FTools;  // by TTool
    TPolygonTool* FPolygonTool;
    TWandTool* FWandTool;
    TTool FTool = TTool::Select;
    std::vector<int> FSelection;
    double FZoom = 1.0;
    QPointF FPan{8, 8};

    bool FPanning = false;
    QPointF FPanFrom;  // widget point of the last pan step
    bool FSpaceHeld = false;
    QPointF FPointer{-1, -1};  // widget point of the pointer
};
