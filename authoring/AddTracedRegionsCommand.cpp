#include "AddTracedRegionsCommand.h"

#include "HotSpotOutline.h"

TAddTracedRegionsCommand::TAddTracedRegionsCommand(THotSpots& Spots, TTracedMap Map)
    : QUndoCommand(Map.Regions.size() == 1 ? QStringLiteral("Trace all (1 region)")
                                           : QStringLiteral("Trace all (%1 regions)").arg(Map.Regions.size())),
      FSpots(Spots), FMap(std::move(Map))
{
}

void TAddTracedRegionsCommand::redo()
{
    FFirst = FSpots.Count();
    FSpots.BeginUpdate();
    for (const TTracedRegion& traced : FMap.Regions) {
        THotSpot* spot = FSpots.Add();
        THotSpotOutline::Polygon(traced.Outline).ApplyTo(*spot);
        spot->SetName(traced.Region.Name);
        spot->SetHint(traced.Region.Hint);
        if (traced.Region.Id) spot->SetID(*traced.Region.Id);
    }
    FSpots.EndUpdate();
}

void TAddTracedRegionsCommand::undo()
{
    FSpots.BeginUpdate();
    for (int i = FSpots.Count() - 1; i >= FFirst && i >= 0; --i) FSpots.Delete(i);
    FSpots.EndUpdate();
}
