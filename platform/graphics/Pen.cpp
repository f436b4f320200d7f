/*
 * Copies all four pen values from another pen, leaving other sources to the base class.
 */
#include "Pen.h"

void TPen::Assign(const TPersistent* Source)
{
    auto* pen = dynamic_cast<const TPen*>(Source);
    if (!pen) return TPersistent::Assign(Source);
    FColor = pen->FColor;
    FWidth = pen->FWidth;
    FStyle = pen->FStyle;
    FMode = pen->FMode;
}
