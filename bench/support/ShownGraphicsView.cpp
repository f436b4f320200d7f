/*
 * Shows a benchmark map as a Graphics View scene and times nothing itself: it moves the pointer
 * and waits for the resulting pixels. The picture is added first and the outlines follow in map
 * order, so later ones lie on top, as the map's probe points assume. Check compares the whole
 * viewport with the plain picture, so it has to run while no polygon is hovered.
 */
#include "ShownGraphicsView.h"

#include "ScreenProbe.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsPolygonItem>
#include <QPen>

namespace {

// Yellow while the pointer is over it, unfilled otherwise.
class THoverPolygon : public QGraphicsPolygonItem {
public:
    explicit THoverPolygon(const QPolygonF& Outline) : QGraphicsPolygonItem(Outline)
    {
        // Items get no hover events by default. An unfilled polygon still reacts to the pointer,
        // because its shape does not depend on the brush.
        setAcceptHoverEvents(true);
        setPen(Qt::NoPen);
        setFillRule(Qt::OddEvenFill);
    }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent*) override { setBrush(Qt::yellow); }
    void hoverLeaveEvent(QGraphicsSceneHoverEvent*) override { setBrush(Qt::NoBrush); }
};

}  // namespace

TShownGraphicsView::TShownGraphicsView(const TBenchMap& Map)
{
    const QRect area = Map.Picture.rect();
    Scene.setSceneRect(area);
    Scene.addItem(new QGraphicsPixmapItem(QPixmap::fromImage(Map.Picture)));
    for (const TPoints& outline : Map.Outlines)
        Scene.addItem(new THoverPolygon(QPolygonF(QList<QPointF>(outline.begin(), outline.end()))));
    View.setScene(&Scene);
    // The frame takes room on both sides: with a 1-pixel frame, a 400 x 407 map needs a 402 x 409
    // view.
    const int frame = 2 * View.frameWidth();
    View.resize(area.width() + frame, area.height() + frame);
    screen::ShowExposed(View);
}

bool TShownGraphicsView::Check(const TBenchMap& Map, const char** Why)
{
    QWidget& viewport = *View.viewport();
    // QImage's comparison also compares formats, so the copy is brought to the picture's RGB32
    // first.
    const QImage shown = screen::BackingArea(viewport).convertToFormat(QImage::Format_RGB32);
    if (!screen::BackingImage(View)) *Why = "the view has no backing store";
    else if (viewport.size() != Map.Picture.size()) *Why = "the viewport is not the map's size";
    else if (ViewportPoint(QPoint(0, 0)) != QPoint(0, 0)) *Why = "the scene is not at the viewport's corner";
    else if (shown != Map.Picture) *Why = "the backing store does not show the picture";
    else return true;
    return false;
}

bool TShownGraphicsView::MoveAndShow(const TBenchMap& Map, int From, int To)
{
    QWidget& viewport = *View.viewport();
    const QPoint to = ViewportPoint(Map.Inside(To)), from = ViewportPoint(Map.Inside(From));
    // Where the new look covers the old hot spot's point, only the new look shows the move.
    const bool fromUnder = Map.Covers(To, Map.Inside(From));
    const QRgb fromPlain = Map.Picture.pixel(Map.Inside(From));
    screen::MoveThroughWindow(viewport, to);
    return screen::ProcessUntil([&] {
        return screen::BackingPixel(viewport, to) == qRgb(255, 255, 0)
            && (fromUnder || screen::BackingPixel(viewport, from) == fromPlain);
    });
}
