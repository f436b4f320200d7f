#pragma once
// What every hotspotmap command shares: its arguments, its two kinds of failure, reading an
// input file and writing an output.
#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <map>

/** Arguments that do not make a command: exit status 2 with the usage. */
struct TUsageError {
    QString Message;
};

/** A failure about one file: exit status 1 (2 when the input lacks what the command needs,
    such as an HTML file without the map). */
struct TFileError {
    QString File;
    QString Message;
    int Status = 1;
};

/** A command's words: its name, its files and its options with their values. */
struct TArguments {
    QString Command;
    QStringList Files;
    std::map<QString, QString> Options;

    QString Option(const char* Name, const QString& Default = {}) const;
    bool Has(const char* Name) const;
    /** The option's value; a usage error when it was not given. */
    QString Required(const char* Name) const;
    /** The one input file; a usage error unless exactly one was given. */
    QString OneFile() const;
    /** The option as a number from Low to High, Default when not given. */
    double Number(const char* Name, double Default, double Low, double High) const;
};

/** Args (the command first) with Known as the options that take a value; `--output` is `-o`.
    Flags is the options that take none (given, their value is empty). */
TArguments Parse(const QStringList& Args, const QStringList& Known, const QStringList& Flags = {});

/** X,Y as a point; a usage error naming Option otherwise. */
QPoint ParsePoint(const QString& Text, const char* Option);

QByteArray ReadFile(const QString& Path);
/** Writes Data to Path whole or not at all, or to standard output when Path is empty or "-". */
void Write(const QString& Path, const QByteArray& Data);
