#pragma once
// TPen: how a canvas draws lines and outlines.
#include "Color.h"
#include <vistrel/core/Persistent.h>

enum TPenStyle { psSolid, psDash, psDot, psClear };
/** How the pen's colour mixes with the pixels beneath (pmNotXor inverts under a black pen). */
enum TPenMode { pmCopy, pmNot, pmXor, pmNotXor };

/** Line colour, width, style and mix mode of a canvas (one pixel wide when Width <= 1). */
class TPen : public TPersistent {
    Q_GADGET
    VISTREL_PERSISTENT_META
public:
    TPen() = default;
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    int Width() const { return FWidth; }
    void SetWidth(int Value) { FWidth = Value; }
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle Value) { FStyle = Value; }
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode Value) { FMode = Value; }
    void Assign(const TPersistent* Source) override;

private:
    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
};
