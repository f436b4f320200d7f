#pragma once
// THotSpotOutline: a hot spot's outline as a value, taken from and written back to a hot spot.
#include <vistrel/control/HotSpot.h>

#include <QRect>

/** A hot spot's outline as the model keeps it (kind, angle, vertices); written back through the
    hot spot's own writers, it gives back the same extents and hit test. */
struct THotSpotOutline {
    TSpotShapeType Type = stRectangle;
    int Angle = 0;
    TPoints Points;

    static THotSpotOutline Of(const THotSpot& Spot);
    /** A rectangle or ellipse spanning Box, as SetBounds makes it. */
    static THotSpotOutline Box(TSpotShapeType Type, const QRect& Box);
    /** A polygon through Vertices, unturned. */
    static THotSpotOutline Polygon(const TPoints& Vertices);
    /** Writes this outline onto Spot: its kind, its angle, then its vertices. */
    void ApplyTo(THotSpot& Spot) const;
    bool operator==(const THotSpotOutline&) const = default;
};
