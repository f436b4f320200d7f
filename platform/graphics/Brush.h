#pragma once
// TBrush: how a canvas fills areas.
#include "Color.h"
#include <vistrel/core/Persistent.h>

enum TBrushStyle { bsSolid, bsClear };

/** Fill colour and style of a canvas; a clear brush fills nothing. */
class TBrush : public TPersistent {
    Q_GADGET
    VISTREL_PERSISTENT_META
public:
    TBrush() = default;
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value) { FStyle = Value; }
    void Assign(const TPersistent* Source) override;

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};
