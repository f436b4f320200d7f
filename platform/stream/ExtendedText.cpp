#include "ExtendedText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <string>

// The C library's long double is the x87 80-bit format here, which makes its correctly
// rounded printf/strtold the reference for both directions.
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the 80-bit extended format");

namespace {

long double ToLongDouble(const TExtended& e)
{
    long double v = 0;
    std::memcpy(&v, e.Bytes.data(), 10);
    return v;
}

TExtended FromLongDouble(long double v)
{
    TExtended e;
    std::memcpy(e.Bytes.data(), &v, 10);
    return e;
}

// printf and strtold follow the thread's locale; form text always uses a decimal point.
class CLocale {
public:
    CLocale() : FOld(uselocale(Locale())) {}
    ~CLocale() { uselocale(FOld); }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

private:
    static locale_t Locale()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        return c;
    }
    locale_t FOld;
};

} // namespace

namespace {

// Significant digits of the shortest decimal that reads back to the double (trailing zeros
// of the digit string do not count).
int ShortestDoubleDigits(double d)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::scientific);
    int digits = 0;
    int trailingZeros = 0;
    for (const char* p = buffer; p < result.ptr && *p != 'e'; ++p) {
        if (*p < '0' || *p > '9') continue;
        ++digits;
        trailingZeros = *p == '0' ? trailingZeros + 1 : 0;
    }
    return std::max(1, digits - trailingZeros);
}

} // namespace

namespace {

using u128 = unsigned __int128;

// The digits of the text are the fewest significant ones whose correctly rounded decimal reads
// back to the same value, and the text is that decimal laid out positionally for exponents -5
// to 14, else as "d.dddE+xx". The fast way finds them with exact integer arithmetic for every
// normal value from 2^-57 to below 2^63 (coordinates and sizes): the value is M / 2^F, so its
// decimal digits come one by one from the fraction times 10, and each candidate is checked
// against the half gaps to the neighbouring values, which is what reading back tests. Other
// values take the slow way (trial conversions).
constexpr int MaxDigits = 21;

struct TDecimal {
    char Digits[MaxDigits + 2];
    int Count = 0;
    int Exponent = 0;  // of the first digit
};

// Rounds the Count digits up by one unit in the last place.
void RoundUp(TDecimal& D)
{
    int i = D.Count - 1;
    while (i >= 0 && D.Digits[i] == '9') D.Digits[i--] = '0';
    if (i >= 0) {
        ++D.Digits[i];
        return;
    }
    std::memmove(D.Digits + 1, D.Digits, static_cast<std::size_t>(D.Count));
    D.Digits[0] = '1';
    ++D.Exponent;
}

// The digit loop over an integer type wide enough for 10 * 2^F: 64 bits for F up to 60 (values
// from 8 up, most coordinates), 128 bits for the rest.
template <class U>
std::optional<TDecimal> ShortestDigits(uint64_t M, int F, bool NarrowBelow)
{
    const U one = U(1) << F;
    U fraction = F >= 64 ? U(M) : U(M & ((uint64_t(1) << F) - 1));
    const bool evenMantissa = (M & 1) == 0;

    TDecimal d;
    const uint64_t integer = F >= 64 ? 0 : M >> F;
    for (uint64_t x = integer; x > 0; x /= 10) d.Digits[d.Count++] = char('0' + x % 10);
    std::reverse(d.Digits, d.Digits + d.Count);
    d.Exponent = d.Count - 1;
    if (integer > 0 && fraction == 0) {
        // A whole number: its digits without trailing zeros. Any cut inside a whole part with
        // a fraction misses by more than half a gap, so those are never candidates.
        while (d.Count > 1 && d.Digits[d.Count - 1] == '0') --d.Count;
        return d;
    }
    // 10^p after p fraction digits; in 64 bits it stops at 10^19, which is beyond any distance
    // there (below 2^62), so the check at p = 19 always ends the loop.
    constexpr bool wide = sizeof(U) > 8;
    constexpr int maxP = wide ? 38 : 19;
    U scale = 1;
    int leadingZeros = 0;
    int last = d.Count > 0 ? d.Digits[d.Count - 1] - '0' : 0;
    for (int p = 0; p <= maxP; ++p) {
        // In 64 bits there is always a whole part (the value is 8 or more), so a candidate.
        if (!wide || d.Count > 0) {
            // The candidate cut after p fraction digits, correctly rounded (ties to even).
            const U twice = fraction << 1;
            const bool up = twice > one || (twice == one && (last & 1));
            // Its distance from the value against half the gap, both times 2^(F+1) / 10^p.
            const U distance = up ? (one - fraction) << 1 : fraction << (NarrowBelow ? 2 : 1);
            if (distance < scale || (distance == scale && evenMantissa)) {
                if (up) RoundUp(d);
                while (d.Count > 1 && d.Digits[d.Count - 1] == '0') --d.Count;
                return d;
            }
            if (d.Count >= MaxDigits) return std::nullopt;
        }
        if (p == maxP) break;
        const U times10 = fraction * 10;
        last = int(times10 >> F);
        fraction = times10 & (one - 1);
        scale *= 10;
        if constexpr (wide) {
            if (d.Count == 0 && last == 0) {
                ++leadingZeros;
                continue;
            }
            if (d.Count == 0) d.Exponent = -(leadingZeros + 1);
        }
        d.Digits[d.Count++] = char('0' + last);
    }
    return std::nullopt;
}

constexpr std::array<uint64_t, 20> PowersOf10 = [] {
    std::array<uint64_t, 20> table{};
    uint64_t power = 1;
    for (auto& p : table) {
        p = power;
        power *= 10;
    }
    return table;
}();

// ShortestDigits for values from 8 up to 2^63 (F up to 60) that are not a power of two. The
// candidate after p fraction digits comes straight from fraction * 10^p (128 bits), and the
// fewest digits that read back are found by bisection: where the interval around the value is
// the same on both sides, a candidate that is close enough stays so with more digits (the
// nearest decimal with one more digit is never farther away).
std::optional<TDecimal> ShortestDigitsBySearch(uint64_t M, int F)
{
    const uint64_t one = uint64_t(1) << F;
    const uint64_t fraction = M & (one - 1);
    const uint64_t integer = M >> F;
    TDecimal d;
    for (uint64_t x = integer; x > 0; x /= 10) d.Digits[d.Count++] = char('0' + x % 10);
    std::reverse(d.Digits, d.Digits + d.Count);
    d.Exponent = d.Count - 1;
    const int lastWhole = int(integer % 10);
    const bool evenMantissa = (M & 1) == 0;
    struct TCut {
        uint64_t Prefix = 0;  // the first p fraction digits
        bool Up = false;      // rounded up
        bool Close = false;   // within half the gap
    };
    auto cut = [&](int P) {
        const unsigned __int128 scaled = static_cast<unsigned __int128>(fraction) * PowersOf10[P];
        TCut c;
        c.Prefix = static_cast<uint64_t>(scaled >> F);
        const uint64_t rest = static_cast<uint64_t>(scaled) & (one - 1);
        const int last = P == 0 ? lastWhole : int(c.Prefix % 10);
        const uint64_t twice = rest << 1;
        c.Up = twice > one || (twice == one && (last & 1));
        // Distance against half the gap, both times 2^(F+1) / 10^p, as the digit loop has it.
        const uint64_t distance = c.Up ? (one - rest) << 1 : twice;
        c.Close = distance < PowersOf10[P] || (distance == PowersOf10[P] && evenMantissa);
        return c;
    };
    // Every candidate with 10^p above 2^F is close enough (its distance is at most 2^F); the
    // answer is nearly always that p or the one before, so those are tried first.
    const int sure = (F * 1233 >> 12) + 1;  // floor(F * log10(2)) + 1
    int low = 0, high = sure;
    if (!cut(sure - 1).Close)
        low = sure;
    else if (sure < 2 || !cut(sure - 2).Close)
        low = high = sure - 1;
    else
        high = sure - 2;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (cut(mid).Close)
            high = mid;
        else
            low = mid + 1;
    }
    if (d.Count + low > MaxDigits) return std::nullopt;
    const TCut best = cut(low);
    // The prefix's digits from the last, two at a time.
    static constexpr char Pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    uint64_t prefix = best.Prefix;
    int i = low;
    for (; i >= 2; i -= 2, prefix /= 100) std::memcpy(d.Digits + d.Count + i - 2, Pairs + 2 * (prefix % 100), 2);
    if (i == 1) d.Digits[d.Count] = char('0' + prefix);
    d.Count += low;
    if (best.Up) RoundUp(d);
    while (d.Count > 1 && d.Digits[d.Count - 1] == '0') --d.Count;
    return d;
}

std::optional<TDecimal> ShortestDecimal(const TExtended& Value)
{
    const uint64_t m = Value.Mantissa();
    const int biased = Value.SignExponent() & 0x7FFF;
    const int F = 16383 + 63 - biased;  // fractional bits of M / 2^F
    if (!(m >> 63) || biased == 0 || F < 1 || F > 120) return std::nullopt;
    // Below a power of two the neighbouring value is half as far away as above it.
    const bool narrowBelow = m == (uint64_t(1) << 63) && biased > 1;
    if (F <= 60 && !narrowBelow && (m & ((uint64_t(1) << F) - 1)) != 0) return ShortestDigitsBySearch(m, F);
    return F <= 60 ? ShortestDigits<uint64_t>(m, F, narrowBelow) : ShortestDigits<u128>(m, F, narrowBelow);
}


// Lays the digits out into Text (room for MaxExtendedText characters); returns the length.
int LayOut(bool Negative, const TDecimal& D, char* Text)
{
    char* out = Text;
    if (Negative) *out++ = '-';
    const int n = D.Count, e = D.Exponent;
    auto put = [&](const char* From, int Count) {
        std::memcpy(out, From, static_cast<std::size_t>(Count));
        out += Count;
    };
    auto zeros = [&](int Count) {
        std::memset(out, '0', static_cast<std::size_t>(Count));
        out += Count;
    };
    if (e >= -5 && e < 15) {
        if (e < 0) {
            put("0.", 2);
            zeros(-e - 1);
            put(D.Digits, n);
        } else if (n <= e + 1) {
            put(D.Digits, n);
            zeros(e + 1 - n);
            put(".0", 2);
        } else {
            put(D.Digits, e + 1);
            *out++ = '.';
            put(D.Digits + e + 1, n - e - 1);
        }
        return static_cast<int>(out - Text);
    }
    *out++ = D.Digits[0];
    *out++ = '.';
    if (n > 1) put(D.Digits + 1, n - 1);
    else *out++ = '0';
    out += std::snprintf(out, 16, "E%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    return static_cast<int>(out - Text);
}

std::optional<QByteArray> TextByTrial(const TExtended& Value);

} // namespace

int WriteExtendedText(char* Out, const TExtended& Encoded)
{
    if (!Encoded.IsFinite()) return -1;
    const TExtended Value = Encoded.Canonical();
    if (const auto decimal = ShortestDecimal(Value))
        return LayOut((Value.SignExponent() & 0x8000) != 0, *decimal, Out);
    const auto text = TextByTrial(Value);
    if (!text) return -1;
    const int length = static_cast<int>(std::min<qsizetype>(text->size(), MaxExtendedText));
    std::memcpy(Out, text->constData(), static_cast<std::size_t>(length));
    return length;
}

std::optional<QByteArray> ExtendedToText(const TExtended& Value)
{
    char text[MaxExtendedText];
    const int length = WriteExtendedText(text, Value);
    if (length < 0) return std::nullopt;
    return QByteArray(text, length);
}

namespace {

// The slow way, for values beyond the exact one: trial conversions through the C library.
std::optional<QByteArray> TextByTrial(const TExtended& Value)
{
    const CLocale c;
    const long double v = ToLongDouble(Value);
    char buffer[64];
    auto readsBack = [&](int digits) {
        std::snprintf(buffer, sizeof buffer, "%.*LE", digits - 1, v);
        return TextToExtended(buffer).value_or(TExtended{}).Bytes == Value.Bytes;
    };
    // The fewest significant digits that read back exactly. For a value a double holds, no
    // decimal shorter than the double's shortest one can, so that one is tried first. More
    // digits never read back worse, so the rest is a bisection; 21 always suffice.
    int low = 1;
    int high = 21;
    const double d = Value.ToDouble();
    if (TExtended::FromDouble(d).Bytes == Value.Bytes) {
        const int shortest = ShortestDoubleDigits(d);
        if (readsBack(shortest))
            low = high = shortest;
        else
            low = std::min(21, shortest + 1);
    }
    while (low < high) {
        const int mid = (low + high) / 2;
        if (readsBack(mid))
            high = mid;
        else
            low = mid + 1;
    }
    if (!readsBack(low)) {
        // A non-canonical encoding (unnormal, pseudo-denormal) that no decimal reads back to:
        // written as the canonical extended of the same value.
        if (const auto canonical = TextToExtended(buffer); canonical && canonical->Bytes != Value.Bytes)
            return ExtendedToText(*canonical);
    }
    QByteArray text(buffer);
    // Plain positional notation for everyday magnitudes, the same digits as the E form.
    const int exponent = text.mid(text.indexOf('E') + 1).toInt();
    if (exponent >= -5 && exponent < 15) {
        std::snprintf(buffer, sizeof buffer, "%.*Lf", std::max(0, low - 1 - exponent), v);
        text = buffer;
    }
    if (!text.contains('.')) {
        const qsizetype e = text.indexOf('E');
        text.insert(e < 0 ? text.size() : e, ".0");
    }
    return text;
}

} // namespace

namespace {

// A decimal number split as (-1)^Negative * Digits * 10^Exponent.
struct TDecimalNumber {
    bool Negative = false;
    u128 Digits = 0;
    int Exponent = 0;
};

// Reads [-]digits[.digits][(e|E)[+|-]digits], the numbers the text notation holds, with at
// most 36 significant digits and a modest exponent; null for anything else, which the C
// library then reads.
// Eight ASCII digits at P, all of them digits: their value; else -1.
int64_t EightDigits(const char* P)
{
    uint64_t chunk = 0;
    std::memcpy(&chunk, P, 8);
    if (((chunk & 0xF0F0F0F0F0F0F0F0) | (((chunk + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) !=
        0x3333333333333333)
        return -1;
    // Pairs, then fours, then the eight, by multiplications (little-endian: the first digit is
    // the lowest byte).
    chunk -= 0x3030303030303030;
    chunk = chunk * 10 + (chunk >> 8);
    chunk = (((chunk & 0x000000FF000000FF) * 0x000F424000000064) +
             (((chunk >> 16) & 0x000000FF000000FF) * 0x0000271000000001)) >> 32;
    return static_cast<int64_t>(chunk);
}

// The significant digits of a number, gathered: the first 19 in 64 bits, the rest (up to 36)
// in 128; leading zeros are not significant.
struct TDigitSum {
    uint64_t Head = 0;
    u128 Tail = 0;
    int Significant = 0;

    /** Takes the run of digits at P; returns where it ends. */
    const char* Add(const char* P, const char* End)
    {
        if (Significant == 0)
            while (P < End && *P == '0') ++P;
        if constexpr (std::endian::native == std::endian::little)
            for (int64_t eight; End - P >= 8 && Significant <= 11 && (eight = EightDigits(P)) >= 0; P += 8) {
                Head = Head * 100000000 + static_cast<uint64_t>(eight);
                Significant += 8;
            }
        for (; P < End && *P >= '0' && *P <= '9'; ++P) {
            const auto v = static_cast<uint64_t>(*P - '0');
            if (++Significant <= 19)
                Head = Head * 10 + v;
            else if (Significant <= 36)
                Tail = Tail * 10 + v;
        }
        return P;
    }
    u128 Value() const
    {
        if (Significant <= 19) return Head;
        u128 scale = 1;
        for (int i = 19; i < Significant; ++i) scale *= 10;
        return u128(Head) * scale + Tail;
    }
};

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
    TDigitSum sum;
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
    if (P != End || sum.Significant > 36) return std::nullopt;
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

// Q holds Extra bits beyond the 64-bit mantissa, Sticky says whether anything nonzero lies
// below them: the mantissa rounded to nearest, ties to even, and the carry into the exponent.
TExtended RoundToExtended(bool Negative, u128 Q, int Extra, bool Sticky, int Exponent)
{
    auto mantissa = static_cast<uint64_t>(Q >> Extra);
    if (Extra > 0) {
        const u128 rest = Q & ((u128(1) << Extra) - 1);
        const u128 half = u128(1) << (Extra - 1);
        if (rest > half || (rest == half && (Sticky || (mantissa & 1)))) {
            if (++mantissa == 0) {
                mantissa = uint64_t(1) << 63;
                ++Exponent;
            }
        }
    }
    return MakeExtended(Negative, mantissa, Exponent);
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

// Digits * 10^Exponent correctly rounded, exactly by integer division, when the numbers fit in
// 128 bits: a whole number up to 2^128, or Digits / 10^q for q up to 27 (5^q below 2^63). Far
// from the extended range's ends, so the result is always a normal number.
std::optional<TExtended> ExactDecimalToExtended(const TDecimalNumber& N)
{
    if (N.Digits == 0) return MakeExtended(N.Negative, 0, -16383);
    if (N.Exponent >= 0) {
        u128 whole = N.Digits;
        for (int i = 0; i < N.Exponent; ++i)
            if (__builtin_mul_overflow(whole, u128(10), &whole)) return std::nullopt;
        const int bits = BitLength(whole);
        if (bits <= 64) return MakeExtended(N.Negative, static_cast<uint64_t>(whole << (64 - bits)), bits - 1);
        const int extra = bits - 64;
        return RoundToExtended(N.Negative, whole, extra, false, bits - 1);
    }
    const int q = -N.Exponent;
    if (q > MaxPowerOf5) return std::nullopt;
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
    const u128 quotient = (u128(high) << 64) | low;
    const int extra = BitLength(quotient) - 64;
    return RoundToExtended(N.Negative, quotient, extra, r0 != 0, extra + 63 + five.Shift - shift - q);
}

std::optional<TExtended> TextToExtendedByLibrary(QByteArrayView Text)
{
    const CLocale c;
    const std::string z(Text.data(), static_cast<std::size_t>(Text.size()));  // null-terminated
    char* end = nullptr;
    errno = 0;
    const long double v = std::strtold(z.c_str(), &end);
    if (end != z.c_str() + z.size() || !std::isfinite(v)) return std::nullopt;
    return FromLongDouble(v);
}

} // namespace

std::optional<TExtended> TextToExtended(QByteArrayView Text)
{
    if (Text.isEmpty()) return std::nullopt;
    if (const auto number = SplitDecimal(Text.data(), Text.data() + Text.size()))
        if (const auto exact = ExactDecimalToExtended(*number)) return exact;
    return TextToExtendedByLibrary(Text);
}
