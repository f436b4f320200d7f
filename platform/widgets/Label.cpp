#include "Label.h"

#include <QFontMetrics>
#include <QPainter>

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner)
{
    SetBounds(0, 0, 65, 17);
}

TLabel::~TLabel() = default;

void TLabel::SetAlignment(TAlignment Value)
{
    if (Value == FAlignment) return;
    FAlignment = Value;
    update();
}

void TLabel::SetAutoSize(bool Value)
{
    if (Value == FAutoSize) return;
    FAutoSize = Value;
    AdjustBounds();
}

void TLabel::SetCaption(const QString& Value)
{
    if (Value == FCaption) return;
    FCaption = Value;
    AdjustBounds();
    update();
}

void TLabel::SetColor(TColor Value)
{
    FParentColor = false;
    if (Value == FColor) return;
    FColor = Value;
    update();
}

void TLabel::SetParentColor(bool Value)
{
    if (Value == FParentColor) return;
    FParentColor = Value;
    update();
}

void TLabel::SetShowAccelChar(bool Value)
{
    if (Value == FShowAccelChar) return;
    FShowAccelChar = Value;
    AdjustBounds();
    update();
}

void TLabel::SetTransparent(bool Value)
{
    if (Value == FTransparent) return;
    FTransparent = Value;
    update();
}

void TLabel::Loaded()
{
    TControl::Loaded();
    AdjustBounds();
}

void TLabel::FontChanged()
{
    AdjustBounds();
    update();
}

int TLabel::TextFlags() const
{
    const int horizontal = FAlignment == taRightJustify ? Qt::AlignRight
                           : FAlignment == taCenter     ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
    return horizontal | Qt::AlignTop | (FShowAccelChar ? Qt::TextShowMnemonic : 0);
}

QSize TLabel::TextExtent() const
{
    // An empty caption (or a lone accelerator mark) measures as one blank, so an empty
    // auto-sized label keeps the height of a line.
    QString text = FCaption;
    if (text.isEmpty() || (FShowAccelChar && text == QLatin1String("&"))) text += QLatin1Char(' ');
    const QFontMetrics metrics(Font()->ToQFont());
    const int flags = TextFlags() | Qt::TextIncludeTrailingSpaces;
    return metrics.boundingRect(QRect(0, 0, MaxSide, MaxSide), flags, text).size();
}

void TLabel::AdjustBounds()
{
    if (!FAutoSize || (ComponentState() & csLoading)) return;
    const QSize extent = TextExtent();
    const int left = FAlignment == taRightJustify ? Left() + Width() - extent.width() : Left();
    SetBounds(left, Top(), extent.width(), extent.height());
}

void TLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!FTransparent && !FParentColor) painter.fillRect(rect(), ToQColor(FColor));
    painter.setFont(Font()->ToQFont());
    painter.setPen(ToQColor(Font()->Color()));
    painter.drawText(rect(), TextFlags(), FCaption);
}
