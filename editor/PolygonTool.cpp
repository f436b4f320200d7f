/*
 * Gathers left clicks as vertices, previews them as an open line to the pointer, and adds the
 * finished polygon through the canvas's undo stack. Close ends the drawing from a double click or
 * Enter, while Abandon drops it on Escape or when the tool is deactivated.
 */
#include "PolygonTool.h"

#include "MapCanvas.h"

#include <vistrel/authoring/EditCommands.h>

#include <QKeyEvent>
#include <QPainter>
#include <QUndoStack>

void TPolygonTool::Press(const TToolEvent& Event)
{
    if (Event.Button != Qt::LeftButton) return;
    FVertices.push_back(Event.Picture);
    FCanvas.update();
}

void TPolygonTool::Move(const TToolEvent& Event)
{
    FPointer = Event.Picture;
    FPointerKnown = true;
    if (!FVertices.empty()) FCanvas.update();
}

void TPolygonTool::DoubleClick(const TToolEvent& Event)
{
    if (Event.Button == Qt::LeftButton) Close();
}

bool TPolygonTool::Key(QKeyEvent& Event)
{
    switch (Event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: Close(); return true;
    case Qt::Key_Escape:
        // With nothing drawn, Escape is reported as not handled.
        if (FVertices.empty()) return false;
        Abandon();
        return true;
    default: return false;
    }
}

void TPolygonTool::Close()
{
    // The vertices are taken out first, so the tool is ready for a new polygon whichever way this
    // method returns.
    TPoints vertices = std::exchange(FVertices, {});
    // A double click's own press left a second vertex on the last one.
    if (vertices.size() >= 2 && vertices.back() == vertices[vertices.size() - 2]) vertices.pop_back();
    FCanvas.update();
    if (!FCanvas.Spots()) return;
    if (vertices.size() < 3) {
        if (!vertices.empty()) FCanvas.Notice(TMapCanvas::tr("A polygon needs three vertices or more"));
        return;
    }
    auto* command = new TAddHotSpotCommand(*FCanvas.Spots(), THotSpotOutline::Polygon(vertices),
                                           TMapCanvas::tr("Draw polygon"));
    FCanvas.Stack().push(command);
    // The stack owns the command now, and push has already run its redo by the time the index is
    // read.
    FCanvas.SetSelection({command->Index()});
}

void TPolygonTool::Abandon()
{
    FVertices.clear();
    FCanvas.update();
}

void TPolygonTool::PaintPreview(QPainter& Painter) const
{
    if (FVertices.empty()) return;
    Painter.setPen(TMapCanvas::PreviewPen());
    Painter.setBrush(Qt::NoBrush);
    QPolygonF line(QList<QPointF>(FVertices.begin(), FVertices.end()));
    if (FPointerKnown) line << FPointer;
    Painter.drawPolyline(line);
}
