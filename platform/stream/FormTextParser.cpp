/*
 * Reads the text notation of a form and writes the matching binary stream in one pass, by
 * recursive descent with one token of lookahead. Next scans a token into shared members (FToken,
 * FText, FString, FChar, FNumber), and the next scan overwrites them, so a parse method takes what
 * it needs before it moves on. A parse method starts with its first token current and ends with
 * the token after its last one current. Output gathers in FOut; with a device as the sink,
 * ParseValue and the end of the conversion empty it there. Malformed input leaves through Error,
 * which throws.
 */
#include "FormTextParser.h"

#include <vistrel/core/Exceptions.h>
#include "ExtendedText.h"

#include <QIODevice>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Bounds the recursion, and so the stack that hostile or damaged nesting can use. A nested object
// or list costs one level, a collection within a collection two.
constexpr int MaxDepth = 256;
// Written to a device, the binary goes in chunks of about this size: a buffer that stays in the
// cache, where fresh memory for the whole stream costs more to map than to fill.
constexpr qint64 ChunkSize = 256 * 1024;

// What each byte may be in a symbol: 1 its first character, 2 any other.
constexpr std::array<uint8_t, 256> SymbolBytes = [] {
    // A letter or underscore gets 3 (both bits), a digit 2 and the rest 0, so "A7" is one symbol
    // while "7A" cannot start one.
    std::array<uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        table[static_cast<std::size_t>(c)] = letter ? 3 : (c >= '0' && c <= '9') ? 2 : 0;
    }
    return table;
}();

bool IsIdentStart(char c)
{
    // The cast matters where char is signed: a byte from 0x80 up would otherwise be a negative
    // index.
    return SymbolBytes[static_cast<uint8_t>(c)] & 1;
}

bool IsIdentChar(char c)
{
    return SymbolBytes[static_cast<uint8_t>(c)] & 2;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Returns -1 for anything but a hex digit; callers test the sign to find where a run of digits
// ends.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// How many spaces the eight bytes at p start with.
int LeadingSpaces(const char* p)
{
    // The caller must have eight readable bytes at p. The copy through memcpy allows any
    // alignment.
    uint64_t eight = 0;
    std::memcpy(&eight, p, 8);
    // Two spaces and then "o" give the bytes 00 00 4F: the lowest set bit is number 16, and 16 / 8
    // is 2 spaces.
    const uint64_t other = eight ^ 0x2020202020202020;  // nonzero bytes where no space is
    if constexpr (std::endian::native == std::endian::little)
        return other ? std::countr_zero(other) / 8 : 8;
    else
        return other ? std::countl_zero(other) / 8 : 8;
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Whole-text integer conversion: every character a digit of Base (after a minus sign for base 10).
template <class T>
bool ToInteger(QByteArrayView Text, T& Value, int Base)
{
    // Demanding that the conversion stops at the end refuses text with a valid start only, such as
    // "12x". Overflow and empty text come back as an error code.
    const char* end = Text.data() + Text.size();
    const auto [ptr, error] = std::from_chars(Text.data(), end, Value, Base);
    return error == std::errc() && ptr == end;
}

} // namespace

TFormTextParser::TFormTextParser(const QByteArray& Text) : FSource(Text)
{
    // These pointers, and the FText views made from them, point into FSource's bytes, which
    // therefore must stay unchanged during the parse.
    FPos = FLineStart = FTokenLineStart = FTokenStart = FSource.constData();
    FEnd = FPos + FSource.size();
    if (FSource.startsWith("\xEF\xBB\xBF")) FPos += 3;  // a byte order mark, a column of its own
}

QByteArray TFormTextParser::Convert()
{
    FOut.Reserve(FSource.size() / 2);
    ParseForm();
    return FOut.Data();
}

void TFormTextParser::Convert(QIODevice& Sink)
{
    // A set FSink is what makes ParseValue flush during the parse. It checks only as a value
    // starts, so the buffer can pass ChunkSize; the 1024 extra bytes leave room for a modest
    // overshoot. The last Flush sends what remains.
    FSink = &Sink;
    FOut.Reserve(ChunkSize + 1024);
    ParseForm();
    Flush();
}

void TFormTextParser::ParseForm()
{
    // Loads the first token, which ParseObject expects to find current.
    Next();
    FOut.WriteSignature();
    ParseObject(0);
    // A form is one root object; a second one or stray text after its "end" is an error.
    if (FToken != Token::End) Error(QStringLiteral("End of text expected but %1 found").arg(Describe()));
}

// Needs FSink set. A short write counts as a failure just as an error return does, and the buffer
// is emptied only once the device has taken it all.
void TFormTextParser::Flush()
{
    const QByteArray& chunk = FOut.Data();
    if (FSink->write(chunk) != chunk.size()) throw EStreamError(FSink->errorString());
    FOut.Clear();
}

// --- scanning -------------------------------------------------------------------------------

void TFormTextParser::Error(const QString& Message) const
{
    // Columns count UTF-16 units, as an editor shows them.
    const qsizetype column = QString::fromUtf8(FTokenLineStart, FTokenStart - FTokenLineStart).size() + 1;
    // The place is the start of the current token, so an unterminated string is reported where it
    // begins and not where the line ends. Callers rely on this throw: ParseFloat, for one,
    // dereferences its optional straight after the check.
    throw EReadError(QStringLiteral("%1 at line %2, column %3").arg(Message).arg(FTokenLine).arg(column),
                     EReadError::TPlace::Named);
}

QString TFormTextParser::Describe() const
{
    switch (FToken) {
    case Token::End: return QStringLiteral("end of text");
    case Token::Symbol: return QStringLiteral("'%1'").arg(TokenText());
    case Token::Integer: case Token::Float: return QStringLiteral("number %1").arg(TokenText());
    case Token::String: return QStringLiteral("string");
    case Token::Char: return QStringLiteral("'%1'").arg(FChar);
    }
    return {};
}

// Inline in Next, which runs before every token: a call of its own and the position stored
// and read back around it cost more than the blanks between the numbers of a list.
Q_ALWAYS_INLINE void TFormTextParser::SkipBlanks()
{
    const char* p = FPos;  // in a register, not written back at every step
    while (p < FEnd) {
        if (FEnd - p >= 8) {  // indentation, up to eight spaces at a time
            const int spaces = LeadingSpaces(p);
            p += spaces;
            // After eight spaces p may equal FEnd, so the loop condition has to run again before
            // *p is read. With fewer, p stands on a byte already known to be in range.
            if (spaces == 8) continue;
        }
        const char c = *p;
        if (c == '\n') {
            // Only the line feed counts a line; a carriage return is a plain blank, so CR LF
            // counts once.
            ++FLine;
            FLineStart = p + 1;
        } else if (c != ' ' && c != '\t' && c != '\r' && c != '\f') {
            break;
        }
        ++p;
    }
    FPos = p;
}

void TFormTextParser::Next()
{
    SkipBlanks();
    // Recorded after the blanks and before the scan, so that an error raised while scanning
    // already points at this token.
    FTokenLine = FLine;
    FTokenLineStart = FLineStart;
    FTokenStart = FPos;
    FText = {};
    if (FPos >= FEnd) {
        FToken = Token::End;
        return;
    }
    const char c = *FPos;
    if (IsIdentStart(c)) {
        const char* start = FPos;
        while (FPos < FEnd && IsIdentChar(*FPos)) ++FPos;
        FText = QByteArrayView(start, FPos - start);
        FToken = Token::Symbol;
    } else if (IsDigit(c) || c == '$' || (c == '-' && FPos + 1 < FEnd && IsDigit(FPos[1]))) {
        // A minus belongs to a number only with a digit right behind it: "-5" is one token, "- 5"
        // starts with the character '-', which no value accepts.
        ScanNumber();
    } else if (c == '\'' || c == '#') {
        ScanString();
    } else if (static_cast<unsigned char>(c) < 0x80) {
        FChar = QLatin1Char(c);
        FToken = Token::Char;
        ++FPos;
    } else {
        // No token starts with a non-ASCII character: it is reported as the character (its
        // first UTF-16 unit) it decodes to.
        FChar = QString::fromUtf8(FPos, std::min<qsizetype>(4, FEnd - FPos)).at(0);
        FToken = Token::Char;
        ++FPos;
    }
}

// Leaves the text without its suffix in FText, the suffix in FChar (null if none) and the value's
// parts in FNumber. "-12.50e3d" gives Negative, Digits 1250, Exponent -2 + 3 = 1 and the suffix
// 'd'.
void TFormTextParser::ScanNumber()
{
    const char* start = FPos;
    FToken = Token::Integer;
    if (*FPos == '$') {
        ++FPos;
        while (FPos < FEnd && HexValue(*FPos) >= 0) ++FPos;
        // FText keeps the '$', so a size of 1 means that no digit followed. Returning here leaves
        // out the suffix check, as c and d are hex digits.
        FText = QByteArrayView(start, FPos - start);
        if (FText.size() == 1) Error(QStringLiteral("Invalid hexadecimal number"));
        return;
    }
    // The digits are gathered as they are scanned, so that a float need not be read twice.
    FNumber = {};
    FNumber.Negative = *FPos == '-';
    if (FNumber.Negative) ++FPos;
    TDecimalDigits digits;
    auto invalid = [&] { Error(QStringLiteral("Invalid float %1").arg(QLatin1String(start, FPos - start))); };
    FPos = digits.Add(FPos, FEnd);
    if (FPos < FEnd && *FPos == '.') {
        const char* fraction = ++FPos;
        FToken = Token::Float;
        FPos = digits.Add(FPos, FEnd);
        if (FPos == fraction) invalid();
        // Counts the zeros that TDecimalDigits drops as well: "0.05" has Digits 5 and Exponent -2.
        FNumber.Exponent = -static_cast<int>(FPos - fraction);
    }
    bool modestExponent = true;
    if (FPos < FEnd && (*FPos == 'e' || *FPos == 'E')) {
        ++FPos;
        FToken = Token::Float;
        const bool negative = FPos < FEnd && *FPos == '-';
        if (FPos < FEnd && (*FPos == '+' || *FPos == '-')) ++FPos;
        const char* from = FPos;
        int exponent = 0;
        // The whole run is consumed but only six digits are summed, which keeps the int from
        // overflowing. A longer exponent makes FNumberSplit false, and ParseFloat then reads the
        // text instead.
        for (; FPos < FEnd && IsDigit(*FPos); ++FPos)
            if (FPos - from < 6) exponent = exponent * 10 + (*FPos - '0');
        if (FPos == from) invalid();
        modestExponent = FPos - from <= 6;
        FNumber.Exponent += negative ? -exponent : exponent;
    }
    // Beyond 36 significant digits Value is no longer exact, so FNumber must not be used.
    FNumberSplit = modestExponent && digits.Significant() <= 36;
    if (FNumberSplit) FNumber.Digits = digits.Value();
    FText = QByteArrayView(start, FPos - start);
    // A suffix marks the float kind: single, date, currency.
    if (FPos < FEnd) {
        // The suffix must touch the number, and it turns a whole number such as "5c" into a float.
        const char s = LowerAscii(*FPos);
        if (s == 's' || s == 'd' || s == 'c') {
            FChar = QLatin1Char(s);
            FToken = Token::Float;
            ++FPos;
            return;
        }
    }
    // Without this, a number after "1.5s" in a list would inherit the 's' and be written as a
    // single.
    FChar = QChar();
}

// Quoted parts and character codes that touch form one string: 'a'#13'b' is three characters. The
// first other byte, a blank included, ends the token.
void TFormTextParser::ScanString()
{
    FToken = Token::String;
    FString.clear();
    while (FPos < FEnd) {
        if (*FPos == '\'')
            ScanQuoted();
        else if (*FPos == '#')
            ScanCharCode();
        else
            return;
    }
}

void TFormTextParser::ScanQuoted()
{
    ++FPos;
    for (;;) {
        const char* run = FPos;
        while (FPos < FEnd && *FPos != '\'' && *FPos != '\n' && *FPos != '\r') ++FPos;
        // The bytes that end a run are ASCII and never occur inside a UTF-8 sequence, so a
        // multi-byte character is not split between two conversions.
        FString += QString::fromUtf8(run, FPos - run);
        if (FPos >= FEnd || *FPos != '\'') Error(QStringLiteral("Unterminated string"));
        ++FPos;
        if (FPos >= FEnd || *FPos != '\'') return;
        // In 'it''s' the run "it" ends at a quote followed by another: one quote is added and the
        // loop goes on with "s".
        FString += QLatin1Char('\'');  // a doubled quote
        ++FPos;
    }
}

void TFormTextParser::ScanCharCode()
{
    ++FPos;
    const bool hex = FPos < FEnd && *FPos == '$';
    if (hex) ++FPos;
    const char* from = FPos;
    uint value = 0;
    while (FPos < FEnd && (hex ? HexValue(*FPos) >= 0 : IsDigit(*FPos))) {
        value = value * (hex ? 16 : 10) + static_cast<uint>(hex ? HexValue(*FPos) : *FPos - '0');
        // Tested at each digit, so value is at most 0xFFFF before a step and the multiplication
        // cannot overflow.
        if (value > 0xFFFF) Error(QStringLiteral("Invalid character code"));
        ++FPos;
    }
    if (FPos == from) Error(QStringLiteral("Character code expected after #"));
    // A code is one UTF-16 unit; a character beyond 0xFFFF takes two codes, its surrogates.
    FString += QChar(static_cast<ushort>(value));
}

bool TFormTextParser::IsSymbol(const char* Word) const
{
    if (FToken != Token::Symbol) return false;
    for (const char c : FText) {
        // If FText is longer than Word, the comparison fails at Word's terminating zero, so the
        // pointer never runs past it. The final test refuses a symbol that is only a beginning of
        // Word.
        if (LowerAscii(c) != LowerAscii(*Word)) return false;
        ++Word;
    }
    return *Word == 0;
}

void TFormTextParser::ExpectChar(char C)
{
    if (!IsChar(C)) Error(QStringLiteral("'%1' expected but %2 found").arg(QLatin1Char(C)).arg(Describe()));
    Next();
}

QByteArrayView TFormTextParser::ExpectSymbol(const char* What)
{
    if (FToken != Token::Symbol)
        Error(QStringLiteral("%1 expected but %2 found").arg(QLatin1String(What), Describe()));
    if (FText.size() > 255) Error(QStringLiteral("Identifier too long"));
    // Saved before Next clears FText. The view points into the source text, so it stays valid as
    // scanning goes on.
    const QByteArrayView s = FText;
    Next();
    return s;
}

QByteArray TFormTextParser::ExpectDottedSymbol(const char* What, const QString& TooLong)
{
    const QByteArrayView first = ExpectSymbol(What);
    if (!IsChar('.')) return QByteArray::fromRawData(first.data(), first.size());  // the text outlives it
    QByteArray name(first.data(), first.size());
    // Dots are tokens of their own, so blanks around them are accepted and dropped: "Form1 .
    // ImageList1" becomes "Form1.ImageList1".
    while (IsChar('.')) {
        Next();
        name += '.';
        name += ExpectSymbol(What);
    }
    if (name.size() > 255) Error(TooLong);
    return name;
}

qint64 TFormTextParser::ExpectIndex()
{
    Next();
    if (FToken != Token::Integer) Error(QStringLiteral("Integer expected but %1 found").arg(Describe()));
    qint64 index = 0;
    // Base 10 only: a number in '$' form is an integer token too, but is refused here.
    if (!ToInteger(FText, index, 10)) Error(QStringLiteral("Integer out of range"));
    Next();
    ExpectChar(']');
    return index;
}

// --- grammar --------------------------------------------------------------------------------

void TFormTextParser::ParseObject(int Depth)
{
    if (Depth > MaxDepth) Error(QStringLiteral("Form nested too deeply"));
    uint8_t flags = 0;
    if (IsSymbol("inherited"))
        flags = 1;
    else if (IsSymbol("inline"))
        flags = 4;
    else if (!IsSymbol("object"))
        Error(QStringLiteral("'object' expected but %1 found").arg(Describe()));
    Next();
    QByteArrayView name;
    QByteArrayView className = ExpectSymbol("Class name");
    qint64 childPos = 0;
    if (IsChar(':')) {
        Next();
        // The text puts the name before the class, so the first symbol is taken as the class until
        // a colon shows that it was the name. Without a colon the name is written empty.
        name = className;
        className = ExpectSymbol("Class name");
        if (IsChar('[')) {
            childPos = ExpectIndex();
            flags |= 2;
        }
    }
    // The class name's length byte comes first in the stream; from 240 on it would read as the
    // inherited/inline flag byte.
    if (className.size() >= 0xF0) Error(QStringLiteral("Class name too long"));
    if (flags) {
        // An inherited object with a position has flags 1 | 2, so the prefix is 0xF3 and the
        // position follows it. A plain object has no prefix byte.
        const char prefix = static_cast<char>(0xF0 | flags);
        FOut.WriteBuffer(&prefix, 1);
        if (flags & 2) FOut.WriteInteger(childPos);
    }
    FOut.WriteStr(className);
    FOut.WriteStr(name);
    // Properties must come before child objects: the first child keyword ends this loop, and the
    // next one accepts only objects until "end".
    while (!IsSymbol("end") && !IsSymbol("object") && !IsSymbol("inherited") && !IsSymbol("inline")) {
        if (FToken == Token::End) Error(QStringLiteral("'end' expected but end of text found"));
        ParseProperty(Depth);
    }
    // Closes the properties; the list end after the loop below closes the children. Both are
    // written even when there are none.
    FOut.WriteListEnd();
    while (!IsSymbol("end")) {
        if (FToken == Token::End) Error(QStringLiteral("'end' expected but end of text found"));
        ParseObject(Depth + 1);
    }
    Next();
    FOut.WriteListEnd();
}

// The keyword check matters for collection items, as ParseObject ends its property loop at these
// words itself.
void TFormTextParser::ParseProperty(int Depth)
{
    // Words that start a child object cannot name a property: the text would read back as one.
    if (IsSymbol("object") || IsSymbol("inherited") || IsSymbol("inline"))
        Error(QStringLiteral("Property name expected but keyword found"));
    FOut.WriteStr(ExpectDottedSymbol("Property name", QStringLiteral("Property name too long")));
    ExpectChar('=');
    ParseValue(Depth + 1);
}

void TFormTextParser::ParseValue(int Depth)
{
    if (Depth > MaxDepth) Error(QStringLiteral("Form nested too deeply"));
    // List elements pass through here as well, so a long list is also sent in pieces. A single
    // string or binary block is still gathered whole.
    if (FSink && FOut.Position() >= ChunkSize) Flush();
    switch (FToken) {
    case Token::Integer: ParseInteger(); return;
    case Token::Float: ParseFloat(); return;
    case Token::String: ParseString(); return;
    case Token::Symbol: {
        if (IsSymbol("True")) {
            FOut.WriteBoolean(true);
        } else if (IsSymbol("False")) {
            FOut.WriteBoolean(false);
        } else if (IsSymbol("nil")) {
            FOut.WriteNil();
        } else {
            // A reference into another component may be dotted: Form1.ImageList1.
            const QByteArray ident = ExpectDottedSymbol("Identifier", QStringLiteral("Identifier too long"));
            FOut.WriteValue(TValueType::vaIdent);
            FOut.WriteStr(ident);
            // ExpectDottedSymbol has already moved past the identifier; the Next shared by True,
            // False and nil would skip a token.
            return;
        }
        Next();
        return;
    }
    case Token::Char:
        if (IsChar('[')) {
            ParseSet();
            return;
        }
        if (IsChar('(')) {
            Next();
            FOut.WriteListBegin();
            // Elements follow one another without separators and may be of different kinds; a
            // comma ends in the error below.
            while (!IsChar(')')) {
                if (FToken == Token::End) Error(QStringLiteral("')' expected but end of text found"));
                ParseValue(Depth + 1);
            }
            Next();
            FOut.WriteListEnd();
            return;
        }
        if (IsChar('<')) {
            ParseCollection(Depth);
            return;
        }
        if (IsChar('{')) {
            ParseBinary();
            return;
        }
        break;
    case Token::End: break;
    }
    Error(QStringLiteral("Invalid property value: %1 found").arg(Describe()));
}

void TFormTextParser::ParseInteger()
{
    qint64 v = 0;
    bool ok = false;
    if (FText.startsWith('$')) {
        // Read as unsigned so that all 64 bits can be given: $FFFFFFFFFFFFFFFF becomes -1, where a
        // signed read would overflow.
        quint64 u = 0;
        ok = ToInteger(FText.sliced(1), u, 16);
        v = static_cast<qint64>(u);
    } else {
        ok = ToInteger(FText, v, 10);
    }
    if (!ok) Error(QStringLiteral("Integer %1 out of range").arg(TokenText()));
    FOut.WriteInteger(v);
    Next();
}

void TFormTextParser::ParseFloat()
{
    const char suffix = FChar.isNull() ? 0 : static_cast<char>(FChar.unicode());
    TExtended e;
    // The usual number is rounded from the parts gathered during scanning. One such as 1e-30 needs
    // more than 27 decimal places, so its text is read again.
    if (!FNumberSplit || !DecimalToExtended(FNumber, e)) {
        const auto read = TextToExtended(FText);
        if (!read) Error(QStringLiteral("Invalid float %1").arg(TokenText()));
        e = *read;
    }
    const double d = suffix ? e.ToDouble() : 0;  // the suffixed kinds hold doubles
    switch (suffix) {
    case 's': {
        // The limit is the largest finite single. A value beyond the double range arrives as an
        // infinity and fails the same test.
        if (std::fabs(d) > 3.4028234663852886e38) Error(QStringLiteral("Invalid float %1").arg(TokenText()));
        const auto bits = std::bit_cast<uint32_t>(static_cast<float>(d));
        FOut.WriteValue(TValueType::vaSingle);
        for (int i = 0; i < 4; ++i) FOut.WriteBuffer(reinterpret_cast<const char*>(&bits) + i, 1);
        break;
    }
    case 'd': {
        if (!std::isfinite(d)) Error(QStringLiteral("Invalid float %1").arg(TokenText()));
        const auto bits = std::bit_cast<uint64_t>(d);
        FOut.WriteValue(TValueType::vaDate);
        FOut.WriteBuffer(&bits, 8);
        break;
    }
    case 'c': {
        // Ten-thousandths, exactly when the text has at most four decimals.
        const QString text = TokenText();
        int64_t bits = 0;
        const QStringList parts = text.split(QLatin1Char('.'));
        bool ok = parts.size() <= 2 && !text.contains(QLatin1Char('E'), Qt::CaseInsensitive) &&
                  (parts.size() == 1 || parts[1].size() <= 4);
        if (ok) {
            // Pads the decimals to four and drops the point: "12.5" becomes "125000", and "-0.5"
            // becomes "-05000", which keeps its sign and reads as -5000.
            const QString digits = parts[0] + (parts.size() == 2 ? parts[1] : QString()) +
                                   QString(4 - (parts.size() == 2 ? parts[1].size() : 0), QLatin1Char('0'));
            bits = digits.toLongLong(&ok);
        }
        if (!ok) {
            // Reached with more than four decimals, an exponent or too many digits for 64 bits:
            // 1.23456 gives 12345.6, rounded to 12346.
            const double scaled = std::nearbyint(d * 10000.0);
            // 9.2e18 lies just below 2^63, so the cast that follows is defined. Written as a
            // negation, the test would refuse a NaN as well as an infinity.
            if (!(std::fabs(scaled) < 9.2e18)) Error(QStringLiteral("Invalid float %1").arg(text));
            bits = static_cast<int64_t>(scaled);
        }
        FOut.WriteValue(TValueType::vaCurrency);
        FOut.WriteBuffer(&bits, 8);
        break;
    }
    default: FOut.WriteExtended(e);
    }
    Next();
}

void TFormTextParser::ParseString()
{
    // Copied before Next, which overwrites FString when the next token is a string too. The '+'
    // lets a long string continue on another line, where ScanString alone would stop.
    QString s = FString;
    Next();
    while (IsChar('+')) {
        Next();
        if (FToken != Token::String) Error(QStringLiteral("String expected but %1 found").arg(Describe()));
        s += FString;
        Next();
    }
    FOut.WriteString(s);
}

void TFormTextParser::ParseSet()
{
    Next();
    QStringList members;
    if (!IsChar(']')) {
        for (;;) {
            // A name is required after each comma, so "[a,]" is refused while "[]" is an empty
            // set.
            members << QString::fromLatin1(ExpectSymbol("Set member"));
            if (IsChar(']')) break;
            ExpectChar(',');
        }
    }
    Next();
    FOut.WriteSet(members);
}

void TFormTextParser::ParseBinary()
{
    // Hex digit pairs, blanks allowed between them, up to '}'.
    QByteArray bytes;
    // The first digit of a pair waiting for its second, or -1 between pairs: '4' then 'F' gives 4
    // << 4 | 15 = 0x4F.
    int high = -1;
    for (;;) {
        // Reads raw bytes from just behind the '{', since Next would split hex data into numbers
        // and symbols. Skipping blanks before each digit also keeps the line count right.
        SkipBlanks();
        if (FPos >= FEnd) Error(QStringLiteral("'}' expected but end of text found"));
        if (*FPos == '}') break;
        const int v = HexValue(*FPos);
        if (v < 0) {
            // Moves the reported place from the '{' to the offending byte, which may be many lines
            // further down.
            FTokenLine = FLine;
            FTokenLineStart = FLineStart;
            FTokenStart = FPos;
            Error(QStringLiteral("Invalid binary data: hex digit expected"));
        }
        if (high < 0) {
            high = v;
        } else {
            bytes.append(static_cast<char>(high << 4 | v));
            high = -1;
        }
        ++FPos;
    }
    if (high >= 0) Error(QStringLiteral("Invalid binary data: odd number of hex digits"));
    // Steps over the '}' by hand, as it was never made a token.
    ++FPos;
    FOut.WriteBinary(bytes);
    Next();
}

void TFormTextParser::ParseCollection(int Depth)
{
    Next();
    FOut.WriteValue(TValueType::vaCollection);
    while (!IsChar('>')) {
        if (!IsSymbol("item")) Error(QStringLiteral("'item' expected but %1 found").arg(Describe()));
        Next();
        // The index is optional and comes before the item's list begins; nothing is written in its
        // place when it is absent.
        if (IsChar('[')) FOut.WriteInteger(ExpectIndex());
        FOut.WriteListBegin();
        while (!IsSymbol("end")) {
            if (FToken == Token::End) Error(QStringLiteral("'end' expected but end of text found"));
            ParseProperty(Depth + 1);
        }
        Next();
        FOut.WriteListEnd();
    }
    Next();
    // Closes the collection itself, after the list ends of its items; "<>" writes just the kind
    // and this end.
    FOut.WriteListEnd();
}
