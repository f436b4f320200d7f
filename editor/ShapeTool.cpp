/*
 * Draws a new rectangle or ellipse from a drag: the press fixes one corner, moves update the other
 * for the preview, and the release adds the hot spot through the undo stack and selects it.
 */
#include "ShapeTool.h"

#include "MapCanvas.h"

#include <vistrel/authoring/EditCommands.h>

#include <QPainter>
#include <QUndoStack>

void TShapeTool::Press(const TToolEvent& Event)
{
    FDragging = true;
    FFrom = FTo = Event.Picture;
}

void TShapeTool::Move(const TToolEvent& Event)
{
    if (!FDragging) return;
    FTo = Event.Picture;
    FCanvas.update();
}

void TShapeTool::Release(const TToolEvent& Event)
{
    // Ends the drag and tests for one in a single step, so a release after Deactivate adds
    // nothing.
    if (!std::exchange(FDragging, false)) return;
    const QRect box = QRectF(FFrom, Event.Picture).normalized().toRect();
    FCanvas.update();
    if (box.width() < 1 || box.height() < 1 || !FCanvas.Spots()) return;
    auto* command = new TAddHotSpotCommand(*FCanvas.Spots(), THotSpotOutline::Box(FType, box),
                                           FType == stEllipse ? TMapCanvas::tr("Draw ellipse")
                                                              : TMapCanvas::tr("Draw rectangle"));
    // The push comes before Index() is read, since its redo is what adds the hot spot.
    FCanvas.Stack().push(command);
    FCanvas.SetSelection({command->Index()});
}

void TShapeTool::PaintPreview(QPainter& Painter) const
{
    if (!FDragging) return;
    Painter.setPen(TMapCanvas::PreviewPen());
    Painter.setBrush(Qt::NoBrush);
    const QRectF box = QRectF(FFrom, FTo).normalized();
    if (FType == stEllipse) Painter.drawEllipse(box);
    else Painter.drawRect(box);
}
