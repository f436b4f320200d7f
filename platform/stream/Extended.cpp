/*
 * Converts between double and the 80-bit format with integer operations on the bit fields alone.
 * Widening just rebiases the exponent and shifts the fraction up, while narrowing normalises the
 * mantissa first and then rounds it once at the target's precision. Canonical re-encodes a value
 * without rounding. Results are assembled by Make, whose mantissa carries its integer bit
 * explicitly, unlike a double's.
 */
#include "Extended.h"

#include <bit>
#include <cstring>

namespace {

constexpr int ExtendedBias = 16383;
constexpr int DoubleBias = 1023;

TExtended Make(uint64_t mantissa, uint16_t signExponent)
{
    TExtended e;
    // Stored by shifts, so the layout is little-endian on any host.
    for (int i = 0; i < 8; ++i) e.Bytes[i] = static_cast<uint8_t>(mantissa >> (8 * i));
    e.Bytes[8] = static_cast<uint8_t>(signExponent);
    e.Bytes[9] = static_cast<uint8_t>(signExponent >> 8);
    return e;
}

// Shifts right by Shift bits, rounding to nearest with ties to even.
uint64_t ShiftRound(uint64_t value, int shift)
{
    if (shift <= 0) return value;
    // Past 64 the value is below half a unit and rounds to 0; at exactly 64 it can still round up
    // to 1, hence the 128-bit arithmetic.
    if (shift > 64) return 0;
    const unsigned __int128 wide = value;
    const unsigned __int128 kept = wide >> shift;
    const unsigned __int128 rest = wide - (kept << shift);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    // On a tie only an odd result moves: 6 >> 2 is 1.5 and gives 2, 10 >> 2 is 2.5 and also gives
    // 2.
    const bool up = rest > half || (rest == half && (kept & 1));
    return static_cast<uint64_t>(kept + (up ? 1 : 0));
}

} // namespace

TExtended TExtended::FromDouble(double Value)
{
    const auto bits = std::bit_cast<uint64_t>(Value);
    const uint16_t sign = (bits >> 63) ? 0x8000 : 0;
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
    if (exponent == 0x7FF) // infinity keeps a bare integer bit, NaN its payload
        return Make((uint64_t(1) << 63) | (fraction << 11), sign | 0x7FFF);
    if (exponent == 0) {
        if (fraction == 0) return Make(0, sign);
        const int shift = std::countl_zero(fraction);
        // fraction * 2^-1074 == (fraction << shift) * 2^(e - bias - 63)
        return Make(fraction << shift,
                    static_cast<uint16_t>(sign | (ExtendedBias + 63 - 1074 - shift)));
    }
    // 1.0 has exponent field 1023, which becomes 16383, with only the integer bit set in the
    // mantissa.
    return Make((uint64_t(1) << 63) | (fraction << 11),
                static_cast<uint16_t>(sign | (exponent - DoubleBias + ExtendedBias)));
}

TExtended TExtended::Canonical() const
{
    const uint16_t sign = SignExponent() & 0x8000;
    int exponent = SignExponent() & 0x7FFF;
    uint64_t mantissa = Mantissa();
    if (exponent == 0x7FFF || (exponent != 0 && (mantissa >> 63))) return *this;  // already so
    if (mantissa == 0) return Make(0, sign);
    if (exponent == 0) exponent = 1; // denormal scale; a set integer bit makes it normal
    const int shift = std::countl_zero(mantissa);
    if (exponent - shift >= 1) {
        mantissa <<= shift;
        exponent -= shift;
    } else {
        // Exponent fields 0 and 1 share one scale, so only exponent - 1 shifts are available:
        // field 3 with 5 leading zeros moves up by 2 and stays denormal.
        mantissa <<= exponent - 1;
        exponent = 0;
    }
    if (exponent == 1 && !(mantissa >> 63)) exponent = 0;
    return Make(mantissa, static_cast<uint16_t>(sign | exponent));
}

double TExtended::ToDouble() const
{
    const uint64_t sign = (SignExponent() & 0x8000) ? uint64_t(1) << 63 : 0;
    int exponent = SignExponent() & 0x7FFF;
    uint64_t mantissa = Mantissa();
    if (exponent == 0x7FFF) {
        const uint64_t payload = (mantissa << 1) >> 12;
        return std::bit_cast<double>(sign | (uint64_t(0x7FF) << 52) |
                                     (payload ? payload | (uint64_t(1) << 51) : 0));
    }
    if (mantissa == 0) return std::bit_cast<double>(sign);
    if (exponent == 0) exponent = 1; // denormal: same scale as the smallest normal
    const int shift = std::countl_zero(mantissa);
    mantissa <<= shift;
    const int unbiased = exponent - ExtendedBias - shift; // value in [2^u, 2^(u+1))
    const uint64_t infinity = sign | (uint64_t(0x7FF) << 52);
    if (unbiased > DoubleBias) return std::bit_cast<double>(infinity);
    if (unbiased >= 1 - DoubleBias) {
        uint64_t m53 = ShiftRound(mantissa, 11);
        int e = unbiased;
        // An all-ones mantissa rounds up to 2^53; halving it raises the exponent, which can newly
        // pass the double range, so infinity is tested again below.
        if (m53 >> 53) { m53 >>= 1; ++e; }
        if (e > DoubleBias) return std::bit_cast<double>(infinity);
        return std::bit_cast<double>(sign | (uint64_t(e + DoubleBias) << 52) |
                                     (m53 & ((uint64_t(1) << 52) - 1)));
    }
    // Subnormal double: units of 2^-1074; a carry into bit 52 lands on the smallest normal.
    const int shift2 = 63 - 1074 - unbiased;
    // At unbiased -1023 the shift is 12, one more than for normals. At -1075 it is 64: exactly
    // 2^-1075 ties to zero, anything larger gives the smallest subnormal.
    return std::bit_cast<double>(sign | ShiftRound(mantissa, shift2));
}
