/*
 * Copies colour and style between brushes; other sources, null included, go to
 * TPersistent::Assign.
 */
#include "Brush.h"

void TBrush::Assign(const TPersistent* Source)
{
    auto* brush = dynamic_cast<const TBrush*>(Source);
    if (!brush) return TPersistent::Assign(Source);
    FColor = brush->FColor;
    FStyle = brush->FStyle;
}
