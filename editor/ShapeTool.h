#pragma once
// TShapeTool: draws a rectangle or an ellipse by dragging from one corner to the other.
#include "CanvasTool.h"

#include <vistrel/control/SpotShapeType.h>

/** Rectangle or ellipse: a drag spans the new hot spot's box; a drag with no width or height
    makes nothing. */
class TShapeTool : public TCanvasTool {
public:
    TShapeTool(TMapCanvas& Canvas, TSpotShapeType Type) : TCanvasTool(Canvas), FType(Type) {}

    void Press(const TToolEvent& Event) override;
    void Move(const TToolEvent& Event) override;
    void Release(const TToolEvent& Event) override;
    void Deactivate() override { FDragging = false; }
    bool Dragging() const override { return FDragging; }
    void PaintPreview(QPainter& Painter) const override;

private:
    TSpotShapeType FType;
    bool FDragging = false;
    QPointF FFrom;
    QPointF FTo;
};
