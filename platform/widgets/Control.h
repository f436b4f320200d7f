#pragma once
// TControl: a component that is a widget, with the platform's pointer notifications.
#include <vistrel/core/Component.h>
#include "ControlTypes.h"
#include "Cursor.h"
#include "EventTable.h"
#include "Events.h"
#include <vistrel/graphics/Font.h>
#include "HintInfo.h"
#include "Margins.h"
#include "PopupMenu.h"
#include "SizeConstraints.h"

#include <QMetaMethod>

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>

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
    Q_PROPERTY(PlatformTypes::THelpType HelpType READ HelpType WRITE SetHelpType)
    Q_PROPERTY(QString HelpKeyword READ HelpKeyword WRITE SetHelpKeyword)
    Q_PROPERTY(int HelpContext READ HelpContext WRITE SetHelpContext)
    Q_PROPERTY(bool AlignWithMargins READ AlignWithMargins WRITE SetAlignWithMargins)
    Q_PROPERTY(TMargins* Margins READ Margins WRITE SetMargins)
    Q_PROPERTY(PlatformTypes::TAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(PlatformTypes::TAnchors Anchors READ Anchors WRITE SetAnchors)
    Q_PROPERTY(TSizeConstraints* Constraints READ Constraints WRITE SetConstraints)
    Q_PROPERTY(TCursor DragCursor READ DragCursor WRITE SetDragCursor)
    Q_PROPERTY(PlatformTypes::TDragKind DragKind READ DragKind WRITE SetDragKind)
    Q_PROPERTY(PlatformTypes::TDragMode DragMode READ DragMode WRITE SetDragMode)
    Q_PROPERTY(TPopupMenu* PopupMenu READ PopupMenu WRITE SetPopupMenu)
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
    int Left() const { return BoundsRect().x(); }
    void SetLeft(int Value) { SetBounds(Value, Top(), Width(), Height()); }
    int Top() const { return BoundsRect().y(); }
    void SetTop(int Value) { SetBounds(Left(), Value, Width(), Height()); }
    int Width() const { return BoundsRect().width(); }
    void SetWidth(int Value) { SetBounds(Left(), Top(), Value, Height()); }
    int Height() const { return BoundsRect().height(); }
    void SetHeight(int Value) { SetBounds(Left(), Top(), Width(), Value); }
    /** Position and size as Left, Top, Width and Height give them (a window counts its frame). */
    virtual QRect BoundsRect() const { return geometry(); }
    /** Moves and sizes the control; Resize follows once the size has changed. The size is
        first brought within Constraints; negative sizes count as 0; a side above MaxSide or an
        area above MaxArea raises EInvalidOperation. */
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    QString Hint() const { return FHint; }
    void SetHint(const QString& Value) { FHint = Value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }
    // Form data leaves out the values a new control has.
    Q_INVOKABLE bool TagStored() const { return FTag != 0; }
    Q_INVOKABLE bool HelpTypeStored() const { return FHelpType != htContext; }
    Q_INVOKABLE bool HelpKeywordStored() const { return !FHelpKeyword.isEmpty(); }
    Q_INVOKABLE bool HelpContextStored() const { return FHelpContext != 0; }
    Q_INVOKABLE bool AlignWithMarginsStored() const { return FAlignWithMargins; }
    Q_INVOKABLE bool AlignStored() const { return FAlign != alNone; }
    Q_INVOKABLE bool AnchorsStored() const { return FAnchors != TAnchors(akLeft | akTop); }
    Q_INVOKABLE bool DragCursorStored() const { return FDragCursor != crDrag; }
    Q_INVOKABLE bool DragKindStored() const { return FDragKind != dkDrag; }
    Q_INVOKABLE bool DragModeStored() const { return FDragMode != dmManual; }
    Q_INVOKABLE bool PopupMenuStored() const { return FPopupMenu != nullptr; }
    Q_INVOKABLE bool CursorStored() const { return FCursor != crDefault; }
    Q_INVOKABLE bool HintStored() const { return !FHint.isEmpty(); }
    Q_INVOKABLE bool ShowHintStored() const { return FShowHint; }
    Q_INVOKABLE bool VisibleStored() const { return !FVisible; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

    // Kept for form data and for the program; the platform part does not lay controls out by
    // them (Align, Anchors, Margins) nor start drags by itself (DragMode, DragKind).
    THelpType HelpType() const { return FHelpType; }
    void SetHelpType(THelpType Value) { FHelpType = Value; }
    QString HelpKeyword() const { return FHelpKeyword; }
    void SetHelpKeyword(const QString& Value) { FHelpKeyword = Value; }
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int Value) { FHelpContext = Value; }
    bool AlignWithMargins() const { return FAlignWithMargins; }
    void SetAlignWithMargins(bool Value) { FAlignWithMargins = Value; }
    TMargins* Margins() const { return FMargins.get(); }
    void SetMargins(TMargins* Value) { FMargins->Assign(Value); }
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value) { FAlign = Value; }
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value) { FAnchors = Value; }
    TSizeConstraints* Constraints() const { return FConstraints.get(); }
    void SetConstraints(TSizeConstraints* Value) { FConstraints->Assign(Value); }
    TCursor DragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor Value) { FDragCursor = Value; }
    TDragKind DragKind() const { return FDragKind; }
    void SetDragKind(TDragKind Value) { FDragKind = Value; }
    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode Value) { FDragMode = Value; }
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    /** A plain reference, dropped when the menu is destroyed. */
    void SetPopupMenu(TPopupMenu* Value);

    /** The font the control writes in. While ParentFont is set it follows the font of the
        control it shows in; changing the font itself clears ParentFont. Published by the
        controls that write text. */
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    Q_INVOKABLE bool FontStored() const { return !FParentFont; }
    Q_INVOKABLE bool ParentFontStored() const { return !FParentFont; }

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

    /** Form data nests a control under the control it shows in: the children of a control are
        the controls inside it that Root owns; the root's are the components it owns that show
        in it or in no control (menus, image lists and the like), in the order they were made. */
    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;

    /** OnClick, OnDblClick, the pointer events and the drag events, in stream order. An empty
        Method unbinds the event. */
    QStringList EventNames() const override;
    QString EventHandlerName(const QString& Event) const override;
    bool SetEventHandler(const QString& Event, TComponent* Root, const QString& Method) override;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TDragDropEvent OnDragDrop;
    TDragOverEvent OnDragOver;
    TEndDragEvent OnEndDrag;
    TStartDragEvent OnStartDrag;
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
    /** After the font changed, by itself or through the parent's. */
    virtual void FontChanged() {}
    /** Whether SetVisible shows the control while it has no parent (a window does). */
    virtual bool ShowsWithoutParent() const { return false; }
    /** The size brought within Constraints and the limits, as SetBounds applies it. */
    QSize CheckedSize(int AWidth, int AHeight) const;
    /** Runs SizeChanged and Resize when the size differs from the last one notified. */
    void NotifySize();

    /** Root's method named Method (case-insensitive) taking the sender, declared as a
        TComponent* or as a pointer to a class this control is, followed by parameters of
        exactly the type names Rest. */
    std::optional<QMetaMethod> FindEventHandler(QObject* Root, const QString& Method,
                                                const QList<QByteArray>& Rest) const;
    /** This control as the sender argument Handler declares. */
    void* SenderArgument(const QMetaMethod& Handler);
    /** The events this class binds from form data, in stream order: a class with events of
        its own returns its base's table extended by their rows (ExtendEvents). */
    virtual const TEventTable& Events() const;
    /** Unbinds one of the events this class binds from form data. */
    void ClearControlEvent(const QString& Event);
    /** Remembers the handler name form data writes for Event (empty: none). */
    void RecordEventHandler(const QString& Event, const QString& Method);

    /** Pointer capture taken away during a primary press: a primary release at (-1, -1). */
    void CancelMouseCapture();
    /** The event's position in control pixels, fractions (a HiDPI screen's) rounded half to
        even. */
    static QPoint PointOf(const QMouseEvent* Event);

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
    /** After a modal window over ours has gone, a move where the pointer rests, as the window
        system sends when the window under a still pointer changes. */
    void PostPointerRecheck();
    void WatchWindow();
    void FontModified();
    void TakeParentFont();
    void Press(QMouseEvent* Event, TShiftState Extra);

    int FTag = 0;
    TCursor FCursor = crDefault;
    QString FHint;
    bool FShowHint = false;
    bool FVisible = true;
    THelpType FHelpType = htContext;
    QString FHelpKeyword;
    int FHelpContext = 0;
    bool FAlignWithMargins = false;
    std::unique_ptr<TMargins> FMargins;
    TAlign FAlign = alNone;
    TAnchors FAnchors = TAnchors(akLeft | akTop);
    std::unique_ptr<TSizeConstraints> FConstraints;
    TCursor FDragCursor = crDrag;
    TDragKind FDragKind = dkDrag;
    TDragMode FDragMode = dmManual;
    TPopupMenu* FPopupMenu = nullptr;
    int FPopupMenuNotification = 0;
    std::map<QString, QString> FEventHandlerNames;
    TControlStyle FControlStyle = csCaptureMouse | csClickEvents | csDoubleClicks;
    QSize FNotifiedSize{0, 0};
    bool FLeftDown = false;
    bool FClicked = false;
    QPointer<QWidget> FWatchedWindow;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    bool FTakingParentFont = false;
};

/** The shift state of a Qt pointer event. */
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons);
