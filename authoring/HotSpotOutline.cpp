#include "HotSpotOutline.h"

THotSpotOutline THotSpotOutline::Of(const THotSpot& Spot)
{
    return {Spot.ShapeType(), Spot.Angle(), Spot.GetPoints()};
}

THotSpotOutline THotSpotOutline::Box(TSpotShapeType Type, const QRect& Box)
{
    THotSpot scratch(nullptr);
    scratch.SetShapeType(Type);
    scratch.SetBounds(Box.left(), Box.top(), Box.left() + Box.width(), Box.top() + Box.height());
    return Of(scratch);
}

THotSpotOutline THotSpotOutline::Polygon(const TPoints& Vertices)
{
    return {stPolygon, 0, Vertices};
}

void THotSpotOutline::ApplyTo(THotSpot& Spot) const
{
    // The kind first (an ellipse rebuilds its vertices), then the angle (which turns whatever
    // vertices are there), then the vertices, which replace both and set the extents.
    Spot.SetShapeType(Type);
    Spot.SetAngle(Angle);
    Spot.SetPoints(Points);
}
