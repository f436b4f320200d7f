/*
 * Copies the four margins from another TMargins; a source that is null or of another type goes to
 * the base class's Assign.
 */
#include "Margins.h"

void TMargins::Assign(const TPersistent* Source)
{
    const auto* source = dynamic_cast<const TMargins*>(Source);
    if (!source) return TPersistent::Assign(Source);
    FLeft = source->FLeft;
    FTop = source->FTop;
    FRight = source->FRight;
    FBottom = source->FBottom;
}
