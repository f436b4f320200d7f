#pragma once
// TForm: a top-level window read from its form data, with its creation and closing events.
#include <vistrel/graphics/Color.h>
#include "WinControl.h"

#include <functional>

/** Handler of a window's closing: Action says what closing does and may be changed. */
using TCloseEvent = std::function<void(TComponent* Sender, TCloseAction& Action)>;

/** A window. Left and Top place its frame on the screen; Width and Height are its outer size,
    ClientWidth and ClientHeight the area inside the frame (until the window system reports a
    frame, the frame is taken as DesignFrame). Form data stores whichever size pair was set
    last. Position places the window when it is first shown. PixelsPerInch records the
    resolution the layout was made at: layouts are in pixels at 96 per inch and the desktop
    scales whole windows, so it changes nothing. A window class reads its form data in its
    constructor (LoadForm), which then runs OnCreate. Closing runs OnClose with the action
    caHide; caNone keeps the window open, caHide hides it, caFree frees it later, caMinimize
    minimises it; any action but caNone on the application's main window ends the program. */
class TForm : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE SetClientHeight)
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE SetClientWidth)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
    Q_PROPERTY(PlatformTypes::TPosition Position READ Position WRITE SetPosition)
    Q_PROPERTY(int PixelsPerInch READ PixelsPerInch WRITE SetPixelsPerInch)
public:
    /** The frame of a sizeable window at 96 pixels per inch: borders and caption. */
    static constexpr QSize DesignFrame{16, 39};

    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    int ClientWidth() const { return width(); }
    void SetClientWidth(int Value) { SetClientSize(Value, ClientHeight()); }
    int ClientHeight() const { return height(); }
    void SetClientHeight(int Value) { SetClientSize(ClientWidth(), Value); }
    void SetClientSize(int AWidth, int AHeight);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    int PixelsPerInch() const { return FPixelsPerInch; }
    /** 1 or more, else EInvalidOperation. */
    void SetPixelsPerInch(int Value);

    QRect BoundsRect() const override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    Q_INVOKABLE bool WidthStored() const { return !FClientSized; }
    Q_INVOKABLE bool HeightStored() const { return !FClientSized; }
    Q_INVOKABLE bool ClientWidthStored() const { return FClientSized; }
    Q_INVOKABLE bool ClientHeightStored() const { return FClientSized; }
    Q_INVOKABLE bool CaptionStored() const { return !FCaption.isEmpty(); }
    Q_INVOKABLE bool FontStored() const { return true; }
    Q_INVOKABLE bool VisibleStored() const { return Visible(); }

    /** Shows the window, placed by Position the first time. */
    void Show();
    /** Asks the window to close, through OnClose. */
    void Close() { close(); }
    /** Runs OnCreate; a window class calls it once its form data has been read. An exception
        from the handler goes to the application's handler and creation goes on. */
    void DoCreate();

    TNotifyEvent OnCreate;
    TCloseEvent OnClose;

    void setVisible(bool Visible) override;

protected:
    /** The control events, then OnClose and OnCreate. */
    const TEventTable& Events() const override;
    bool ShowsWithoutParent() const override { return true; }
    void closeEvent(QCloseEvent* Event) override;

private:
    QSize FrameExtents() const;
    void PlaceOnScreen();
    void CentreOn(const QRect& Area);

    QString FCaption;
    TColor FColor = clBtnFace;
    TPosition FPosition = poDesigned;
    int FPixelsPerInch = 96;
    bool FClientSized = false;
    bool FPlaced = false;
};
