#pragma once
// Hot spots of several parts: joining hot spots into one, splitting one into its parts, cutting
// one outline out of another. Each is one undoable step built of the plain edits, so it writes
// only through the model's writers.
#include <vistrel/control/HotSpots.h>

#include <QUndoCommand>
#include <vector>

/** Joins the hot spots at Indexes into the first of them (the lowest index): it keeps its
    properties and its place in the list, takes every part of the others (their rings joined
    by zero-width bridges, holes kept) and becomes a Clipped polygon; the others go.
    std::invalid_argument (its text for the user) for fewer than two hot spots. */
class TJoinHotSpotsCommand : public QUndoCommand {
public:
    TJoinHotSpotsCommand(THotSpots& Spots, std::vector<int> Indexes);
    /** Where the joined hot spot stands once done. */
    int Joined() const { return FJoined; }

private:
    int FJoined = -1;
};

/** Splits the hot spot at Index into its parts (each island or mainland with its own holes):
    the first part stays in the hot spot, each other part becomes a copy of it right after it,
    with the next free IDs. std::invalid_argument for a hot spot of one part. */
class TSplitHotSpotCommand : public QUndoCommand {
public:
    TSplitHotSpotCommand(THotSpots& Spots, int Index);
    /** The indexes of the parts once done, ascending. */
    const std::vector<int>& Parts() const { return FParts; }

private:
    std::vector<int> FParts;
};

/** Cuts the outlines of the hot spots at Indexes out of the one among them whose box holds all
    the others' (a lake, or an enclave that keeps its own hot spot): their pixels no longer
    answer for it. The cut ones stay as they are. std::invalid_argument when no selected hot
    spot holds the others. */
class TCutHoleCommand : public QUndoCommand {
public:
    TCutHoleCommand(THotSpots& Spots, std::vector<int> Indexes);
    int Outer() const { return FOuter; }

private:
    int FOuter = -1;
};
