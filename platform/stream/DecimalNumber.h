#pragma once
// TDecimalNumber: a decimal number's significant digits and power of ten, gathered as its text
// is scanned.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

/** (-1)^Negative * Digits * 10^Exponent. */
struct TDecimalNumber {
    bool Negative = false;
    unsigned __int128 Digits = 0;
    int Exponent = 0;
};

/** The significant digits of a number, gathered run by run: the first 19 in 64 bits, the
    rest (up to 36) in 128; leading zeros are not significant. Inline: the form scanner runs it
    over every number it reads. */
class TDecimalDigits {
public:
    /** Takes the run of digits at P; returns where it ends. */
    const char* Add(const char* P, const char* End)
    {
        if (FSignificant == 0)
            while (P < End && *P == '0') ++P;
        if constexpr (std::endian::native == std::endian::little)
            for (int64_t eight; End - P >= 8 && FSignificant <= 11 && (eight = EightDigits(P)) >= 0; P += 8) {
                FHead = FHead * 100000000 + static_cast<uint64_t>(eight);
                FSignificant += 8;
            }
        for (; P < End && *P >= '0' && *P <= '9'; ++P) {
            const auto v = static_cast<uint64_t>(*P - '0');
            if (++FSignificant <= 19)
                FHead = FHead * 10 + v;
            else if (FSignificant <= 36)
                FTail = FTail * 10 + v;  // at most 17 digits: below 10^17
        }
        return P;
    }
    int Significant() const { return FSignificant; }
    /** The digits' value; exact up to 36 significant digits. */
    unsigned __int128 Value() const
    {
        if (FSignificant <= 19) return FHead;
        uint64_t scale = 1;
        for (int i = 19; i < std::min(FSignificant, 36); ++i) scale *= 10;
        return static_cast<unsigned __int128>(FHead) * scale + FTail;
    }

private:
    // Eight ASCII digits at P, all of them digits: their value; else -1.
    static int64_t EightDigits(const char* P)
    {
        uint64_t chunk = 0;
        std::memcpy(&chunk, P, 8);
        // Each byte's high nibble is 3 and adding 6 keeps it there: '0' to '9' and nothing else.
        if (((chunk & 0xF0F0F0F0F0F0F0F0) | (((chunk + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) !=
            0x3333333333333333)
            return -1;
        // Pairs, then fours, then the eight, by multiplications (little-endian: the first digit
        // is the lowest byte).
        chunk -= 0x3030303030303030;
        chunk = chunk * 10 + (chunk >> 8);
        chunk = (((chunk & 0x000000FF000000FF) * 0x000F424000000064) +
                 (((chunk >> 16) & 0x000000FF000000FF) * 0x0000271000000001)) >> 32;
        return static_cast<int64_t>(chunk);
    }

    uint64_t FHead = 0;
    uint64_t FTail = 0;
    int FSignificant = 0;
};
