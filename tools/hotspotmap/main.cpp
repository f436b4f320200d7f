// hotspotmap: traces regions of a picture and converts HTML image maps to and from form files,
// with the authoring library the editor uses.
#include "Commands.h"
#include <vistrel/core/HeadlessSession.h>

#include <QApplication>
#include <cstdio>

namespace {

const char* const Usage =
    "Usage: hotspotmap trace PICTURE --at X,Y [--tolerance T] [--max-error E]\n"
    "       hotspotmap import-html MAP.html --picture PICTURE [--map NAME] -o FORM\n"
    "       hotspotmap export-html FORM [-o PAGE.html] [--picture PICTURE] [--title TEXT] [--fragment]\n"
    "       hotspotmap export-web FORM [-o PAGE.html] [--title TEXT]\n"
    "       hotspotmap export-picture FORM -o PICTURE\n"
    "\n"
    "trace        prints the outline of the region around pixel X,Y whose colours lie within T\n"
    "             of that pixel's in each of red, green and blue (default 32), simplified to E\n"
    "             pixels (default 1), as one line of x,y pairs\n"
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
    "\n"
    "Exit status: 0 done, 1 unreadable or malformed input or unwritable output, 2 bad\n"
    "arguments or an HTML file without the <map>. Nothing is written on failure (but the page\n"
    "stays when export-html writes it and then cannot write its picture).\n";

struct TCommand {
    const char* Name;
    void (*Run)(const QStringList& Args);
};

// One row per command; each runs in a file of its own.
const TCommand Commands[] = {
    {"trace", RunTrace},
    {"import-html", RunImportHtml},
    {"export-html", RunExportHtml},
    {"export-web", RunExportWeb},
    {"export-picture", RunExportPicture},
};

int Run(const QStringList& Args)
{
    const QString command = Args.value(0);
    if (command == QLatin1String("-h") || command == QLatin1String("--help")) {
        std::fputs(Usage, stdout);
        return 0;
    }
    for (const TCommand& c : Commands) {
        if (command == QLatin1String(c.Name)) {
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
    QApplication app(argc, argv);
    try {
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
