// hotspotmap trace-all: every region of a colour-coded map as a named hot spot of a new form.
#include "Commands.h"

#include <vistrel/authoring/ColourTable.h>
#include <vistrel/authoring/MapDocument.h>
#include <vistrel/authoring/MapTracer.h>
#include <vistrel/control/Vistrel.h>
#include <vistrel/graphics/Graphic.h>

#include <cstdio>
#include <optional>

void RunTraceAll(const QStringList& Args)
{
    const TArguments a = Parse(Args, {QStringLiteral("--colours"), QStringLiteral("--tolerance"), QStringLiteral("--max-error"),
                                      QStringLiteral("--min-area"), QStringLiteral("--lines"), QStringLiteral("-o")});
    const QString picture = a.OneFile();
    const QString output = a.Required("-o");
    TMapTraceOptions options;
    options.Tolerance = static_cast<int>(a.Number("--tolerance", 0, 0, 255));
    options.MaxError = a.Number("--max-error", 0.5, 0, 1e6);
    options.MinArea = static_cast<int>(a.Number("--min-area", 64, 0, 1e9));
    options.LineWidth = static_cast<int>(a.Number("--lines", 2, 0, 64));
    const QString tablePath = a.Option("--colours");
    std::optional<std::vector<TColourTableRow>> table;
    // A table's faults name its file and line themselves: exit status 1 like any bad input.
    if (!tablePath.isEmpty()) table = ReadColourTable(ReadFile(tablePath), tablePath);
    TMapDocument document;
    document.NewFromPicture(picture);
    // Traced from the pixels the control shows, decoded as the control decodes them.
    const TGraphic* graphic = document.Control()->Picture()->Graphic();
    if (!graphic || graphic->Image().isNull()) throw TFileError{picture, QStringLiteral("the picture is empty")};
    const TTracedMap map = TraceMap(graphic->Image(), table ? &*table : nullptr, options);
    for (const QString& absent : map.Absent)
        std::fprintf(stderr, "hotspotmap: %s: %s\n", qPrintable(tablePath), qPrintable(absent));
    if (map.Regions.empty()) throw TFileError{picture, QStringLiteral("no region to trace")};
    AddTracedRegions(*document.Control(), map);
    document.SaveAs(output, false);
}
