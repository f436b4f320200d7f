/*
 * Appends a traced map's regions to the hot spot list on redo and deletes them from its end on
 * undo.
 */
#include "AddTracedRegionsCommand.h"

TAddTracedRegionsCommand::TAddTracedRegionsCommand(THotSpots& Spots, TTracedMap Map)
    : QUndoCommand(Map.Regions.size() == 1 ? QStringLiteral("Trace all (1 region)")
                                           : QStringLiteral("Trace all (%1 regions)").arg(Map.Regions.size())),
      FSpots(Spots), FMap(std::move(Map))
{
}

void TAddTracedRegionsCommand::redo()
{
    // The count before appending is the first new index.
    FFirst = FSpots.Count();
    FSpots.BeginUpdate();
    AddTracedRegions(FSpots, FMap);
    FSpots.EndUpdate();
}

void TAddTracedRegionsCommand::undo()
{
    FSpots.BeginUpdate();
    // Deleting from the end keeps lower indexes valid.
    for (int i = FSpots.Count() - 1; i >= FFirst && i >= 0; --i) FSpots.Delete(i);
    FSpots.EndUpdate();
}
