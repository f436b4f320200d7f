#pragma once
// TExtended: the 80-bit extended float of the form stream, converted bit by bit so that the
// result does not depend on the compiler's long double.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

/** Ten bytes, little-endian: 64-bit mantissa with explicit integer bit, then sign and 15-bit
    exponent (bias 16383). */
struct TExtended {
    std::array<uint8_t, 10> Bytes{};

    /** Exact for every double, subnormals included; infinities and NaNs keep their class. */
    static TExtended FromDouble(double Value);
    /** Rounds to the nearest double (ties to even); values beyond the double range give an
        infinity of their sign. */
    double ToDouble() const;
    /** The same value in the encoding the FPU produces: unnormals (integer bit clear) and
        pseudo-denormals normalised; infinities and NaNs unchanged. */
    TExtended Canonical() const;
    /** False for the infinities and NaNs (exponent all ones). */
    bool IsFinite() const { return (SignExponent() & 0x7FFF) != 0x7FFF; }
    uint64_t Mantissa() const
    {
        uint64_t m = 0;
        if constexpr (std::endian::native == std::endian::little)
            std::memcpy(&m, Bytes.data(), 8);
        else
            for (int i = 7; i >= 0; --i) m = (m << 8) | Bytes[i];
        return m;
    }
    /** Sign bit and biased exponent. */
    uint16_t SignExponent() const { return static_cast<uint16_t>(Bytes[8] | (Bytes[9] << 8)); }
};
