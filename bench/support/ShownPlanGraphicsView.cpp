/*
 * Shows a seating plan as a Graphics View scene: a pixmap loaded from a BMP file with one
 * selectable item per seat above it. A seat's colour follows from three states, hover, press and
 * selection, and each handler updates its state and then has the brush chosen again. The
 * constructor builds the scene, sets the starting position and optionally shows the view. Check
 * needs a shown view and ends by moving the pointer, so it leaves a seat highlighted.
 */
#include "ShownPlanGraphicsView.h"

#include "ScreenProbe.h"

#include <QApplication>
#include <QBuffer>
#include <QGraphicsEllipseItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneHoverEvent>
#include <QPen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionGraphicsItem>

namespace {

// A seat's looks: yellow under the pointer, grey while pressed, red while selected; no pen
// and no selection frame, as the control draws them.
template <class TShapeItem>
class TSeatItem : public TShapeItem {
public:
    // Takes whatever the base item is built from, a QRectF or a QPolygonF.
    template <class TShape>
    explicit TSeatItem(const TShape& Shape) : TShapeItem(Shape)
    {
        this->setAcceptHoverEvents(true);
        this->setFlag(QGraphicsItem::ItemIsSelectable);
        this->setPen(Qt::NoPen);
    }

    void paint(QPainter* Painter, const QStyleOptionGraphicsItem* Option, QWidget* Widget) override
    {
        // The base class marks a selected item with a frame. Clearing the flags in a copy of the
        // option hides that while the item stays selected.
        QStyleOptionGraphicsItem plain(*Option);
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        TShapeItem::paint(Painter, &plain, Widget);
    }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent*) override { Hovered = true, Restyle(); }
    void hoverLeaveEvent(QGraphicsSceneHoverEvent*) override { Hovered = false, Restyle(); }
    void mousePressEvent(QGraphicsSceneMouseEvent* Event) override
    {
        // Set before the base handler, which may change the selection and so restyle through
        // itemChange. The call after it covers a press that leaves the selection alone.
        Pressed = true;
        TShapeItem::mousePressEvent(Event);
        Restyle();
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* Event) override
    {
        Pressed = false;
        TShapeItem::mouseReleaseEvent(Event);
        Restyle();
    }
    QVariant itemChange(QGraphicsItem::GraphicsItemChange Change, const QVariant& Value) override
    {
        // The "has changed" notice comes when isSelected already gives the new value. It also
        // reaches a seat that loses its selection because another was clicked.
        if (Change == QGraphicsItem::ItemSelectedHasChanged) Restyle();
        return TShapeItem::itemChange(Change, Value);
    }

private:
    void Restyle()
    {
        // Selection outranks the press, and the press outranks hover: a selected seat under the
        // pointer is red, not yellow.
        if (this->isSelected()) this->setBrush(Qt::red);
        else if (Pressed) this->setBrush(Qt::gray);
        else if (Hovered) this->setBrush(Qt::yellow);
        else this->setBrush(Qt::NoBrush);
    }

    bool Hovered = false;
    bool Pressed = false;
};

// The caller must hand the item to a scene, which then owns it. Polygons leave the switch and are
// built from the outline, as their box is not used here.
QGraphicsItem* MakeSeat(const TSeatingPlan::TSeat& Seat)
{
    switch (Seat.Type) {
    case stRectangle: return new TSeatItem<QGraphicsRectItem>(QRectF(Seat.Box));
    case stEllipse: return new TSeatItem<QGraphicsEllipseItem>(QRectF(Seat.Box));
    case stPolygon: break;
    }
    return new TSeatItem<QGraphicsPolygonItem>(QPolygonF(QList<QPointF>(Seat.Outline.begin(), Seat.Outline.end())));
}


}  // namespace

QByteArray TShownPlanGraphicsView::BmpData(const TSeatingPlan& Plan)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // Eight bits per channel are kept, so the picture read back from the file can be compared
    // exactly with the plan's.
    Plan.Picture.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    return data;
}

TShownPlanGraphicsView::TShownPlanGraphicsView(const std::vector<TSeatingPlan::TSeat>& Seats, const QString& BmpFile, bool Show)
{
    // The lean way: the decoded image becomes the pixmap and is gone; items keep no caches
    // (Graphics View's default).
    const QPixmap picture = QPixmap::fromImage(QImage(BmpFile, "BMP"));
    Scene.setSceneRect(picture.rect());
    Scene.addItem(new QGraphicsPixmapItem(picture));
    for (const TSeatingPlan::TSeat& seat : Seats) Scene.addItem(MakeSeat(seat));
    View.setScene(&Scene);
    View.resize(1280, 800);
    // As the scroll area, from the picture's top left corner: a view centres its scene when
    // shown, on the point last given to centerOn.
    const int bar = View.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &View);
    // The plan is larger than the view both ways, so room for both scroll bars is taken off. With
    // a 1-pixel frame and 16-pixel bars, 1280 x 800 leaves 1262 x 782, and centring on (631, 391)
    // puts the picture's corner at the viewport's.
    const QSize viewport = View.maximumViewportSize() - QSize(bar, bar);
    View.centerOn(viewport.width() / 2.0, viewport.height() / 2.0);
    // Without Show the scene is complete but no window appears, and Check then reports that the
    // view is not shown.
    if (Show) {
        screen::ShowExposed(View);
        QApplication::setActiveWindow(&View);  // a view's scene takes input only while active
    }
}

bool TShownPlanGraphicsView::Check(const TSeatingPlan& Plan, const char** Why)
{
    // The tests run in order and the first failure sets Why. The extra item in the count is the
    // pixmap, and 1200 x 700 is the area that Samples draws from. The hover test comes last
    // because it changes the screen; it needs two seats, going to seat 1 and then to seat 0, which
    // also proves that seat 1 turns plain again.
    if (!View.isVisible() || !screen::BackingImage(View)) *Why = "the view is not shown";
    else if (Scene.items().size() != qsizetype(Plan.Seats.size()) + 1) *Why = "seats missing";
    else if (Scene.sceneRect() != QRectF(Plan.Picture.rect())) *Why = "the scene is not the plan's size";
    else if (View.viewport()->width() < 1200 || View.viewport()->height() < 700) *Why = "the viewport is too small";
    else if (!screen::ProcessUntil([&] { return ShowsPicture(Plan); })) *Why = "the screen does not show the picture";
    else if (ViewportPoint(QPoint(0, 0)) != QPoint(0, 0)) *Why = "the view does not start at the picture's corner";
    else if (!MoveAndShow(Plan, -1, 1) || !MoveAndShow(Plan, 1, 0)) *Why = "no hover look on the screen";
    else return true;
    return false;
}

QAbstractScrollArea& TShownPlanGraphicsView::Scroller()
{
    return View;
}
