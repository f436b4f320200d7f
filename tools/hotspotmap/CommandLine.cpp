/*
 * Sorts a command's words into files and options, checks the values the commands ask for, and
 * reads and writes their data. Parse fills a TArguments, whose methods then look options up by
 * name with the dashes included. Mistakes in the words are thrown as TUsageError and failed reads
 * or writes as TFileError, so nothing here ends the program.
 */
#include "CommandLine.h"

#include <vistrel/core/WholeFile.h>

#include <QFile>
#include <cstdio>

// Default stands in only for an option that was not given; one given with an empty value returns
// that empty value.
QString TArguments::Option(const char* Name, const QString& Default) const
{
    const auto found = Options.find(QLatin1String(Name));
    return found == Options.end() ? Default : found->second;
}

bool TArguments::Has(const char* Name) const
{
    return Options.count(QLatin1String(Name)) > 0;
}

QString TArguments::Required(const char* Name) const
{
    if (!Has(Name)) throw TUsageError{QStringLiteral("%1 needs %2").arg(Command, QLatin1String(Name))};
    return Option(Name);
}

QString TArguments::OneFile() const
{
    if (Files.size() != 1) throw TUsageError{QStringLiteral("%1 takes one input file").arg(Command)};
    return Files.first();
}

// An empty value counts as not given. Low and High themselves are accepted, and Default is
// returned without a range check.
double TArguments::Number(const char* Name, double Default, double Low, double High) const
{
    const QString text = Option(Name);
    if (text.isEmpty()) return Default;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || v < Low || v > High)
        throw TUsageError{QStringLiteral("%1 takes a number from %2 to %3, not %4")
                              .arg(QLatin1String(Name)).arg(Low).arg(High).arg(text)};
    return v;
}

// Files and options may be mixed, and a repeated option keeps its last value. With no words at
// all, Command is empty.
TArguments Parse(const QStringList& Args, const QStringList& Known, const QStringList& Flags)
{
    TArguments a;
    a.Command = Args.value(0);
    for (int i = 1; i < Args.size(); ++i) {
        QString arg = Args[i];
        if (arg == QLatin1String("--output")) arg = QStringLiteral("-o");
        // A lone "-" counts as a file name, not as an option.
        if (!arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            a.Files << arg;
        } else if (Flags.contains(arg)) {
            a.Options[arg] = QString();
        } else if (!Known.contains(arg)) {
            throw TUsageError{QStringLiteral("unknown option %1 for %2").arg(arg, a.Command)};
        } else if (i + 1 >= Args.size()) {
            throw TUsageError{QStringLiteral("option %1 needs a value").arg(arg)};
        } else {
            // Takes the next word whatever it looks like, even one that starts with a dash.
            a.Options[arg] = Args[++i];
        }
    }
    return a;
}

QPoint ParsePoint(const QString& Text, const char* Option)
{
    const QStringList parts = Text.split(QLatin1Char(','));
    bool okX = false, okY = false;
    // value() gives an empty string for a missing part, so "12" fails on Y without reading past
    // the list; "1,2,3" parses here but is refused by the size check.
    const QPoint p(parts.value(0).toInt(&okX), parts.value(1).toInt(&okY));
    if (parts.size() != 2 || !okX || !okY)
        throw TUsageError{QStringLiteral("%1 takes X,Y, not %2").arg(QLatin1String(Option), Text)};
    return p;
}

QByteArray ReadFile(const QString& Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly)) throw TFileError{Path, file.errorString()};
    return file.readAll();
}

void Write(const QString& Path, const QByteArray& Data)
{
    const bool standardOutput = Path.isEmpty() || Path == QLatin1String("-");
    const QString error = standardOutput ? WriteStandardOutput(Data) : WriteWholeFile(Path, Data);
    if (!error.isEmpty()) throw TFileError{standardOutput ? QStringLiteral("standard output") : Path, error};
}
