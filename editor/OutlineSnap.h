#pragma once
// Snapping a point to the outlines near it, so neighbours drawn apart meet without a sliver.
#include <QPointF>
#include <QRectF>
#include <optional>
#include <vector>

class THotSpots;
class TOutlineCache;

/** The vertex of an outline nearest P within Radius (picture pixels), else the nearest point
    on an outline's edge within Radius; nothing when none is that near. The outlines at the
    indexes in Exclude (ascending: the ones being edited) are not snapped to.

    The control's hit test leaves a pixel lying on a vertical or slanted edge outside, so two
    outlines sharing such an edge would leave its pixels to neither. The point found is
    therefore moved a pixel sideways into the neighbour where its inside lies to one side
    only, as the wand's outlines of two touching regions overlap: every pixel then answers
    for one of them. */
std::optional<QPointF> SnapToOutlines(const TOutlineCache& Outlines, const THotSpots& Spots, QPointF P,
                                      double Radius, const std::vector<int>& Exclude);
/** The outlines meeting Area but those in Exclude (ascending): what points within Area are
    snapped to. */
std::vector<int> SnapCandidates(const TOutlineCache& Outlines, const QRectF& Area, const std::vector<int>& Exclude);
/** SnapToOutlines among Candidates alone (for many points near one another: one search). */
std::optional<QPointF> SnapAmong(const TOutlineCache& Outlines, const THotSpots& Spots, QPointF P, double Radius,
                                 const std::vector<int>& Candidates);
