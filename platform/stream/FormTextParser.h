#pragma once
// TFormTextParser: reads the text notation of a form and writes the binary form stream.
#include "DecimalNumber.h"
#include "ValueWriter.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QIODevice;

/** Text form (UTF-8) to binary form stream. Errors raise EReadError naming what was expected
    and the line and column (in UTF-16 units) where the text went wrong. The scanner reads the
    UTF-8 bytes in place: symbols and numbers are views into the text, only strings are decoded. */
class TFormTextParser {
public:
    explicit TFormTextParser(const QByteArray& Text);
    QByteArray Convert();
    /** The binary written to Sink in chunks; a refused write raises EStreamError. */
    void Convert(QIODevice& Sink);

private:
    enum class Token { End, Symbol, Integer, Float, String, Char };

    void ParseForm();
    void Flush();
    void Next();
    void SkipBlanks();
    void ScanNumber();
    void ScanString();
    void ScanQuoted();
    void ScanCharCode();
    [[noreturn]] void Error(const QString& Message) const;
    QString Describe() const;
    QString TokenText() const { return QString::fromLatin1(FText); }
    bool IsChar(char C) const { return FToken == Token::Char && FChar == QLatin1Char(C); }
    bool IsSymbol(const char* Word) const;
    void ExpectChar(char C);
    QByteArrayView ExpectSymbol(const char* What);
    /** A symbol, or symbols joined by dots (Font.Style, Form1.ImageList1), at most 255 bytes. */
    QByteArray ExpectDottedSymbol(const char* What, const QString& TooLong);
    /** The decimal integer of "[n]" after a child object's or a collection item's name. */
    qint64 ExpectIndex();

    void ParseObject(int Depth);
    void ParseProperty(int Depth);
    void ParseValue(int Depth);
    void ParseInteger();
    void ParseFloat();
    void ParseString();
    void ParseSet();
    void ParseBinary();
    void ParseCollection(int Depth);

    QByteArray FSource;
    const char* FEnd = nullptr;
    const char* FPos = nullptr;
    int FLine = 1;
    const char* FLineStart = nullptr;
    // The current token and where it starts.
    Token FToken = Token::End;
    QByteArrayView FText;  // a symbol's or number's text
    QString FString;       // a string's value
    QChar FChar;           // a single character, or a float's suffix (s, d, c) or none
    TDecimalNumber FNumber;     // a number's digits and exponent, valid when FNumberSplit
    bool FNumberSplit = false;  // false past 36 significant digits or a 7-digit exponent
    int FTokenLine = 1;
    const char* FTokenLineStart = nullptr;
    const char* FTokenStart = nullptr;
    TValueWriter FOut;
    QIODevice* FSink = nullptr;
};
