/*
 * Turns a colour-coded picture into hot spots in two stages. TraceMap labels the pixels by region,
 * follows each region's edges into rings, simplifies them and joins them into one outline per
 * region; AddTracedRegions then adds a hot spot for each outline. Region i carries label i + 1,
 * which links the raster, the polygons and the ring lists.
 */
#include "MapTracer.h"

#include "HotSpotOutline.h"
#include "NextFreeID.h"
#include "OutlineParts.h"
#include "RegionPolygons.h"
#include "SharedBorders.h"
#include "VertexPixels.h"

#include <vistrel/control/Vistrel.h>

#include <algorithm>

TTracedMap TraceMap(const QImage& Picture, const std::vector<TColourTableRow>* Table, const TMapTraceOptions& Options)
{
    const TRegionRaster raster = MakeRegionRaster(Picture, Table, Options);
    TTracedMap map;
    map.Absent = raster.Absent;
    std::vector<TRegionPolygon> polygons = PolygonizeRegions(raster);
    // Each region's largest part first, the rest bridged to it; each part's holes follow it.
    std::stable_sort(polygons.begin(), polygons.end(), [](const TRegionPolygon& a, const TRegionPolygon& b) {
        return a.Rings.front().size() > b.Rings.front().size();
    });
    std::vector<std::vector<TPoints>> rings(raster.Regions.size());
    TSharedBorders borders(raster, Options.MaxError);
    for (const TRegionPolygon& polygon : polygons) {
        // Labels start at 1, so label 1 fills rings[0]; a label outside the table of regions is
        // passed over.
        if (polygon.Label <= 0 || std::size_t(polygon.Label) > rings.size()) continue;
        for (const std::vector<QPoint>& ring : polygon.Rings)
            rings[std::size_t(polygon.Label - 1)].push_back(borders.Outline(polygon.Label, ring));
    }
    for (std::size_t i = 0; i < raster.Regions.size(); ++i) {
        TPoints outline = JoinRings(rings[i]);
        const int32_t label = int32_t(i + 1);
        SettleVertexPixels(outline, [&](QPoint p) { return raster.At(p.x(), p.y()) == label; });
        // A region whose outline is empty gets no entry, so an index into map.Regions can differ
        // from one into raster.Regions.
        if (!outline.empty()) map.Regions.push_back({raster.Regions[i], std::move(outline)});
    }
    return map;
}

void AddTracedRegions(TVistrel& Control, const TTracedMap& Map)
{
    AddTracedRegions(*Control.HotSpots(), Map);
}

void AddTracedRegions(THotSpots& Spots, const TTracedMap& Map)
{
    for (const TTracedRegion& traced : Map.Regions) {
        THotSpot* spot = Spots.Add();
        THotSpotOutline::Polygon(traced.Outline).ApplyTo(*spot);
        // A traced region's looks follow its outline, as the editor's own traces do.
        spot->SetClipped(true);
        spot->SetName(traced.Region.Name);
        spot->SetHint(traced.Region.Hint);
        // Looked up afresh for each spot, so IDs handed out earlier in this loop are taken into
        // account.
        spot->SetID(traced.Region.Id ? *traced.Region.Id : NextFreeID(Spots));
    }
}
