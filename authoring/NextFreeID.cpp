#include "NextFreeID.h"

#include <vistrel/control/HotSpots.h>

#include <algorithm>
#include <limits>

int NextFreeID(const THotSpots& Spots)
{
    int largest = 0;
    for (int i = 0; i < Spots.Count(); ++i) largest = std::max(largest, Spots.Items(i)->ID());
    return IDAfter(largest);
}

int IDAfter(int ID)
{
    // A map whose IDs reach the top of the range gives the last one again rather than wrapping.
    return ID == std::numeric_limits<int>::max() ? ID : ID + 1;
}
