#pragma once
// The text writer's reference for floats: the shortest decimal found by trial conversions
// through the C library's correctly rounded long double printf and strtold, as the writer once
// did it. Tests hold the fast writer to it value for value.
#include <vistrel/stream/Extended.h>

#include <QByteArray>
#include <optional>

/** "224.0", "0.1", "1.0E+300"; null for infinities and NaNs. Slow (several conversions). */
std::optional<QByteArray> ExtendedToTextByTrial(const TExtended& Value);
