// The text notation of form data: exact round trips both ways, the notation of each value
// kind, and parse errors with their line and column.
#include <vistrel/core/Exceptions.h>
#include <vistrel/stream/ExtendedFromText.h>
#include <vistrel/stream/FormText.h>
#include <vistrel/stream/ValueWriter.h>

#include <QBuffer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Every construct of the notation, laid out as the converter writes it.
const char* const Canonical =
    "object Form2: TForm2\n"
    "  Left = -8\n"
    "  Big = 40000\n"
    "  Huge = 5000000000\n"
    "  Ratio = 0.10000000000000000555\n"
    "  Exact = 0.1\n"
    "  Tiny = 4.940656458412465442E-324\n"
    "  Large = 1.0E+300\n"
    "  Whole = 224.0\n"
    "  Hundred = 100.0\n"
    "  Small = 0.000015\n"
    "  Smaller = 1.5E-06\n"
    "  Third = 0.33333333333333333334\n"
    "  Negative = -0.0\n"
    "  Single = 2.5s\n"
    "  Money = -12.3456c\n"
    "  Most = 922337203685477.5807c\n"
    "  When = 45000.5d\n"
    "  Caption = 'Click on country : '\n"
    "  Quote = 'It''s'\n"
    "  Empty = ''\n"
    "  Controls = #13#10'x'#9\n"
    "  Euro = #8364' '#233\n"
    "  Color = clBtnFace\n"
    "  Flag = True\n"
    "  Off = False\n"
    "  Images = nil\n"
    "  Style = [fsBold, fsItalic]\n"
    "  NoStyle = []\n"
    "  Points = (\n"
    "    153\n"
    "    0\n"
    "    (\n"
    "      1\n"
    "      'a')\n"
    "    224.0)\n"
    "  NoPoints = ()\n"
    "  Data = {\n"
    "    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\n"
    "    FF}\n"
    "  NoData = {}\n"
    "  HotSpots = <\n"
    "    item\n"
    "      ShapeType = stPolygon\n"
    "      Inner = <\n"
    "        item\n"
    "        end>\n"
    "    end\n"
    "    item[3]\n"
    "      Name = 'Spain'\n"
    "    end>\n"
    "  NoItems = <>\n"
    "  object Vistrel1: TVistrel\n"
    "    OnHotSpotClick = Vistrel1HotSpotClick\n"
    "  end\n"
    "  inherited Panel1: TPanel[2]\n"
    "  end\n"
    "  inline Frame1: TFrame\n"
    "  end\n"
    "  object TUnnamed\n"
    "  end\n"
    "end\n";

} // namespace

// Canonical must be spelled just as the converter lays it out, since the comparison is character
// by character; a change to the layout the converter writes needs the same change there. Its Data
// value, for instance, holds 33 bytes: the first 32 fill a line of 64 hex digits and FF starts the
// next.
TEST(FormText, CanonicalTextRoundTripsExactlyBothWays)
{
    const QByteArray binary = TFormText::TextToBinary(Canonical);
    EXPECT_TRUE(TFormText::IsBinary(binary));
    const QByteArray text = TFormText::BinaryToText(binary);
    EXPECT_EQ(text.toStdString(), std::string(Canonical));
    // EXPECT lets the test go on after a failure, so when the texts above differ this still tells
    // whether only the layout changed or the binary form too.
    EXPECT_EQ(TFormText::TextToBinary(text), binary);
}

TEST(FormText, ReadsLooseLayoutAndOtherSpellings)
{
    // $FF is 255, and #$41 is 'A', which joins the adjoining 'b' to give 'Ab'. A plus sign carries
    // a string over a line break, so 'a' + 'b' + #66 is 'abB'. Hex digits are taken in either case
    // and across blanks, several properties may share a line, and keywords may be in capitals.
    const QByteArray loose =
        "\xEF\xBB\xBF" // byte order mark
        "OBJECT Form2 : TForm2\r\n"
        "  Hex = $FF  Chars = #$41'b'  Joined = 'a' +\n 'b' + #66\n"
        "  Points = (1 2 3.5) Ref = Form1.ImageList1\n"
        "  Data = { 0A 0b\n 0C }\n"
        "  Spots = < item X = 1 end item [0] end >\n"
        "  Utf8 = '\xC3\xA9'\n"
        "END";
    // An item has an index here only where the loose text gave one: the first is written bare, the
    // second keeps its 0. The UTF-8 bytes C3 A9 are U+00E9, so they come back as #233.
    const QByteArray expected =
        "object Form2: TForm2\n"
        "  Hex = 255\n"
        "  Chars = 'Ab'\n"
        "  Joined = 'abB'\n"
        "  Points = (\n"
        "    1\n"
        "    2\n"
        "    3.5)\n"
        "  Ref = Form1.ImageList1\n"
        "  Data = {\n"
        "    0A0B0C}\n"
        "  Spots = <\n"
        "    item\n"
        "      X = 1\n"
        "    end\n"
        "    item[0]\n"
        "    end>\n"
        "  Utf8 = #233\n"
        "end\n";
    // Going through the binary form drops the loose spacing, case and line breaks, so what comes
    // back can be compared with one fixed layout.
    EXPECT_EQ(TFormText::BinaryToText(TFormText::TextToBinary(loose)).toStdString(),
              expected.toStdString());
}

// The expected bytes are built with TValueWriter, so the text reader and WriteString have to pick
// the same kind for each value. #127 and #128 sit on either side of the limit.
TEST(FormText, ChoosesTheStringKindTheWriterWould)
{
    // ASCII stays a byte string; anything above 127 (#n or raw UTF-8) becomes UTF-16.
    const struct {
        // The value as it is spelled after the equals sign. 55357 and 56832 are the surrogates
        // D83D and DE00, which together make the single character U+1F600.
        const char* Text;
        QString Value;
    } cases[] = {
        {"'abc'", QStringLiteral("abc")},
        {"#127", QString(QChar(127))},
        {"#128", QString(QChar(128))},
        {"'\xE2\x82\xAC'", QString(QChar(0x20AC))},
        {"#55357#56832", QString::fromUtf8("\xF0\x9F\x98\x80")},
    };
    for (const auto& c : cases) {
        // The last case puts raw or escaped characters in the same one-property form, so the bytes
        // can differ only in the string value.
        const QByteArray binary = TFormText::TextToBinary(QByteArray("object A: B\nS = ") + c.Text + "\nend\n");
        TValueWriter w;
        w.WriteSignature();
        // The binary form holds the class name before the object's name, the reverse of their
        // order in the text "object A: B".
        w.WriteStr("B");
        w.WriteStr("A");
        w.WriteStr("S");
        w.WriteString(c.Value);
        // The first end closes the property list and the second the list of child objects, which
        // must be closed even though it is empty.
        w.WriteListEnd();
        w.WriteListEnd();
        // Compared as spaced hex, so that a failure prints readable bytes and the kind byte that
        // differs can be found.
        EXPECT_EQ(binary.toHex(' '), w.Data().toHex(' ')) << c.Text;
    }
}

TEST(FormText, KeepsTheKindsOfForeignStreamsWhereTheNotationCan)
{
    // A UTF-8 string and a 64-bit double read as their values; the text writes them in the
    // notation's own kinds (UTF-16 string, extended float).
    QByteArray binary("TPF0\x01" "B\x01" "A\x01" "U", 10);
    // Kind byte 14, a four-byte little-endian length of 2, then the two UTF-8 bytes of U+00E9. The
    // lengths passed to QByteArray are needed because the data holds zero bytes, at which a plain
    // C string would end.
    binary += QByteArray("\x14\x02\x00\x00\x00\xC3\xA9", 7);
    // Kind byte 15 and the double 3FF8000000000000, which is 1.5, low byte first. The literal is
    // split after \x01 because a hex escape would otherwise take in the D of the name.
    binary += QByteArray("\x01" "D\x15\x00\x00\x00\x00\x00\x00\xF8\x3F", 11);
    binary += QByteArray("\x00\x00", 2);
    EXPECT_EQ(TFormText::BinaryToText(binary).toStdString(),
              "object A: B\n  U = #233\n  D = 1.5\nend\n");
}

TEST(FormText, ReadsEachFloatAsTheDecimalConversionDoes)
{
    // The scanner splits numbers as it reads them; a spelling it cannot split exactly (past 36
    // digits, a long exponent) must still read as the whole text does.
    for (const char* number :
         {"109.42508966248753666", "-0.0", "0.000000000000000000000000001", "00012.5000", "7E3", "1.5e-06",
          "3E+0000007", "1.5E-1000000", "-2.5E-4950", "1.18973149535723176502e+4932",
          "123456789012345678901234567890123456.5", "1234567890123456789012345678901234567.5",
          "0.1234567890123456789012345678901234567", "18446744073709551615.0", "1e-27", "1e-28"}) {
        const QByteArray text = QByteArray("object A: B\n  X = ") + number + "\nend\n";
        const QByteArray binary = TFormText::TextToBinary(text);
        // The same spelling given whole to TextToExtended is the reference, so the test holds the
        // form reader to that function and not to digits written out here.
        const auto expected = TextToExtended(number);
        // Stops here when the reference has no value, because the next check dereferences it.
        ASSERT_TRUE(expected) << number;
        // The value starts at offset 11: four bytes of signature, two each for the class name,
        // object name and property name with their length bytes, and one kind byte. Comparing the
        // ten raw bytes also catches a wrong last bit or a lost sign on -0.0, which a comparison
        // of values could miss.
        EXPECT_EQ(binary.mid(11, 10), QByteArray(reinterpret_cast<const char*>(expected->Bytes.data()), 10))
            << number;
    }
}

// The third encoding has its top mantissa bit at 62 with exponent 3FFF, which works out as 0.5;
// the normal encoding of 0.5 sets bit 63 and has exponent 3FFE.
TEST(FormText, NonCanonicalFloatEncodingsAreWrittenAsTheirCanonicalValue)
{
    // An unnormal (integer bit clear) and a pseudo-denormal (exponent 0, integer bit set): no
    // decimal reads back to these bytes, so their text must be a fixed point.
    for (const QByteArray& ext : {QByteArray("\x33\x00\x00\x00\x00\x00\x00\x40\x01\x00", 10),
                                  QByteArray("\x00\x00\x00\x00\x00\x00\x00\x80\x00\x00", 10),
                                  QByteArray("\x00\x00\x00\x00\x00\x00\x00\x40\xFF\x3F", 10)}) {
        const QByteArray binary = QByteArray("TPF0\x01" "B\x01" "A\x01" "X\x05", 11) + ext + QByteArray(2, '\0');
        const QByteArray text = TFormText::BinaryToText(binary);
        // The starting bytes are not compared, since reading the text gives a different encoding.
        // What has to hold is that a second trip through binary leaves the text as the first one
        // wrote it.
        EXPECT_EQ(TFormText::BinaryToText(TFormText::TextToBinary(text)), text) << text.toStdString();
    }
}

TEST(FormText, ValueWriterCopiesBytesThatLieInItsOwnStream)
{
    // Names and binary values viewed in the stream written so far, while it grows past its room
    // again and again: each is copied before the old room goes.
    TValueWriter w;
    w.WriteSignature();
    QByteArray expected("TPF0");
    for (int i = 0; i < 2000; ++i) {
        // The stream begins with TPF0 throughout, so the source of both writes is known while the
        // writer appends to the same storage. Copying after the old storage was released would
        // read freed memory.
        w.WriteStr(QByteArrayView(w.Data()).first(4));
        w.WriteBuffer(w.Data().constData(), 4);
        // Nine bytes a round: the length byte 4 and TPF0 from WriteStr, then a bare TPF0 from
        // WriteBuffer, which adds no length. After 2000 rounds the stream is 4 + 18000 = 18004
        // bytes long.
        expected += QByteArray("\x04TPF0TPF0", 9);
    }
    EXPECT_EQ(w.Data(), expected);
}

TEST(FormText, WritesLargeFormsToADeviceChunkByChunk)
{
    // Far more than one chunk either way: the device gets exactly the converted form, and a
    // device that refuses to write stops the conversion with its message.
    TValueWriter w;
    w.WriteSignature();
    w.WriteStr("B");
    w.WriteStr("A");
    w.WriteStr("Points");
    w.WriteListBegin();
    // Dividing by 7 leaves a fraction in six values out of seven, so most of the numbers have long
    // texts and the text form grows large as well.
    for (int i = 0; i < 40000; ++i) w.WriteFloat(i / 7.0);
    // Three ends for three open lists, innermost first: the Points values, the properties, the
    // child objects.
    w.WriteListEnd();
    w.WriteListEnd();
    w.WriteListEnd();
    const QByteArray binary = w.Data();
    const QByteArray text = TFormText::BinaryToText(binary);
    // Guards the premise of the test: with a smaller form the comparisons below could pass without
    // the output being split into chunks.
    ASSERT_GT(binary.size(), 256 * 1024);
    QBuffer textDevice, binaryDevice;
    textDevice.open(QIODevice::WriteOnly);
    binaryDevice.open(QIODevice::WriteOnly);
    // The overloads without a device, used above, give the expected contents, so both ways of
    // delivering the result must agree byte for byte.
    TFormText::BinaryToText(binary, textDevice);
    TFormText::TextToBinary(text, binaryDevice);
    EXPECT_EQ(textDevice.data(), text);
    EXPECT_EQ(binaryDevice.data(), binary);
    // Never opened, so QIODevice refuses every write to it.
    QBuffer closed;
    EXPECT_THROW(TFormText::BinaryToText(binary, closed), EStreamError);
    EXPECT_THROW(TFormText::TextToBinary(text, closed), EStreamError);
}

// A malformed form and the error it raises: what went wrong and where, the line and column in
// text, the byte offset in binary.
enum class Notation { Text, Binary };

struct FormError {
    // Becomes the last part of the test's name, so it must be unique among the cases and made of
    // letters and digits, as GoogleTest requires.
    const char* Name;
    Notation From;
    // A QByteArray because the binary cases contain zero bytes and give their length explicitly.
    QByteArray Input;
    // The whole message, position included; rewording an error or reporting it at another token
    // breaks the case.
    const char* Message;
};

class FormErrors : public ::testing::TestWithParam<FormError> {};

// The message of the EReadError that Convert raises, or "no error".
std::string ErrorOf(const std::function<void()>& Convert)
{
    // Only EReadError is turned into text. Another kind of exception passes through and fails the
    // test under GoogleTest instead of being compared as a message.
    try {
        Convert();
    } catch (const EReadError& e) {
        return e.Message().toStdString();
    }
    // No case expects this text, so input that converts without complaint shows up as a mismatch.
    return "no error";
}

TEST_P(FormErrors, SayWhatAndWhere)
{
    const FormError& c = GetParam();
    if (c.From == Notation::Text) {
        EXPECT_EQ(ErrorOf([&] { TFormText::TextToBinary(c.Input); }), c.Message);
        return;
    }
    EXPECT_EQ(ErrorOf([&] { TFormText::BinaryToText(c.Input); }), c.Message);
    // Written to a device, the same error.
    QBuffer text;
    // Must be open: a closed device can raise EStreamError, as the test above shows, in place of
    // the error expected here.
    text.open(QIODevice::WriteOnly);
    EXPECT_EQ(ErrorOf([&] { TFormText::BinaryToText(c.Input, text); }), c.Message);
}

// Lines and columns count from 1, offsets from 0. The position is often that of the offending
// token but not in each case: ClassNameTooLong is reported at the token after the name, and
// OddHexDigits at the opening brace. In DeepNesting the first parenthesis is in column 7, so
// column 263 is 256 places further on. In HugeCount the kind byte is at offset 10 and the count at
// 11 to 14, which ends the input, hence 0 bytes remaining; the offset given is where the count
// starts.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormErrors,
    ::testing::Values(
        FormError{"Empty", Notation::Text, "", "'object' expected but end of text found at line 1, column 1"},
        FormError{"NotAForm", Notation::Text, "hello", "'object' expected but 'hello' found at line 1, column 1"},
        FormError{"MissingClass", Notation::Text, "object A: 5\nend", "Class name expected but number 5 found at line 1, column 11"},
        FormError{"MissingEquals", Notation::Text, "object A: B\n  X 1\nend", "'=' expected but number 1 found at line 2, column 5"},
        FormError{"MissingEnd", Notation::Text, "object A: B\n  X = 1\n", "'end' expected but end of text found at line 3, column 1"},
        FormError{"TrailingText", Notation::Text, "object A: B\nend\nend", "End of text expected but 'end' found at line 3, column 1"},
        FormError{"UnterminatedString", Notation::Text, "object A: B\n  S = 'abc\nend", "Unterminated string at line 2, column 7"},
        FormError{"CharCodeTooLarge", Notation::Text, "object A: B\n  S = #65536\nend", "Invalid character code at line 2, column 7"},
        FormError{"MissingValue", Notation::Text, "object A: B\n  X = \n", "Invalid property value: end of text found at line 3, column 1"},
        FormError{"StrayToken", Notation::Text, "object A: B\n  X = )\nend", "Invalid property value: ')' found at line 2, column 7"},
        FormError{"IntegerOverflow", Notation::Text, "object A: B\n  X = 99999999999999999999\nend",
                  "Integer 99999999999999999999 out of range at line 2, column 7"},
        FormError{"FloatOverflow", Notation::Text, "object A: B\n  X = 1.0E+99999\nend", "Invalid float 1.0E+99999 at line 2, column 7"},
        FormError{"BadFloat", Notation::Text, "object A: B\n  X = 1.e5\nend", "Invalid float 1. at line 2, column 7"},
        FormError{"ListNotClosed", Notation::Text, "object A: B\n  X = (1 2\n", "')' expected but end of text found at line 3, column 1"},
        FormError{"SetWithoutComma", Notation::Text, "object A: B\n  X = [a b]\nend", "',' expected but 'b' found at line 2, column 10"},
        FormError{"ClassNameTooLong", Notation::Text, "object TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT\nend", "Class name too long at line 2, column 1"},
        FormError{"KeywordAsItemProperty", Notation::Text, "object A: B\n  X = <\n    item\n      inline = 1\n    end>\nend", "Property name expected but keyword found at line 4, column 7"},
        FormError{"CollectionWithoutItem", Notation::Text, "object A: B\n  X = <\n    thing\n  >\nend",
                  "'item' expected but 'thing' found at line 3, column 5"},
        FormError{"OddHexDigits", Notation::Text, "object A: B\n  X = {ABC}\nend",
                  "Invalid binary data: odd number of hex digits at line 2, column 7"},
        FormError{"BadHexDigit", Notation::Text, "object A: B\n  X = {AZ}\nend",
                  "Invalid binary data: hex digit expected at line 2, column 9"},
        FormError{"StringPlusNumber", Notation::Text, "object A: B\n  X = 'a' + 1\nend", "String expected but number 1 found at line 2, column 13"},
        FormError{"DeepNesting", Notation::Text, "object A: B\n  X = ((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((",
                  "Form nested too deeply at line 2, column 263"},
        FormError{"BadSignature", Notation::Binary, QByteArray("TPF9\x01" "B\x01" "A\x00\x00", 10),
                  "Invalid stream format: signature TPF0 expected at offset 0"},
        FormError{"TruncatedHeader", Notation::Binary, QByteArray("TPF0\x05" "TFo", 8),
                  "Unexpected end of form data (5 bytes needed, 3 left) at offset 5"},
        FormError{"TruncatedProperties", Notation::Binary, QByteArray("TPF0\x01" "B\x01" "A\x01" "X\x02", 11),
                  "Unexpected end of form data (1 bytes needed, 0 left) at offset 11"},
        FormError{"NullAsValue", Notation::Binary, QByteArray("TPF0\x01" "B\x01" "A\x01" "X\x00\x00\x00", 13),
                  "Invalid property value: value expected, vaNull found at offset 10"},
        FormError{"UnknownKind", Notation::Binary, QByteArray("TPF0\x01" "B\x01" "A\x01" "X\x63\x00\x00", 13),
                  "Unknown value kind 99 at offset 10"},
        FormError{"HugeCount", Notation::Binary, QByteArray("TPF0\x01" "B\x01" "A\x01" "X\x12\xFF\xFF\xFF\x7F", 15),
                  "Length 2147483647 exceeds the remaining 0 bytes at offset 11"},
        FormError{"TrailingBytes", Notation::Binary, QByteArray("TPF0\x01" "B\x01" "A\x00\x00\x07", 11),
                  "Unexpected data after the form's end at offset 10"},
        FormError{"ItemNotAList", Notation::Binary, QByteArray("TPF0\x01" "B\x01" "A\x01" "X\x0E\x06\x00\x00\x00\x00", 15),
                  "Invalid property value: vaList expected, vaString found at offset 11"},
        FormError{"NameTextCannotHold", Notation::Binary, QByteArray("TPF0\x01" "B\x01" "A\x02" "\tX\x08\x00\x00", 14),
                  "Invalid name for the text notation: \tX at offset 8"},
        FormError{"KeywordAsPropertyName", Notation::Binary, QByteArray("TPF0\x01" "B\x01" "A\x03" "End\x08\x00\x00", 15),
                  "Invalid name for the text notation: End at offset 8"},
        FormError{"IdentStartingWithDigit", Notation::Binary, QByteArray("TPF0\x01" "B\x01" "A\x01" "X\x07\x02" "1a\x00\x00", 15),
                  "Invalid name for the text notation: 1a at offset 11"},
        FormError{"InfiniteFloat", Notation::Binary, QByteArray("TPF0\x01" "B\x01" "A\x01" "X\x05\x00\x00\x00\x00\x00\x00\x00\x80\xFF\x7F\x00\x00", 23),
                  "Invalid property value: float out of range at offset 10"}),
    [](const auto& info) { return std::string(info.param.Name); });
