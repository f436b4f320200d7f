#pragma once
// A hot spot of several parts: rings of vertices joined into one outline by zero-width bridges.
#include <vistrel/control/SpotShapeType.h>

#include <vector>

/** Joins Rings into one polygon outline. Each ring after the first is linked to the nearest
    vertex of those already joined by a bridge: an edge out to the ring and the same edge back.
    The control's even-odd crossing test counts such a pair twice, so no pixel answers along a
    bridge, and a ring lying inside another is a hole in it. Rings of fewer than 3 vertices are
    left out; empty when none remains. */
TPoints JoinRings(const std::vector<TPoints>& Rings);

/** The rings of an outline, its bridges (pairs of coincident opposite edges, compared at whole
    pixels as the hit test rounds them) taken out, in the order their first vertices stand in
    Outline. A plain polygon gives itself back. Rings of fewer than 3 vertices are dropped. */
std::vector<TPoints> SplitRings(const TPoints& Outline);

/** The parts of an outline: each ring that lies inside no other (an island, a mainland) with
    the rings nested directly inside it (its holes) joined back to it, so every part answers at
    the pixels it answered at as part of the whole. */
std::vector<TPoints> SplitParts(const TPoints& Outline);

/** Outline with Hole's ring joined into it: Hole's pixels that lay inside Outline answer no
    more (a lake, or an enclave another hot spot takes). */
TPoints CutHole(const TPoints& Outline, const TPoints& Hole);
