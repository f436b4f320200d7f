#pragma once
// TControl: a component that is a widget, with the platform's pointer notifications.
#include "Component.h"
#include "Cursor.h"
#include "Events.h"
#include "HintInfo.h"

#include <QPointer>
#include <QWidget>

/** Control-style flags. */
enum TControlStyleFlag : unsigned {
    csCaptureMouse = 1u << 0,
    csClickEvents = 1u << 1,
    csDoubleClicks = 1u << 2,
    /** The control covers its whole area; without it the parent shows where it draws nothing. */
    csOpaque = 1u << 3,
};
using TControlStyle = unsigned;

/** A visible component. Qt's pointer, enter/leave and tooltip events arrive as the platform's
    notifications (MouseDown, MouseMove, MouseUp, Click, DblClick, CMMouseEnter, CMMouseLeave,
    CMHintShow), in the platform's order. The published properties start at this class's
    meta-object offset; QWidget's own properties are not part of form data. */
class TControl : public QWidget, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(TCursor Cursor READ Cursor WRITE SetCursor)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
public:
    /** Largest side and area a control may take; beyond them the size is refused. */
    static constexpr int MaxSide = 32767;
    static constexpr qint64 MaxArea = qint64(1) << 26;

    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    const QMetaObject* MetaObject() const override { return metaObject(); }
    void* MetaInstance() override { return nullptr; }
    QObject* AsQObject() override { return this; }

    /** The widget the control shows in (Qt parent); null while it has none. */
    QWidget* Parent() const { return parentWidget(); }
    void SetParent(QWidget* Value);

    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }
    int Left() const { return x(); }
    void SetLeft(int Value) { SetBounds(Value, Top(), Width(), Height()); }
    int Top() const { return y(); }
    void SetTop(int Value) { SetBounds(Left(), Value, Width(), Height()); }
    int Width() const { return width(); }
    void SetWidth(int Value) { SetBounds(Left(), Top(), Value, Height()); }
    int Height() const { return height(); }
    void SetHeight(int Value) { SetBounds(Left(), Top(), Width(), Value); }
    /** Moves and sizes the control; Resize follows once the size has changed. Negative sizes
        count as 0; a side above MaxSide or an area above MaxArea raises EInvalidOperation. */
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    QString Hint() const { return FHint; }
    void SetHint(const QString& Value) { FHint = Value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }
    // Form data leaves out the values a new control has.
    Q_INVOKABLE bool TagStored() const { return FTag != 0; }
    Q_INVOKABLE bool CursorStored() const { return FCursor != crDefault; }
    Q_INVOKABLE bool HintStored() const { return !FHint.isEmpty(); }
    Q_INVOKABLE bool ShowHintStored() const { return FShowHint; }
    Q_INVOKABLE bool VisibleStored() const { return !FVisible; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle Value);

    /** Repaint later. */
    virtual void Invalidate() { update(); }
    /** Repaint now. */
    virtual void Repaint() { repaint(); }
    /** Carries out a pending repaint now. */
    virtual void Update() {}

    /** Screen point to control coordinates. */
    QPoint ScreenToClient(const QPoint& P) const { return mapFromGlobal(P); }
    QPoint ClientToScreen(const QPoint& P) const { return mapToGlobal(P); }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnResize;

protected:
    /** Pointer notifications: the platform's handling raises the generic events. */
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void Click();
    virtual void DblClick();
    /** After a change of size. */
    virtual void Resize();
    virtual void CMMouseEnter() {}
    virtual void CMMouseLeave() {}
    /** The hint system is about to show Info.HintStr (initially Hint). */
    virtual void CMHintShow(THintInfo& Info) { (void)Info; }
    /** Called by the platform part before Resize when the size has changed. */
    virtual void SizeChanged() {}

    /** Pointer capture taken away during a primary press: a primary release at (-1, -1). */
    void CancelMouseCapture();

    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    void NotifySize();
    void WatchWindow();
    void Press(QMouseEvent* Event, TShiftState Extra);

    int FTag = 0;
    TCursor FCursor = crDefault;
    QString FHint;
    bool FShowHint = false;
    bool FVisible = true;
    TControlStyle FControlStyle = csCaptureMouse | csClickEvents | csDoubleClicks;
    QSize FNotifiedSize{0, 0};
    bool FLeftDown = false;
    bool FClicked = false;
    QPointer<QWidget> FWatchedWindow;
};

/** The shift state of a Qt pointer event. */
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons);
