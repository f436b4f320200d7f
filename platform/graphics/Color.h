#pragma once
// Colours as the system stores them: 32-bit, red in the lowest byte (hex 00BBGGRR).
#include <QColor>
#include <QMetaType>
#include <QString>
#include <cstdint>
#include <optional>

/** A colour. A type of its own rather than a plain integer, registered with Qt's meta-type
    system: form data tells colour properties from integers by their meta-type and writes
    their values by name (clYellow). */
enum TColor : int32_t {};
Q_DECLARE_METATYPE(TColor)

constexpr TColor clBlack = TColor(0x000000);
constexpr TColor clMaroon = TColor(0x000080);
constexpr TColor clGreen = TColor(0x008000);
constexpr TColor clOlive = TColor(0x008080);
constexpr TColor clNavy = TColor(0x800000);
constexpr TColor clPurple = TColor(0x800080);
constexpr TColor clTeal = TColor(0x808000);
constexpr TColor clGray = TColor(0x808080);
constexpr TColor clSilver = TColor(0xC0C0C0);
constexpr TColor clRed = TColor(0x0000FF);
constexpr TColor clLime = TColor(0x00FF00);
constexpr TColor clYellow = TColor(0x00FFFF);
constexpr TColor clBlue = TColor(0xFF0000);
constexpr TColor clFuchsia = TColor(0xFF00FF);
constexpr TColor clAqua = TColor(0xFFFF00);
constexpr TColor clWhite = TColor(0xFFFFFF);
constexpr TColor clNone = TColor(0x1FFFFFFF);
constexpr TColor clDefault = TColor(0x20000000);

// System colours keep their symbolic values (so form data stores them by name) and are
// resolved to fixed RGB values only when drawn.
constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000);
constexpr TColor clScrollBar = TColor(clSystemColor | 0);
constexpr TColor clBackground = TColor(clSystemColor | 1);
constexpr TColor clActiveCaption = TColor(clSystemColor | 2);
constexpr TColor clInactiveCaption = TColor(clSystemColor | 3);
constexpr TColor clMenu = TColor(clSystemColor | 4);
constexpr TColor clWindow = TColor(clSystemColor | 5);
constexpr TColor clWindowFrame = TColor(clSystemColor | 6);
constexpr TColor clMenuText = TColor(clSystemColor | 7);
constexpr TColor clWindowText = TColor(clSystemColor | 8);
constexpr TColor clCaptionText = TColor(clSystemColor | 9);
constexpr TColor clActiveBorder = TColor(clSystemColor | 10);
constexpr TColor clInactiveBorder = TColor(clSystemColor | 11);
constexpr TColor clAppWorkSpace = TColor(clSystemColor | 12);
constexpr TColor clHighlight = TColor(clSystemColor | 13);
constexpr TColor clHighlightText = TColor(clSystemColor | 14);
constexpr TColor clBtnFace = TColor(clSystemColor | 15);
constexpr TColor clBtnShadow = TColor(clSystemColor | 16);
constexpr TColor clGrayText = TColor(clSystemColor | 17);
constexpr TColor clBtnText = TColor(clSystemColor | 18);
constexpr TColor clInactiveCaptionText = TColor(clSystemColor | 19);
constexpr TColor clBtnHighlight = TColor(clSystemColor | 20);
constexpr TColor clInfoText = TColor(clSystemColor | 23);
constexpr TColor clInfoBk = TColor(clSystemColor | 24);
constexpr TColor clHotLight = TColor(clSystemColor | 26);

/** The plain 00BBGGRR value of a colour: system colours resolved to their fixed RGB. */
TColor ColorToRGB(TColor color);
/** The opaque QColor a colour draws with (clNone and clDefault draw black). */
QColor ToQColor(TColor color);
/** The TColor of a QColor's red, green and blue. */
TColor FromQColor(const QColor& color);
/** The colour's identifier ("clYellow", "clBtnFace") when it has one. */
std::optional<QString> ColorToIdent(TColor color);
/** The colour an identifier names, if any. */
std::optional<TColor> IdentToColor(const QString& ident);
