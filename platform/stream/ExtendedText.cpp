#include "ExtendedText.h"

#include "CLocale.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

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
    char Digits[40];  // room past the digits for fixed-size copies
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

constexpr char Pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The eight decimal digits of V (below 10^8, zero-padded) as ASCII in one little-endian word:
// halves, pairs and digits split in parallel lanes by multiplying with reciprocals.
uint64_t EightDigitsText(uint32_t V)
{
    static_assert(std::endian::native == std::endian::little, "the first digit is the lowest byte");
    const uint64_t halves = (V / 10000) | (uint64_t(V % 10000) << 32);
    const uint64_t hundreds = (halves * 10486 >> 20) & 0x0000007F0000007F;
    const uint64_t pairs = hundreds | ((halves - 100 * hundreds) << 16);
    const uint64_t tens = (pairs * 103 >> 10) & 0x000F000F000F000F;
    return (((pairs - 10 * tens) << 8) | tens) + 0x3030303030303030;
}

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
    // The whole part's digits (at least one: the value is 8 or more) from the last, two at a
    // time, then copied as a fixed 20 bytes (the tail is overwritten by the fraction's digits).
    char whole[40];
    char* first = whole + 20;
    uint64_t x = integer;
    for (; x >= 100; x /= 100) std::memcpy(first -= 2, Pairs + 2 * (x % 100), 2);
    if (x >= 10)
        std::memcpy(first -= 2, Pairs + 2 * x, 2);
    else
        *--first = char('0' + x);
    std::memcpy(d.Digits, first, 20);
    d.Count = static_cast<int>(whole + 20 - first);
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
    // The prefix's digits from the last: whole pieces of eight at once, the rest two at a time
    // in 32 bits (cheaper divisions than 64-bit ones).
    auto writeBackwards = [](char* End, uint32_t Value, int Count) {
        for (; Count >= 2; Count -= 2, Value /= 100) std::memcpy(End -= 2, Pairs + 2 * (Value % 100), 2);
        if (Count == 1) End[-1] = char('0' + Value);
    };
    uint64_t prefix = best.Prefix;
    char* end = d.Digits + d.Count + low;
    int count = low;
    for (; count > 8; count -= 8, prefix /= 100000000) {
        const uint64_t eight = EightDigitsText(uint32_t(prefix % 100000000));
        std::memcpy(end -= 8, &eight, 8);
    }
    writeBackwards(end, uint32_t(prefix), count);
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
            static_assert(1 + 15 + 1 + 24 <= MaxExtendedText && 15 + 24 <= sizeof D.Digits);
            // The usual case (coordinates): copies of fixed size, cheaper than exact ones; what
            // they write past the digits lies in the room the caller gives.
            std::memcpy(out, D.Digits, 16);
            out += e + 1;
            *out++ = '.';
            std::memcpy(out, D.Digits + e + 1, 24);
            out += n - e - 1;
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
    const TCLocale c;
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
