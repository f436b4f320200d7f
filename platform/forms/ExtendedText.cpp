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

std::optional<QByteArray> ExtendedToText(const TExtended& Encoded)
{
    if (!Encoded.IsFinite()) return std::nullopt;
    const TExtended Value = Encoded.Canonical();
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
