#pragma once
// TMapCanvas: the picture with its hot spots' outlines, zoomed and panned; input goes to the
// current tool.
#include <vistrel/authoring/HotSpotOutline.h>
#include <vistrel/authoring/RegionTracer.h>

#include "OutlineCache.h"

#include <QPen>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QAction;
class QScrollBar;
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

    /** Selects every hot spot. */
    void SelectAll();
    /** Ctrl+A on the canvas: SelectAll. */
    QAction* SelectAllAction() const { return FSelectAllAction; }

    /** Screen pixels per picture pixel, 1/16 to 16. */
    double Zoom() const { return FZoom; }
    /** Zooms about Anchor (widget coordinates; the centre of the view when omitted), which
        keeps showing the same picture point unless the picture's edge comes into view. */
    void SetZoom(double Zoom, QPointF Anchor = {-1, -1});
    /** A step in or out about the pointer when it is over the view, else about its centre. */
    void ZoomIn();
    void ZoomOut();
    /** The whole picture in the view, centred. */
    void ZoomToFit();
    /** Scrolls the view by Delta widget pixels (the picture moves the other way), within the
        picture's margins. */
    void ScrollBy(QPointF Delta);
    /** The part of the widget that shows the picture (the scroll bars take the rest). */
    QRect ViewRect() const;
    QPointF ToPicture(QPointF WidgetPoint) const { return (WidgetPoint - FPan) / FZoom; }
    QPointF ToWidget(QPointF PicturePoint) const { return PicturePoint * FZoom + FPan; }

    /** The wand, with its settings and preview. */
    TWandTool& Wand() const { return *FWandTool; }
    /** The polygon being drawn closes into a hot spot (3 vertices or more) or is dropped. */
    void ClosePolygon();
    void AbandonPolygon();
    const TPoints& PolygonInProgress() const;

    /** A tool wrote hot spot Index's outline outside a command (a drag step): the old and new
        place are repainted. */
    void OutlineMoved(int Index);
    /** The hot spots' outlines as drawn, in step with the model. */
    const TOutlineCache& Outlines() const;
    /** Repaints what shows picture area Area, with Margin widget pixels around it. */
    void UpdatePictureArea(const QRectF& Area, double Margin = 32);
    /** Tells the user something an edit did (a rectangle turned into a polygon). */
    void Notice(const QString& Text) { emit noticed(Text); }
    /** Raw snapped to a vertex or edge of an outline within SnapRadius, except those in Exclude
        (ascending), else to the whole pixel it lies in. */
    QPointF SnapPoint(QPointF Raw, const std::vector<int>& Exclude) const;
    /** How near, in picture pixels, a point is pulled to an outline (a few screen pixels). */
    double SnapRadius() const { return 6 / FZoom; }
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
    void resizeEvent(QResizeEvent* Event) override;

private:
    TToolEvent ToolEvent(const QMouseEvent& Event) const;
    QPoint PixelAt(QPointF WidgetPoint) const;
    void Report(QPointF WidgetPoint);
    void PruneSelection();
    void PaintPicture(QPainter& Painter, const QRect& Exposed) const;
    void PaintOutlines(QPainter& Painter, const QRectF& Area) const;
    /** Keeps the picture within its margins, or centred when it is smaller than the view, and
        the scroll bars in step. */
    void ClampPan();
    void SyncScrollBars();
    void ScrollBarMoved();
    void UpdateSpots(const std::vector<int>& Indexes);
    /** Repaints hot spot Index's outline and, when it is the one selected, its handles. */
    void UpdateSpot(int Index);

    QUndoStack& FStack;
    TVistrel* FControl = nullptr;  // the document's; replaced before it is freed
    std::array<std::unique_ptr<TCanvasTool>, 5> FTools;  // by TTool
    TPolygonTool* FPolygonTool;
    TWandTool* FWandTool;
    TTool FTool = TTool::Select;
    std::vector<int> FSelection;
    mutable TOutlineCache FOutlines;
    QAction* FSelectAllAction;
    QScrollBar* FHorizontal;
    QScrollBar* FVertical;
    bool FSyncing = false;  // the scroll bars are being set from the pan
    int FWheelRest = 0;     // wheel turn not yet made a zoom step (high-resolution wheels)
    double FZoom = 1.0;
    QPointF FPan{8, 8};

    bool FPanning = false;
    QPointF FPanFrom;  // widget point of the last pan step
    bool FSpaceHeld = false;
    QPointF FPointer{-1, -1};  // widget point of the pointer
};
