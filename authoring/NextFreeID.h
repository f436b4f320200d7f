#pragma once
// The ID a new hot spot of a map gets.
class THotSpots;

/** The largest ID in use in Spots plus one (1 for a map with none), so a new hot spot never
    shares an ID with an existing one. */
int NextFreeID(const THotSpots& Spots);

/** The ID after ID for a run of new hot spots: one more, or ID itself at the top of the range
    (never past it). */
int IDAfter(int ID);
