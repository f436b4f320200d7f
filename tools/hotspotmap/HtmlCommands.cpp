// hotspotmap import-html and export-html: HTML image maps to and from form files.
#include "Commands.h"

#include <vistrel/authoring/HtmlImageMap.h>
#include <vistrel/authoring/MapDocument.h>
#include <vistrel/authoring/WebExport.h>
#include <vistrel/control/Vistrel.h>

#include <QDir>
#include <QFileInfo>
#include <cstdio>

// Checks the arguments before reading anything, then turns the page's areas into hot spots on a
// new document. Warnings and dropped links are reported on standard error and do not stop the
// import.
void RunImportHtml(const QStringList& Args)
{
    const TArguments a = Parse(Args, {QStringLiteral("--picture"), QStringLiteral("--map"), QStringLiteral("-o")});
    const QString html = a.OneFile();
    const QString picture = a.Required("--picture");
    const QString output = a.Required("-o");
    THtmlImageMap map;
    try {
        map = ReadHtmlImageMap(ReadFile(html), a.Option("--map"));
    } catch (const ENoImageMap& e) {
        // Only a missing map gets status 2; a page that cannot be read leaves ReadFile as a
        // TFileError with status 1.
        throw TFileError{html, e.Message(), 2};
    }
    for (const QString& warning : map.Warnings)
        std::fprintf(stderr, "hotspotmap: %s: %s\n", qPrintable(html), qPrintable(warning));
    if (map.DroppedLinks > 0)
        std::fprintf(stderr, "hotspotmap: %s: dropped %d link%s (href has no place in a hot spot)\n",
                     qPrintable(html), map.DroppedLinks, map.DroppedLinks == 1 ? "" : "s");
    TMapDocument document;
    // The document has to be made from the picture first, since the hot spots are added to its
    // control; saving comes last.
    document.NewFromPicture(picture);
    AddHotSpots(*document.Control(), map.Areas);
    document.SaveAs(output, false);
}

namespace {

bool ToStandardOutput(const QString& Path) { return Path.isEmpty() || Path == QLatin1String("-"); }

// Where the page's picture goes: --picture, else beside the page with the page's name; a page
// on standard output names FORM's picture and writes none unless --picture says where.
struct TPicturePlace {
    // File is where the picture is written, empty for nowhere; Source is the reference put in the
    // page.
    QString File;
    QString Source;
};

TPicturePlace PicturePlace(const TArguments& A, const QString& Form, const QString& Page)
{
    const bool stdoutPage = ToStandardOutput(Page);
    // For a page on standard output a placeholder name stands in, so that page.dir() is the
    // working folder.
    const QFileInfo page(stdoutPage ? QStringLiteral("page") : Page);
    QString file = A.Option("--picture");
    // A form "demo/board.txt" gives the source "board.png" and no file to write.
    if (file.isEmpty() && stdoutPage) return {QString(), QFileInfo(Form).completeBaseName() + QLatin1String(".png")};
    if (file.isEmpty()) file = PictureBeside(Page);
    if (ToStandardOutput(file)) throw TUsageError{QStringLiteral("--picture needs a file")};
    // Browsers resolve a relative source against the page's folder, not the working folder: page
    // "out/map.html" with picture "out/img/a.png" gives "img/a.png".
    return {file, page.dir().relativeFilePath(QFileInfo(file).absoluteFilePath())};
}

}  // namespace

void RunExportHtml(const QStringList& Args)
{
    const TArguments a = Parse(Args, {QStringLiteral("-o"), QStringLiteral("--picture"), QStringLiteral("--title")},
                               {QStringLiteral("--fragment")});
    const QString form = a.OneFile();
    const QString page = a.Option("-o");
    // Settled before the form is opened, so an unusable --picture is refused without loading
    // anything.
    const TPicturePlace picture = PicturePlace(a, form, page);
    TMapDocument document;
    document.Open(form);
    THtmlPageOptions options;
    options.PictureSource = picture.Source;
    // Falls back to the form's file name without its last extension; a title given as empty stays
    // empty.
    options.Title = a.Option("--title", QFileInfo(form).completeBaseName());
    options.Fragment = a.Has("--fragment");
    // Page and picture are both built in memory before either is written, so a failure in building
    // them leaves no output behind.
    const QByteArray html = WriteHtmlImageMap(*document.Control(), options);
    const QByteArray image = picture.File.isEmpty() ? QByteArray() : PictureData(*document.Control(), picture.File);
    // The page first: a failure to write it (the output asked for) then leaves nothing new.
    Write(page, html);
    if (!picture.File.isEmpty()) Write(picture.File, image);
}
