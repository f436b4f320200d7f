#pragma once
// The renderer's looks at device resolution, made when a hot spot is first drawn in a state on
// a HiDPI screen and let go when it is back to normal: hovering over thousands of hot spots
// keeps only the looks on show.
#include "DeviceLook.h"
#include "HotSpot.h"

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>

/** A look in device pixels and where it goes on the control. */
struct TDeviceLook {
    QImage Image;  // null: the look is empty and draws nothing
    QRect Area;    // device pixels of the whole control
    QRect Shown;   // the same in control coordinates
    std::optional<TCutRegion> Cut;  // the cut the renderer puts it through; none: the whole area
    // What it was made from, to know when it is out of date.
    uint32_t Generation = 0;
    qint64 Picture = 0;
    qreal Ratio = 0;
    QSize CutSize;
};

/** What the control offers a device look to be made from. */
struct TDeviceLookContext {
    qreal Ratio = 1;
    TDeviceBackground Background;
    const TPicture* Picture = nullptr;       // the control's picture: a look cut from another falls back
    const TCustomImageList* Images = nullptr;  // the control's list, which a look may draw from
};

class TDeviceLooks {
public:
    /** Spot's look of that kind at the context's ratio, cut to CutSize, made or remade when out
        of date; null when it cannot be made so (never asked for, cut from another picture than
        the control's, from a list the control no longer has, or too large), which the caller
        shows as before, enlarged from control pixels. */
    const TDeviceLook* Look(const THotSpot& Spot, THotSpot::TLookKind Kind, QSize CutSize,
                            const TDeviceLookContext& Context);
    /** Lets the looks of the hot spot with that serial go. */
    void Forget(uint64_t Serial) { FLooks.erase(Serial); }
    /** Lets every look go once there are far more hot spots with looks than hot spots. */
    void Prune(int HotSpotCount);
    /** The number of looks kept. */
    int Count() const;

private:
    std::unordered_map<uint64_t, std::array<std::optional<TDeviceLook>, THotSpot::LookKinds>> FLooks;
};
