/*
 * Shows the control's picture with its hot spots over it and turns mouse and key input into
 * undoable edits. Pointer positions are converted from widget to picture coordinates, and hot
 * spots are known by their list index. A press chooses the kind of drag, moves preview it, and the
 * release pushes a command on the shared stack if something came of it. Moving, resizing and
 * turning change the live hot spots during the drag, starting from outlines saved at the press.
 * When the stack's index changes, its signal prunes the selection and repaints.
 */
#include "MapCanvas.h"

#include <vistrel/authoring/EditCommands.h>
#include <vistrel/control/Vistrel.h>
#include <vistrel/widgets/ExceptionHandler.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUndoStack>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double MinZoom = 1.0 / 16, MaxZoom = 16;
constexpr double HandleRadius = 4;    // screen pixels
constexpr double TurnHandleLift = 24;  // screen pixels above the box's top edge

// An ellipse's 13 vertices are the anchors and control points of four cubic arcs.
QPainterPath OutlinePath(const THotSpot& Spot)
{
    const TPoints& p = Spot.GetPoints();
    QPainterPath path;
    // Fewer than three vertices enclose nothing; the empty path draws nothing.
    if (p.size() < 3) return path;
    path.moveTo(p[0]);
    if (Spot.ShapeType() == stEllipse && p.size() == 13) {
        // Each arc takes two control points and its end anchor: i runs 1, 4, 7, 10, and the last
        // arc ends at p[12]. An ellipse with another number of vertices is drawn with straight
        // lines.
        for (std::size_t i = 1; i + 2 < p.size(); i += 3) path.cubicTo(p[i], p[i + 1], p[i + 2]);
    } else {
        for (std::size_t i = 1; i < p.size(); ++i) path.lineTo(p[i]);
    }
    path.closeSubpath();
    return path;
}

// Normalizing allows a drag in any direction: from (50, 40) to (10, 20) gives a box at (10, 20),
// 40 wide and 20 high.
QRectF BoxOf(QPointF A, QPointF B) { return QRectF(A, B).normalized(); }

// In degrees, with y pointing down: right is 0, straight down is 90 and straight up is -90.
double Degrees(QPointF V) { return std::atan2(V.y(), V.x()) * 180.0 / std::numbers::pi; }
}  // namespace

TMapCanvas::TMapCanvas(QUndoStack& Stack, QWidget* Parent) : QWidget(Parent), FStack(Stack)
{
    // Without tracking, moves would arrive only with a button held, and neither the position
    // report nor the polygon preview could follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&FStack, &QUndoStack::indexChanged, this, [this] {
        PruneSelection();
        update();
    });
}

// Keeps a plain pointer, so the caller must set null before freeing the control. Polygon, drag and
// selection are dropped because they belong to the old map. The signal is sent even if nothing was
// selected, since listeners use it to pick up the new hot spots.
void TMapCanvas::SetControl(TVistrel* Control)
{
    FControl = Control;
    FPolygon.clear();
    FDrag = TDrag::None;
    FSelection.clear();
    emit selectionChanged();
    update();
}

THotSpots* TMapCanvas::Spots() const { return FControl ? FControl->HotSpots() : nullptr; }

QImage TMapCanvas::PictureImage() const
{
    if (!FControl || !FControl->Picture()->Graphic()) return {};
    return FControl->Picture()->Graphic()->Image();
}

void TMapCanvas::SetTool(TTool Tool)
{
    // Choosing Polygon again keeps the vertices placed so far. Releasing the space bar relies on
    // this, so a polygon survives panning halfway through.
    if (Tool != TTool::Polygon) FPolygon.clear();
    FTool = Tool;
    setCursor(Tool == TTool::Select ? Qt::ArrowCursor : Qt::CrossCursor);
    update();
}

// Keeps FSelection sorted and free of duplicates, {3, 1, 3} becoming {1, 3}. PaintOutlines
// searches it by halves and needs that order. Comparing after the sort lets the same selection in
// another order count as unchanged.
void TMapCanvas::SetSelection(std::vector<int> Indexes)
{
    std::sort(Indexes.begin(), Indexes.end());
    Indexes.erase(std::unique(Indexes.begin(), Indexes.end()), Indexes.end());
    if (Indexes == FSelection) return;
    FSelection = std::move(Indexes);
    PruneSelection();
    emit selectionChanged();
    update();
}

// Drops indexes past the end of the list, as after undoing a drawn hot spot, and emits only when
// something was dropped.
void TMapCanvas::PruneSelection()
{
    const int count = Spots() ? Spots()->Count() : 0;
    const auto gone = std::remove_if(FSelection.begin(), FSelection.end(),
                                     [count](int i) { return i < 0 || i >= count; });
    if (gone == FSelection.end()) return;
    FSelection.erase(gone, FSelection.end());
    emit selectionChanged();
}

void TMapCanvas::DeleteSelection()
{
    if (!Spots() || FSelection.empty()) return;
    FStack.push(new TRemoveHotSpotsCommand(*Spots(), FSelection));
}

void TMapCanvas::SetZoom(double Zoom, QPointF Anchor)
{
    Zoom = std::clamp(Zoom, MinZoom, MaxZoom);
    // Whole steps of sqrt(2) from 1 land exactly on powers of two instead of a hair beside.
    const double steps = std::log2(Zoom) * 2;
    // Repeated multiplying and dividing leaves rounding errors. A zoom of 2.0000000001 gives about
    // 2 steps, which become exp2(1) = 2 exactly; zooms between steps are kept.
    if (std::abs(steps - std::round(steps)) < 1e-9) Zoom = std::exp2(std::round(steps) / 2);
    // A negative x stands for no anchor, and the middle of the canvas is used.
    if (Anchor.x() < 0) Anchor = QPointF(width() / 2.0, height() / 2.0);
    // Must be read before FZoom changes. If picture point (100, 50) lies under widget point (100,
    // 50) and the zoom becomes 2, the pan becomes (-100, -50), and the point is painted at 100 * 2
    // - 100 = 100 again.
    const QPointF fixed = ToPicture(Anchor);
    FZoom = Zoom;
    FPan = Anchor - fixed * FZoom;
    update();
    Report(FPointer);
}

QPointF TMapCanvas::PointAt(const QMouseEvent& Event) const
{
    const QPointF p = ToPicture(Event.position());
    if (Event.modifiers() & Qt::AltModifier) return p;
    // Snaps to the pixel's top-left corner; Alt keeps the fraction. Floor rather than a cast, so
    // -0.5 left of the picture gives -1 and not 0.
    return QPointF(std::floor(p.x()), std::floor(p.y()));
}

QPoint TMapCanvas::PixelAt(QPointF WidgetPoint) const
{
    const QPointF p = ToPicture(WidgetPoint);
    return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

int TMapCanvas::SpotAt(QPointF PicturePoint) const
{
    if (!Spots()) return -1;
    const int x = static_cast<int>(std::floor(PicturePoint.x()));
    const int y = static_cast<int>(std::floor(PicturePoint.y()));
    // The last in the list lies on top, as in the control.
    for (int i = Spots()->Count() - 1; i >= 0; --i)
        if (Spots()->Items(i)->Shape().HitTest(x, y) != 0) return i;
    return -1;
}

// In widget coordinates, so the handles keep their size at any zoom. The order matters: 0 to 3 are
// the corners clockwise from the top left and 4 is the turn handle; PressSelect, DragEdit and
// PaintHandles go by these numbers. Empty unless exactly one hot spot is selected.
std::vector<QPointF> TMapCanvas::HandlePoints() const
{
    if (FSelection.size() != 1 || !Spots()) return {};
    const QRectF box = Spots()->Items(FSelection.front())->ExtentsBox();
    const QPointF tl = ToWidget(box.topLeft()), br = ToWidget(box.bottomRight());
    return {tl, QPointF(br.x(), tl.y()), br, QPointF(tl.x(), br.y()),
            QPointF((tl.x() + br.x()) / 2, tl.y() - TurnHandleLift)};
}

int TMapCanvas::HandleAt(QPointF WidgetPoint) const
{
    const std::vector<QPointF> handles = HandlePoints();
    for (std::size_t i = 0; i < handles.size(); ++i) {
        const QPointF d = handles[i] - WidgetPoint;
        // A square reach of 5 screen pixels each way. Where handles overlap on a tiny box, the
        // lowest number wins.
        if (std::abs(d.x()) <= HandleRadius + 1 && std::abs(d.y()) <= HandleRadius + 1)
            return static_cast<int>(i);
    }
    return -1;
}

// --- pointer ---------------------------------------------------------------------------------

void TMapCanvas::mousePressEvent(QMouseEvent* Event)
{
    GuardEntryPoint([&] {
        FPointer = Event->position();
        // Checked before the tool and the hot spots, so panning works with any tool and without a
        // map.
        if (Event->button() == Qt::MiddleButton ||
            (Event->button() == Qt::LeftButton && FSpaceHeld)) {
            FDrag = TDrag::Pan;
            FPanFrom = Event->position();
            return;
        }
        if (Event->button() != Qt::LeftButton || !Spots()) return;
        const QPointF at = PointAt(*Event);
        // Both ends start at the press, so the preview begins as an empty box and not with the end
        // of the last drag.
        FDragFrom = FDragTo = at;
        switch (FTool) {
        case TTool::Select: PressSelect(*Event); break;
        case TTool::Rectangle:
        case TTool::Ellipse: FDrag = TDrag::Draw; break;
        case TTool::Polygon: FPolygon.push_back(at); break;
        case TTool::Wand: Trace(PixelAt(Event->position())); break;
        }
        update();
    });
}

void TMapCanvas::PressSelect(const QMouseEvent& Event)
{
    // Handles come before hot spots, since they may lie over a neighbour. A hit leaves the
    // selection alone.
    FHandle = HandleAt(Event.position());
    if (FHandle < 0) {
        const int spot = SpotAt(ToPicture(Event.position()));
        std::vector<int> selection = FSelection;
        const bool adding = Event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
        const bool selected = std::find(selection.begin(), selection.end(), spot) != selection.end();
        // An empty spot clears the selection, even with Shift or Ctrl held. With either key a
        // click toggles one hot spot. A plain click on one already selected changes nothing, so
        // the whole selection can be dragged together.
        if (spot < 0) selection.clear();
        else if (adding && selected) std::erase(selection, spot);
        else if (adding) selection.push_back(spot);
        else if (!selected) selection = {spot};
        SetSelection(selection);
        // No drag begins on an empty spot or on a hot spot just taken out of the selection.
        if (spot < 0 || (adding && selected)) return;
    }
    FDrag = FHandle < 0 ? TDrag::Move : FHandle == 4 ? TDrag::Turn : TDrag::Resize;
    FTurnedRectangle = false;
    FStarts.clear();
    for (int index : FSelection) FStarts.push_back({index, THotSpotOutline::Of(*Spots()->Items(index))});
}

void TMapCanvas::mouseMoveEvent(QMouseEvent* Event)
{
    GuardEntryPoint([&] {
        if (FDrag == TDrag::Pan) {
            FPan += Event->position() - FPanFrom;
            FPanFrom = Event->position();
            update();
        } else if (FDrag != TDrag::None) {
            FDragTo = PointAt(*Event);
            // Drawing changes no hot spot until the release; the preview uses FDragTo alone.
            if (FDrag != TDrag::Draw) DragEdit(FDragTo);
            update();
        } else if (FTool == TTool::Polygon && !FPolygon.empty()) {
            // Only schedules a repaint, so the polygon's loose line is painted after FPointer has
            // been updated below.
            update();
        }
        FPointer = Event->position();
        Report(FPointer);
    });
}

// Changes the hot spots directly, without the stack; FinishEdit compares them with FStarts and
// records the result as a command.
void TMapCanvas::DragEdit(QPointF To)
{
    for (const TStart& start : FStarts) {
        THotSpot& spot = *Spots()->Items(start.Index);
        start.Outline.ApplyTo(spot);  // each step starts from where the drag began
        const QRect box = spot.ExtentsBox();
        switch (FDrag) {
        case TDrag::Move: {
            // The whole distance since the press, not since the last move: from (10, 10) to (14,
            // 8) shifts the saved position by (4, -2), and roundings do not add up.
            const QPoint by = (To - FDragFrom).toPoint();
            spot.SetX(spot.X() + by.x());
            spot.SetY(spot.Y() + by.y());
            break;
        }
        case TDrag::Resize: {
            // The corner opposite the dragged handle stays put.
            const QPoint corners[] = {box.topLeft(), QPoint(box.left() + box.width(), box.top()),
                                      QPoint(box.left() + box.width(), box.top() + box.height()),
                                      QPoint(box.left(), box.top() + box.height())};
            // Handle 0 holds corner 2, handle 1 corner 3, and so on. The corners are written out
            // as left + width because QRect::right() is one less.
            const QPoint fixed = corners[(FHandle + 2) % 4];
            const QPoint moving(static_cast<int>(std::floor(To.x())), static_cast<int>(std::floor(To.y())));
            const int l = std::min(fixed.x(), moving.x()), t = std::min(fixed.y(), moving.y());
            // At least one pixel, even with the pointer on the fixed corner. Dragging past that
            // corner works too: fixed (10, 10) and moving (5, 4) give a box at (5, 4), 5 by 6.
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
            // Angles count against the pointer's clockwise turn. With the pointer straight right
            // of the centre, turn is 0 + 90 = 90, and a start angle of 0 becomes -90. The
            // remainder keeps its sign, so the result lies between -359 and 359.
            const int angle = static_cast<int>(std::lround(start.Outline.Angle - turn)) % 360;
            if (spot.ShapeType() == stRectangle && angle != start.Outline.Angle) {
                // The control tests a rectangle by its box whatever its angle.
                spot.SetShapeType(stPolygon);
                FTurnedRectangle = true;
            }
            spot.SetAngle(angle);
            break;
        }
        default: break;
        }
    }
}

void TMapCanvas::mouseReleaseEvent(QMouseEvent* Event)
{
    GuardEntryPoint([&] {
        if (Event->button() != Qt::LeftButton && Event->button() != Qt::MiddleButton) return;
        // Cleared before finishing, because pushing a command sends signals and the drag must be
        // over by then.
        const TDrag drag = std::exchange(FDrag, TDrag::None);
        if (drag == TDrag::Draw) FinishDraw(PointAt(*Event));
        else if (drag == TDrag::Move || drag == TDrag::Resize || drag == TDrag::Turn) FinishEdit();
        update();
    });
}

void TMapCanvas::FinishDraw(QPointF To)
{
    const QRect box = BoxOf(FDragFrom, To).toRect();
    // A click without a drag gives an empty box and adds nothing.
    if (box.width() < 1 || box.height() < 1) return;
    const TSpotShapeType type = FTool == TTool::Ellipse ? stEllipse : stRectangle;
    auto* command = new TAddHotSpotCommand(*Spots(), THotSpotOutline::Box(type, box),
                                           type == stEllipse ? tr("Draw ellipse") : tr("Draw rectangle"));
    FStack.push(command);
    // The stack owns the command after the push, which also runs it, so the index is asked for
    // afterwards.
    SetSelection({command->Index()});
}

// Bundles the hot spots changed by one drag into a single undo step, named after the handle: 4
// turns, 0 to 3 resize, -1 moves.
void TMapCanvas::FinishEdit()
{
    auto* group = new QUndoCommand(FHandle == 4 ? tr("Turn") : FHandle >= 0 ? tr("Resize") : tr("Move"));
    int changed = 0;
    for (const TStart& start : FStarts) {
        const THotSpotOutline now = THotSpotOutline::Of(*Spots()->Items(start.Index));
        if (now == start.Outline) continue;
        // Not leaked: the group passed as parent owns the command.
        new TChangeOutlineCommand(*Spots(), start.Index, start.Outline, now, group->text(), group);
        ++changed;
    }
    FStarts.clear();
    // A click that only selected leaves the outlines as they were; an empty group would add an
    // undo step that does nothing.
    if (changed == 0) {
        delete group;
        return;
    }
    FStack.push(group);
    if (FTurnedRectangle)
        emit noticed(tr("Turned rectangle made a four-vertex polygon: the control tests a "
                        "rectangle by its box whatever its angle"));
}

void TMapCanvas::mouseDoubleClickEvent(QMouseEvent* Event)
{
    GuardEntryPoint([&] {
        // Qt sends a double click in place of the second press, so other tools treat it as a press
        // and quick clicking loses nothing.
        if (FTool == TTool::Polygon && Event->button() == Qt::LeftButton) ClosePolygon();
        else mousePressEvent(Event);
    });
}

void TMapCanvas::ClosePolygon()
{
    // Emptied first, so the polygon is gone whichever way the method returns. One or two vertices
    // bring a notice; none stays quiet, since Enter comes here with any tool.
    TPoints vertices = std::exchange(FPolygon, {});
    // A double click's own press left a second vertex on the last one.
    if (vertices.size() >= 2 && vertices.back() == vertices[vertices.size() - 2]) vertices.pop_back();
    update();
    if (!Spots()) return;
    if (vertices.size() < 3) {
        if (!vertices.empty()) emit noticed(tr("A polygon needs three vertices or more"));
        return;
    }
    auto* command = new TAddHotSpotCommand(*Spots(), THotSpotOutline::Polygon(vertices), tr("Draw polygon"));
    FStack.push(command);
    SetSelection({command->Index()});
}

void TMapCanvas::AbandonPolygon()
{
    FPolygon.clear();
    update();
}

void TMapCanvas::Trace(QPoint Pixel)
{
    const QPolygon traced = TraceRegion(PictureImage(), Pixel, FTraceOptions);
    if (traced.size() < 3) {
        emit noticed(tr("Nothing to trace at %1, %2").arg(Pixel.x()).arg(Pixel.y()));
        return;
    }
    TPoints vertices(traced.begin(), traced.end());
    auto* command = new TAddHotSpotCommand(*Spots(), THotSpotOutline::Polygon(vertices), tr("Trace"));
    FStack.push(command);
    SetSelection({command->Index()});
    emit noticed(tr("Traced a polygon of %1 vertices").arg(traced.size()));
}

void TMapCanvas::wheelEvent(QWheelEvent* Event)
{
    GuardEntryPoint([&] {
        const QPoint delta = Event->angleDelta();
        if (Event->modifiers() & Qt::ControlModifier) {
            // Zooming about the pointer keeps the picture point under it in place. A purely
            // sideways wheel has y = 0 and does not zoom.
            if (delta.y() != 0) SetZoom(delta.y() > 0 ? FZoom * ZoomStep : FZoom / ZoomStep, Event->position());
        } else {
            // A usual wheel notch is 120, which pans by 30 pixels.
            FPan += QPointF(delta) / 4.0;
            update();
        }
    });
}

void TMapCanvas::keyPressEvent(QKeyEvent* Event)
{
    GuardEntryPoint([&] {
        switch (Event->key()) {
        case Qt::Key_Space:
            FSpaceHeld = true;
            setCursor(Qt::OpenHandCursor);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter: ClosePolygon(); break;
        case Qt::Key_Escape:
            // The first Escape gives up a started polygon; with none started it clears the
            // selection.
            if (!FPolygon.empty()) AbandonPolygon();
            else SetSelection({});
            break;
        default: QWidget::keyPressEvent(Event);
        }
    });
}

void TMapCanvas::keyReleaseEvent(QKeyEvent* Event)
{
    GuardEntryPoint([&] {
        // A held key sends repeated releases; obeying those would end panning while the space bar
        // is still down.
        if (Event->key() == Qt::Key_Space && !Event->isAutoRepeat()) {
            FSpaceHeld = false;
            SetTool(FTool);  // its cursor
        } else {
            QWidget::keyReleaseEvent(Event);
        }
    });
}

void TMapCanvas::Report(QPointF WidgetPoint)
{
    // A negative x means there is no pointer position to report, which can happen when the zoom
    // changes from the keyboard.
    if (!Spots() || WidgetPoint.x() < 0) return;
    const QPoint pixel = PixelAt(WidgetPoint);
    QString text = tr("%1, %2").arg(pixel.x()).arg(pixel.y());
    const int spot = SpotAt(ToPicture(WidgetPoint));
    if (spot >= 0) {
        const QString name = Spots()->Items(spot)->Name();
        text += tr("  on %1").arg(name.isEmpty() ? tr("hot spot %1").arg(spot) : name);
    }
    text += tr("  zoom %1%").arg(std::lround(FZoom * 100));
    emit statusChanged(text);
}

// --- painting --------------------------------------------------------------------------------

void TMapCanvas::paintEvent(QPaintEvent*)
{
    GuardEntryPoint([&] {
        QPainter painter(this);
        // Has to cover the whole widget: WA_OpaquePaintEvent tells Qt not to clear it first.
        painter.fillRect(rect(), QColor(64, 64, 64));
        painter.save();
        painter.translate(FPan);
        painter.scale(FZoom, FZoom);
        const QImage picture = PictureImage();
        if (!picture.isNull()) painter.drawImage(QPointF(0, 0), picture);
        painter.setRenderHint(QPainter::Antialiasing);
        PaintOutlines(painter);
        PaintToolPreview(painter);
        painter.restore();
        // After restore, because handle points are already in widget pixels and would otherwise be
        // panned and scaled twice.
        PaintHandles(painter);
    });
}

void TMapCanvas::PaintOutlines(QPainter& Painter) const
{
    if (!Spots()) return;
    for (int i = 0; i < Spots()->Count(); ++i) {
        const bool selected = std::binary_search(FSelection.begin(), FSelection.end(), i);
        QPen pen(selected ? QColor(255, 160, 0) : QColor(0, 200, 255), selected ? 2 : 1.5);
        // A cosmetic pen keeps its width in screen pixels, so outlines stay thin even at zoom 16.
        pen.setCosmetic(true);
        Painter.setPen(pen);
        Painter.setBrush(selected ? QColor(255, 160, 0, 60) : QColor(0, 200, 255, 30));
        Painter.drawPath(OutlinePath(*Spots()->Items(i)));
    }
}

void TMapCanvas::PaintToolPreview(QPainter& Painter) const
{
    QPen pen(Qt::white, 1, Qt::DashLine);
    pen.setCosmetic(true);
    Painter.setPen(pen);
    Painter.setBrush(Qt::NoBrush);
    if (FDrag == TDrag::Draw) {
        const QRectF box = BoxOf(FDragFrom, FDragTo);
        if (FTool == TTool::Ellipse) Painter.drawEllipse(box);
        else Painter.drawRect(box);
    }
    if (!FPolygon.empty()) {
        QPolygonF line(QList<QPointF>(FPolygon.begin(), FPolygon.end()));
        // Joins the last vertex to the pointer to show where the next side would go.
        if (FPointer.x() >= 0) line << ToPicture(FPointer);
        Painter.drawPolyline(line);
    }
}

void TMapCanvas::PaintHandles(QPainter& Painter) const
{
    const std::vector<QPointF> handles = HandlePoints();
    if (handles.empty()) return;
    Painter.setPen(QPen(Qt::black, 1));
    Painter.setBrush(Qt::white);
    // The stem from the turn handle down to the box's top edge, 24 - 4 = 20 pixels long. It is
    // drawn first, so the handles lie over it.
    Painter.drawLine(QPointF(handles[4].x(), handles[4].y() + HandleRadius),
                     QPointF(handles[4].x(), handles[0].y()));
    for (std::size_t i = 0; i < 4; ++i)
        Painter.drawRect(QRectF(handles[i] - QPointF(HandleRadius, HandleRadius),
                                QSizeF(2 * HandleRadius, 2 * HandleRadius)));
    Painter.setBrush(QColor(255, 160, 0));
    Painter.drawEllipse(handles[4], HandleRadius + 1, HandleRadius + 1);
}
