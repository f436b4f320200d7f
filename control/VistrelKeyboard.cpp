// TVistrel and the keyboard: focus, moving the current hot spot with keys, clicking it with
// Enter or Space, and the focus outline. The pointer and the keyboard share the one current
// hot spot (HoverIndex); FKeyboardSerial names the one the keyboard chose, so that a change
// made by anything else (pointer, program, a removal) ends the keyboard's hold at once.
#include "Vistrel.h"

#include <vistrel/core/Rounding.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QtMath>
#include <algorithm>
#include <optional>

namespace {

// The outline as a path in control coordinates, unrounded: a polygon's vertices joined, or
// an ellipse's Bezier segments.
QPainterPath OutlinePath(const THotSpotShape& Shape)
{
    QPainterPath path;
    const TPoints& v = Shape.Points();
    if (v.empty()) return path;
    path.moveTo(v[0]);
    if (Shape.ShapeType() == stEllipse) {
        for (std::size_t i = 1; i + 2 < v.size(); i += 3) path.cubicTo(v[i], v[i + 1], v[i + 2]);
    } else {
        for (std::size_t i = 1; i < v.size(); ++i) path.lineTo(v[i]);
    }
    path.closeSubpath();
    return path;
}

// A point whose hit test hits Spot: the middle of its box, the mean of its vertices, or the
// first hit of a grid over its box (at most 129 x 129 tests). None for an outline without
// inside.
std::optional<QPoint> PointInside(THotSpot& Spot)
{
    const QRect box = Spot.GetBounds().normalized();
    const TPoints& v = Spot.GetPoints();
    std::vector<QPoint> candidates{box.center()};
    if (!v.empty()) {
        QPointF sum;
        for (const QPointF& p : v) sum += p;
        candidates.push_back(RoundVertex(sum / double(v.size())));
    }
    for (const QPoint& p : candidates)
        if (Spot.HitTest(p.x(), p.y()) != 0) return p;
    const int64_t stepX = std::max<int64_t>(1, box.width() / 128), stepY = std::max<int64_t>(1, box.height() / 128);
    for (int64_t y = box.top(); y <= box.bottom(); y += stepY)
        for (int64_t x = box.left(); x <= box.right(); x += stepX)
            if (Spot.HitTest(int(x), int(y)) != 0) return QPoint(int(x), int(y));
    return std::nullopt;
}

bool IsNavigationKey(int Key)
{
    switch (Key) {
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_Home: case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

}  // namespace

void TVistrel::SyncKeyboard()
{
    // Reachable with Tab (and by clicking, as Qt controls are) only when there is a hot spot to
    // reach.
    setFocusPolicy(FHotSpots->Count() > 0 ? Qt::StrongFocus : Qt::NoFocus);
    KeyboardFollowsCurrent();
}

bool TVistrel::KeyboardCurrent() const
{
    return FKeyboardSerial != 0 && SerialAt(FHoverIndex) == FKeyboardSerial;
}

void TVistrel::KeyboardFollowsCurrent()
{
    if (FKeyboardSerial != 0 && !KeyboardCurrent()) DropKeyboardLook();
}

int TVistrel::KeyboardNeighbour(int Step) const
{
    // From the current hot spot, or from just outside the list's end the step comes from.
    const int from = ValidIndex(FHoverIndex) ? FHoverIndex : (Step > 0 ? -1 : FHotSpots->Count());
    return from + Step;
}

void TVistrel::MoveKeyboardTo(int Index)
{
    if (!ValidIndex(Index)) return;
    const QPointer<TVistrel> alive(this);
    FKeyboardSerial = SerialAt(Index);  // first: the change of current hot spot is the keyboard's
    SetHoverIndex(Index);
    if (!alive) return;
    // An enter handler may have moved on.
    if (!KeyboardCurrent()) FKeyboardSerial = 0;
    AnnounceFocus();
    // The full paint puts the old focus outline away and draws the new one.
    Invalidate();
}

void TVistrel::DropKeyboardLook()
{
    if (FKeyboardSerial == 0) return;
    FKeyboardSerial = 0;
    Invalidate();
}

void TVistrel::LeaveKeyboard()
{
    const bool current = KeyboardCurrent();
    DropKeyboardLook();
    if (current) SetHoverIndex(-1);
}

void TVistrel::ClickHotSpot(int Index)
{
    DropStaleIndexes();
    if (!ValidIndex(Index) || FPressedIndex != -1 || Designing()) return;
    const QPointer<TVistrel> self(this);
    SetHoverIndex(Index);
    if (!self || FHoverIndex != Index) return;  // an exit or enter handler changed things
    const std::optional<QPoint> at = PointInside(*Spot(Index));
    if (!at) return;
    // Exactly the platform's notifications of a primary click there, so the events, their
    // order, the selection and the looks are those of the pointer's.
    const TShiftState shift = ShiftStateOf(QGuiApplication::queryKeyboardModifiers(), {});
    MouseDown(mbLeft, shift | ssLeft, at->x(), at->y());
    if (!self) return;
    Click();
    if (!self) return;
    MouseUp(mbLeft, shift, at->x(), at->y());
}

void TVistrel::keyPressEvent(QKeyEvent* Event)
{
    const int key = Event->key();
    const bool idle = !Designing() && FPressedIndex == -1 && FHotSpots->Count() > 0;
    if (idle && IsNavigationKey(key)) {
        const int target = key == Qt::Key_Home  ? 0
                           : key == Qt::Key_End ? FHotSpots->Count() - 1
                           : KeyboardNeighbour(key == Qt::Key_Right || key == Qt::Key_Down ? 1 : -1);
        MoveKeyboardTo(std::clamp(target, 0, FHotSpots->Count() - 1));
        return;
    }
    const bool activate = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    if (idle && activate && KeyboardCurrent()) {
        if (Event->isAutoRepeat()) return;
        const QPointer<TVistrel> self(this);
        ClickHotSpot(FHoverIndex);
        if (self) Invalidate();  // the focus outline over the click's final looks
        return;
    }
    if (key == Qt::Key_Escape && KeyboardCurrent()) {
        LeaveKeyboard();
        return;
    }
    // Anything else goes on to the parent (a dialog's default button, say).
    TCustomControl::keyPressEvent(Event);
}

bool TVistrel::focusNextPrevChild(bool Next)
{
    if (hasFocus() && !Designing() && FPressedIndex == -1) {
        const int target = KeyboardNeighbour(Next ? 1 : -1);
        if (ValidIndex(target)) {
            MoveKeyboardTo(target);
            return true;
        }
        LeaveKeyboard();  // past the last (or first) hot spot: on to the next control
    }
    return TCustomControl::focusNextPrevChild(Next);
}

void TVistrel::focusInEvent(QFocusEvent* Event)
{
    TCustomControl::focusInEvent(Event);
    if (Designing() || FPressedIndex != -1) return;
    // Tabbing in lands on the first hot spot, back-tabbing on the last.
    if (Event->reason() == Qt::TabFocusReason) MoveKeyboardTo(0);
    else if (Event->reason() == Qt::BacktabFocusReason) MoveKeyboardTo(FHotSpots->Count() - 1);
    else if (KeyboardCurrent()) {
        Invalidate();  // back from another window: the outline again
        AnnounceFocus();
    }
}

void TVistrel::focusOutEvent(QFocusEvent* Event)
{
    TCustomControl::focusOutEvent(Event);
    // Another window (a message box opened by a click handler, say) takes the focus only for a
    // while: the keyboard's hot spot stays, without its outline, until the focus comes back.
    const Qt::FocusReason reason = Event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        if (KeyboardCurrent()) Invalidate();
        return;
    }
    LeaveKeyboard();
}

void TVistrel::mousePressEvent(QMouseEvent* Event)
{
    if (KeyboardCurrent()) {
        // The press acts on what lies under the pointer, not on the keyboard's hot spot.
        DropKeyboardLook();
        const QPoint p = PointOf(Event);
        SetHoverIndex(HotSpotAt(p.x(), p.y()));
    }
    TCustomControl::mousePressEvent(Event);
}

void TVistrel::leaveEvent(QEvent* Event)
{
    // The pointer leaving does not take away the hot spot the keyboard chose.
    if (KeyboardCurrent()) QWidget::leaveEvent(Event);
    else TCustomControl::leaveEvent(Event);
}

void TVistrel::DrawFocusOutline()
{
    if (!KeyboardCurrent() || !hasFocus() || Designing()) return;
    QImage* surface = Canvas().Target();
    if (!surface || surface->isNull()) return;
    const QPainterPath path = OutlinePath(Spot(FHoverIndex)->Shape());
    if (path.isEmpty()) return;
    const QPen wide(Qt::white, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    {
        // A black dash over a wide white line: visible on any picture, and crisp (no blending).
        QPainter painter(surface);
        painter.strokePath(path, wide);
        painter.strokePath(path, QPen(Qt::black, 1, Qt::DashLine, Qt::FlatCap, Qt::MiterJoin));
    }
    // At a sharp corner the wide pen's mitre reaches up to its limit (in pen widths) beyond
    // the path; a full paint on the background copy puts back what was drawn since the last one.
    const int reach = qCeil(wide.widthF() * wide.miterLimit()) + 1;
    Canvas().Changed(path.boundingRect().toAlignedRect().adjusted(-reach, -reach, reach, reach)
                     & LogicalRect(*surface));
}
