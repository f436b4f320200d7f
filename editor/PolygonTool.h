#pragma once
// TPolygonTool: draws a polygon a click per vertex, closed by a double click or Enter.
#include "CanvasTool.h"

#include <vistrel/control/SpotShapeType.h>

/** Each click adds a vertex; a double click or Enter closes the polygon into a hot spot (three
    vertices or more), Escape drops it. */
class TPolygonTool : public TCanvasTool {
public:
    using TCanvasTool::TCanvasTool;

    void Press(const TToolEvent& Event) override;
    void Move(const TToolEvent& Event) override;
    void DoubleClick(const TToolEvent& Event) override;
    bool Key(QKeyEvent& Event) override;
    void Deactivate() override { Abandon(); }
    void PaintPreview(QPainter& Painter) const override;

    void Close();
    void Abandon();
    const TPoints& InProgress() const { return FVertices; }

private:
    TPoints FVertices;
    QPointF FPointer{-1, -1};  // picture point of the pointer, for the next edge
    bool FPointerKnown = false;
};
