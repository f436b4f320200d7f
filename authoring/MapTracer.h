#pragma once
// A whole colour-coded map traced into one named outline per region.
#include "RegionRaster.h"

#include <vistrel/control/SpotShapeType.h>

#include <QImage>
#include <QStringList>
#include <vector>

class THotSpots;
class TVistrel;

/** One region's hot spot: all its parts joined by bridges, its holes cut. */
struct TTracedRegion {
    TMapRegion Region;
    TPoints Outline;
};

struct TTracedMap {
    std::vector<TTracedRegion> Regions;  // in the table's order (largest first without one)
    /** One line per table row that names nothing in the picture. */
    QStringList Absent;
};

/** Traces every region of Picture (see MakeRegionRaster for which) along the pixel edges,
    each border between two regions simplified once for both, within Options.MaxError. */
TTracedMap TraceMap(const QImage& Picture, const std::vector<TColourTableRow>* Table, const TMapTraceOptions& Options);

/** Adds one polygon hot spot per traced region to Spots, in order: named and hinted from its
    region, given its ID when the table has one and the next free one otherwise, `Clipped`. */
void AddTracedRegions(THotSpots& Spots, const TTracedMap& Map);
/** The same for Control's hot spots. */
void AddTracedRegions(TVistrel& Control, const TTracedMap& Map);
