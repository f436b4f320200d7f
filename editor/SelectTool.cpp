#include "SelectTool.h"

#include "MapCanvas.h"

#include <vistrel/authoring/EditCommands.h>
#include <vistrel/control/HotSpots.h>

#include <QPainter>
#include <QUndoStack>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double HandleRadius = 4;     // screen pixels
constexpr double TurnHandleLift = 24;  // screen pixels above the box's top edge

double Degrees(QPointF V) { return std::atan2(V.y(), V.x()) * 180.0 / std::numbers::pi; }
}  // namespace

std::vector<QPointF> TSelectTool::HandlePoints() const
{
    THotSpots* spots = FCanvas.Spots();
    if (FCanvas.Selection().size() != 1 || !spots) return {};
    const QRectF box = spots->Items(FCanvas.Selection().front())->ExtentsBox();
    const QPointF tl = FCanvas.ToWidget(box.topLeft()), br = FCanvas.ToWidget(box.bottomRight());
    return {tl, QPointF(br.x(), tl.y()), br, QPointF(tl.x(), br.y()),
            QPointF((tl.x() + br.x()) / 2, tl.y() - TurnHandleLift)};
}

int TSelectTool::HandleAt(QPointF WidgetPoint) const
{
    const std::vector<QPointF> handles = HandlePoints();
    for (std::size_t i = 0; i < handles.size(); ++i) {
        const QPointF d = handles[i] - WidgetPoint;
        if (std::abs(d.x()) <= HandleRadius + 1 && std::abs(d.y()) <= HandleRadius + 1)
            return static_cast<int>(i);
    }
    return -1;
}

void TSelectTool::Press(const TToolEvent& Event)
{
    if (Event.Button != Qt::LeftButton || !FCanvas.Spots()) return;
    FFrom = Event.Picture;
    FHandle = HandleAt(Event.Widget);
    if (FHandle < 0) {
        PressSpot(Event);
        return;
    }
    FDrag = FHandle == 4 ? TDrag::Turn : TDrag::Resize;
    FTurnedRectangle = false;
    FStarts = {{FCanvas.Selection().front(), THotSpotOutline::Of(*FCanvas.Spots()->Items(FCanvas.Selection().front()))}};
}

void TSelectTool::PressSpot(const TToolEvent& Event)
{
    const int spot = FCanvas.SpotAt(FCanvas.ToPicture(Event.Widget));
    std::vector<int> selection = FCanvas.Selection();
    const bool adding = Event.Modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
    const bool selected = std::find(selection.begin(), selection.end(), spot) != selection.end();
    if (spot < 0) selection.clear();
    else if (adding && selected) std::erase(selection, spot);
    else if (adding) selection.push_back(spot);
    else if (!selected) selection = {spot};
    FCanvas.SetSelection(selection);
    if (spot < 0 || (adding && selected)) return;
    FDrag = TDrag::Move;
    FStarts.clear();
    for (int index : FCanvas.Selection())
        FStarts.push_back({index, THotSpotOutline::Of(*FCanvas.Spots()->Items(index))});
}

void TSelectTool::Move(const TToolEvent& Event)
{
    if (FDrag == TDrag::None) return;
    DragTo(Event.Picture);
}

void TSelectTool::DragTo(QPointF To)
{
    for (const TStart& start : FStarts) {
        THotSpot& spot = *FCanvas.Spots()->Items(start.Index);
        start.Outline.ApplyTo(spot);  // each step starts from where the drag began
        const QRect box = spot.ExtentsBox();
        switch (FDrag) {
        case TDrag::Move: {
            const QPoint by = (To - FFrom).toPoint();
            spot.SetX(spot.X() + by.x());
            spot.SetY(spot.Y() + by.y());
            break;
        }
        case TDrag::Resize: {
            // The corner opposite the dragged handle stays put.
            const QPoint corners[] = {box.topLeft(), QPoint(box.left() + box.width(), box.top()),
                                      QPoint(box.left() + box.width(), box.top() + box.height()),
                                      QPoint(box.left(), box.top() + box.height())};
            const QPoint fixed = corners[(FHandle + 2) % 4];
            const QPoint moving(static_cast<int>(std::floor(To.x())), static_cast<int>(std::floor(To.y())));
            const int l = std::min(fixed.x(), moving.x()), t = std::min(fixed.y(), moving.y());
            const int w = std::max(1, std::abs(moving.x() - fixed.x()));
            const int h = std::max(1, std::abs(moving.y() - fixed.y()));
            if (spot.ShapeType() == stRectangle) {
                spot.SetBounds(l, t, l + w, t + h);
            } else {
                spot.SetWidth(w);
                spot.SetHeight(h);
                spot.SetX(l);
                spot.SetY(t);
            }
            break;
        }
        case TDrag::Turn: {
            const QPointF centre = QRectF(box).center();
            const double turn = Degrees(To - centre) + 90;  // the handle starts straight above
            const int angle = static_cast<int>(std::lround(start.Outline.Angle - turn)) % 360;
            if (spot.ShapeType() == stRectangle && angle != start.Outline.Angle) {
                // The control tests a rectangle by its box whatever its angle.
                spot.SetShapeType(stPolygon);
                FTurnedRectangle = true;
            }
            spot.SetAngle(angle);
            break;
        }
        case TDrag::None: break;
        }
        FCanvas.OutlineMoved(start.Index);
    }
}

void TSelectTool::Release(const TToolEvent& Event)
{
    if (Event.Button != Qt::LeftButton || FDrag == TDrag::None) return;
    Finish();
    FDrag = TDrag::None;
    FCanvas.update();
}

void TSelectTool::Finish()
{
    const QString text = FDrag == TDrag::Turn ? TMapCanvas::tr("Turn")
                         : FDrag == TDrag::Resize ? TMapCanvas::tr("Resize")
                                                  : TMapCanvas::tr("Move");
    auto* group = new QUndoCommand(text);
    int changed = 0;
    for (const TStart& start : FStarts) {
        const THotSpotOutline now = THotSpotOutline::Of(*FCanvas.Spots()->Items(start.Index));
        if (now == start.Outline) continue;
        new TChangeOutlineCommand(*FCanvas.Spots(), start.Index, start.Outline, now, text, group);
        ++changed;
    }
    FStarts.clear();
    if (changed == 0) {
        delete group;
        return;
    }
    FCanvas.Stack().push(group);
    if (FTurnedRectangle)
        FCanvas.Notice(TMapCanvas::tr("Turned rectangle made a four-vertex polygon: the control tests a "
                                      "rectangle by its box whatever its angle"));
}

void TSelectTool::Deactivate()
{
    // A drag cut short puts the outlines back where it found them.
    for (const TStart& start : FStarts)
        if (FCanvas.Spots() && start.Index < FCanvas.Spots()->Count())
            start.Outline.ApplyTo(*FCanvas.Spots()->Items(start.Index));
    FStarts.clear();
    FDrag = TDrag::None;
}

void TSelectTool::PaintOverlay(QPainter& Painter) const
{
    const std::vector<QPointF> handles = HandlePoints();
    if (handles.empty()) return;
    Painter.setPen(QPen(Qt::black, 1));
    Painter.setBrush(Qt::white);
    Painter.drawLine(QPointF(handles[4].x(), handles[4].y() + HandleRadius),
                     QPointF(handles[4].x(), handles[0].y()));
    for (std::size_t i = 0; i < 4; ++i)
        Painter.drawRect(QRectF(handles[i] - QPointF(HandleRadius, HandleRadius),
                                QSizeF(2 * HandleRadius, 2 * HandleRadius)));
    Painter.setBrush(QColor(255, 160, 0));
    Painter.drawEllipse(handles[4], HandleRadius + 1, HandleRadius + 1);
}
