/*
 * Holds the values of a font and turns them into what text drawing needs. Height is the stored
 * measure, and Size only converts it to and from points. Setters report through Changed only when
 * a value really differs, so storing the same value again does not wake the OnChange listener.
 * ToQFont builds a fresh Qt font from the fields on each call, and TextCell measures that font.
 */
#include "Font.h"

#include <vistrel/core/Exceptions.h>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QRawFont>
#include <cmath>
#include <cstdlib>

void TFont::SetColor(TColor Value)
{
    if (Value == FColor) return;
    FColor = Value;
    Changed();
}

void TFont::SetHeight(int Value)
{
    // Checked before anything is stored, and SetSize passes through here too, so point sizes obey
    // the same limit.
    if (std::abs(Value) > MaxHeight)
        throw EInvalidOperation(QStringLiteral("Font height %1 is out of range").arg(Value));
    if (Value == FHeight) return;
    FHeight = Value;
    Changed();
}

void TFont::SetName(const QString& Value)
{
    if (Value == FName) return;
    FName = Value;
    Changed();
}

int TFont::Size() const
{
    // Height -11 gives 11 * 72 / 96 = 8.25, so 8 points; a positive cell height comes out as a
    // negative size.
    return static_cast<int>(std::lround(-FHeight * 72.0 / PixelsPerInch));
}

void TFont::SetSize(int Value)
{
    // 8 points are 10.67 pixels, rounded to 11 and stored as -11: a positive size sets a character
    // height.
    SetHeight(-static_cast<int>(std::lround(Value * double(PixelsPerInch) / 72.0)));
}

void TFont::SetStyle(TFontStyles Value)
{
    if (Value == FStyle) return;
    FStyle = Value;
    Changed();
}

void TFont::Assign(const TPersistent* Source)
{
    const auto* source = dynamic_cast<const TFont*>(Source);
    if (!source) return TPersistent::Assign(Source);
    // The fields are copied directly rather than through the setters, so the listener is called
    // once, with the complete font in place, and not at all for an equal one.
    if (source->FColor == FColor && source->FHeight == FHeight && source->FName == FName &&
        source->FStyle == FStyle)
        return;
    FColor = source->FColor;
    FHeight = source->FHeight;
    FName = source->FName;
    FStyle = source->FStyle;
    Changed();
}

void TFont::Changed()
{
    if (OnChange) OnChange();
}

QFont TFont::ToQFont() const
{
    QFont font(FName);
    font.setStyleHint(QFont::SansSerif);
    font.setBold(FStyle & fsBold);
    font.setItalic(FStyle & fsItalic);
    font.setUnderline(FStyle & fsUnderline);
    font.setStrikeOut(FStyle & fsStrikeOut);
    const int height = FHeight != 0 ? FHeight : DefaultHeight;
    if (height < 0) {
        font.setPixelSize(-height);
        return font;
    }
    // A positive height is the whole cell, ascent and descent: scale from a reference size.
    font.setPixelSize(100);
    const QFontMetricsF metrics(font);
    const double cell = metrics.ascent() + metrics.descent();
    // If the cell measures 120 at the reference size of 100, a height of 24 needs 24 * 100 / 120 =
    // 20 pixels. Qt refuses a pixel size of 0, hence the lower bound of 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(height * 100.0 / cell))));
    return font;
}

namespace {

int BigEndian16(const QByteArray& Table, int Offset)
{
    // The casts keep bytes of 0x80 and above from being sign-extended where char is signed.
    return (static_cast<uint8_t>(Table[Offset]) << 8) | static_cast<uint8_t>(Table[Offset + 1]);
}

}  // namespace

TFont::TTextCell TFont::TextCell() const
{
    const QFont font = ToQFont();
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2"), head = raw.fontTable("head");
    // OS/2: usWinAscent at 74, usWinDescent at 76; head: unitsPerEm at 18.
    if (raw.isValid() && os2.size() >= 78 && head.size() >= 20) {
        // The size checks cover the last bytes read, 77 in OS/2 and 19 in head. A zero here would
        // divide by zero, so it falls through to Qt's metrics.
        const int unitsPerEm = BigEndian16(head, 18);
        if (unitsPerEm > 0) {
            const double scale = raw.pixelSize() / unitsPerEm;
            // With 2048 units per em at 16 pixels, an ascent of 2000 units is 15.6, so 16 pixels.
            // Each part is rounded by itself, and the height is the sum of the rounded parts.
            const int ascent = static_cast<int>(std::lround(BigEndian16(os2, 74) * scale));
            const int descent = static_cast<int>(std::lround(BigEndian16(os2, 76) * scale));
            return {ascent, ascent + descent};
        }
    }
    const QFontMetrics metrics(font);
    return {metrics.ascent(), metrics.height()};
}
