// hotspotmap import-html and export-html: HTML image maps to and from form files.
#include "Commands.h"

#include <vistrel/authoring/HtmlImageMap.h>
#include <vistrel/authoring/MapDocument.h>
#include <vistrel/control/Vistrel.h>

#include <QFileInfo>
#include <cstdio>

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
        throw TFileError{html, e.Message(), 2};
    }
    for (const QString& warning : map.Warnings)
        std::fprintf(stderr, "hotspotmap: %s: %s\n", qPrintable(html), qPrintable(warning));
    if (map.DroppedLinks > 0)
        std::fprintf(stderr, "hotspotmap: %s: dropped %d link%s (href has no place in a hot spot)\n",
                     qPrintable(html), map.DroppedLinks, map.DroppedLinks == 1 ? "" : "s");
    TMapDocument document;
    document.NewFromPicture(picture);
    AddHotSpots(*document.Control(), map.Areas);
    document.SaveAs(output, false);
}

void RunExportHtml(const QStringList& Args)
{
    const TArguments a = Parse(Args, {QStringLiteral("-o")});
    const QString form = a.OneFile();
    TMapDocument document;
    document.Open(form);
    const QString source = QFileInfo(form).completeBaseName() + QLatin1String(".png");
    Write(a.Option("-o"), WriteHtmlImageMap(*document.Control(), source));
}
