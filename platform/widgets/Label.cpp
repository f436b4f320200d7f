/*
 * Measures and paints a caption, resizing the label when its text, font or accelerator setting
 * changes. Those changes go through AdjustBounds, which skips its work while the form is loading;
 * Loaded then sizes the label once with the properties in place. Measuring uses ShownText, while
 * painting hands Qt the raw caption with the flags from TextFlags, so both must treat "&" the same
 * way.
 */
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
    // Alignment does not affect the text's extent, so a repaint is enough.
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

QString TLabel::ShownText() const
{
    if (!FShowAccelChar) return FCaption;
    QString shown;
    for (qsizetype i = 0; i < FCaption.size(); ++i) {
        // An "&" is dropped and the character after it is taken as it stands: "Fish && &Chips"
        // becomes "Fish & Chips". A lone "&" at the end vanishes.
        if (FCaption[i] != QLatin1Char('&')) shown += FCaption[i];
        else if (++i < FCaption.size()) shown += FCaption[i];
    }
    return shown;
}

QSize TLabel::TextExtent() const
{
    // An empty caption measures as one blank, so an empty auto-sized label keeps the height
    // of a line.
    QString text = ShownText();
    if (text.isEmpty()) text = QStringLiteral(" ");
    const QFontMetrics metrics(Font()->ToQFont());
    // Empty lines are kept by the split, so a trailing line break adds one more line to the
    // height.
    const QStringList lines = text.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    return {width, static_cast<int>(lines.size()) * Font()->TextCell().Height};
}

void TLabel::AdjustBounds()
{
    if (!FAutoSize || (ComponentState() & csLoading)) return;
    const QSize extent = TextExtent();
    // With Left 100, Width 65 and a new text width of 40, a right-justified label moves to 125,
    // and its right edge stays at 165. Other alignments keep the left edge.
    const int left = FAlignment == taRightJustify ? Left() + Width() - extent.width() : Left();
    SetBounds(left, Top(), extent.width(), extent.height());
}

void TLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!FTransparent && !FParentColor) painter.fillRect(rect(), ToQColor(FColor));
    const QFont font = Font()->ToQFont();
    painter.setFont(font);
    painter.setPen(ToQColor(Font()->Color()));
    // Qt puts the first baseline at its own ascent; the line's cell puts it at the face's.
    const int drop = Font()->TextCell().Ascent - QFontMetrics(font).ascent();
    painter.drawText(rect().translated(0, drop), TextFlags(), FCaption);
}
