/*
 * Paints a panel from its edge inward: background, outer bevel, border, inner bevel, then the
 * caption in what is left. One rectangle carries the progress, because DrawBevel shrinks the
 * rectangle it is given. InnerRect works out the same area from the thicknesses alone, so it and
 * paintEvent must change together. The property setters end in Change, which asks for a repaint
 * when the value differs.
 */
#include "Panel.h"

#include <vistrel/core/Exceptions.h>

#include <QPainter>

namespace {

// Without a bevel the width setting takes no room.
int Thickness(TBevelCut Cut, int Width)
{
    return Cut == bvNone ? 0 : Width;
}

// One bevel, Width pixels deep, drawn inward from the edge of R; R shrinks past it.
void DrawBevel(QPainter& Painter, QRect& R, TBevelCut Cut, int Width)
{
    if (Cut == bvNone) return;
    const QColor light = ToQColor(clBtnHighlight), dark = ToQColor(clBtnShadow);
    // A cut that is neither raised nor lowered leaves both colours invalid: nothing is drawn, but
    // the rectangle still shrinks by the bevel's width.
    const QColor topLeft = Cut == bvRaised ? light : Cut == bvLowered ? dark : QColor();
    const QColor bottomRight = Cut == bvRaised ? dark : Cut == bvLowered ? light : QColor();
    // Stops early when the rectangle runs out: a bevel 3 deep in a 4 x 4 area draws rings of 4 x 4
    // and 2 x 2, then ends.
    for (int i = 0; i < Width && R.width() > 0 && R.height() > 0; ++i) {
        if (topLeft.isValid()) {
            Painter.fillRect(QRect(R.left(), R.top(), R.width(), 1), topLeft);
            Painter.fillRect(QRect(R.left(), R.top(), 1, R.height()), topLeft);
            // Drawn after the top and left edges, so the shared top-right and bottom-left corners
            // take this colour.
            Painter.fillRect(QRect(R.left(), R.bottom(), R.width(), 1), bottomRight);
            Painter.fillRect(QRect(R.right(), R.top(), 1, R.height()), bottomRight);
        }
        R.adjust(1, 1, -1, -1);
    }
}

}  // namespace

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner)
{
    SetBounds(0, 0, 185, 41);
}

TPanel::~TPanel() = default;

// A template, so that one body serves fields of different types. It is defined here and not in the
// header, which limits its use to this source file.
void TPanel::Change(auto& Field, auto Value)
{
    if (Field == Value) return;
    Field = Value;
    update();
}

void TPanel::SetAlignment(TAlignment Value)
{
    Change(FAlignment, Value);
}

void TPanel::SetBevelInner(TBevelCut Value)
{
    Change(FBevelInner, Value);
}

void TPanel::SetBevelOuter(TBevelCut Value)
{
    Change(FBevelOuter, Value);
}

void TPanel::SetBevelWidth(int Value)
{
    // Checked before Change, so a refused value leaves the field and the picture as they were.
    if (Value < 1 || Value > MaxEdge)
        throw EInvalidOperation(QStringLiteral("Bevel width %1 is out of range").arg(Value));
    Change(FBevelWidth, Value);
}

void TPanel::SetBorderWidth(int Value)
{
    if (Value < 0 || Value > MaxEdge)
        throw EInvalidOperation(QStringLiteral("Border width %1 is out of range").arg(Value));
    Change(FBorderWidth, Value);
}

void TPanel::SetCaption(const QString& Value)
{
    Change(FCaption, Value);
}

void TPanel::SetColor(TColor Value)
{
    FParentColor = false;
    Change(FColor, Value);
}

void TPanel::SetParentColor(bool Value)
{
    Change(FParentColor, Value);
}

QRect TPanel::InnerRect() const
{
    // With both bevels present, BevelWidth 2 and BorderWidth 3, the edge is 2 + 3 + 2 = 7, and a
    // panel of 185 x 41 leaves 171 x 27.
    const int edge = Thickness(FBevelOuter, FBevelWidth) + FBorderWidth + Thickness(FBevelInner, FBevelWidth);
    return rect().adjusted(edge, edge, -edge, -edge);
}

void TPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!FParentColor) painter.fillRect(rect(), ToQColor(FColor));
    QRect r = rect();
    DrawBevel(painter, r, FBevelOuter, FBevelWidth);
    // The border is not painted; it shows the background that was there before.
    r.adjust(FBorderWidth, FBorderWidth, -FBorderWidth, -FBorderWidth);
    DrawBevel(painter, r, FBevelInner, FBevelWidth);
    // Wide edges on a small panel can use up the whole rectangle, which leaves no room for a
    // caption.
    if (FCaption.isEmpty() || r.isEmpty()) return;
    const int horizontal = FAlignment == taLeftJustify ? Qt::AlignLeft
                           : FAlignment == taRightJustify ? Qt::AlignRight
                                                          : Qt::AlignHCenter;
    painter.setFont(Font()->ToQFont());
    painter.setPen(ToQColor(Font()->Color()));
    painter.drawText(r, horizontal | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, FCaption);
}
