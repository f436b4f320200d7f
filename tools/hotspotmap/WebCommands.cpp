// hotspotmap export-web and export-picture: the interactive page and the control's picture alone.
#include "Commands.h"

#include <vistrel/authoring/MapDocument.h>
#include <vistrel/authoring/WebExport.h>
#include <vistrel/authoring/WebPage.h>
#include <vistrel/control/Vistrel.h>

#include <QFileInfo>

// Both commands open the form into a TMapDocument and convert its control, one to a page and the
// other to picture data.
void RunExportWeb(const QStringList& Args)
{
    const TArguments a = Parse(Args, {QStringLiteral("-o"), QStringLiteral("--title")});
    const QString form = a.OneFile();
    TMapDocument document;
    document.Open(form);
    // completeBaseName cuts only the last suffix, so without --title a form "maps/europe.v2.txt"
    // gives the title "europe.v2".
    Write(a.Option("-o"), WriteWebPage(*document.Control(), a.Option("--title", QFileInfo(form).completeBaseName())));
}

void RunExportPicture(const QStringList& Args)
{
    const TArguments a = Parse(Args, {QStringLiteral("-o")});
    const QString form = a.OneFile();
    const QString picture = a.Required("-o");
    TMapDocument document;
    document.Open(form);
    // The path is passed twice: as the destination, and to PictureData because its suffix decides
    // the format.
    Write(picture, PictureData(*document.Control(), picture));
}
