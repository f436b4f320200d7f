// Single values of the binary form stream: encodings, the 80-bit float conversion, and the
// reader's refusal of malformed or truncated input.
#include <vistrel/core/Exceptions.h>
#include <vistrel/stream/Extended.h>
#include <vistrel/stream/FormText.h>
#include <vistrel/forms/Reader.h>
#include <vistrel/forms/Writer.h>

#include <QRandomGenerator>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Checks the binary form stream one value at a time. Small callbacks drive a fresh writer and its
// bytes are compared with literals; streams made by the writer or by hand are then read back in
// order, and malformed ones must raise EReadError with an exact text and offset. The encoding and
// refusal checks are tables run through parameterised tests, so a new case is a new row. The last
// two tests compare the 80-bit conversion with the processor's own by viewing the ten bytes as a
// long double.
QByteArray Bytes(std::initializer_list<int> b)
{
    // The list holds int so that values such as 0x80 and characters such as 'I' can be mixed; the
    // cast keeps the low eight bits, so entries must stay within 0 to 255.
    QByteArray out;
    for (int v : b) out.append(static_cast<char>(v));
    return out;
}

// Every call starts with an empty writer, so the result holds just what the callback wrote.
// Several writes in one callback follow each other without separators, as the Booleans row shows
// with 8 then 9.
QByteArray Written(const std::function<void(TWriter&)>& write)
{
    TWriter w;
    write(w);
    return w.Data();
}

long double AsLongDouble(const TExtended& e)
{
    // Only ten bytes are copied although a long double usually takes more room, so v is zeroed
    // first and the padding is never left undefined.
    long double v = 0;
    std::memcpy(&v, e.Bytes.data(), 10);
    return v;
}

} // namespace

// One row: Name becomes the suffix of the test's name, so it must be unique and alphanumeric, and
// Expected is the complete output including the leading kind byte.
struct Encoding {
    const char* Name;
    std::function<void(TWriter&)> Write;
    QByteArray Expected;
};

class ValueEncoding : public ::testing::TestWithParam<Encoding> {};

TEST_P(ValueEncoding, WritesTheExpectedBytes)
{
    // Comparing hex text is as strict as comparing the bytes, but a failure prints something
    // legible.
    EXPECT_EQ(Written(GetParam().Write).toHex(' '), GetParam().Expected.toHex(' '));
}

// A kind byte comes first, then the payload, low byte first. Integers take the narrowest width:
// 127 is the last to fit kind 2, so 128 becomes 3, 80 00. 224 is 1.75 * 2^7, giving exponent
// 0x3FFF + 7 = 0x4006 and a top mantissa byte of 0xE0, since the leading 1 is stored. -0.5 has
// exponent 0x3FFE with the sign bit on top, hence FE BF. A wide string counts UTF-16 units, not
// bytes. A text of 256 characters no longer fits a one-byte length and moves to kind 12 with four
// length bytes.
INSTANTIATE_TEST_SUITE_P(
    Values, ValueEncoding,
    ::testing::Values(
        Encoding{"Int8Low", [](TWriter& w) { w.WriteInteger(-128); }, Bytes({2, 0x80})},
        Encoding{"Int16Above", [](TWriter& w) { w.WriteInteger(128); }, Bytes({3, 0x80, 0})},
        Encoding{"Int16Below", [](TWriter& w) { w.WriteInteger(-129); }, Bytes({3, 0x7F, 0xFF})},
        Encoding{"Int16Count153", [](TWriter& w) { w.WriteInteger(153); }, Bytes({3, 153, 0})},
        Encoding{"Int32", [](TWriter& w) { w.WriteInteger(32768); }, Bytes({4, 0, 0x80, 0, 0})},
        Encoding{"Int64", [](TWriter& w) { w.WriteInteger(-2147483649LL); },
                 Bytes({19, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF})},
        Encoding{"Extended224", [](TWriter& w) { w.WriteFloat(224.0); },
                 Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0xE0, 0x06, 0x40})},
        Encoding{"ExtendedMinusHalf", [](TWriter& w) { w.WriteFloat(-0.5); },
                 Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0xBF})},
        Encoding{"ShortString", [](TWriter& w) { w.WriteString("It's"); }, Bytes({6, 4, 'I', 't', '\'', 's'})},
        Encoding{"WideString", [](TWriter& w) { w.WriteString(QString::fromUtf8("a\xC3\xA9")); },
                 Bytes({18, 2, 0, 0, 0, 'a', 0, 0xE9, 0})},
        Encoding{"LongString", [](TWriter& w) { w.WriteString(QString(256, QLatin1Char('x'))); },
                 Bytes({12, 0, 1, 0, 0}) + QByteArray(256, 'x')},
        Encoding{"Ident", [](TWriter& w) { w.WriteIdent("clRed"); }, Bytes({7, 5, 'c', 'l', 'R', 'e', 'd'})},
        Encoding{"Booleans", [](TWriter& w) { w.WriteBoolean(false); w.WriteBoolean(true); }, Bytes({8, 9})},
        Encoding{"Binary", [](TWriter& w) { w.WriteBinary("AB"); }, Bytes({10, 2, 0, 0, 0, 'A', 'B'})},
        Encoding{"Set", [](TWriter& w) { w.WriteSet({"a", "bc"}); }, Bytes({11, 1, 'a', 2, 'b', 'c', 0})},
        Encoding{"List", [](TWriter& w) { w.WriteListBegin(); w.WriteNil(); w.WriteListEnd(); }, Bytes({1, 13, 0})}),
    [](const auto& info) { return std::string(info.param.Name); });

// The reader moves forward through one shared buffer, so the reads below must stay in exactly the
// order in which the values were appended.
TEST(Reader, ReadsEveryKindItAccepts)
{
    QByteArray data;
    data += Written([](TWriter& w) {
        w.WriteInteger(-5);
        w.WriteInteger(40000);
        w.WriteInteger(1LL << 40);
        w.WriteFloat(0.1);
        w.WriteInteger(7); // a float may come as an integer
        w.WriteString(QString::fromUtf8("\xE2\x82\xAC"));
        w.WriteIdent("stPolygon");
        w.WriteBoolean(true);
        w.WriteBinary(QByteArray(3, '\0'));
        w.WriteSet({"fsBold"});
    });
    // Built by hand, because the writer calls above store floats as kind 5 or as an integer. 1.5
    // is 0x3FF8000000000000 and 2.5 as a single is 0x40200000, both low byte first.
    data += Bytes({21, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F});          // double 1.5
    data += Bytes({15, 0, 0, 0x20, 0x40});                      // single 2.5
    data += Bytes({20, 2, 0, 0, 0, 0xC3, 0xA9});                // UTF-8 "é"
    // 0xE9 followed by 'x' would be invalid UTF-8; reading it as Latin-1 gives the é expected at
    // the end.
    data += Bytes({12, 3, 0, 0, 0, 0xE9, 'x', 'y'});            // long string, Latin-1
    TReader r(data);
    EXPECT_EQ(r.ReadInteger(), -5);
    EXPECT_EQ(r.ReadInteger(), 40000);
    // 2^40 needs the 64-bit read: ReadInteger refuses kind 19 whatever the value, even 0, as the
    // refusal table shows.
    EXPECT_EQ(r.ReadInt64(), 1LL << 40);
    // Exact equality is intended: 0.1 passes through the 80-bit form and back without losing a
    // bit.
    EXPECT_EQ(r.ReadFloat(), 0.1);
    EXPECT_EQ(r.ReadFloat(), 7.0);
    EXPECT_EQ(r.ReadString(), QString::fromUtf8("\xE2\x82\xAC"));
    EXPECT_EQ(r.ReadIdent(), QStringLiteral("stPolygon"));
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_EQ(r.ReadBinary(), QByteArray(3, '\0'));
    EXPECT_EQ(r.ReadSet(), QStringList{"fsBold"});
    EXPECT_EQ(r.ReadFloat(), 1.5);
    EXPECT_EQ(r.ReadFloat(), 2.5);
    EXPECT_EQ(r.ReadString(), QString::fromUtf8("\xC3\xA9"));
    EXPECT_EQ(r.ReadString(), QString::fromUtf8("\xC3\xA9xy"));
    // Shows that the reads together consumed the whole buffer, so no value left bytes behind.
    EXPECT_TRUE(r.AtEnd());
}

// One row: Read is the call that must fail on Data, and Message is the whole error text, so a
// change of wording or offset breaks the test.
struct Refusal {
    const char* Name;
    std::function<void(TReader&)> Read;
    QByteArray Data;
    const char* Message;
};

class ReaderRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(ReaderRefuses, WithWhatAndWhere)
{
    TReader r(GetParam().Data);
    try {
        GetParam().Read(r);
        // Reached only when Read returned normally. An exception of another type is not caught
        // here and fails the test through the framework.
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message().toStdString(), std::string(GetParam().Message));
    }
}

// A wrong kind is reported at its kind byte, offset 0, while truncated data is reported where the
// missing bytes should start: 4, 1, 2 needs four bytes from offset 1 and has two. Lengths are
// taken as unsigned, so FF FF FF FF reads as 4294967295 and is refused against the one byte left.
// The wide string's length 2 means four bytes, more than the three remaining. Exponent 0x4400
// stands for 2^1025, valid in 80 bits but beyond a double. Nested lists stop at offset 256, long
// before the 100000 bytes run out.
INSTANTIATE_TEST_SUITE_P(
    Values, ReaderRefuses,
    ::testing::Values(
        Refusal{"Int64AsInteger", [](TReader& r) { r.ReadInteger(); }, Bytes({19, 0, 0, 0, 0, 0, 0, 0, 0}),
                "Invalid property value: 32-bit integer expected, vaInt64 found at offset 0"},
        Refusal{"StringAsInteger", [](TReader& r) { r.ReadInteger(); }, Bytes({6, 0}),
                "Invalid property value: integer expected, vaString found at offset 0"},
        Refusal{"IdentAsFloat", [](TReader& r) { r.ReadFloat(); }, Bytes({7, 1, 'x'}),
                "Invalid property value: float expected, vaIdent found at offset 0"},
        Refusal{"InfiniteExtended", [](TReader& r) { r.ReadFloat(); },
                Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}),
                "Invalid property value: float out of range at offset 0"},
        Refusal{"ExtendedBeyondDouble", [](TReader& r) { r.ReadFloat(); },
                Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x44}),
                "Invalid property value: float out of range at offset 0"},
        Refusal{"TruncatedInt32", [](TReader& r) { r.ReadInteger(); }, Bytes({4, 1, 2}),
                "Unexpected end of form data (4 bytes needed, 2 left) at offset 1"},
        Refusal{"EmptyInput", [](TReader& r) { r.ReadValue(); }, QByteArray(),
                "Unexpected end of form data (1 bytes needed, 0 left) at offset 0"},
        Refusal{"UnknownKind", [](TReader& r) { r.ReadValue(); }, Bytes({22}),
                "Unknown value kind 22 at offset 0"},
        Refusal{"HugeLongString", [](TReader& r) { r.ReadString(); }, Bytes({12, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}),
                "Length 4294967295 exceeds the remaining 1 bytes at offset 1"},
        Refusal{"WideStringPastEnd", [](TReader& r) { r.ReadString(); }, Bytes({18, 2, 0, 0, 0, 'a', 0, 'b'}),
                "Length 2 exceeds the remaining 3 bytes at offset 1"},
        Refusal{"HugeBinary", [](TReader& r) { r.ReadBinary(); }, Bytes({10, 0, 0, 0, 0x80}),
                "Length 2147483648 exceeds the remaining 0 bytes at offset 1"},
        Refusal{"ShortStringPastEnd", [](TReader& r) { r.ReadIdent(); }, Bytes({7, 9, 'a'}),
                "Unexpected end of form data (9 bytes needed, 1 left) at offset 2"},
        Refusal{"SetNotClosed", [](TReader& r) { r.ReadSet(); }, Bytes({11, 1, 'a'}),
                "Unexpected end of form data (1 bytes needed, 0 left) at offset 3"},
        Refusal{"ListNotClosed", [](TReader& r) { r.SkipValue(); }, Bytes({1, 2, 5}),
                "Unexpected end of form data (list not closed) at offset 3"},
        Refusal{"DeepNesting", [](TReader& r) { r.SkipValue(); }, QByteArray(100000, '\x01'),
                "Form data nested too deeply at offset 256"},
        Refusal{"BadSignature", [](TReader& r) { r.ReadSignature(); }, QByteArray("TPF1"),
                "Invalid stream format: signature TPF0 expected at offset 0"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Writer, RefusesWhatNoReaderWouldTake)
{
    TWriter w;
    EXPECT_THROW(w.WriteFloat(std::numeric_limits<double>::infinity()), EFilerError);
    EXPECT_THROW(w.WriteFloat(std::nan("")), EFilerError);
    // An identifier's length is stored in one byte, so 256 characters cannot be expressed; unlike
    // a string, it has no longer form to fall back on.
    EXPECT_THROW(w.WriteIdent(QString(256, QLatin1Char('a'))), EFilerError);
}

// The x87 long double of this machine is the same format: its conversions are the reference.
TEST(Extended, EveryDoubleConvertsExactlyBothWays)
{
    // Both zeros, the limits of the range and subnormals. The smallest subnormal, 2^-1074, is a
    // normal number in 80 bits, so the conversion has to shift its mantissa up and adjust the
    // exponent.
    const double cases[] = {0.0, -0.0, 1.0, 0.1, -224.0, DBL_MAX, -DBL_MAX, DBL_MIN,
                            std::numeric_limits<double>::denorm_min(), 3 * std::numeric_limits<double>::denorm_min(),
                            DBL_MIN / 3, 1e300, 1e-300};
    for (double d : cases) {
        const TExtended e = TExtended::FromDouble(d);
        EXPECT_EQ(AsLongDouble(e), static_cast<long double>(d)) << d;
        // The comparison above treats -0.0 and 0.0 as equal, so the sign needs its own check.
        EXPECT_EQ(std::signbit(AsLongDouble(e)), std::signbit(d)) << d;
        const double back = e.ToDouble();
        EXPECT_EQ(std::memcmp(&back, &d, 8), 0) << d;
    }
    // The fixed seed repeats the same sequence in every run, so a failing value can be reproduced.
    QRandomGenerator random(12345);
    for (int i = 0; i < 200000; ++i) {
        const quint64 bits = random.generate64();
        double d;
        std::memcpy(&d, &bits, 8);
        // Random bits also form infinities and NaNs, and a NaN would fail the equality below even
        // if converted well.
        if (!std::isfinite(d)) continue;
        const TExtended e = TExtended::FromDouble(d);
        ASSERT_EQ(AsLongDouble(e), static_cast<long double>(d)) << d;
        const double back = e.ToDouble();
        ASSERT_EQ(std::memcmp(&back, &d, 8), 0) << d;
    }
}

TEST(Extended, OtherExtendedValuesRoundToNearestEven)
{
    QRandomGenerator random(777);
    // ASSERT_EQ returns from this lambda only, so the loops carry on with the next value after a
    // failure. Comparing bytes also checks the sign of a result that rounds to zero.
    auto check = [](const TExtended& e) {
        const long double v = AsLongDouble(e);
        const double expected = static_cast<double>(v); // correctly rounded by the FPU
        const double got = e.ToDouble();
        ASSERT_EQ(std::memcmp(&got, &expected, 8), 0)
            << std::hex << e.SignExponent() << " " << e.Mantissa();
    };
    // Ties and near-ties in the normal and the subnormal double range, and at the overflow edge.
    for (uint16_t exponent : {uint16_t(0x3FFF), uint16_t(0x3C01), uint16_t(0x3BFF), uint16_t(0x3BCC),
                              uint16_t(0x3BCB), uint16_t(0x43FE), uint16_t(0xC3FE), uint16_t(0x0000)})
        for (uint64_t mantissa : {0x8000000000000400ull, 0x8000000000000C00ull, 0xFFFFFFFFFFFFFC00ull,
                                  0xFFFFFFFFFFFFFBFFull, 0x8000000000000401ull, 0x0000000000000001ull}) {
            // A double keeps the top 53 of 64 mantissa bits, so in its normal range 0x400 in the
            // low 11 bits is exactly half. Ending in 400, the last kept bit is 0 and the tie goes
            // down; ending in C00 it is 1 and the tie goes up to 1000. FFFFFFFFFFFFFC00 carries
            // into the exponent, which at 0x43FE, the top exponent of a double, gives infinity;
            // FFFFFFFFFFFFFBFF lies just below the tie and stays finite.
            TExtended e;
            for (int i = 0; i < 8; ++i) e.Bytes[i] = static_cast<uint8_t>(mantissa >> (8 * i));
            e.Bytes[8] = static_cast<uint8_t>(exponent);
            e.Bytes[9] = static_cast<uint8_t>(exponent >> 8);
            // With a nonzero exponent the x87 format requires the top mantissa bit, and the
            // processor gives no usable reference without it. The mantissa 1 is therefore tried
            // with exponent 0 alone.
            if (mantissa >> 63 || exponent == 0) check(e);
        }
    for (int i = 0; i < 200000; ++i) {
        TExtended e;
        // Forcing the top bit makes each random value a valid normal number. The exponents run
        // from 0x3BB0 to 0x440F, that is 2^-1103, which rounds to zero, up to 2^1040, which
        // overflows.
        const quint64 mantissa = random.generate64() | (1ull << 63);
        // Exponents around the whole double range, beyond it on both sides.
        const auto exponent = static_cast<uint16_t>((0x3BB0 + random.bounded(0x860)) | (random.bounded(2) << 15));
        for (int b = 0; b < 8; ++b) e.Bytes[b] = static_cast<uint8_t>(mantissa >> (8 * b));
        e.Bytes[8] = static_cast<uint8_t>(exponent);
        e.Bytes[9] = static_cast<uint8_t>(exponent >> 8);
        check(e);
    }
}
