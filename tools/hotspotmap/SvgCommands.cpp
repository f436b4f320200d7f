// hotspotmap import-svg and export-svg: SVG drawings to and from form files.
#include "Commands.h"

#include <vistrel/authoring/MapDocument.h>
#include <vistrel/authoring/SvgExport.h>
#include <vistrel/authoring/SvgImport.h>
#include <vistrel/control/Vistrel.h>

#include <cstdio>

// Both commands work through a TMapDocument, importing into a new one that is saved as a form and
// exporting from the control of one opened from a form. With --picture, the document is made
// before the drawing is read, because the picture's size goes into the import options. Without it
// the order turns round: the drawing is read first, then rendered to serve as the picture.
void RunImportSvg(const QStringList& Args)
{
    const TArguments a = Parse(Args, {QStringLiteral("--picture"), QStringLiteral("--max-error"), QStringLiteral("-o")});
    const QString svg = a.OneFile();
    const QString output = a.Required("-o");
    TSvgImportOptions options;
    options.MaxError = a.Number("--max-error", 0.5, 0.01, 1000);
    const QByteArray bytes = ReadFile(svg);
    TMapDocument document;
    if (a.Has("--picture")) {
        document.NewFromPicture(a.Required("--picture"));
        options.PictureSize = QSize(document.Control()->Picture()->Width(), document.Control()->Picture()->Height());
    }
    TSvgDrawing drawing;
    try {
        drawing = ReadSvgDrawing(bytes, options);
        // Rendering stays inside the try block so that an ESvgError from it, like one from
        // reading, is reported against the SVG's path.
        if (!a.Has("--picture")) document.NewFromImage(RenderSvgDrawing(bytes, drawing), svg);
    } catch (const ESvgError& e) {
        throw TFileError{svg, e.Message()};
    }
    for (const QString& warning : drawing.Warnings)
        std::fprintf(stderr, "hotspotmap: %s: %s\n", qPrintable(svg), qPrintable(warning));
    AddHotSpots(*document.Control(), drawing.HotSpots);
    document.SaveAs(output, false);
}

void RunExportSvg(const QStringList& Args)
{
    const TArguments a = Parse(Args, {QStringLiteral("-o")});
    TMapDocument document;
    document.Open(a.OneFile());
    Write(a.Option("-o"), WriteSvgDrawing(*document.Control()));
}
