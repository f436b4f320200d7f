#pragma once
// The one rounding rule of the system: to the nearest integer, halves to the even neighbour.
#include <cmath>
#include <cstdint>
#include <limits>

/** Rounds to the nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
    Values beyond the 32-bit range saturate; NaN gives 0. */
inline int32_t RoundHalfEven(double v)
{
    if (std::isnan(v)) return 0;
    double r = std::nearbyint(v);  // the default floating-point mode rounds half to even
    if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::nearbyint(v / 2.0);
    if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}
