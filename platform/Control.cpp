/*
 * Turns Qt widget events into the control's virtual notifications, whose base versions call the
 * matching handler if one is set. The pointer methods share FLeftDown, which tells whether a left
 * press is still open, and FClicked, which tells whether its release may still count as a click.
 * Size changes, asked for through SetBounds or made by Qt, meet in NotifySize, which compares with
 * the last announced size so that none is reported twice. An event filter on the top-level window
 * ends an open press when a modal window blocks it.
 */
#include "Control.h"

#include "Exceptions.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

std::optional<TMouseButton> ButtonOf(Qt::MouseButton Button)
{
    switch (Button) {
    case Qt::LeftButton: return mbLeft;
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return std::nullopt;
    }
}

// Rounds down rather than towards zero: a pointer at -0.5 gives -1, outside the control, where a
// plain cast would give 0, inside it.
QPoint PointOf(const QMouseEvent* Event)
{
    const QPointF p = Event->position();
    return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

}  // namespace

TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons)
{
    TShiftState s = 0;
    if (Modifiers & Qt::ShiftModifier) s |= ssShift;
    if (Modifiers & Qt::AltModifier) s |= ssAlt;
    if (Modifiers & Qt::ControlModifier) s |= ssCtrl;
    if (Buttons & Qt::LeftButton) s |= ssLeft;
    if (Buttons & Qt::RightButton) s |= ssRight;
    if (Buttons & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

TControl::TControl(TComponent* AOwner) : QWidget(nullptr), TComponent(AOwner)
{
    // Without tracking, Qt sends moves only while a button is held, and MouseMove would miss plain
    // hovering.
    setMouseTracking(true);
    // Matches the initial FNotifiedSize of 0 x 0, so the first real size counts as a change.
    setGeometry(0, 0, 0, 0);
}

TControl::~TControl() = default;

void TControl::SetParent(QWidget* Value)
{
    if (Value == parentWidget()) return;
    // Qt's setParent moves the widget to (0, 0) and hides it, so the geometry is put back and the
    // control shown again.
    const QRect geometry = this->geometry();
    setParent(Value);
    setGeometry(geometry);
    if (Value && FVisible) show();
    WatchWindow();
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    // The sides are tested first, then the product in 64 bits. With MaxArea at 67108864, 8192 x
    // 8192 just passes, while 32767 x 2049 = 67139583 is refused although both sides are allowed.
    // The throw comes before any change, so the old bounds stay.
    if (AWidth > MaxSide || AHeight > MaxSide || qint64(AWidth) * AHeight > MaxArea)
        throw EInvalidOperation(QStringLiteral("Control size %1 x %2 is too large")
                                    .arg(AWidth)
                                    .arg(AHeight));
    setGeometry(ALeft, ATop, AWidth, AHeight);
    // Qt holds back the resize event of a hidden widget, so the change is announced here; a later
    // resizeEvent with the same size then does nothing.
    NotifySize();
}

void TControl::SetCursor(TCursor Value)
{
    if (Value == FCursor) return;
    FCursor = Value;
    if (Value == crDefault) unsetCursor();  // the parent's shape, as the platform does
    else setCursor(QCursor(ToQtCursorShape(Value)));
}

void TControl::SetVisible(bool Value)
{
    FVisible = Value;
    // A control without a parent would show as a window of its own; it waits for its parent.
    if (parentWidget() || !Value) setVisible(Value);
}

void TControl::SetControlStyle(TControlStyle Value)
{
    FControlStyle = Value;
    setAttribute(Qt::WA_OpaquePaintEvent, (Value & csOpaque) != 0);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::Click()
{
    if (OnClick) OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick) OnDblClick(this);
}

void TControl::Resize()
{
    if (OnResize) OnResize(this);
}

// Does nothing unless a left press is open. Both flags are cleared before MouseUp, so a handler
// that leads back here cannot cause a second release, and no Click follows.
void TControl::CancelMouseCapture()
{
    if (!FLeftDown) return;
    FLeftDown = false;
    FClicked = false;
    MouseUp(mbLeft, ShiftStateOf(QGuiApplication::queryKeyboardModifiers(), {}), -1, -1);
}

void TControl::NotifySize()
{
    if (size() == FNotifiedSize) return;
    // Stored before the notifications: a handler that sets yet another size gets that one
    // announced in a nested call, and setting the same size again ends the recursion.
    FNotifiedSize = size();
    SizeChanged();
    Resize();
}

void TControl::WatchWindow()
{
    QWidget* top = window();
    if (top == FWatchedWindow) return;
    if (FWatchedWindow) FWatchedWindow->removeEventFilter(this);
    // A control that is its own window needs no filter, since event() sees its WindowBlocked
    // directly.
    FWatchedWindow = top != this ? top : nullptr;
    if (FWatchedWindow) FWatchedWindow->installEventFilter(this);
}

bool TControl::eventFilter(QObject* Watched, QEvent* Event)
{
    // A modal window opening over ours takes the pointer capture away.
    if (Watched == FWatchedWindow && Event->type() == QEvent::WindowBlocked) CancelMouseCapture();
    return QWidget::eventFilter(Watched, Event);
}

bool TControl::event(QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(Event);
        if (!FShowHint) {
            // An ignored tooltip event goes on to the parent widget, which may show its own hint.
            Event->ignore();
            return true;
        }
        // CMHintShow may rewrite or empty the text; the stored FHint serves only as the starting
        // value.
        THintInfo info{this, help->pos(), FHint};
        CMHintShow(info);
        if (info.HintStr.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), info.HintStr, this);
        return true;
    }
    case QEvent::WindowBlocked: CancelMouseCapture(); break;
    case QEvent::ParentChange: WatchWindow(); break;
    default: break;
    }
    return QWidget::event(Event);
}

void TControl::Press(QMouseEvent* Event, TShiftState Extra)
{
    const auto button = ButtonOf(Event->button());
    if (!button) return Event->ignore();
    if (*button == mbLeft) {
        FLeftDown = true;
        // The second press of a double click is not armed, so its release brings no further Click.
        FClicked = (FControlStyle & csClickEvents) && !(Extra & ssDouble);
    }
    const QPoint p = PointOf(Event);
    MouseDown(*button, ShiftStateOf(Event->modifiers(), Event->buttons()) | Extra, p.x(), p.y());
}

void TControl::mousePressEvent(QMouseEvent* Event)
{
    Press(Event, 0);
}

// With csDoubleClicks, a left double click yields MouseDown, Click, MouseUp, DblClick, MouseDown
// with ssDouble, MouseUp. Without it the second press is an ordinary one and can end in a second
// Click.
void TControl::mouseDoubleClickEvent(QMouseEvent* Event)
{
    if (!(FControlStyle & csDoubleClicks)) return Press(Event, 0);
    // The platform's order: DblClick comes before the second press, which is flagged double.
    if (Event->button() == Qt::LeftButton) {
        // Set before DblClick so that a modal window opened by the handler finds an open press to
        // cancel.
        FLeftDown = true;
        DblClick();
    }
    Press(Event, ssDouble);
}

void TControl::mouseReleaseEvent(QMouseEvent* Event)
{
    const auto button = ButtonOf(Event->button());
    if (!button) return Event->ignore();
    const QPoint p = PointOf(Event);
    if (*button == mbLeft) {
        FLeftDown = false;
        // Taken and cleared before Click runs, so nothing the handler sets off can use the same
        // press again. A release outside the control still brings MouseUp, but no Click.
        const bool clicked = FClicked;
        FClicked = false;
        if (clicked && rect().contains(p)) Click();
    }
    MouseUp(*button, ShiftStateOf(Event->modifiers(), Event->buttons()), p.x(), p.y());
}

void TControl::mouseMoveEvent(QMouseEvent* Event)
{
    // A release that went elsewhere (to a modal window, say) while we held the capture.
    if (FLeftDown && !(Event->buttons() & Qt::LeftButton)) CancelMouseCapture();
    const QPoint p = PointOf(Event);
    MouseMove(ShiftStateOf(Event->modifiers(), Event->buttons()), p.x(), p.y());
}

void TControl::enterEvent(QEnterEvent* Event)
{
    QWidget::enterEvent(Event);
    CMMouseEnter();
}

void TControl::leaveEvent(QEvent* Event)
{
    QWidget::leaveEvent(Event);
    CMMouseLeave();
}

void TControl::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    NotifySize();
}

void TControl::hideEvent(QHideEvent* Event)
{
    CancelMouseCapture();
    QWidget::hideEvent(Event);
}
