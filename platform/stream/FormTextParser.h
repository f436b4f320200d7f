#pragma once
// TFormTextParser: reads the text notation of a form and writes the binary form stream.
#include "ValueWriter.h"

#include <QByteArray>
#include <QString>

/** Text form (UTF-8) to binary form stream. Errors raise EReadError naming what was expected
    and the line and column where the text went wrong. */
class TFormTextParser {
public:
    explicit TFormTextParser(const QByteArray& Text);
    QByteArray Convert();

private:
    enum class Token { End, Symbol, Integer, Float, String, Char };

    void Next();
    void SkipBlanks();
    void ScanNumber();
    void ScanString();
    [[noreturn]] void Error(const QString& Message) const;
    QString Describe() const;
    bool IsChar(char C) const { return FToken == Token::Char && FChar == QLatin1Char(C); }
    bool IsSymbol(const char* Word) const;
    void ExpectChar(char C);
    QString ExpectSymbol(const char* What);

    void ParseObject(int Depth);
    void ParseProperty(int Depth);
    void ParseValue(int Depth);
    void ParseFloat();
    void ParseString();
    void ParseSet();
    void ParseBinary();
    void ParseCollection(int Depth);

    QString FSource;
    qsizetype FPos = 0;
    int FLine = 1;
    qsizetype FLineStart = 0;
    // The current token and where it starts.
    Token FToken = Token::End;
    QString FText;
    QChar FChar;
    int FTokenLine = 1;
    qsizetype FTokenColumn = 1;
    TValueWriter FOut;
};
