#include "ExtendedText.h"

#include <cerrno>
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
    CLocale() : FLocale(newlocale(LC_ALL_MASK, "C", locale_t(nullptr))), FOld(uselocale(FLocale)) {}
    ~CLocale()
    {
        uselocale(FOld);
        freelocale(FLocale);
    }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

private:
    locale_t FLocale;
    locale_t FOld;
};

} // namespace

std::optional<QByteArray> ExtendedToText(const TExtended& Value)
{
    if (!Value.IsFinite()) return std::nullopt;
    const CLocale c;
    const long double v = ToLongDouble(Value);
    char buffer[64];
    for (int digits = 1; digits <= 21; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*LG", digits, v);
        if (TextToExtended(buffer).value_or(TExtended{}).Bytes == Value.Bytes) break;
    }
    QByteArray text(buffer);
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
