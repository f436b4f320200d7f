// hotspotmap: traces regions of a picture and converts HTML image maps and SVG drawings to and
// from form files, with the authoring library the editor uses.
#include "Commands.h"
#include <vistrel/core/HeadlessSession.h>

#include <QApplication>
#include <cstdio>

namespace {

// Turns the command line into one call of a command function and turns whatever that function
// throws into a message and an exit status. The first argument is looked up in a table of names
// and function pointers, and the function found receives the whole argument list. Commands return
// nothing: a normal return means status 0, and failure is signalled only by an exception, which
// main catches. This text and the table are separate, so a new command has to be added to both.
const char* const Usage =
    "Usage: hotspotmap trace PICTURE --at X,Y [--tolerance T] [--max-error E]\n"
    "       hotspotmap trace-all PICTURE [--colours TABLE] [--tolerance T] [--max-error E]\n"
    "                            [--min-area A] [--lines W] -o FORM\n"
    "       hotspotmap import-html MAP.html --picture PICTURE [--map NAME] -o FORM\n"
    "       hotspotmap export-html FORM [-o PAGE.html] [--picture PICTURE] [--title TEXT] [--fragment]\n"
    "       hotspotmap export-web FORM [-o PAGE.html] [--title TEXT]\n"
    "       hotspotmap export-picture FORM -o PICTURE\n"
    "       hotspotmap import-svg DRAWING.svg [--picture PICTURE] [--max-error E] -o FORM\n"
    "       hotspotmap export-svg FORM [-o DRAWING.svg]\n"
    "\n"
    "trace        prints the outline of the region around pixel X,Y whose colours lie within T\n"
    "             of that pixel's in each of red, green and blue (default 32), simplified to E\n"
    "             pixels (default 1), as one line of x,y pairs\n"
    "trace-all    writes a text form of a window holding one TVistrel with PICTURE and one hot\n"
    "             spot per region: per row of TABLE (a CSV with name and colour #rrggbb, or x and\n"
    "             y for the area around a pixel; hint and id optional), or without one per colour\n"
    "             of A pixels or more (default 64) but the border's; colours within T (default 0),\n"
    "             lines of no region up to W pixels (default 2) given to the nearest, borders\n"
    "             simplified to E pixels (default 0.5), each once for both neighbours\n"
    "import-html  writes a text form of a window holding one TVistrel with PICTURE and one hot\n"
    "             spot per <area> of the first <map> (or the one named NAME)\n"
    "             (ellipses come back as polygons, turned shapes with angle 0: HTML cannot\n"
    "             say more; each area answers at the same pixels)\n"
    "export-html  writes a UTF-8 page with an <img usemap> and its <map> for the first TVistrel\n"
    "             of FORM (text or binary), each area answering a browser at exactly the\n"
    "             pixels the control answers for its hot spot; the picture, at the control's\n"
    "             size, goes to PICTURE (default: PAGE's name with .png; without -o the page\n"
    "             goes to standard output, names FORM's name with .png and no picture is\n"
    "             written unless --picture says where); --fragment writes the <img> and <map>\n"
    "             alone\n"
    "export-web   writes one self-contained interactive page (picture included) with the\n"
    "             control's looks, selection, hints and keyboard, to standard output without -o\n"
    "export-picture  writes the picture as the control shows it, at the control's size\n"
    "             (the format follows PICTURE's suffix)\n"
    "import-svg   writes a text form of a window holding one TVistrel and one hot spot per\n"
    "             path, rect, circle, ellipse, polygon or closed polyline with an id, and per g\n"
    "             with an id (its shapes one hot spot): the id its name, its <title> its hint;\n"
    "             curves within E pixels (default 0.5). The picture is PICTURE fitted to the\n"
    "             drawing's viewBox, or else the drawing itself as Qt SVG draws it\n"
    "export-svg   writes the picture (embedded as PNG) and one <path> per hot spot of the first\n"
    "             TVistrel of FORM, following what the control hit-tests, to standard output\n"
    "             without -o\n"
    "\n"
    "Exit status: 0 done, 1 unreadable or malformed input or unwritable output, 2 bad\n"
    "arguments or an HTML file without the <map>. Nothing is written on failure (but the page\n"
    "stays when export-html writes it and then cannot write its picture).\n";

// Pairs the word typed on the command line with the function that carries it out; a failing
// function has to throw, as it has no result to return.
struct TCommand {
    const char* Name;
    void (*Run)(const QStringList& Args);
};

// One row per command; each runs in a file of its own.
const TCommand Commands[] = {
    {"trace", RunTrace},
    {"trace-all", RunTraceAll},
    {"import-html", RunImportHtml},
    {"export-html", RunExportHtml},
    {"export-web", RunExportWeb},
    {"export-picture", RunExportPicture},
    {"import-svg", RunImportSvg},
    {"export-svg", RunExportSvg},
};

// Searches the table from the top for an exact, case-sensitive match, so "trace" runs RunTrace
// while "Trace" is unknown. Returns 0 after help or a finished command; errors pass through to
// main as exceptions.
int Run(const QStringList& Args)
{
    // value(0) gives an empty string when the list is empty, where at(0) would be out of range;
    // that empty string becomes "no command" below.
    const QString command = Args.value(0);
    if (command == QLatin1String("-h") || command == QLatin1String("--help")) {
        // Help that was asked for goes to standard output with status 0, whereas after a usage
        // error main sends the same text to standard error with status 2.
        std::fputs(Usage, stdout);
        return 0;
    }
    for (const TCommand& c : Commands) {
        if (command == QLatin1String(c.Name)) {
            // Args still has the command's own name at index 0, so the parsing done by each
            // command has to allow for it.
            c.Run(Args);
            return 0;
        }
    }
    throw TUsageError{command.isEmpty() ? QStringLiteral("no command") : QStringLiteral("unknown command %1").arg(command)};
}

}  // namespace

int main(int argc, char** argv)
{
    // The control is a widget; a command line tool needs no screen for it.
    const THeadlessSession session;
    // Widgets need a living QApplication, so it is created before any command can build a
    // document. Being declared after the session, it is also destroyed before it.
    QApplication app(argc, argv);
    try {
        // mid(1) drops the program's name, which puts the command at index 0 where Run looks for
        // it.
        return Run(QApplication::arguments().mid(1));
    } catch (const TUsageError& e) {
        std::fprintf(stderr, "hotspotmap: %s\n%s", qPrintable(e.Message), Usage);
        return 2;
    } catch (const TFileError& e) {
        std::fprintf(stderr, "hotspotmap: %s: %s\n", qPrintable(e.File), qPrintable(e.Message));
        // The error carries its own status because file errors do not all end alike: the usage
        // text promises 2 for an HTML file without the map and 1 for other bad input.
        return e.Status;
    } catch (const std::exception& e) {
        // The library's errors already name their file.
        std::fprintf(stderr, "hotspotmap: %s\n", e.what());
        // Handlers are tried in order, so this general one has to stay last to leave the two
        // specific types their own messages and statuses.
        return 1;
    }
}
