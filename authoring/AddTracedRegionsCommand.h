#pragma once
// Adding a whole traced map's hot spots as one undoable edit.
#include "MapTracer.h"

#include <vistrel/control/HotSpots.h>

#include <QUndoCommand>

/** Adds one polygon hot spot per traced region at the end of the list, named, hinted and given
    its ID as the region is; undo takes them all away again. */
class TAddTracedRegionsCommand : public QUndoCommand {
public:
    TAddTracedRegionsCommand(THotSpots& Spots, TTracedMap Map);
    void redo() override;
    void undo() override;

private:
    THotSpots& FSpots;
    TTracedMap FMap;
    int FFirst = -1;
};
