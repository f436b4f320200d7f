#pragma once
// Decimal text to an 80-bit extended float, correctly rounded.
#include "DecimalNumber.h"
#include "Extended.h"

#include <QByteArrayView>
#include <optional>

/** The extended nearest to a decimal number (ties to even); null for malformed text or a value
    beyond the extended range. */
std::optional<TExtended> TextToExtended(QByteArrayView Text);
/** TextToExtended of a number already split into Result, when integer arithmetic rounds it
    exactly (the numbers form text holds); false otherwise, for TextToExtended of its text to
    read. */
bool DecimalToExtended(const TDecimalNumber& Number, TExtended& Result);
