#include "ExtendedText.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>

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

std::optional<TDecimal> ShortestDecimal(const TExtended& Value)
{
    const uint64_t m = Value.Mantissa();
    const int biased = Value.SignExponent() & 0x7FFF;
    const int F = 16383 + 63 - biased;  // fractional bits of M / 2^F
    if (!(m >> 63) || biased == 0 || F < 1 || F > 120) return std::nullopt;
    const u128 one = u128(1) << F;
    u128 fraction = F >= 64 ? u128(m) : u128(m & ((uint64_t(1) << F) - 1));
    const bool evenMantissa = (m & 1) == 0;
    // Below a power of two the neighbouring value is half as far away as above it.
    const bool narrowBelow = m == (uint64_t(1) << 63) && biased > 1;

    TDecimal d;
    const uint64_t integer = F >= 64 ? 0 : m >> F;
    for (uint64_t x = integer; x > 0; x /= 10) d.Digits[d.Count++] = char('0' + x % 10);
    std::reverse(d.Digits, d.Digits + d.Count);
    d.Exponent = d.Count - 1;
    if (integer > 0 && fraction == 0) {
        // A whole number: its digits without trailing zeros. Any cut inside a whole part with
        // a fraction misses by more than half a gap, so those are never candidates.
        while (d.Count > 1 && d.Digits[d.Count - 1] == '0') --d.Count;
        return d;
    }
    u128 scale = 1;  // 10^p after p fraction digits
    int leadingZeros = 0;
    for (int p = 0; p <= 38; ++p) {
        if (d.Count > 0) {
            // The candidate cut after p fraction digits, correctly rounded (ties to even).
            const u128 twice = fraction << 1;
            const bool up = twice > one || (twice == one && (d.Digits[d.Count - 1] - '0') % 2 == 1);
            // Its distance from the value against half the gap, both times 2^(F+1) / 10^p.
            const u128 distance = up ? (one - fraction) << 1 : fraction << (narrowBelow ? 2 : 1);
            if (distance < scale || (distance == scale && evenMantissa)) {
                if (up) RoundUp(d);
                while (d.Count > 1 && d.Digits[d.Count - 1] == '0') --d.Count;
                return d;
            }
            if (d.Count >= MaxDigits) return std::nullopt;
        }
        if (p == 38) break;
        const u128 times10 = fraction * 10;
        const char digit = char('0' + int(times10 >> F));
        fraction = times10 & (one - 1);
        scale *= 10;
        if (d.Count == 0 && digit == '0') {
            ++leadingZeros;
            continue;
        }
        if (d.Count == 0) d.Exponent = -(leadingZeros + 1);
        d.Digits[d.Count++] = digit;
    }
    return std::nullopt;
}

// Lays the digits out into Text (room for 48 characters); returns the length.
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

bool AppendExtendedText(QByteArray& Out, const TExtended& Encoded)
{
    if (!Encoded.IsFinite()) return false;
    const TExtended Value = Encoded.Canonical();
    if (const auto decimal = ShortestDecimal(Value)) {
        char text[48];
        Out.append(text, LayOut((Value.SignExponent() & 0x8000) != 0, *decimal, text));
        return true;
    }
    const auto text = TextByTrial(Value);
    if (!text) return false;
    Out += *text;
    return true;
}

std::optional<QByteArray> ExtendedToText(const TExtended& Value)
{
    QByteArray text;
    if (!AppendExtendedText(text, Value)) return std::nullopt;
    return text;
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

std::optional<TExtended> TextToExtended(const QByteArray& Text)
{
    if (Text.isEmpty()) return std::nullopt;
    const CLocale c;
    const QByteArray z = Text; // null-terminated copy
    char* end = nullptr;
    errno = 0;
    const long double v = std::strtold(z.constData(), &end);
    if (end != z.constData() + z.size() || !std::isfinite(v)) return std::nullopt;
    return FromLongDouble(v);
}
