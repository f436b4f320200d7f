// Floats in the text notation: the fewest digits that read back to the same 80-bit value,
// exactly as the trial conversions through the C library write them.
#include <vistrel/stream/ExtendedText.h>
#include "ExtendedTextByTrial.h"

#include <QRandomGenerator64>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

TExtended FromLongDouble(long double V)
{
    TExtended e;
    std::memcpy(e.Bytes.data(), &V, 10);
    return e;
}

TExtended Make(uint64_t Mantissa, int BiasedExponent, bool Negative)
{
    TExtended e;
    std::memcpy(e.Bytes.data(), &Mantissa, 8);
    const uint16_t se = static_cast<uint16_t>(BiasedExponent | (Negative ? 0x8000 : 0));
    e.Bytes[8] = static_cast<uint8_t>(se & 0xFF);
    e.Bytes[9] = static_cast<uint8_t>(se >> 8);
    return e;
}

}  // namespace

TEST(ExtendedText, WritesTheTextTheWriterHasAlwaysWritten)
{
    struct Case {
        long double value;
        const char* text;
    };
    // Texts as the writer wrote them before it found digits by exact arithmetic.
    const Case cases[] = {
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1.0, "1.0"},
        {0.1, "0.10000000000000000555"},
        {0.1L, "0.1"},
        {224.0, "224.0"},
        {-3.5, "-3.5"},
        {123.456, "123.45600000000000307"},
        {1.0 / 3, "0.33333333333333331483"},
        {1.0L / 3, "0.33333333333333333334"},
        {1e15, "1.0E+15"},
        {1e14 + 0.5, "100000000000000.5"},
        {99999999999999.99, "99999999999999.984375"},
        {1e-5, "0.000010000000000000000818"},
        {1.5e-5, "0.00001500000000000000038"},
        {1e-6, "9.999999999999999547E-07"},
        {std::ldexp(1.0L, -46), "1.42108547152020037174E-14"},  // a power of two: narrower below
        {std::ldexp(1.0L, -57), "6.938893903907228378E-18"},
        {std::ldexp(1.0L, -58), "3.469446951953614189E-18"},
        {std::ldexp(1.0L, 62), "4.611686018427387904E+18"},
        {std::ldexp(1.0L, 63), "9.223372036854775808E+18"},
        {std::ldexp(3.0L, 62), "1.3835058055282163712E+19"},
        {1e300, "1.0000000000000000525E+300"},
        {1e-300, "1.00000000000000002506E-300"},
        {5e-324, "4.940656458412465442E-324"},
        {1e4000L, "1.0E+4000"},
        {std::numeric_limits<long double>::max(), "1.189731495357231765E+4932"},
        {std::numeric_limits<long double>::denorm_min(), "4.0E-4951"},
        {109.07569664669325719, "109.075696646693259595"},
        {0.5, "0.5"},
        {9.999999999999999e14, "999999999999999.875"},
        {12345.678, "12345.677999999999884"},
        {2.5, "2.5"},
        {0.000012345, "0.000012344999999999999542"},
        {7.0e-6, "6.999999999999999895E-06"},
        {65536.0, "65536.0"},
        {0.75L, "0.75"},
        {1.0L + 1e-18L, "1.000000000000000001"},
    };
    for (const Case& k : cases) {
        const auto text = ExtendedToText(FromLongDouble(k.value));
        ASSERT_TRUE(text) << k.text;
        EXPECT_EQ(text->toStdString(), k.text);
        EXPECT_EQ(TextToExtended(*text)->Bytes, FromLongDouble(k.value).Canonical().Bytes) << k.text;
    }
}

TEST(ExtendedText, AgreesWithTheTrialConversionsOnRandomValues)
{
    // Every kind of value the exact way takes and its edges (powers of two, whole numbers,
    // values a double holds), and values beyond it on both sides.
    QRandomGenerator64 random(20261216);
    for (int i = 0; i < 40000; ++i) {
        uint64_t mantissa = random.generate() | (uint64_t(1) << 63);
        switch (i % 6) {
        case 0: mantissa &= ~((uint64_t(1) << random.bounded(64)) - 1); break;  // trailing zeros
        case 1: mantissa = uint64_t(1) << 63; break;
        case 2: mantissa &= ~uint64_t(0x7FF); break;  // a double's mantissa
        default: break;
        }
        const int exponent = 16383 + static_cast<int>(random.bounded(150)) - 80;
        const TExtended value = Make(mantissa, exponent, i % 2 == 1);
        const auto expected = ExtendedToTextByTrial(value);
        ASSERT_TRUE(expected);
        EXPECT_EQ(ExtendedToText(value), expected) << expected->toStdString();
    }
}

TEST(ExtendedText, ReadsDecimalsAsTheCLibraryDoes)
{
    // The C library's correctly rounded strtold is the reference. Random digit strings of every
    // length up to past the exact reader's limits, ties and near-ties of the 64-bit mantissa,
    // exponents inside and beyond the exact range, and forms only the C library takes.
    const auto reference = [](const std::string& Text) -> std::optional<TExtended> {
        char* end = nullptr;
        const long double v = std::strtold(Text.c_str(), &end);
        if (end != Text.c_str() + Text.size() || !std::isfinite(v)) return std::nullopt;
        return FromLongDouble(v);
    };
    const auto check = [&](const std::string& Text) {
        const auto expected = reference(Text);
        const auto actual = TextToExtended(QByteArrayView(Text.data(), qsizetype(Text.size())));
        ASSERT_EQ(actual.has_value(), expected.has_value()) << Text;
        if (expected) {
            EXPECT_EQ(actual->Bytes, expected->Bytes) << Text;
        }
    };
    for (const char* text : {"0", "-0.0", "0.0E+5", "1", "-1.5", "109.5", "0.1", "1.0E+300", "1.0e-300",
                             "18446744073709551615", "18446744073709551616", "18446744073709551617",
                             "36893488147419103231", "9223372036854775807.5", "1e4933", "1E-4951",
                             "1.0E-4952", "+1.5", " 1.5", "1.5 ", "0x10", ".5", "5.", "1e", "1.e5", "inf",
                             "nan", "-", "1.5s", "00012.500", "0.000000000000000000000000001"})
        check(text);
    QRandomGenerator64 random(20261217);
    for (int i = 0; i < 60000; ++i) {
        std::string text = random.bounded(2) ? "-" : "";
        const int whole = int(random.bounded(22)), fraction = int(random.bounded(32));
        for (int d = 0; d < std::max(1, whole); ++d) text += char('0' + random.bounded(10));
        if (fraction > 0) text += '.';
        for (int d = 0; d < fraction; ++d) text += char('0' + random.bounded(10));
        if (i % 4 == 0) text += "E" + std::to_string(int(random.bounded(80)) - 40);
        check(text);
    }
    // Exactly halfway between neighbouring extendeds (ties to even), and the neighbours'
    // shortest text: the rounding's hard cases. The midpoint (2m + 1) * 2^(e - 64) is written
    // exactly, as a whole number or as (2m + 1) * 5^k / 10^k.
    const auto decimal = [](unsigned __int128 V) {
        std::string s;
        do s.insert(s.begin(), char('0' + int(V % 10))); while ((V /= 10) != 0);
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        const uint64_t mantissa = random.generate() | (uint64_t(1) << 63);
        const int e = 37 + int(random.bounded(60));  // unbiased exponent of the pair
        const unsigned __int128 odd = (static_cast<unsigned __int128>(mantissa) << 1) | 1;
        std::string text;
        if (e >= 64) {
            text = decimal(odd << (e - 64));
        } else {
            unsigned __int128 scaled = odd;
            for (int k = 0; k < 64 - e; ++k) scaled *= 5;
            text = decimal(scaled);
            text.insert(text.size() - size_t(64 - e), ".");
        }
        check(text);
        check(ExtendedToText(Make(mantissa, 16383 + e, true))->toStdString());
    }
}
