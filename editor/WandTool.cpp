#include "WandTool.h"

#include "MapCanvas.h"

#include <vistrel/authoring/EditCommands.h>

#include <QUndoStack>

void TWandTool::Press(const TToolEvent& Event)
{
    if (Event.Button != Qt::LeftButton || !FCanvas.Spots()) return;
    const QPolygon traced = TraceRegion(FCanvas.PictureImage(), Event.Pixel, FOptions);
    if (traced.size() < 3) {
        FCanvas.Notice(TMapCanvas::tr("Nothing to trace at %1, %2").arg(Event.Pixel.x()).arg(Event.Pixel.y()));
        return;
    }
    const TPoints vertices(traced.begin(), traced.end());
    auto* command = new TAddHotSpotCommand(*FCanvas.Spots(), THotSpotOutline::Polygon(vertices),
                                           TMapCanvas::tr("Trace"));
    FCanvas.Stack().push(command);
    FCanvas.SetSelection({command->Index()});
    FCanvas.Notice(TMapCanvas::tr("Traced a polygon of %1 vertices").arg(traced.size()));
}
