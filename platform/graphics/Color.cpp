/*
 * Resolves TColor values to plain RGB and converts them to and from QColor and identifier names.
 * ToQColor passes through ColorToRGB, so system colours take their values from kSystemRGB.
 * FromQColor builds only plain RGB, so a system colour does not survive a round trip through
 * QColor. Both name lookups scan kNamedColors from the front.
 */
#include "Color.h"

#include <array>
#include <utility>

namespace {

struct NamedColor {
    TColor value;
    const char* name;
};

// Order matters if two entries share a value: ColorToIdent returns the earlier name. A colour
// absent from this table has no identifier in either direction.
constexpr std::array kNamedColors{
    NamedColor{clBlack, "clBlack"}, NamedColor{clMaroon, "clMaroon"},
    NamedColor{clGreen, "clGreen"}, NamedColor{clOlive, "clOlive"},
    NamedColor{clNavy, "clNavy"}, NamedColor{clPurple, "clPurple"},
    NamedColor{clTeal, "clTeal"}, NamedColor{clGray, "clGray"},
    NamedColor{clSilver, "clSilver"}, NamedColor{clRed, "clRed"},
    NamedColor{clLime, "clLime"}, NamedColor{clYellow, "clYellow"},
    NamedColor{clBlue, "clBlue"}, NamedColor{clFuchsia, "clFuchsia"},
    NamedColor{clAqua, "clAqua"}, NamedColor{clWhite, "clWhite"},
    NamedColor{clScrollBar, "clScrollBar"}, NamedColor{clBackground, "clBackground"},
    NamedColor{clActiveCaption, "clActiveCaption"},
    NamedColor{clInactiveCaption, "clInactiveCaption"}, NamedColor{clMenu, "clMenu"},
    NamedColor{clWindow, "clWindow"}, NamedColor{clWindowFrame, "clWindowFrame"},
    NamedColor{clMenuText, "clMenuText"}, NamedColor{clWindowText, "clWindowText"},
    NamedColor{clCaptionText, "clCaptionText"}, NamedColor{clActiveBorder, "clActiveBorder"},
    NamedColor{clInactiveBorder, "clInactiveBorder"},
    NamedColor{clAppWorkSpace, "clAppWorkSpace"}, NamedColor{clHighlight, "clHighlight"},
    NamedColor{clHighlightText, "clHighlightText"}, NamedColor{clBtnFace, "clBtnFace"},
    NamedColor{clBtnShadow, "clBtnShadow"}, NamedColor{clGrayText, "clGrayText"},
    NamedColor{clBtnText, "clBtnText"},
    NamedColor{clInactiveCaptionText, "clInactiveCaptionText"},
    NamedColor{clBtnHighlight, "clBtnHighlight"}, NamedColor{clInfoText, "clInfoText"},
    NamedColor{clInfoBk, "clInfoBk"}, NamedColor{clHotLight, "clHotLight"},
    NamedColor{clNone, "clNone"}, NamedColor{clDefault, "clDefault"},
};

// Fixed RGB values for the system colours, indexed by their low byte (a light desktop theme).
constexpr std::array<int32_t, 27> kSystemRGB{
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0xB5B5B5, 0xCC6600,
};

}  // namespace

TColor ColorToRGB(TColor color)
{
    // Every bit of clSystemColor must be set, not just some. Low byte 13 then gives 0xD77800,
    // while 27 or more lies past the table and gives clBlack.
    if ((color & clSystemColor) == clSystemColor) {
        const auto index = static_cast<std::size_t>(color & 0xFF);
        return index < kSystemRGB.size() ? TColor(kSystemRGB[index]) : clBlack;
    }
    // Checked before the mask below, which would reduce these markers to whatever their low 24
    // bits spell.
    if (color == clNone || color == clDefault) return clBlack;
    return TColor(color & 0xFFFFFF);
}

QColor ToQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    // Red is the low byte, so 0xD77800 becomes red 0x00, green 0x78, blue 0xD7.
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TColor FromQColor(const QColor& color)
{
    // Alpha is dropped: red 255, green 128, blue 0 give 0x0080FF.
    return TColor(color.red() | (color.green() << 8) | (color.blue() << 16));
}

// Compares the value as it stands, without ColorToRGB, so a system colour yields its own name and
// not that of a plain colour that looks the same.
std::optional<QString> ColorToIdent(TColor color)
{
    for (const auto& named : kNamedColors)
        if (named.value == color) return QString::fromLatin1(named.name);
    return std::nullopt;
}

std::optional<TColor> IdentToColor(const QString& ident)
{
    // Names as written by a writer first: an exact comparison is far cheaper.
    for (const auto& named : kNamedColors)
        if (ident == QLatin1String(named.name)) return named.value;
    // Reached only when no exact match exists, so "CLRED" is found here; an unknown name costs
    // both passes and returns nullopt.
    for (const auto& named : kNamedColors)
        if (ident.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0) return named.value;
    return std::nullopt;
}
