// hotspotmap: traces regions of a picture and converts HTML image maps to and from form files,
// with the authoring library the editor uses.
#include <vistrel/authoring/HtmlImageMap.h>
#include <vistrel/authoring/MapDocument.h>
#include <vistrel/authoring/RegionTracer.h>
#include <vistrel/control/Vistrel.h>
#include <vistrel/core/WholeFile.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>
#include <cstdio>
#include <map>
#include <optional>

namespace {

const char* const Usage =
    "Usage: hotspotmap trace PICTURE --at X,Y [--tolerance T] [--max-error E]\n"
    "       hotspotmap import-html MAP.html --picture PICTURE [--map NAME] -o FORM\n"
    "       hotspotmap export-html FORM [-o MAP.html]\n"
    "\n"
    "trace        prints the outline of the region around pixel X,Y whose colours lie within T\n"
    "             of that pixel's in each of red, green and blue (default 32), simplified to E\n"
    "             pixels (default 1), as one line of x,y pairs\n"
    "import-html  writes a text form of a window holding one TVistrel with PICTURE and one hot\n"
    "             spot per <area> of the first <map> (or the one named NAME)\n"
    "export-html  writes an <img usemap> (its src: FORM's name with .png) and its <map> for the\n"
    "             first TVistrel of FORM (text or binary), to standard output without -o\n"
    "\n"
    "Exit status: 0 done, 1 unreadable or malformed input or unwritable output, 2 bad\n"
    "arguments or an HTML file without the <map>. Nothing is written on failure.\n";

/** Arguments that do not make a command: exit status 2 with the usage. */
struct TUsageError {
    QString Message;
};

/** A failure about one file: exit status 1 (2 when the HTML has no map). */
struct TFileError {
    QString File;
    QString Message;
    // main returns this as the exit status; ImportHtml sets 2 for a missing map.
    int Status = 1;
};

struct TArguments {
    QString Command;
    QStringList Files;
    // Keyed by the option as typed, dashes included, except that --output is stored as -o.
    std::map<QString, QString> Options;

    QString Option(const char* Name, const QString& Default = {}) const
    {
        const auto found = Options.find(QLatin1String(Name));
        return found == Options.end() ? Default : found->second;
    }
    // Checks for presence, not content: an option given with an empty value passes.
    QString Required(const char* Name) const
    {
        if (!Options.count(QLatin1String(Name))) throw TUsageError{QStringLiteral("%1 needs %2").arg(Command, QLatin1String(Name))};
        return Option(Name);
    }
    QString OneFile() const
    {
        if (Files.size() != 1) throw TUsageError{QStringLiteral("%1 takes one input file").arg(Command)};
        return Files.first();
    }
};

// Splits the arguments after the command into files and option-value pairs. Known lists the
// options this command accepts, so --at is refused for export-html though trace takes it.
TArguments Parse(const QStringList& Args, const QStringList& Known)
{
    TArguments a;
    a.Command = Args.value(0);
    for (int i = 1; i < Args.size(); ++i) {
        QString arg = Args[i];
        if (arg == QLatin1String("--output")) arg = QStringLiteral("-o");
        // A lone "-" counts as a file name, not as an option.
        if (!arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            a.Files << arg;
        } else if (!Known.contains(arg)) {
            throw TUsageError{QStringLiteral("unknown option %1 for %2").arg(arg, a.Command)};
        } else if (i + 1 >= Args.size()) {
            throw TUsageError{QStringLiteral("option %1 needs a value").arg(arg)};
        } else {
            // The value is taken unexamined, so one starting with a dash, as in "--at -1,5", is
            // accepted here. A repeated option keeps its last value.
            a.Options[arg] = Args[++i];
        }
    }
    return a;
}

// Both bounds are inclusive: with 0 to 255, 255 is accepted and 256 is a usage error.
double Number(const TArguments& A, const char* Name, double Default, double Low, double High)
{
    const QString text = A.Option(Name);
    // A missing option and an empty value both give Default, which is not checked against the
    // bounds.
    if (text.isEmpty()) return Default;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || v < Low || v > High)
        throw TUsageError{QStringLiteral("%1 takes a number from %2 to %3, not %4")
                              .arg(QLatin1String(Name)).arg(Low).arg(High).arg(text)};
    return v;
}

QPoint Point(const QString& Text)
{
    const QStringList parts = Text.split(QLatin1Char(','));
    bool okX = false, okY = false;
    // value() gives an empty string for a missing part, so "5" fails in toInt instead of reading
    // past the list. "1,2,3" converts well and is caught by the count of parts.
    const QPoint p(parts.value(0).toInt(&okX), parts.value(1).toInt(&okY));
    if (parts.size() != 2 || !okX || !okY) throw TUsageError{QStringLiteral("--at takes X,Y, not %1").arg(Text)};
    return p;
}

QByteArray ReadFile(const QString& Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly)) throw TFileError{Path, file.errorString()};
    return file.readAll();
}

// An empty Path means standard output, which is what Option("-o") yields when -o was not given.
void Write(const QString& Path, const QByteArray& Data)
{
    if (Path.isEmpty() || Path == QLatin1String("-")) {
        if (std::fwrite(Data.constData(), 1, static_cast<size_t>(Data.size()), stdout) != static_cast<size_t>(Data.size()) ||
            std::fflush(stdout) != 0)
            throw TFileError{QStringLiteral("-"), QStringLiteral("cannot write standard output")};
        return;
    }
    // An empty string means success; otherwise it is the message to report.
    const QString error = WriteWholeFile(Path, Data);
    if (!error.isEmpty()) throw TFileError{Path, error};
}

void Trace(const TArguments& A)
{
    const QString path = A.OneFile();
    const QPoint at = Point(A.Required("--at"));
    // The tolerance is cut to a whole number, so 32.9 acts as 32, while the error bound keeps its
    // fraction.
    const TTraceOptions options{static_cast<int>(Number(A, "--tolerance", 32, 0, 255)),
                                Number(A, "--max-error", 1.0, 0, 1e6)};
    QImageReader reader(path);
    const QImage picture = reader.read();
    if (picture.isNull()) throw TFileError{path, QStringLiteral("not a picture Qt can read (%1)").arg(reader.errorString())};
    const QPolygon outline = TraceRegion(picture, at, options);
    // An empty outline is treated as a failure, and the picture's size is put in the message so
    // that a point outside it is easy to spot.
    if (outline.isEmpty())
        throw TFileError{path, QStringLiteral("nothing to trace at %1,%2 (the picture is %3 x %4)")
                                   .arg(at.x()).arg(at.y()).arg(picture.width()).arg(picture.height())};
    QStringList pairs;
    for (const QPoint& p : outline) pairs << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
    // The empty path sends the line to standard output; three corners would print as "0,0 9,0
    // 9,9".
    Write({}, pairs.join(QLatin1Char(' ')).toUtf8() + '\n');
}

void ImportHtml(const TArguments& A)
{
    // All required arguments are fetched before any file is read, so a usage error comes before a
    // file error.
    const QString html = A.OneFile();
    const QString picture = A.Required("--picture");
    const QString output = A.Required("-o");
    THtmlImageMap map;
    try {
        // Without --map the name is empty, which selects the first map. A TFileError from ReadFile
        // is not caught here and keeps its status of 1.
        map = ReadHtmlImageMap(ReadFile(html), A.Option("--map"));
    } catch (const ENoImageMap& e) {
        throw TFileError{html, e.Message(), 2};
    }
    // Warnings go to standard error and do not stop the import or change its exit status.
    for (const QString& warning : map.Warnings)
        std::fprintf(stderr, "hotspotmap: %s: %s\n", qPrintable(html), qPrintable(warning));
    if (map.DroppedLinks > 0)
        std::fprintf(stderr, "hotspotmap: %s: dropped %d link%s (href has no place in a hot spot)\n",
                     qPrintable(html), map.DroppedLinks, map.DroppedLinks == 1 ? "" : "s");
    // The form is built in memory and saved in the last step, so an error before that leaves the
    // output untouched.
    TMapDocument document;
    document.NewFromPicture(picture);
    AddHotSpots(*document.Control(), map.Areas);
    document.SaveAs(output, false);
}

void ExportHtml(const TArguments& A)
{
    const QString form = A.OneFile();
    TMapDocument document;
    document.Open(form);
    // Drops the directory and the last suffix: "maps/world.v2.dfm" gives "world.v2.png". The name
    // is only written into the HTML; no picture is created or looked for here.
    const QString source = QFileInfo(form).completeBaseName() + QLatin1String(".png");
    Write(A.Option("-o"), WriteHtmlImageMap(*document.Control(), source));
}

int Run(const QStringList& Args)
{
    // value(0) is empty when there are no arguments, which ends in the "no command" error below.
    const QString command = Args.value(0);
    // Help is recognised as the first argument only; after a command, -h is an unknown option.
    if (command == QLatin1String("-h") || command == QLatin1String("--help")) {
        std::fputs(Usage, stdout);
        return 0;
    }
    // Each command gets the whole list, since Parse takes the command's name from its first entry.
    if (command == QLatin1String("trace"))
        Trace(Parse(Args, {QStringLiteral("--at"), QStringLiteral("--tolerance"), QStringLiteral("--max-error")}));
    else if (command == QLatin1String("import-html"))
        ImportHtml(Parse(Args, {QStringLiteral("--picture"), QStringLiteral("--map"), QStringLiteral("-o")}));
    else if (command == QLatin1String("export-html"))
        ExportHtml(Parse(Args, {QStringLiteral("-o")}));
    else
        throw TUsageError{command.isEmpty() ? QStringLiteral("no command") : QStringLiteral("unknown command %1").arg(command)};
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // The control is a widget; a command line tool needs no screen for it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is chosen during construction, so the variable has to be set before this line.
    // It must also exist before a command creates the control, because Qt widgets need a
    // QApplication.
    QApplication app(argc, argv);
    try {
        // mid(1) drops the program's name. Errors thrown anywhere in a command end up in the
        // handlers below, which turn them into a message and an exit status.
        return Run(QApplication::arguments().mid(1));
    } catch (const TUsageError& e) {
        std::fprintf(stderr, "hotspotmap: %s\n%s", qPrintable(e.Message), Usage);
        return 2;
    } catch (const TFileError& e) {
        std::fprintf(stderr, "hotspotmap: %s: %s\n", qPrintable(e.File), qPrintable(e.Message));
        return e.Status;
    } catch (const std::exception& e) {
        // The library's errors already name their file.
        std::fprintf(stderr, "hotspotmap: %s\n", e.what());
        return 1;
    }
}
