// TVistrel and the keyboard: focus, moving the current hot spot with keys and clicking it with
// Enter or Space. The keyboard's hold on the current hot spot is TFocus's (VistrelFocus.h).
#include "Vistrel.h"

#include "VistrelFocus.h"
#include "VistrelGestures.h"

#include <vistrel/core/Rounding.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <algorithm>
#include <optional>

namespace {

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








void TVistrel::ClickHotSpot(int Index)
{
    FGestures->DropStaleIndexes();
    if (!ValidIndex(Index) || FGestures->PressedIndex() != -1 || Designing()) return;
    const QPointer<TVistrel> self(this);
    SetHoverIndex(Index);
    if (!self || FGestures->HoverIndex() != Index) return;  // an exit or enter handler changed things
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
    const bool idle = !Designing() && FGestures->PressedIndex() == -1 && FHotSpots->Count() > 0;
    if (idle && IsNavigationKey(key)) {
        const int target = key == Qt::Key_Home  ? 0
                           : key == Qt::Key_End ? FHotSpots->Count() - 1
                           : FFocus->Neighbour(key == Qt::Key_Right || key == Qt::Key_Down ? 1 : -1);
        FFocus->MoveTo(std::clamp(target, 0, FHotSpots->Count() - 1));
        return;
    }
    const bool activate = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    if (idle && activate && FFocus->KeyboardCurrent()) {
        if (Event->isAutoRepeat()) return;
        const QPointer<TVistrel> self(this);
        ClickHotSpot(FGestures->HoverIndex());
        if (self) Invalidate();  // the focus outline over the click's final looks
        return;
    }
    if (key == Qt::Key_Escape && FFocus->KeyboardCurrent()) {
        FFocus->Leave();
        return;
    }
    // Anything else goes on to the parent (a dialog's default button, say).
    TCustomControl::keyPressEvent(Event);
}

bool TVistrel::focusNextPrevChild(bool Next)
{
    if (hasFocus() && !Designing() && FGestures->PressedIndex() == -1) {
        const int target = FFocus->Neighbour(Next ? 1 : -1);
        if (ValidIndex(target)) {
            FFocus->MoveTo(target);
            return true;
        }
        FFocus->Leave();  // past the last (or first) hot spot: on to the next control
    }
    return TCustomControl::focusNextPrevChild(Next);
}

void TVistrel::focusInEvent(QFocusEvent* Event)
{
    TCustomControl::focusInEvent(Event);
    if (Designing() || FGestures->PressedIndex() != -1) return;
    // Tabbing in lands on the first hot spot, back-tabbing on the last.
    if (Event->reason() == Qt::TabFocusReason) FFocus->MoveTo(0);
    else if (Event->reason() == Qt::BacktabFocusReason) FFocus->MoveTo(FHotSpots->Count() - 1);
    else if (FFocus->KeyboardCurrent()) {
        Invalidate();  // back from another window: the outline again
        FFocus->AnnounceFocus();
    }
}

void TVistrel::focusOutEvent(QFocusEvent* Event)
{
    TCustomControl::focusOutEvent(Event);
    // Another window (a message box opened by a click handler, say) takes the focus only for a
    // while: the keyboard's hot spot stays, without its outline, until the focus comes back.
    const Qt::FocusReason reason = Event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        if (FFocus->KeyboardCurrent()) Invalidate();
        return;
    }
    FFocus->Leave();
}

void TVistrel::mousePressEvent(QMouseEvent* Event)
{
    if (FFocus->KeyboardCurrent()) {
        // The press acts on what lies under the pointer, not on the keyboard's hot spot.
        FFocus->DropLook();
        const QPoint p = PointOf(Event);
        SetHoverIndex(HotSpotAt(p.x(), p.y()));
    }
    TCustomControl::mousePressEvent(Event);
}

void TVistrel::leaveEvent(QEvent* Event)
{
    // The pointer leaving does not take away the hot spot the keyboard chose.
    if (FFocus->KeyboardCurrent()) QWidget::leaveEvent(Event);
    else TCustomControl::leaveEvent(Event);
}


bool TVistrel::KeyboardCurrent() const { return FFocus->KeyboardCurrent(); }
