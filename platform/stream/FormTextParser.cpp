#include "FormTextParser.h"

#include <vistrel/core/Exceptions.h>
#include "ExtendedText.h"

#include <bit>
#include <cmath>

namespace {

constexpr int MaxDepth = 256;

bool IsIdentStart(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
}

bool IsIdentChar(QChar c)
{
    return IsIdentStart(c) || (c.unicode() >= '0' && c.unicode() <= '9');
}

bool IsDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

int HexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

} // namespace

TFormTextParser::TFormTextParser(const QByteArray& Text) : FSource(QString::fromUtf8(Text))
{
    if (FSource.startsWith(QChar(0xFEFF))) FPos = 1;
}

QByteArray TFormTextParser::Convert()
{
    Next();
    FOut.WriteSignature();
    ParseObject(0);
    if (FToken != Token::End) Error(QStringLiteral("End of text expected but %1 found").arg(Describe()));
    return FOut.Data();
}

// --- scanning -------------------------------------------------------------------------------

void TFormTextParser::Error(const QString& Message) const
{
    throw EReadError(QStringLiteral("%1 at line %2, column %3").arg(Message).arg(FTokenLine).arg(FTokenColumn),
                     EReadError::TPlace::Named);
}

QString TFormTextParser::Describe() const
{
    switch (FToken) {
    case Token::End: return QStringLiteral("end of text");
    case Token::Symbol: return QStringLiteral("'%1'").arg(FText);
    case Token::Integer: case Token::Float: return QStringLiteral("number %1").arg(FText);
    case Token::String: return QStringLiteral("string");
    case Token::Char: return QStringLiteral("'%1'").arg(FChar);
    }
    return {};
}

void TFormTextParser::SkipBlanks()
{
    while (FPos < FSource.size()) {
        const QChar c = FSource[FPos];
        if (c == QLatin1Char('\n')) {
            ++FLine;
            FLineStart = FPos + 1;
        } else if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r') &&
                   c != QLatin1Char('\f')) {
            return;
        }
        ++FPos;
    }
}

void TFormTextParser::Next()
{
    SkipBlanks();
    FTokenLine = FLine;
    FTokenColumn = FPos - FLineStart + 1;
    FText.clear();
    if (FPos >= FSource.size()) {
        FToken = Token::End;
        return;
    }
    const QChar c = FSource[FPos];
    if (IsIdentStart(c)) {
        const qsizetype start = FPos;
        while (FPos < FSource.size() && IsIdentChar(FSource[FPos])) ++FPos;
        FText = FSource.mid(start, FPos - start);
        FToken = Token::Symbol;
    } else if (IsDigit(c) || c == QLatin1Char('$') ||
               (c == QLatin1Char('-') && FPos + 1 < FSource.size() && IsDigit(FSource[FPos + 1]))) {
        ScanNumber();
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('#')) {
        ScanString();
    } else {
        FChar = c;
        FToken = Token::Char;
        ++FPos;
    }
}

void TFormTextParser::ScanNumber()
{
    const qsizetype start = FPos;
    FToken = Token::Integer;
    if (FSource[FPos] == QLatin1Char('$')) {
        ++FPos;
        while (FPos < FSource.size() && HexValue(FSource[FPos]) >= 0) ++FPos;
        FText = FSource.mid(start, FPos - start);
        if (FText.size() == 1) Error(QStringLiteral("Invalid hexadecimal number"));
        return;
    }
    if (FSource[FPos] == QLatin1Char('-')) ++FPos;
    auto digits = [this] {
        const qsizetype from = FPos;
        while (FPos < FSource.size() && IsDigit(FSource[FPos])) ++FPos;
        return FPos > from;
    };
    digits();
    if (FPos < FSource.size() && FSource[FPos] == QLatin1Char('.')) {
        ++FPos;
        FToken = Token::Float;
        if (!digits()) Error(QStringLiteral("Invalid float %1").arg(FSource.mid(start, FPos - start)));
    }
    if (FPos < FSource.size() && (FSource[FPos] == QLatin1Char('e') || FSource[FPos] == QLatin1Char('E'))) {
        ++FPos;
        FToken = Token::Float;
        if (FPos < FSource.size() && (FSource[FPos] == QLatin1Char('+') || FSource[FPos] == QLatin1Char('-')))
            ++FPos;
        if (!digits()) Error(QStringLiteral("Invalid float %1").arg(FSource.mid(start, FPos - start)));
    }
    FText = FSource.mid(start, FPos - start);
    // A suffix marks the float kind: single, date, currency.
    if (FPos < FSource.size()) {
        const QChar s = FSource[FPos].toLower();
        if (s == QLatin1Char('s') || s == QLatin1Char('d') || s == QLatin1Char('c')) {
            FChar = s;
            FToken = Token::Float;
            ++FPos;
            return;
        }
    }
    FChar = QChar();
}

void TFormTextParser::ScanString()
{
    FToken = Token::String;
    while (FPos < FSource.size()) {
        const QChar c = FSource[FPos];
        if (c == QLatin1Char('\'')) {
            ++FPos;
            for (;;) {
                if (FPos >= FSource.size() || FSource[FPos] == QLatin1Char('\n') ||
                    FSource[FPos] == QLatin1Char('\r'))
                    Error(QStringLiteral("Unterminated string"));
                const QChar d = FSource[FPos++];
                if (d == QLatin1Char('\'')) {
                    if (FPos < FSource.size() && FSource[FPos] == QLatin1Char('\'')) {
                        ++FPos;
                    } else {
                        break;
                    }
                }
                FText += d;
            }
        } else if (c == QLatin1Char('#')) {
            ++FPos;
            const bool hex = FPos < FSource.size() && FSource[FPos] == QLatin1Char('$');
            if (hex) ++FPos;
            const qsizetype from = FPos;
            uint value = 0;
            while (FPos < FSource.size() && (hex ? HexValue(FSource[FPos]) >= 0 : IsDigit(FSource[FPos]))) {
                value = value * (hex ? 16 : 10) + static_cast<uint>(hex ? HexValue(FSource[FPos]) : FSource[FPos].unicode() - '0');
                if (value > 0xFFFF) Error(QStringLiteral("Invalid character code"));
                ++FPos;
            }
            if (FPos == from) Error(QStringLiteral("Character code expected after #"));
            FText += QChar(static_cast<ushort>(value));
        } else {
            return;
        }
    }
}

bool TFormTextParser::IsSymbol(const char* Word) const
{
    return FToken == Token::Symbol && FText.compare(QLatin1String(Word), Qt::CaseInsensitive) == 0;
}

void TFormTextParser::ExpectChar(char C)
{
    if (!IsChar(C)) Error(QStringLiteral("'%1' expected but %2 found").arg(QLatin1Char(C)).arg(Describe()));
    Next();
}

QString TFormTextParser::ExpectSymbol(const char* What)
{
    if (FToken != Token::Symbol)
        Error(QStringLiteral("%1 expected but %2 found").arg(QLatin1String(What), Describe()));
    if (FText.size() > 255) Error(QStringLiteral("Identifier too long"));
    const QString s = FText;
    Next();
    return s;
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
    QString name;
    QString className = ExpectSymbol("Class name");
    qint64 childPos = 0;
    if (IsChar(':')) {
        Next();
        name = className;
        className = ExpectSymbol("Class name");
        if (IsChar('[')) {
            Next();
            if (FToken != Token::Integer) Error(QStringLiteral("Integer expected but %1 found").arg(Describe()));
            bool ok = false;
            childPos = FText.toLongLong(&ok);
            if (!ok) Error(QStringLiteral("Integer out of range"));
            Next();
            ExpectChar(']');
            flags |= 2;
        }
    }
    // The class name's length byte comes first in the stream; from 240 on it would read as the
    // inherited/inline flag byte.
    if (className.size() >= 0xF0) Error(QStringLiteral("Class name too long"));
    if (flags) {
        const char prefix = static_cast<char>(0xF0 | flags);
        FOut.WriteBuffer(&prefix, 1);
        if (flags & 2) FOut.WriteInteger(childPos);
    }
    FOut.WriteStr(className.toLatin1());
    FOut.WriteStr(name.toLatin1());
    while (!IsSymbol("end") && !IsSymbol("object") && !IsSymbol("inherited") && !IsSymbol("inline")) {
        if (FToken == Token::End) Error(QStringLiteral("'end' expected but end of text found"));
        ParseProperty(Depth);
    }
    FOut.WriteListEnd();
    while (!IsSymbol("end")) {
        if (FToken == Token::End) Error(QStringLiteral("'end' expected but end of text found"));
        ParseObject(Depth + 1);
    }
    Next();
    FOut.WriteListEnd();
}

void TFormTextParser::ParseProperty(int Depth)
{
    // Words that start a child object cannot name a property: the text would read back as one.
    if (IsSymbol("object") || IsSymbol("inherited") || IsSymbol("inline"))
        Error(QStringLiteral("Property name expected but keyword found"));
    QString name = ExpectSymbol("Property name");
    while (IsChar('.')) {
        Next();
        name += QLatin1Char('.') + ExpectSymbol("Property name");
    }
    if (name.size() > 255) Error(QStringLiteral("Property name too long"));
    FOut.WriteStr(name.toLatin1());
    ExpectChar('=');
    ParseValue(Depth + 1);
}

void TFormTextParser::ParseValue(int Depth)
{
    if (Depth > MaxDepth) Error(QStringLiteral("Form nested too deeply"));
    switch (FToken) {
    case Token::Integer: {
        bool ok = false;
        const qlonglong v = FText.startsWith(QLatin1Char('$'))
                                ? static_cast<qlonglong>(FText.mid(1).toULongLong(&ok, 16))
                                : FText.toLongLong(&ok);
        if (!ok) Error(QStringLiteral("Integer %1 out of range").arg(FText));
        FOut.WriteInteger(v);
        Next();
        return;
    }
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
            QString ident = ExpectSymbol("Identifier");
            while (IsChar('.')) { // a reference into another component: Form1.ImageList1
                Next();
                ident += QLatin1Char('.') + ExpectSymbol("Identifier");
            }
            if (ident.size() > 255) Error(QStringLiteral("Identifier too long"));
            FOut.WriteIdent(ident);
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

void TFormTextParser::ParseFloat()
{
    const char suffix = FChar.isNull() ? 0 : static_cast<char>(FChar.unicode());
    const auto e = TextToExtended(FText.toLatin1());
    if (!e) Error(QStringLiteral("Invalid float %1").arg(FText));
    const double d = e->ToDouble();
    switch (suffix) {
    case 's': {
        if (std::fabs(d) > 3.4028234663852886e38) Error(QStringLiteral("Invalid float %1").arg(FText));
        const auto bits = std::bit_cast<uint32_t>(static_cast<float>(d));
        FOut.WriteValue(TValueType::vaSingle);
        for (int i = 0; i < 4; ++i) FOut.WriteBuffer(reinterpret_cast<const char*>(&bits) + i, 1);
        break;
    }
    case 'd': {
        if (!std::isfinite(d)) Error(QStringLiteral("Invalid float %1").arg(FText));
        const auto bits = std::bit_cast<uint64_t>(d);
        FOut.WriteValue(TValueType::vaDate);
        FOut.WriteBuffer(&bits, 8);
        break;
    }
    case 'c': {
        // Ten-thousandths, exactly when the text has at most four decimals.
        int64_t bits = 0;
        const QStringList parts = FText.split(QLatin1Char('.'));
        bool ok = parts.size() <= 2 && !FText.contains(QLatin1Char('E'), Qt::CaseInsensitive) &&
                  (parts.size() == 1 || parts[1].size() <= 4);
        if (ok) {
            const QString digits = parts[0] + (parts.size() == 2 ? parts[1] : QString()) +
                                   QString(4 - (parts.size() == 2 ? parts[1].size() : 0), QLatin1Char('0'));
            bits = digits.toLongLong(&ok);
        }
        if (!ok) {
            const double scaled = std::nearbyint(d * 10000.0);
            if (!(std::fabs(scaled) < 9.2e18)) Error(QStringLiteral("Invalid float %1").arg(FText));
            bits = static_cast<int64_t>(scaled);
        }
        FOut.WriteValue(TValueType::vaCurrency);
        FOut.WriteBuffer(&bits, 8);
        break;
    }
    default:
        FOut.WriteValue(TValueType::vaExtended);
        FOut.WriteBuffer(e->Bytes.data(), 10);
    }
    Next();
}

void TFormTextParser::ParseString()
{
    QString s = FText;
    Next();
    while (IsChar('+')) {
        Next();
        if (FToken != Token::String) Error(QStringLiteral("String expected but %1 found").arg(Describe()));
        s += FText;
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
            members << ExpectSymbol("Set member");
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
    int high = -1;
    for (;;) {
        SkipBlanks();
        if (FPos >= FSource.size()) Error(QStringLiteral("'}' expected but end of text found"));
        const QChar c = FSource[FPos];
        if (c == QLatin1Char('}')) break;
        const int v = HexValue(c);
        if (v < 0) {
            FTokenLine = FLine;
            FTokenColumn = FPos - FLineStart + 1;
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
        if (IsChar('[')) {
            Next();
            if (FToken != Token::Integer) Error(QStringLiteral("Integer expected but %1 found").arg(Describe()));
            bool ok = false;
            const qlonglong index = FText.toLongLong(&ok);
            if (!ok) Error(QStringLiteral("Integer out of range"));
            FOut.WriteInteger(index);
            Next();
            ExpectChar(']');
        }
        FOut.WriteListBegin();
        while (!IsSymbol("end")) {
            if (FToken == Token::End) Error(QStringLiteral("'end' expected but end of text found"));
            ParseProperty(Depth + 1);
        }
        Next();
        FOut.WriteListEnd();
    }
    Next();
    FOut.WriteListEnd();
}
