#pragma once
// The connected areas of a region raster as polygons along pixel edges.
#include "RegionRaster.h"

#include <QPoint>
#include <vector>

/** One 4-connected area of one region: its outer ring and its holes, each a closed list of
    pixel corners (corner (x, y) is pixel (x, y)'s top left), the first not repeated. */
struct TRegionPolygon {
    int32_t Label = 0;
    std::vector<std::vector<QPoint>> Rings;  // the outer ring first
};

/** Every area of every region of Raster, as GDAL's polygonizer gives them over an in-memory
    raster. A failure of the library is an Exception naming it. */
std::vector<TRegionPolygon> PolygonizeRegions(const TRegionRaster& Raster);
