#pragma once
// A hot spot described in one table row, as the export tests lay out every kind of outline.
#include <vistrel/control/Vistrel.h>

#include <QRect>

struct TSpotLayout {
    const char* Name;
    TSpotShapeType Shape;
    QRect Bounds;   // rectangles and ellipses
    TPoints Points; // polygons
    int Angle;
};

/** Adds Layout to Control as a hot spot named Layout.Name, with Hint; returns it. */
inline THotSpot* AddSpot(TVistrel& Control, const TSpotLayout& Layout, const QString& Hint = {})
{
    THotSpot* spot = Control.HotSpots()->Add();
    spot->SetShapeType(Layout.Shape);
    spot->SetName(QString::fromUtf8(Layout.Name));
    spot->SetHint(Hint);
    if (Layout.Shape == stPolygon) spot->SetPoints(Layout.Points);
    else spot->SetBounds(Layout.Bounds.left(), Layout.Bounds.top(), Layout.Bounds.left() + Layout.Bounds.width(),
                         Layout.Bounds.top() + Layout.Bounds.height());
    spot->SetAngle(Layout.Angle);
    return spot;
}
