#pragma once
// The font style set, registered with Qt so form data writes it as [fsBold, fsUnderline].
#include <QObject>

namespace FontTypes {
Q_NAMESPACE

/** One style a font may carry. */
enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_FLAG_NS(TFontStyles)
}  // namespace FontTypes

Q_DECLARE_OPERATORS_FOR_FLAGS(FontTypes::TFontStyles)

using FontTypes::TFontStyle;
using FontTypes::TFontStyles;
using enum FontTypes::TFontStyle;
