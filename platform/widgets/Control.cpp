/*
 * Turns Qt's widget events into the control's own notifications and keeps its bounds, font,
 * visibility and event bindings consistent. Pointer events reach the virtual MouseDown, MouseMove,
 * MouseUp and Click, which raise the handlers, while FLeftDown and FClicked carry a primary press
 * from one event to the next. The Qt overrides run handlers inside GuardEntryPoint, because an
 * exception must not unwind through Qt's event loop. Handlers named in form data are looked up in
 * the root's meta-object and bound through the table that Events returns.
 */
#include "Control.h"

#include "BoundCall.h"
#include "ExceptionHandler.h"
#include <vistrel/core/Exceptions.h>
#include <vistrel/core/Rounding.h>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// Other buttons, such as back and forward, give nullopt; the press and release code then ignores
// the event, so Qt can offer it to the parent.
std::optional<TMouseButton> ButtonOf(Qt::MouseButton Button)
{
    switch (Button) {
    case Qt::LeftButton: return mbLeft;
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return std::nullopt;
    }
}

}  // namespace

QPoint TControl::PointOf(const QMouseEvent* Event)
{
    // Fractional on HiDPI screens (a device pixel is half a control pixel at a ratio of 2):
    // rounded as every coordinate is, halves to even.
    const QPointF p = Event->position();
    // For example, 2.5 gives 2 and 3.5 gives 4.
    return {RoundHalfEven(p.x()), RoundHalfEven(p.y())};
}

// Qt's button set includes the button just pressed but no longer the one just released, so a
// primary press carries ssLeft and its release does not.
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

TControl::TControl(TComponent* AOwner)
    : QWidget(nullptr),
      TComponent(AOwner),
      FMargins(std::make_unique<TMargins>()),
      FConstraints(std::make_unique<TSizeConstraints>()),
      FFont(std::make_unique<TFont>())
{
    // Without tracking, Qt sends moves only while a button is down, and MouseMove would miss plain
    // hovering.
    setMouseTracking(true);
    // Replaces Qt's own default size and matches the initial FNotifiedSize, so the first real size
    // counts as a change.
    setGeometry(0, 0, 0, 0);
    // New limits apply to the size at once, as they do to every later size.
    FConstraints->OnChange = [this] { SetBounds(Left(), Top(), Width(), Height()); };
    FFont->OnChange = [this] { FontModified(); };
}

TControl::~TControl()
{
    // The callback captures this; left registered, it would write into a destroyed control when
    // the menu goes.
    if (FPopupMenu) FPopupMenu->RemoveFreeNotification(FPopupMenuNotification);
}

void TControl::SetPopupMenu(TPopupMenu* Value)
{
    if (Value == FPopupMenu) return;
    // Withdrawn before the new registration overwrites the id, the only means of removing the old
    // one.
    if (FPopupMenu) FPopupMenu->RemoveFreeNotification(FPopupMenuNotification);
    FPopupMenu = Value;
    if (FPopupMenu)
        FPopupMenuNotification = FPopupMenu->AddFreeNotification([this] { FPopupMenu = nullptr; });
}

void TControl::SetParent(QWidget* Value)
{
    if (Value == parentWidget()) return;
    // Qt's setParent moves the widget to the new parent's origin and hides it, so the geometry is
    // put back and a control meant to be visible is shown again.
    const QRect geometry = this->geometry();
    setParent(Value);
    setGeometry(geometry);
    if (Value && FVisible) show();
    WatchWindow();
}

QSize TControl::CheckedSize(int AWidth, int AHeight) const
{
    AWidth = std::max(FConstraints->ConstrainWidth(AWidth), 0);
    AHeight = std::max(FConstraints->ConstrainHeight(AHeight), 0);
    // Both sides can fit and the area still be too large: 10000 x 10000 is 100,000,000, above the
    // 67,108,864 of MaxArea. SetBounds calls this before touching the widget, so a refused size
    // leaves the old bounds in place.
    if (AWidth > MaxSide || AHeight > MaxSide || qint64(AWidth) * AHeight > MaxArea)
        throw EInvalidOperation(QStringLiteral("Control size %1 x %2 is too large")
                                    .arg(AWidth)
                                    .arg(AHeight));
    return {AWidth, AHeight};
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    const QSize size = CheckedSize(AWidth, AHeight);
    setGeometry(ALeft, ATop, size.width(), size.height());
    // A hidden widget gets its resize event only when shown, so the change is notified here. For a
    // visible one resizeEvent has already done it, and NotifySize finds nothing new.
    NotifySize();
}

void TControl::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root)
{
    // Gives null for a component that is no control, for a control without a parent, and for one
    // inside a plain QWidget; the root lists all of these as its own.
    auto holder = [](TComponent* c) {
        auto* control = dynamic_cast<TControl*>(c);
        return control ? dynamic_cast<TControl*>(control->parentWidget()) : nullptr;
    };
    if (Root == this) {
        // In the order they were created: what shows in the root or in no control at all.
        for (int i = 0; i < ComponentCount(); ++i)
            if (TControl* h = holder(Components(i)); !h || h == this) Proc(Components(i));
        return;
    }
    // Controls inside this one that have another owner are left out, since they are not Root's to
    // stream.
    for (TControl* child : findChildren<TControl*>(Qt::FindDirectChildrenOnly))
        if (child->Owner() == Root) Proc(child);
}

void TControl::SetParentFont(bool Value)
{
    if (Value == FParentFont) return;
    FParentFont = Value;
    if (Value) TakeParentFont();
}

void TControl::TakeParentFont()
{
    auto* parent = dynamic_cast<TControl*>(parentWidget());
    if (!FParentFont || !parent) return;
    // Assigning the font fires its OnChange and so FontModified, which would take the copy for a
    // change by the program and clear ParentFont. The flag prevents that, and the guard object
    // resets it even if Assign throws.
    FTakingParentFont = true;
    struct Reset {
        bool& Flag;
        ~Reset() { Flag = false; }
    } reset{FTakingParentFont};
    FFont->Assign(parent->Font());
}

void TControl::FontModified()
{
    if (!FTakingParentFont) FParentFont = false;
    setFont(FFont->ToQFont());
    // Each child that follows its parent copies the font and passes it on through its own
    // FontModified; a child with its own font returns at once, which ends the cascade there.
    for (TControl* child : findChildren<TControl*>(Qt::FindDirectChildrenOnly)) child->TakeParentFont();
    FontChanged();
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
    // Recorded even when the widget cannot be shown yet: SetParent reads it to decide whether to
    // show the control.
    FVisible = Value;
    // A control without a parent would show as a window of its own; it waits for its parent.
    if (parentWidget() || !Value || ShowsWithoutParent()) setVisible(Value);
}

void TControl::SetControlStyle(TControlStyle Value)
{
    FControlStyle = Value;
    // With this attribute Qt does not erase the background before a paint event, so a csOpaque
    // control has to paint every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent, (Value & csOpaque) != 0);
}

// Each event is raised through a copy of its handler: the handler may rebind the event, or
// free the control, while it runs.
void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (const TMouseEvent handler = OnMouseDown) handler(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
    if (const TMouseMoveEvent handler = OnMouseMove) handler(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (const TMouseEvent handler = OnMouseUp) handler(this, Button, Shift, X, Y);
}

void TControl::Click()
{
    if (const TNotifyEvent handler = OnClick) handler(this);
}

void TControl::DblClick()
{
    if (const TNotifyEvent handler = OnDblClick) handler(this);
}

void TControl::Resize()
{
    if (const TNotifyEvent handler = OnResize) handler(this);
}

void TControl::CancelMouseCapture()
{
    if (!FLeftDown) return;
    // Both flags fall before MouseUp runs: a handler that hides the control or opens a modal
    // window comes back here and must not cause a second release. Clearing FClicked also keeps a
    // late real release from raising Click.
    FLeftDown = false;
    FClicked = false;
    MouseUp(mbLeft, ShiftStateOf(QGuiApplication::queryKeyboardModifiers(), {}), -1, -1);
}

void TControl::PostPointerRecheck()
{
    // Queued: the modal window's own code (a handler showing a message, say) finishes first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const QPoint p = mapFromGlobal(QCursor::pos());
            // State is read when the queued call runs, not when it was posted: by then the control
            // may be hidden, the pointer elsewhere or another modal window active. If the control
            // is destroyed first, Qt drops the call, as this is its context object.
            if (!isVisible() || !rect().contains(p) || QApplication::activeModalWidget()) return;
            GuardEntryPoint([&] {
                MouseMove(ShiftStateOf(QGuiApplication::queryKeyboardModifiers(),
                                       QGuiApplication::mouseButtons()),
                          p.x(), p.y());
            });
        },
        Qt::QueuedConnection);
}

void TControl::NotifySize()
{
    if (size() == FNotifiedSize) return;
    // Stored before the callbacks, so a handler that sets the same size again ends the recursion,
    // and one that sets another size is notified of that one.
    FNotifiedSize = size();
    SizeChanged();
    Resize();
}

void TControl::WatchWindow()
{
    QWidget* top = window();
    if (top == FWatchedWindow) return;
    if (FWatchedWindow) FWatchedWindow->removeEventFilter(this);
    // A control that is its own window needs no filter, as event() sees its WindowBlocked
    // directly.
    FWatchedWindow = top != this ? top : nullptr;
    if (FWatchedWindow) FWatchedWindow->installEventFilter(this);
}

bool TControl::eventFilter(QObject* Watched, QEvent* Event)
{
    // A modal window opening over ours takes the pointer capture away.
    if (Watched == FWatchedWindow && Event->type() == QEvent::WindowBlocked)
        GuardEntryPoint([this] { CancelMouseCapture(); });
    // The event is passed on, not consumed, so the window still handles it.
    return QWidget::eventFilter(Watched, Event);
}

bool TControl::event(QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(Event);
        // Ignoring the event lets Qt offer the tooltip to the parent, whose hint can then show
        // over this control.
        if (!FShowHint) {
            Event->ignore();
            return true;
        }
        GuardEntryPoint([&] {
            // CMHintShow may change the text in info, so the emptiness test comes after it and not
            // on FHint.
            THintInfo info{this, help->pos(), FHint};
            CMHintShow(info);
            if (info.HintStr.isEmpty()) QToolTip::hideText();
            else QToolTip::showText(help->globalPos(), info.HintStr, this);
        });
        return true;
    }
    case QEvent::WindowBlocked: GuardEntryPoint([this] { CancelMouseCapture(); }); break;
    case QEvent::WindowUnblocked: PostPointerRecheck(); break;  // children get it from their window
    case QEvent::ParentChange:
        // Also covers a reparenting through Qt's setParent, which bypasses SetParent.
        WatchWindow();
        TakeParentFont();
        break;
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
        // Arms the Click that the release raises. The second press of a double click carries
        // ssDouble and leaves it unarmed, so DblClick is not followed by another Click.
        FClicked = (FControlStyle & csClickEvents) && !(Extra & ssDouble);
    }
    const QPoint p = PointOf(Event);
    MouseDown(*button, ShiftStateOf(Event->modifiers(), Event->buttons()) | Extra, p.x(), p.y());
}

void TControl::mousePressEvent(QMouseEvent* Event)
{
    GuardEntryPoint([&] { Press(Event, 0); });
}

void TControl::mouseDoubleClickEvent(QMouseEvent* Event)
{
    GuardEntryPoint([&] {
        // Without csDoubleClicks the second press is an ordinary one, and two quick clicks raise
        // Click twice. With it, the full order is MouseDown, Click, MouseUp, DblClick, MouseDown
        // with ssDouble, MouseUp.
        if (!(FControlStyle & csDoubleClicks)) return Press(Event, 0);
        // The platform's order: DblClick comes before the second press, which is flagged double.
        if (Event->button() == Qt::LeftButton) {
            const QPointer<TControl> alive(this);
            // Set before the handler runs, so a modal window opened from DblClick already finds a
            // press to cancel.
            FLeftDown = true;
            DblClick();
            if (!alive) return;  // freed by a handler
        }
        Press(Event, ssDouble);
    });
}

void TControl::mouseReleaseEvent(QMouseEvent* Event)
{
    const auto button = ButtonOf(Event->button());
    if (!button) return Event->ignore();
    const QPoint p = PointOf(Event);
    GuardEntryPoint([&] {
        if (*button == mbLeft) {
            const QPointer<TControl> alive(this);
            // Click may open a modal window, which cancels a press in progress. With the flags
            // copied and cleared first, that finds none and adds no extra release; the real
            // MouseUp follows after Click.
            FLeftDown = false;
            const bool clicked = FClicked;
            FClicked = false;
            if (clicked && rect().contains(p)) Click();
            if (!alive) return;  // freed by a handler
        }
        MouseUp(*button, ShiftStateOf(Event->modifiers(), Event->buttons()), p.x(), p.y());
    });
}

void TControl::mouseMoveEvent(QMouseEvent* Event)
{
    GuardEntryPoint([&] {
        // A release that went elsewhere (to a modal window, say) while we held the capture.
        const QPointer<TControl> alive(this);
        if (FLeftDown && !(Event->buttons() & Qt::LeftButton)) CancelMouseCapture();
        if (!alive) return;  // freed by a handler
        const QPoint p = PointOf(Event);
        MouseMove(ShiftStateOf(Event->modifiers(), Event->buttons()), p.x(), p.y());
    });
}

void TControl::enterEvent(QEnterEvent* Event)
{
    QWidget::enterEvent(Event);
    GuardEntryPoint([this] { CMMouseEnter(); });
}

void TControl::leaveEvent(QEvent* Event)
{
    QWidget::leaveEvent(Event);
    GuardEntryPoint([this] { CMMouseLeave(); });
}

void TControl::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    GuardEntryPoint([this] { NotifySize(); });
}

void TControl::hideEvent(QHideEvent* Event)
{
    // Hiding ends a press in progress, so handlers that track one still get their MouseUp.
    GuardEntryPoint([this] { CancelMouseCapture(); });
    QWidget::hideEvent(Event);
}

// --- form data events ----------------------------------------------------------------------

const TEventTable& TControl::Events() const
{
    static const QList<QByteArray> mouse{"TMouseButton", "TShiftState", "int", "int"};
    static const QList<QByteArray> drop{"TComponent*", "int", "int"};
    // Built once and shared by all instances, so the rows refer to events by member pointer and
    // take the control as an argument. The row order is the stream order EventNames gives.
    static const TEventTable events{
        EventRow("OnClick", {}, &TControl::OnClick),
        EventRow("OnDblClick", {}, &TControl::OnDblClick),
        EventRow("OnMouseMove", {"TShiftState", "int", "int"}, &TControl::OnMouseMove),
        EventRow("OnMouseDown", mouse, &TControl::OnMouseDown),
        EventRow("OnMouseUp", mouse, &TControl::OnMouseUp),
        EventRow("OnDragDrop", drop, &TControl::OnDragDrop),
        EventRow("OnDragOver", {"TComponent*", "int", "int", "TDragState", "bool&"}, &TControl::OnDragOver),
        EventRow("OnEndDrag", drop, &TControl::OnEndDrag),
        EventRow("OnStartDrag", {"TDragObject*&"}, &TControl::OnStartDrag),
    };
    return events;
}

namespace {

const TEventRow* FindEvent(const TEventTable& Events, const QString& Name)
{
    // Event names must match exactly in case, unlike the method names compared in
    // FindEventHandler.
    const auto row = std::find_if(Events.begin(), Events.end(), [&](const TEventRow& e) { return e.Name == Name; });
    return row == Events.end() ? nullptr : &*row;
}

}  // namespace

QStringList TControl::EventNames() const
{
    QStringList names;
    for (const TEventRow& e : Events()) names << e.Name;
    return names;
}

QString TControl::EventHandlerName(const QString& Event) const
{
    const auto it = FEventHandlerNames.find(Event);
    return it == FEventHandlerNames.end() ? QString() : it->second;
}

void TControl::RecordEventHandler(const QString& Event, const QString& Method)
{
    if (Method.isEmpty()) FEventHandlerNames.erase(Event);
    else FEventHandlerNames[Event] = Method;
}

std::optional<QMetaMethod> TControl::FindEventHandler(QObject* Root, const QString& Method,
                                                      const QList<QByteArray>& Rest) const
{
    const QMetaObject* mo = Root->metaObject();
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (QString::fromLatin1(m.name()).compare(Method, Qt::CaseInsensitive) != 0) continue;
        const QList<QByteArray> types = m.parameterTypes();
        // Type names are compared as text after the sender. The size test also guarantees that
        // types[0] exists: with an empty Rest, as for OnClick, exactly one parameter is required.
        if (types.size() != Rest.size() + 1 || types.mid(1) != Rest) continue;
        // TComponent is not a QObject class and so never appears in the superclass chain; it needs
        // this test of its own. The chain then admits, for a plain TControl, TControl*, QWidget*
        // and QObject*.
        bool senderOk = types[0] == "TComponent*";
        for (const QMetaObject* c = metaObject(); c && !senderOk; c = c->superClass())
            senderOk = types[0] == QByteArray(c->className()) + '*';
        if (senderOk) return m;
    }
    return std::nullopt;
}

void* TControl::SenderArgument(const QMetaMethod& Handler)
{
    // The meta-call passes bare addresses without converting them. TComponent is the second base
    // and lies at a different address from the QObject part, so the pointer must be converted here
    // to the type the handler declares.
    return Handler.parameterTypeName(0) == "TComponent*"
               ? static_cast<void*>(static_cast<TComponent*>(this))
               : static_cast<void*>(static_cast<QObject*>(this));
}

void TControl::ClearControlEvent(const QString& Event)
{
    if (const TEventRow* row = FindEvent(Events(), Event)) row->Clear(*this);
}

bool TControl::SetEventHandler(const QString& Event, TComponent* Root, const QString& Method)
{
    const TEventRow* row = FindEvent(Events(), Event);
    if (!row) return false;
    if (Method.isEmpty()) {  // "OnX = nil": no handler
        row->Clear(*this);
        RecordEventHandler(Event, Method);
        return true;
    }
    QObject* root = Root ? Root->AsQObject() : nullptr;
    if (!root) return false;
    std::optional<QMetaMethod> method;
    // Signatures are tried in table order and the first that matches a method wins.
    for (const QList<QByteArray>& parameters : row->Signatures)
        if (!method) method = FindEventHandler(root, Method, parameters);
    // Nothing has been changed up to here, so a failed lookup leaves the previous handler and its
    // recorded name as they were.
    if (!method) return false;
    row->Bind(*this, TBoundCall{root, method->methodIndex()}, SenderArgument(*method));
    RecordEventHandler(Event, Method);
    return true;
}
