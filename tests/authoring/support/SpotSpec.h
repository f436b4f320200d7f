#pragma once
// A hot spot described in one table row, as the export tests lay out every kind of outline.
#include <vistrel/control/Vistrel.h>

#include <QRect>

struct TSpotSpec {
    const char* Name;
    TSpotShapeType Shape;
    QRect Bounds;   // rectangles and ellipses
    TPoints Points; // polygons
    int Angle;
};

/** Adds Spec to Control as a hot spot named Spec.Name, with Hint; returns it. */
inline THotSpot* AddSpot(TVistrel& Control, const TSpotSpec& Spec, const QString& Hint = {})
{
    THotSpot* spot = Control.HotSpots()->Add();
    spot->SetShapeType(Spec.Shape);
    spot->SetName(QString::fromUtf8(Spec.Name));
    spot->SetHint(Hint);
    if (Spec.Shape == stPolygon) spot->SetPoints(Spec.Points);
    else spot->SetBounds(Spec.Bounds.left(), Spec.Bounds.top(), Spec.Bounds.left() + Spec.Bounds.width(),
                         Spec.Bounds.top() + Spec.Bounds.height());
    spot->SetAngle(Spec.Angle);
    return spot;
}
