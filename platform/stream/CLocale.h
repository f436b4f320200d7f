#pragma once
// TCLocale: the C locale for the calling thread while it lives.
#include <locale.h>

/** printf and strtold follow the thread's locale; form text always uses a decimal point. */
class TCLocale {
public:
    TCLocale() : FOld(uselocale(Locale())) {}
    ~TCLocale() { uselocale(FOld); }
    TCLocale(const TCLocale&) = delete;
    TCLocale& operator=(const TCLocale&) = delete;

private:
    static locale_t Locale()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        return c;
    }
    locale_t FOld;
};
