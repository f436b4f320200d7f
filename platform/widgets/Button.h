#pragma once
// TButton: a push button that raises OnClick.
#include "WinControl.h"

/** A push button drawn by the desktop style. A primary click on it, or Space or Enter while it
    has the focus, raises OnClick. "&x" in the caption underlines x. */
class TButton : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
public:
    explicit TButton(TComponent* AOwner);
    ~TButton() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    Q_INVOKABLE bool CaptionStored() const { return !FCaption.isEmpty(); }
    Q_INVOKABLE bool TabStopStored() const { return !TabStop(); }

    /** Whether the button shows pressed (the primary button held over it, or Space held). */
    bool Pressed() const { return FPressed; }
    /** Raises OnClick, as a click does. */
    using TWinControl::Click;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void FontChanged() override { update(); }
    void paintEvent(QPaintEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;

private:
    void SetPressed(bool Value);

    QString FCaption;
    bool FPressed = false;
    bool FHeld = false;
};
