// Our form streams against Free Pascal's Classes unit, both ways: its text of our binary is our
// text, and its text and ours both go back to our binary, through its converter and ours.
// The texts are compared token by token: the two writers lay out whitespace differently and
// print floats with different digits (it always prints 21 significant digits, we print the
// shortest that reads back exactly), so floats are compared by the 80-bit value they denote.
#include <vistrel/core/WholeFile.h>
#include <vistrel/stream/ExtendedText.h>
#include <vistrel/stream/FormText.h>
#include <vistrel/forms/Writer.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the Free Pascal program on input and returns what it wrote. A failure comes back as a
// message in place of the output, so the caller's comparison fails and shows it.
QByteArray RunFormcheck(const char* mode, const QByteArray& input)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in");
    if (!WriteWholeFile(in, input).isEmpty()) return "write failed";
    QProcess p;
    p.start(QStringLiteral(FORMCHECK_PROGRAM), {QString::fromLatin1(mode), in, dir.filePath("out")});
    // False both when the program cannot be started and when it takes over 30 seconds.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return "formcheck failed: " + p.readAllStandardError();
    QFile out(dir.filePath("out"));
    return out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray("no output");
}

// Tokens of the text notation; floats as the hex of their 80-bit value, binary data without
// its line breaks.
QStringList Tokens(const QByteArray& text)
{
    QStringList tokens;
    qsizetype i = 0;
    auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    // Letters and '$' keep a number in one piece whatever its notation. '-' is left out, as it
    // continues a number only right after an exponent's E.
    auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '+' || c == '$'; };
    while (i < text.size()) {
        const char c = text[i];
        if (isSpace(c)) {
            ++i;
        } else if (c == '\'' || c == '#') {
            // Quoted pieces and # codes that touch are one string, so 'a'#13#10'b' gives a single
            // token.
            const qsizetype start = i;
            while (i < text.size() && (text[i] == '\'' || text[i] == '#')) {
                if (text[i] == '#') {
                    ++i;
                    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
                } else {
                    // Looks for the closing quote, one not followed by another. In 'It''s' the
                    // first inner quote has a second behind it, so both are stepped over and the
                    // string goes on to the end.
                    ++i;
                    while (i < text.size() && !(text[i] == '\'' && (i + 1 >= text.size() || text[i + 1] != '\''))) i += text[i] == '\'' ? 2 : 1;
                    ++i;
                }
            }
            tokens << QString::fromLatin1(text.mid(start, i - start));
        } else if (c == '{') {
            const qsizetype end = text.indexOf('}', i);
            // The braces stay in the token, so empty binary data still counts as one.
            QByteArray hex = text.mid(i, end - i + 1);
            hex.replace(" ", "").replace("\n", "");
            tokens << QString::fromLatin1(hex);
            i = end + 1;
        } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            // Takes the first character unconditionally, so a '-' standing alone still moves the
            // loop on.
            const qsizetype start = i++;
            while (i < text.size() && (isWord(text[i]) || ((text[i] == '-' || text[i] == '+') && (text[i - 1] == 'E' || text[i - 1] == 'e'))))
                ++i;
            const QByteArray number = text.mid(start, i - start);
            // A number without a point or exponent is an integer and is compared as written.
            if (number.contains('.') || number.contains('E')) {
                // 0.1 and the same value with 21 digits give the same ten bytes, hence the same
                // token. A float that cannot be read keeps its text, so the failure shows which
                // one it was.
                const auto e = TextToExtended(number);
                tokens << (e ? QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(e->Bytes.data()), 10).toHex())
                             : QStringLiteral("bad float ") + QString::fromLatin1(number));
            } else {
                tokens << QString::fromLatin1(number);
            }
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            // A dot is not part of a name here: Font.Style becomes three tokens, in both texts
            // alike.
            const qsizetype start = i;
            while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
            tokens << QString::fromLatin1(text.mid(start, i - start));
        } else {
            tokens << QString(QLatin1Char(c));
            ++i;
        }
    }
    return tokens;
}

// Starts a component. The caller then writes its properties and a list end, its children and
// another list end; leaving out either would make the next component part of this one.
void Header(TWriter& w, const char* className, const char* name)
{
    w.WriteStr(className);
    w.WriteStr(name);
}

// Writes the name only; exactly one value must follow, a list or collection counting as one.
void Prop(TWriter& w, const char* name)
{
    w.WriteStr(name);
}

// The list holds the count, the angle and then count pairs of x and y; with a count of 0 just the
// two integers. The sevenths in y have no exact binary form, so both writers have to print them
// with enough digits: point 1 is (x0 + 1.5, 2.142857...).
void Points(TWriter& w, int count, int angle, double x0)
{
    w.WriteListBegin();
    w.WriteInteger(count);
    w.WriteInteger(angle);
    for (int i = 0; i < count; ++i) {
        w.WriteFloat(x0 + i * 1.5);
        w.WriteFloat(2.0 + i / 7.0);
    }
    w.WriteListEnd();
}

// A window holding the image control: hot spots with outlines and picture data.
QByteArray WindowForm()
{
    TWriter w;
    w.WriteSignature();
    Header(w, "TForm2", "Form2");
    Prop(w, "Left"); w.WriteInteger(192);
    Prop(w, "Caption"); w.WriteString(QStringLiteral("Country quiz"));
    Prop(w, "Color"); w.WriteIdent("clBtnFace");
    Prop(w, "OnCreate"); w.WriteIdent("FormCreate");
    w.WriteListEnd();
    Header(w, "TVistrel", "Vistrel1");
    Prop(w, "Width"); w.WriteInteger(700);
    Prop(w, "Cursor"); w.WriteIdent("crHandPoint");
    Prop(w, "HotSpots");
    // The collection mark is followed by the items, each between a list begin and a list end, and
    // by one more list end that closes the collection.
    w.WriteValue(TValueType::vaCollection);
    for (int item = 0; item < 3; ++item) {
        w.WriteListBegin();
        Prop(w, "ShapeType"); w.WriteIdent(item == 0 ? "stPolygon" : "stRectangle");
        Prop(w, "Hint"); w.WriteString(QStringLiteral("Hot spot %1").arg(item));
        Prop(w, "ID"); w.WriteInteger(item + 1);
        Prop(w, "HoverColor"); w.WriteInteger(item == 2 ? 0x123456 : 0x00FFFF);
        if (item == 1) {
            Prop(w, "HoverImage.Data");
            // A length byte of 7 and the seven letters of the class name. The size 8 is given so
            // that the array takes exactly these bytes.
            QByteArray data("\x07TBitmap", 8);
            const QByteArray bmp = QByteArray("BM") + QByteArray(70, '\x5A');
            // The picture's length, 72 here (2 + 70), goes in as four bytes between the class name
            // and the data.
            const auto size = static_cast<uint32_t>(bmp.size());
            data.append(reinterpret_cast<const char*>(&size), 4).append(bmp);
            w.WriteBinary(data);
        }
        Prop(w, "Down"); w.WriteBoolean(item == 2);
        Prop(w, "PolyPoints");
        // The three items have 153 points, 4 points turned by 30, and none, so a long, a short and
        // an empty outline are all covered.
        Points(w, item == 0 ? 153 : item == 1 ? 4 : 0, item == 1 ? 30 : 0, 224.0);
        w.WriteListEnd();
    }
    w.WriteListEnd();
    Prop(w, "OnHotSpotClick"); w.WriteIdent("Vistrel1HotSpotClick");
    w.WriteListEnd();
    w.WriteListEnd(); // Vistrel1's children
    Header(w, "TLabel", "lblQuestion");
    Prop(w, "Caption"); w.WriteString(QStringLiteral("Click on country : "));
    w.WriteListEnd();
    w.WriteListEnd();
    w.WriteListEnd(); // Form2's children
    return w.Data();
}

// Every value kind we write, with the edge cases of each.
QByteArray ValueKinds()
{
    TWriter w;
    w.WriteSignature();
    Header(w, "TKinds", "Kinds1");
    int n = 0;
    // Names the properties P0, P1 and so on. It is joined to the value by a comma, which
    // guarantees that the name is written first.
    auto next = [&] { Prop(w, QByteArray("P" + QByteArray::number(n++)).constData()); };
    // Values on both sides of the 8, 16 and 32-bit limits, where a writer changes to a wider form.
    // The lowest 64-bit number is written as a subtraction because its digits alone do not fit a
    // long long.
    for (int64_t v : {0LL, -1LL, 127LL, -128LL, 128LL, -129LL, 32767LL, -32768LL, 32768LL, 2147483647LL,
                      -2147483648LL, 2147483648LL, -9223372036854775807LL - 1})
        next(), w.WriteInteger(v);
    // Negative zero, fractions without an exact binary form, and the ends of the double range: the
    // smallest subnormal, the largest value and the smallest normal one.
    for (double v : {0.0, -0.0, 0.1, 1.0 / 3, -224.0, 1e300, -1e-300, 4.9406564584124654e-324, 1.7976931348623157e308,
                     2.2250738585072014e-308, 123456789.125})
        next(), w.WriteFloat(v);
    // Quotes and control characters need escaping in the text; 300 characters are more than a
    // one-byte length can count; the rest goes beyond ASCII, once beyond 16 bits.
    for (const QString& s : {QString(), QStringLiteral("'"), QStringLiteral("It's"), QStringLiteral("a\r\nb\tc"),
                             QString(300, QLatin1Char('L')), QString::fromUtf8("caf\xC3\xA9"),
                             QString::fromUtf8("\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1 \xE2\x82\xAC"),
                             QString::fromUtf8("\xF0\x9F\x98\x80"), QString(QChar(127))})
        next(), w.WriteString(s);
    next(), w.WriteIdent("stEllipse");
    next(), w.WriteBoolean(true);
    next(), w.WriteBoolean(false);
    next(), w.WriteNil();
    next(), w.WriteSet({"fsBold", "fsItalic"});
    next(), w.WriteSet({});
    next(), w.WriteBinary(QByteArray());
    next(), w.WriteBinary(QByteArray(65, '\xC3'));
    next(), w.WriteListBegin(), w.WriteListEnd();
    // A list within a list, followed by a float, so the inner end must not be taken for the outer
    // one.
    next(), w.WriteListBegin(), w.WriteListBegin(), w.WriteInteger(1), w.WriteString("x"), w.WriteListEnd(),
        w.WriteFloat(2.5), w.WriteListEnd();
    next(), w.WriteValue(TValueType::vaCollection), w.WriteListEnd();
    w.WriteListEnd();
    w.WriteListEnd();
    return w.Data();
}

// Nested children, and the inherited, inline and child-position prefixes.
QByteArray Children()
{
    TWriter w;
    w.WriteSignature();
    Header(w, "TForm1", "Form1");
    w.WriteListEnd();
    Header(w, "TPanel", "Panel1");
    w.WriteListEnd();
    // A prefix goes ahead of the class name, so it is written before Header; it belongs to Button2
    // alone.
    w.WriteBuffer("\xF1", 1);
    Header(w, "TButton", "Button2");
    Prop(w, "Font.Style"); w.WriteSet({"fsBold"});
    w.WriteListEnd();
    w.WriteListEnd();
    w.WriteBuffer("\xF2", 1);
    // The child-position prefix is the one that carries a value: the position, between the prefix
    // byte and the class name.
    w.WriteInteger(3);
    Header(w, "TImage", "Image1");
    w.WriteListEnd();
    w.WriteListEnd();
    w.WriteListEnd(); // Panel1's children
    w.WriteBuffer("\xF4", 1);
    Header(w, "TFrame1", "Frame");
    w.WriteListEnd();
    w.WriteListEnd();
    w.WriteListEnd(); // Form1's children
    return w.Data();
}

// Make is a function, so the stream is built while its test runs and not when the cases are
// registered.
struct Stream {
    const char* Name;
    std::function<QByteArray()> Make;
};

class FreePascal : public ::testing::TestWithParam<Stream> {};

} // namespace

TEST_P(FreePascal, ReadsAndWritesOurFormsAsWeDo)
{
    const QByteArray binary = GetParam().Make();
    const QByteArray ours = TFormText::BinaryToText(binary);
    // Our own round trip comes first: if it fails, comparing with the other converter would tell
    // nothing.
    ASSERT_EQ(TFormText::TextToBinary(ours), binary);

    const QByteArray theirs = RunFormcheck("totext", binary);
    // Also catches the messages RunFormcheck returns on failure, which start with neither word,
    // and prints them.
    ASSERT_TRUE(theirs.startsWith("object") || theirs.startsWith("inherited")) << theirs.toStdString();
    EXPECT_EQ(Tokens(theirs), Tokens(ours)) << "theirs:\n" << theirs.toStdString() << "\nours:\n" << ours.toStdString();

    // Each text goes back to binary through the other side's converter, and theirs through their
    // own as well, which tells a fault in their text from one in our reader. Hex with spaces makes
    // a differing byte easy to find.
    EXPECT_EQ(RunFormcheck("tobinary", ours).toHex(' '), binary.toHex(' '));
    EXPECT_EQ(TFormText::TextToBinary(theirs).toHex(' '), binary.toHex(' '));
    EXPECT_EQ(RunFormcheck("tobinary", theirs).toHex(' '), binary.toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(Forms, FreePascal,
                         ::testing::Values(Stream{"Window", WindowForm}, Stream{"ValueKinds", ValueKinds},
                                           Stream{"Children", Children}),
                         [](const auto& info) { return std::string(info.param.Name); });
