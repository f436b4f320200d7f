#pragma once
// TVistrelProbe: the tests' one way into a control's insides.
#include <vistrel/control/Vistrel.h>
#include <vistrel/control/VistrelGestures.h>
#include <vistrel/control/VistrelRenderer.h>

/** Reads (and, for the blink timer, drives) state the control keeps to itself. */
class TVistrelProbe {
public:
    explicit TVistrelProbe(const TVistrel& Control) : C(Control) {}

    /** The picture laid out at the control's size, as the last full paint made it. */
    TBitmap* BackgroundCopy() const { return C.FRenderer->BackgroundCopy(); }
    TTimer* BlinkTimer() const { return C.FBlinkTimer.get(); }
    /** 0 when the next blink tick draws the blink looks, 1 when it puts them away. */
    int BlinkPhase() const { return C.FBlinkPhase; }
    /** The cursor outside hot spots, taken from the form data's Cursor. */
    TCursor NormalCursor() const { return C.FNormalCursor; }
    bool ReleaseHandled() const { return C.FGestures->ReleaseHandled(); }
    bool SkipNextPress() const { return C.FGestures->SkipNextPress(); }
    /** The looks the renderer keeps at device resolution (a HiDPI screen). */
    int DeviceLookCount() const { return C.FRenderer->DeviceLookCount(); }
    /** How many other hot spots are put back to normal before one's drawn looks are let go. */
    static int KeptPutBack() { return int(TVistrel::TRenderer::KeptPutBack); }
    /** Whether Spot holds its look of that kind built (not let go, nor never made). */
    static bool LookHeld(const THotSpot& Spot, THotSpot::TLookKind Kind) { return Spot.FLooks[Kind] != nullptr; }

private:
    const TVistrel& C;
};
