#pragma once
// Decimal text of 80-bit extended floats, exact both ways (shortest digits that read back to
// the same ten bytes).
#include "Extended.h"
#include "ExtendedFromText.h"

#include <QByteArray>
#include <optional>

/** "224.0", "0.1", "1.0E+300": the shortest decimal that reads back to the same bits, always
    with a point so that it reads as a float; null for infinities and NaNs. */
std::optional<QByteArray> ExtendedToText(const TExtended& Value);
/** The most characters ExtendedToText writes. */
constexpr int MaxExtendedText = 48;
/** ExtendedToText written at Out, which has room for MaxExtendedText characters; the length
    written, or -1 (nothing written) for infinities and NaNs. */
int WriteExtendedText(char* Out, const TExtended& Value);
