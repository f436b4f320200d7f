#pragma once
// Decimal text to an 80-bit extended float, correctly rounded.
#include "Extended.h"

#include <QByteArrayView>
#include <optional>

/** The extended nearest to a decimal number (ties to even); null for malformed text or a value
    beyond the extended range. */
std::optional<TExtended> TextToExtended(QByteArrayView Text);
