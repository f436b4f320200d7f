/*
 * Finds the fewest digits at which a finite value, printed and reparsed, gives the same ten bytes,
 * then lets the decimal exponent choose plain or exponent notation.
 */
#include "ExtendedTextByTrial.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

long double ToLongDouble(const TExtended& e)
{
    long double v = 0;
    std::memcpy(&v, e.Bytes.data(), 10);
    return v;
}

bool ReadsBack(long double V, int Digits, char* Buffer, int Size)
{
    std::snprintf(Buffer, Size, "%.*LE", Digits - 1, V);
    const long double back = std::strtold(Buffer, nullptr);
    return std::memcmp(&back, &V, 10) == 0;
}

}  // namespace

std::optional<QByteArray> ExtendedToTextByTrial(const TExtended& Encoded)
{
    if (!Encoded.IsFinite()) return std::nullopt;
    // Printing, reparsing and the search for '.' below need a point as decimal separator, whatever
    // locale the thread had.
    const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const locale_t old = uselocale(c);
    const long double v = ToLongDouble(Encoded.Canonical());
    char buffer[64];
    // More digits never read back worse: the fewest that do, by bisection over 1 .. 21.
    int low = 1, high = 21;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (ReadsBack(v, mid, buffer, sizeof buffer)) high = mid;
        else low = mid + 1;
    }
    // The last probe may have printed another digit count, so the buffer is filled again with the
    // chosen one.
    ReadsBack(v, low, buffer, sizeof buffer);
    QByteArray text(buffer);
    const int exponent = text.mid(text.indexOf('E') + 1).toInt();
    // For 224, low is 3 and the exponent 2, so no decimals are printed and ".0" is added below;
    // 0.1 has exponent -1 and gets one decimal.
    if (exponent >= -5 && exponent < 15) {
        std::snprintf(buffer, sizeof buffer, "%.*Lf", std::max(0, low - 1 - exponent), v);
        text = buffer;
    }
    if (!text.contains('.')) {
        const qsizetype e = text.indexOf('E');
        text.insert(e < 0 ? text.size() : e, ".0");
    }
    uselocale(old);
    freelocale(c);
    return text;
}
