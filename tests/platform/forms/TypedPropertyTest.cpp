// Published properties of every value type the reader writes straight to the setter: values
// that fit their type are stored as read, the others refused with the same message and place.
#include <vistrel/core/Exceptions.h>
#include <vistrel/core/Persistent.h>
#include <vistrel/forms/PublishedProperty.h>
#include <vistrel/forms/Reader.h>
#include <vistrel/forms/Writer.h>
#include <vistrel/graphics/Color.h>
#include <vistrel/widgets/Cursor.h>

#include <functional>
#include <gtest/gtest.h>

namespace {

// Streams a single named value into an object that has one published property per value type, then
// looks at what the object holds. Each table row supplies a property name and a callback that
// writes the value; the test wraps them into a property list, lets the reader assign it, and reads
// the property back as text through the same metadata. An accepted row must give the expected
// text, while a refused one must raise the exact error and leave the property as a new object has
// it.
class TTypedValues : public TPersistent {
    Q_GADGET
    VISTREL_PERSISTENT_META
public:
    // 200 lies above the signed 8-bit range, so the value survives only if the underlying type is
    // treated as unsigned.
    enum TTiny : quint8 { tiLow = 0, tiHigh = 200 };
    Q_ENUM(TTiny)
private:
    // MEMBER lets moc generate the read and write access straight to the field. The names declared
    // here are what the stream must contain, and their lengths determine the offsets in the
    // expected messages.
    Q_PROPERTY(short Short MEMBER FShort)
    Q_PROPERTY(ushort UShort MEMBER FUShort)
    Q_PROPERTY(uchar UChar MEMBER FUChar)
    Q_PROPERTY(uint UInt MEMBER FUInt)
    Q_PROPERTY(int Int MEMBER FInt)
    Q_PROPERTY(qlonglong LongLong MEMBER FLongLong)
    Q_PROPERTY(qulonglong ULongLong MEMBER FULongLong)
    Q_PROPERTY(TCursor Cursor MEMBER FCursor)
    Q_PROPERTY(TColor Color MEMBER FColor)
    Q_PROPERTY(TTiny Tiny MEMBER FTiny)
    Q_PROPERTY(bool Flag MEMBER FFlag)
    Q_PROPERTY(double Double MEMBER FDouble)
    Q_PROPERTY(float Float MEMBER FFloat)
    Q_PROPERTY(QString Text MEMBER FText)
    Q_PROPERTY(QByteArray Bytes MEMBER FBytes)

    short FShort = 0;
    // The plain numeric fields start at 0 and no accepted row for them expects 0, so a value that
    // was silently dropped would be noticed.
    ushort FUShort = 0;
    uchar FUChar = 0;
    uint FUInt = 0;
    int FInt = 0;
    qlonglong FLongLong = 0;
    qulonglong FULongLong = 0;
    TCursor FCursor = crDefault;
    TColor FColor = clBlack;
    TTiny FTiny = tiLow;
    bool FFlag = false;
    double FDouble = 0;
    float FFloat = 0;
    QString FText;
    QByteArray FBytes;
};

// What a property holds, the same way for every type: integers and enumerations as numbers.
QString Held(TTypedValues& Values, const char* Property)
{
    // Property must name a published property, since the result is dereferenced at once. The
    // IntCaseless row passes iNT here too, so this lookup has to ignore case just as the reader
    // does.
    const QVariant v = TPublishedProperty::Find(&Values, QString::fromLatin1(Property))->Value();
    // Bytes need not be printable, so they are shown as hex: 01 FF becomes 01ff.
    if (v.metaType() == QMetaType::fromType<QByteArray>()) return QString::fromLatin1(v.toByteArray().toHex());
    // An unsigned enumeration carries the general enumeration flag as well, so it has to be tested
    // first. Both tests come before toString, which would give the name of a registered
    // enumeration's value instead of its number.
    if (v.metaType().flags() & QMetaType::IsUnsignedEnumeration) return QString::number(v.toULongLong());
    if (v.metaType().flags() & QMetaType::IsEnumeration) return QString::number(v.toLongLong());
    return v.toString();
}

// One row. Expected has two meanings, chosen by Refused, which defaults to false so that accepted
// rows can leave it out.
struct TypedCase {
    const char* Name;
    const char* Property;
    std::function<void(TWriter&)> Value;
    const char* Expected;  // what the property then holds, or the error's message
    bool Refused = false;
};

class TypedProperty : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedProperty, StoresWhatFitsAndRefusesTheRest)
{
    const TypedCase& c = GetParam();
    TWriter w;
    // The name goes out as a length byte and its characters, without a kind byte. Short thus takes
    // 6 bytes, and the value's kind byte stands at offset 6, the place its errors report.
    w.WriteStr(c.Property);
    c.Value(w);
    // The zero byte that closes the property list; ReadProperties takes properties until it finds
    // one.
    w.WriteListEnd();
    TTypedValues values;
    TReader reader(w.Data());
    try {
        reader.ReadProperties(&values);
        // Reached only when nothing was thrown, so a row marked as refused fails here.
        EXPECT_FALSE(c.Refused) << "no error";
        EXPECT_EQ(Held(values, c.Property).toStdString(), c.Expected);
    } catch (const EReadError& e) {
        EXPECT_TRUE(c.Refused) << e.Message().toStdString();
        EXPECT_EQ(e.Message().toStdString(), c.Expected);
        // The comparison is with a newly made object, so the row need not repeat the property's
        // default.
        EXPECT_EQ(Held(values, c.Property), Held(*std::make_unique<TTypedValues>(), c.Property))
            << "a refused value is not stored";
    }
}

// The parameter is 64 bits wide so that boundary values such as 4294967295 and 2147483648 reach
// the writer uncut. The closure copies v, as it runs long after this call has returned.
auto Integer(int64_t v) { return [v](TWriter& w) { w.WriteInteger(v); }; }
// Only the pointer is captured, so the argument has to outlive the table; string literals do.
auto Ident(const char* v) { return [v](TWriter& w) { w.WriteIdent(QString::fromLatin1(v)); }; }

// Limits come in pairs: 32767 is stored in a short and 32768 refused. Error offsets are the name's
// length plus one, so UShort gives 7 and Int gives 4. Cursors and colours take a number or a known
// identifier, whereas TTiny takes identifiers only. A boolean met there is treated as the
// identifier True, which explains the message of EnumAsTrue. A double accepts an integer, but a
// bool does not accept 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedProperty,
    ::testing::Values(
        TypedCase{"ShortTop", "Short", Integer(32767), "32767"},
        TypedCase{"ShortBottom", "Short", Integer(-32768), "-32768"},
        TypedCase{"ShortAbove", "Short", Integer(32768), "Invalid property value: 32768 out of range at Short, offset 6", true},
        TypedCase{"ShortBelow", "Short", Integer(-32769), "Invalid property value: -32769 out of range at Short, offset 6", true},
        TypedCase{"UShortTop", "UShort", Integer(65535), "65535"},
        TypedCase{"UShortNegative", "UShort", Integer(-1), "Invalid property value: -1 out of range at UShort, offset 7", true},
        TypedCase{"UCharAbove", "UChar", Integer(256), "Invalid property value: 256 out of range at UChar, offset 6", true},
        TypedCase{"UIntTop", "UInt", Integer(4294967295LL), "4294967295"},
        TypedCase{"UIntNegative", "UInt", Integer(-1), "Invalid property value: -1 out of range at UInt, offset 5", true},
        TypedCase{"IntAbove", "Int", Integer(2147483648LL), "Invalid property value: 2147483648 out of range at Int, offset 4", true},
        TypedCase{"IntCaseless", "iNT", Integer(-7), "-7"},
        TypedCase{"LongLong", "LongLong", Integer(1LL << 40), "1099511627776"},
        // The conversion's round trip through 64 bits takes a negative value back unchanged.
        TypedCase{"ULongLongNegative", "ULongLong", Integer(-1), "18446744073709551615"},
        TypedCase{"CursorByName", "Cursor", Ident("crHandPoint"), "-21"},
        TypedCase{"CursorTop", "Cursor", Integer(32767), "32767"},
        TypedCase{"CursorAbove", "Cursor", Integer(40000), "Invalid property value: 40000 out of range at Cursor, offset 7", true},
        TypedCase{"CursorUnknownName", "Cursor", Ident("crNoSuch"), "Invalid property value: unknown identifier crNoSuch at Cursor, offset 7", true},
        TypedCase{"ColourByName", "Color", Ident("clRed"), "255"},
        TypedCase{"ColourBottom", "Color", Integer(-2147483647LL - 1), "-2147483648"},
        TypedCase{"ColourAbove", "Color", Integer(2147483648LL), "Invalid property value: 2147483648 out of range at Color, offset 6", true},
        TypedCase{"ColourAsString", "Color", [](TWriter& w) { w.WriteString("red"); },
                  "Invalid property value: integer expected, vaString found at Color, offset 6", true},
        TypedCase{"EnumInAnyCase", "Tiny", Ident("TIHIGH"), "200"},
        TypedCase{"EnumUnknown", "Tiny", Ident("tiMiddle"), "Invalid property value: unknown identifier tiMiddle at Tiny, offset 5", true},
        TypedCase{"EnumAsNumber", "Tiny", Integer(1), "Invalid property value: identifier expected, vaInt8 found at Tiny, offset 5", true},
        TypedCase{"EnumAsTrue", "Tiny", [](TWriter& w) { w.WriteBoolean(true); }, "Invalid property value: unknown identifier True at Tiny, offset 5", true},
        TypedCase{"Boolean", "Flag", [](TWriter& w) { w.WriteBoolean(true); }, "true"},
        TypedCase{"BooleanAsNumber", "Flag", Integer(1), "Invalid property value: True or False expected, vaInt8 found at Flag, offset 5", true},
        TypedCase{"Double", "Double", [](TWriter& w) { w.WriteFloat(0.1); }, "0.1"},
        TypedCase{"DoubleAsInteger", "Double", Integer(-3), "-3"},
        TypedCase{"Float", "Float", [](TWriter& w) { w.WriteFloat(2.5); }, "2.5"},
        TypedCase{"Text", "Text", [](TWriter& w) { w.WriteString(QString::fromUtf8("\xE2\x82\xAC 5")); }, "\xE2\x82\xAC 5"},
        TypedCase{"TextAsNumber", "Text", Integer(12), "Invalid property value: string expected, vaInt8 found at Text, offset 5", true},
        TypedCase{"Bytes", "Bytes", [](TWriter& w) { w.WriteBinary(QByteArray("\x01\xFF", 2)); }, "01ff"},
        TypedCase{"BytesAsText", "Bytes", [](TWriter& w) { w.WriteString("x"); },
                  "Invalid property value: vaBinary expected, vaString found at Bytes, offset 6", true}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace

#include "TypedPropertyTest.moc"
