#pragma once
// TVistrelLite: the smaller, older variant of the control that the motherboard demo is built with.
#include "HotSpotLite.h"
#include "Vistrel.h"

/** TVistrel with two states only. A hot spot shows its hover and its click look only through
    its own pictures (no state colours, no fill, no image list); there is no selection and no
    blinking, so a press draws nothing new unless the hot spot has a click picture, and the part
    keeps its hover look while the button is held. A release over the pressed part first puts
    its plain look back, then raises OnHotSpotClick, then clears the press, and only then draws
    the current part's hover look again. SelectionMode, BlinkInterval, Images, Version and
    OnPaint do not exist; the hot spots are THotSpotLite. */
class TVistrelLite : public TVistrel {
    Q_OBJECT
    Q_CLASSINFO("Unpublished", "BlinkInterval,Images,SelectionMode,Version")
public:
    explicit TVistrelLite(TComponent* AOwner);

protected:
    /** The control's events without OnPaint. */
    const TEventTable& Events() const override;
    void DrawStates(TCanvas& Frame) override;

private:
    // What the variant does not have, out of reach through its own type.
    using TVistrel::SetBlinkInterval;
    using TVistrel::SetImages;
    using TVistrel::SetSelectionMode;
    using TVistrel::OnPaint;
};
