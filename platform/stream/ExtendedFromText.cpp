#include "ExtendedFromText.h"

#include "CLocale.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

// Decimal text to 80 bits, correctly rounded (ties to even): exactly by integer arithmetic for
// the numbers form text holds, by the C library's strtold (the reference) for the rest, whose
// long double is the 80-bit format here.
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the 80-bit extended format");

namespace {

using u128 = unsigned __int128;

// Reads [-]digits[.digits][(e|E)[+|-]digits], the numbers the text notation holds, with at
// most 36 significant digits and a modest exponent; null for anything else, which the C
// library then reads.
std::optional<TDecimalNumber> SplitDecimal(const char* P, const char* End)
{
    TDecimalNumber n;
    if (P < End && *P == '-') {
        n.Negative = true;
        ++P;
    }
    TDecimalDigits sum;
    const char* whole = P;
    P = sum.Add(P, End);
    if (P == whole) return std::nullopt;
    if (P < End && *P == '.') {
        const char* fraction = ++P;
        P = sum.Add(P, End);
        if (P == fraction) return std::nullopt;
        n.Exponent = -static_cast<int>(P - fraction);
    }
    if (P < End && (*P == 'e' || *P == 'E')) {
        ++P;
        const bool negative = P < End && *P == '-';
        if (P < End && (*P == '-' || *P == '+')) ++P;
        const char* exponent = P;
        int e = 0;
        for (; P < End && *P >= '0' && *P <= '9' && P - exponent < 6; ++P) e = e * 10 + (*P - '0');
        if (P == exponent) return std::nullopt;
        n.Exponent += negative ? -e : e;
    }
    if (P != End || sum.Significant() > 36) return std::nullopt;
    n.Digits = sum.Value();
    return n;
}

TExtended MakeExtended(bool Negative, uint64_t Mantissa, int Exponent)
{
    TExtended e;
    const auto signExponent = static_cast<uint16_t>((Negative ? 0x8000 : 0) | (Exponent + 16383));
    std::memcpy(e.Bytes.data(), &Mantissa, 8);
    e.Bytes[8] = static_cast<uint8_t>(signExponent);
    e.Bytes[9] = static_cast<uint8_t>(signExponent >> 8);
    return e;
}

int BitLength(u128 V)
{
    const auto high = static_cast<uint64_t>(V >> 64);
    return high ? 128 - std::countl_zero(high) : 64 - std::countl_zero(static_cast<uint64_t>(V));
}

// Mantissa with the bits cut off below it: Rest, against Half (the weight of the highest cut
// bit), and Sticky (whether anything nonzero lies further down). Rounded to nearest, ties to
// even, with the carry into the exponent.
TExtended RoundToExtended(bool Negative, uint64_t Mantissa, uint64_t Rest, uint64_t Half, bool Sticky, int Exponent)
{
    if (Rest > Half || (Rest == Half && (Sticky || (Mantissa & 1)))) {
        if (++Mantissa == 0) {
            Mantissa = uint64_t(1) << 63;
            ++Exponent;
        }
    }
    return MakeExtended(Negative, Mantissa, Exponent);
}

// 5^q shifted up to a set top bit, with its reciprocal floor((2^128 - 1) / d) - 2^64, for
// dividing by it with multiplications (Moeller and Granlund, "Improved division by invariant
// integers", 2011): 5^27 is the largest below 2^63.
struct TPowerOf5 {
    uint64_t Normalized = 0;
    uint64_t Reciprocal = 0;
    int Shift = 0;
};

constexpr int MaxPowerOf5 = 27;

constexpr std::array<TPowerOf5, MaxPowerOf5 + 1> PowersOf5 = [] {
    std::array<TPowerOf5, MaxPowerOf5 + 1> table{};
    uint64_t power = 1;
    for (auto& p : table) {
        p.Shift = std::countl_zero(power);
        p.Normalized = power << p.Shift;
        p.Reciprocal = static_cast<uint64_t>(~u128(0) / p.Normalized);  // the 2^64 drops out
        power *= 5;
    }
    return table;
}();

// (U1:U0) / D for a normalized D and U1 < D, D's reciprocal V; the remainder in R.
uint64_t Divide2By1(uint64_t U1, uint64_t U0, uint64_t D, uint64_t V, uint64_t& R)
{
    const u128 product = u128(V) * U1 + ((u128(U1) << 64) | U0);
    auto q1 = static_cast<uint64_t>(product >> 64) + 1;
    const auto q0 = static_cast<uint64_t>(product);
    uint64_t r = U0 - q1 * D;
    if (r > q0) {
        --q1;
        r += D;
    }
    if (r >= D) {
        ++q1;
        r -= D;
    }
    R = r;
    return q1;
}

} // namespace

// Exactly by integer division, when the numbers fit in 128 bits: a whole number up to 2^128, or
// Digits / 10^q for q up to 27 (5^q below 2^63). Far from the extended range's ends, so the
// result is always a normal number.
bool DecimalToExtended(const TDecimalNumber& N, TExtended& Result)
{
    if (N.Digits == 0) {
        Result = MakeExtended(N.Negative, 0, -16383);
        return true;
    }
    if (N.Exponent >= 0) {
        u128 whole = N.Digits;
        for (int i = 0; i < N.Exponent; ++i)
            if (__builtin_mul_overflow(whole, u128(10), &whole)) return false;
        const int bits = BitLength(whole);
        if (bits <= 64) {
            Result = MakeExtended(N.Negative, static_cast<uint64_t>(whole << (64 - bits)), bits - 1);
            return true;
        }
        const int extra = bits - 64;  // 1 to 64
        const auto rest = static_cast<uint64_t>(whole & ((u128(1) << extra) - 1));
        Result = RoundToExtended(N.Negative, static_cast<uint64_t>(whole >> extra), rest, uint64_t(1) << (extra - 1),
                                 false, bits - 1);
        return true;
    }
    const int q = -N.Exponent;
    if (q > MaxPowerOf5) return false;
    // Digits / 10^q == Digits / 5^q * 2^-q. Digits shifted to 129 bits (a top limb of 1) over
    // 5^q shifted to 64 gives a 65- or 66-bit quotient: a 64-bit mantissa and at least one bit
    // to round on, the remainder as sticky. Digits * 2^shift / (5^q * 2^Shift) == quotient, so
    // the value is quotient * 2^(Shift - shift - q).
    const TPowerOf5& five = PowersOf5[static_cast<std::size_t>(q)];
    const int shift = 129 - BitLength(N.Digits);
    const u128 below = (N.Digits << (shift - 1)) << 1;  // the 128 bits under the top limb
    uint64_t r1 = 0, r0 = 0;
    const uint64_t high = Divide2By1(1, static_cast<uint64_t>(below >> 64), five.Normalized, five.Reciprocal, r1);
    const uint64_t low = Divide2By1(r1, static_cast<uint64_t>(below), five.Normalized, five.Reciprocal, r0);
    // high is 1 to 3: one or two bits beyond the mantissa, taken in 64-bit arithmetic.
    const int extra = 64 - std::countl_zero(high);
    const uint64_t mantissa = (high << (64 - extra)) | (low >> extra);
    const uint64_t rest = low & ((uint64_t(1) << extra) - 1);
    Result = RoundToExtended(N.Negative, mantissa, rest, uint64_t(1) << (extra - 1), r0 != 0,
                             extra + 63 + five.Shift - shift - q);
    return true;
}

namespace {

std::optional<TExtended> TextToExtendedByLibrary(QByteArrayView Text)
{
    const TCLocale c;
    const std::string z(Text.data(), static_cast<std::size_t>(Text.size()));  // null-terminated
    char* end = nullptr;
    errno = 0;
    const long double v = std::strtold(z.c_str(), &end);
    if (end != z.c_str() + z.size() || !std::isfinite(v)) return std::nullopt;
    TExtended e;
    std::memcpy(e.Bytes.data(), &v, 10);
    return e;
}

} // namespace

std::optional<TExtended> TextToExtended(QByteArrayView Text)
{
    if (Text.isEmpty()) return std::nullopt;
    if (const auto number = SplitDecimal(Text.data(), Text.data() + Text.size()))
        if (TExtended exact; DecimalToExtended(*number, exact)) return exact;
    return TextToExtendedByLibrary(Text);
}
