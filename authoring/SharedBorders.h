#pragma once
// Borders between regions simplified once, so neighbours' outlines follow the same line.
#include "RegionRaster.h"

#include <vistrel/control/SpotShapeType.h>

#include <QPoint>
#include <unordered_map>
#include <vector>

/** Turns the pixel-edge rings of a region raster's areas into outlines for the control's hit
    test. A ring is cut into borders, each between one region and one neighbour (another region
    or none), ending where three regions meet; a border is simplified once within MaxError and
    shared by both sides, so simplifying opens no gap between neighbours and makes no overlap. */
class TSharedBorders {
public:
    TSharedBorders(const TRegionRaster& Raster, double MaxError);

    /** Ring (pixel corners around an area or a hole of region Label, closed, either way round)
        as outline vertices with the region on their right (an outer ring clockwise on the
        screen, a hole the other way round). Pixel (x, y) is hit-tested at the point
        (x, y), the top left corner of its square; see SimplifyBorder for how a border is laid
        for that. */
    TPoints Outline(int32_t Label, const std::vector<QPoint>& Ring);

private:
    struct TBorder {
        int32_t Neighbour = 0;
        std::vector<QPoint> Corners;  // unit steps, both ends included
        bool Closed = false;
    };
    std::vector<TBorder> Borders(int32_t Label, const std::vector<QPoint>& Unit) const;
    int32_t Beyond(int32_t Label, QPoint From, QPoint To) const;
    bool Junction(QPoint Corner) const;
    std::vector<QPoint> Shared(int32_t Label, TBorder Border);
    std::vector<QPoint> Simplified(const std::vector<QPoint>& Corners, bool Closed) const;

    using TStepKey = std::pair<uint64_t, uint64_t>;
    struct TStepHash {
        std::size_t operator()(const TStepKey& K) const { return std::hash<uint64_t>()(K.first * 0x9E3779B97F4A7C15ull ^ K.second); }
    };

    const TRegionRaster& FRaster;
    double FMaxError;
    std::unordered_map<TStepKey, std::vector<QPoint>, TStepHash> FDone;  // by a border's first step, its smaller label's way round
};
