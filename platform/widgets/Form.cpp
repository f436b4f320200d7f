/*
 * Keeps a window's outer and client sizes in step, places it on its first showing and turns a
 * close request into hiding, freeing, minimising or ending the program. Sizes pass through
 * FrameExtents: SetBounds subtracts the frame and BoundsRect adds it, while SetClientSize sets the
 * inner area directly. FClientSized remembers which pair last set the size, and FPlaced keeps
 * later showings from moving the window again.
 */
#include "Form.h"

#include "Application.h"
#include "ExceptionHandler.h"
#include <vistrel/core/Exceptions.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner)
{
    SetVisible(false);
    SetBounds(0, 0, 320, 240);
    setAutoFillBackground(true);
    // Goes through the setter so that the palette matches the field's default from the start.
    SetColor(FColor);
}

TForm::~TForm() = default;

void TForm::SetCaption(const QString& Value)
{
    FCaption = Value;
    setWindowTitle(Value);
}

void TForm::SetColor(TColor Value)
{
    FColor = Value;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ToQColor(Value));
    setPalette(palette);
}

void TForm::SetPixelsPerInch(int Value)
{
    if (Value < 1) throw EInvalidOperation(QStringLiteral("Pixels per inch %1 is out of range").arg(Value));
    FPixelsPerInch = Value;
}

QSize TForm::FrameExtents() const
{
    // Until the window system reports a frame, both sizes are equal and the difference is 0 x 0,
    // so DesignFrame stands in. SetBounds(0, 0, 320, 240) then gives a client area of 304 x 201.
    const QSize frame = frameGeometry().size() - size();
    return frame.isEmpty() ? DesignFrame : frame;
}

QRect TForm::BoundsRect() const
{
    return QRect(pos(), size() + FrameExtents());
}

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    const QSize frame = FrameExtents();
    const QSize client = CheckedSize(AWidth - frame.width(), AHeight - frame.height());
    // A pure move leaves the client size as it was, and so does not change which size pair is
    // stored.
    if (client != size()) FClientSized = false;
    move(ALeft, ATop);
    resize(client);
    NotifySize();
}

void TForm::SetClientSize(int AWidth, int AHeight)
{
    resize(CheckedSize(AWidth, AHeight));
    FClientSized = true;
    NotifySize();
}

void TForm::Show()
{
    SetVisible(true);
}

// Overrides QWidget's virtual method, so a plain show() is placed too. FPlaced is set before
// placing, so a nested call cannot place the window twice.
void TForm::setVisible(bool Visible)
{
    if (Visible && !FPlaced) {
        FPlaced = true;
        PlaceOnScreen();
    }
    TWinControl::setVisible(Visible);
}

void TForm::CentreOn(const QRect& Area)
{
    // A frame 400 wide in an area 1000 wide that starts at x = 100 lands at 100 + (1000 - 400) / 2
    // = 400.
    const QSize outer = frameGeometry().size();
    const int x = Area.x() + (Area.width() - outer.width()) / 2;
    const int y = Area.y() + (Area.height() - outer.height()) / 2;
    // A window larger than the area keeps its top-left corner (and its caption) within it.
    move(std::max(x, Area.x()), std::max(y, Area.y()));
}

void TForm::PlaceOnScreen()
{
    create();  // the window system's frame, where it tells it at creation, counts in centring
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->availableGeometry() : QRect();
    switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter:
        if (screen) CentreOn(desktop);
        break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
        // An owner that is not a form casts to null, and the window is then centred on the
        // desktop, as it is when the other form is hidden or is this one.
        const TForm* over = FPosition == poOwnerFormCenter ? dynamic_cast<TForm*>(Owner())
                            : Application                  ? Application->MainForm()
                                                           : nullptr;
        if (over && over != this && over->isVisible()) CentreOn(over->frameGeometry());
        else if (screen) CentreOn(desktop);
        break;
    }
    case poDefault:
    case poDefaultPosOnly:
        // The move in SetBounds marks the position as chosen explicitly; clearing the mark lets
        // the window system pick one.
        setAttribute(Qt::WA_Moved, false);  // the window system chooses
        break;
    case poDesigned:
    case poDefaultSizeOnly: break;
    }
}

void TForm::DoCreate()
{
    if (!OnCreate) return;
    GuardEntryPoint([this] { OnCreate(this); });
}

void TForm::closeEvent(QCloseEvent* Event)
{
    TCloseAction action = caHide;
    if (OnClose) {
        try {
            OnClose(this, action);
        } catch (...) {
            // A handler that throws leaves the window open, whatever it had already written to
            // action.
            action = caNone;
            HandleException(std::current_exception());
        }
    }
    if (action == caNone) return Event->ignore();
    // Tested before the switch, so on the main window caFree and caMinimize also hide it and end
    // the program.
    if (Application && Application->MainForm() == this) {
        SetVisible(false);
        Application->Terminate();
        return Event->accept();
    }
    switch (action) {
    case caMinimize:
        Event->ignore();
        showMinimized();
        break;
    case caFree:
        Event->accept();
        // Deletion waits for the event loop, because this method and its callers in Qt are still
        // using the object.
        deleteLater();
        break;
    default:
        Event->accept();
        SetVisible(false);
        break;
    }
}

const TEventTable& TForm::Events() const
{
    // Built on the first call and then shared by all forms, since the rows name members and not
    // one object's handlers.
    static const TEventTable events = ExtendEvents(
        TWinControl::Events(),
        {EventRow("OnClose", {"TCloseAction&"}, &TForm::OnClose).Or({"PlatformTypes::TCloseAction&"}),
         EventRow("OnCreate", {}, &TForm::OnCreate)});
    return events;
}
