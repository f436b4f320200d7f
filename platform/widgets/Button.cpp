/*
 * Turns pointer and keyboard input into a pressed look and clicks, and draws the result with the
 * desktop style. FHeld says the primary button went down here, FPressed whether the button looks
 * pressed; dragging off and back changes only the second. Mouse clicks are raised by the base
 * class on release, keyboard clicks here.
 */
#include "Button.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner)
{
    SetTabStop(true);
    setAttribute(Qt::WA_Hover);
    SetBounds(0, 0, 75, 25);
}

TButton::~TButton() = default;

void TButton::SetCaption(const QString& Value)
{
    if (Value == FCaption) return;
    FCaption = Value;
    update();
}

void TButton::SetPressed(bool Value)
{
    if (Value == FPressed) return;
    FPressed = Value;
    update();
}

void TButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft) {
        FHeld = true;
        SetPressed(true);
    }
    TWinControl::MouseDown(Button, Shift, X, Y);
}

void TButton::MouseMove(TShiftState Shift, int X, int Y)
{
    // Only a press that began here follows the pointer, so dragging in from elsewhere does not
    // press the button.
    if (FHeld) SetPressed(rect().contains(X, Y));
    TWinControl::MouseMove(Shift, X, Y);
}

void TButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft) {
        FHeld = false;
        SetPressed(false);
    }
    TWinControl::MouseUp(Button, Shift, X, Y);
}

void TButton::keyPressEvent(QKeyEvent* Event)
{
    switch (Event->key()) {
    case Qt::Key_Space:
        // Auto-repeat is swallowed, so holding Space neither presses again nor clicks until the
        // release.
        if (!Event->isAutoRepeat()) SetPressed(true);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!Event->isAutoRepeat()) Click();
        return;
    default: TWinControl::keyPressEvent(Event);
    }
}

void TButton::keyReleaseEvent(QKeyEvent* Event)
{
    if (Event->key() != Qt::Key_Space || Event->isAutoRepeat()) return TWinControl::keyReleaseEvent(Event);
    // Space may have gone down in another control; its release here is no click.
    if (!FPressed) return;
    SetPressed(false);
    Click();
}

void TButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = FCaption;
    option.state |= FPressed ? QStyle::State_Sunken : QStyle::State_Raised;
    const QFont font = Font()->ToQFont();
    painter.setFont(font);
    option.fontMetrics = QFontMetrics(font);
    option.palette.setColor(QPalette::ButtonText, ToQColor(Font()->Color()));
    painter.drawControl(QStyle::CE_PushButton, option);
}
