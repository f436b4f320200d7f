#include "DeviceLooks.h"

#include <vistrel/graphics/Picture.h>

namespace {

// Larger looks (a continent on a world map) stay enlarged rather than take hundreds of MB.
constexpr qint64 MaxDevicePixels = qint64{1} << 24;

bool Makeable(const TClippedLookInput& In, const TDeviceLookContext& Context)
{
    // An image-list image is drawn from the list as it is, so only from the one the control
    // still has (a list gone away leaves a recipe pointing at nothing).
    const bool listImage = In.Control.Images && In.ImageIndex >= 0 && !In.PicturesOnly;
    const QSize size = ClippedLookSize(In) * Context.Ratio;
    return In.Background == Context.Picture && !IsEmptyPicture(In.Background)
        && !Context.Background.Picture.isNull() && (!listImage || In.Control.Images == Context.Images)
        && qint64{size.width()} * size.height() <= MaxDevicePixels;
}

bool UpToDate(const TDeviceLook& Look, uint32_t Generation, QSize CutSize, const TDeviceLookContext& Context)
{
    return Look.Generation == Generation && Look.Picture == Context.Background.Picture.cacheKey()
        && Look.Ratio == Context.Ratio && Look.CutSize == CutSize;
}

}  // namespace

const TDeviceLook* TDeviceLooks::Look(const THotSpot& Spot, THotSpot::TLookKind Kind, QSize CutSize,
                                      const TDeviceLookContext& Context)
{
    const uint32_t generation = Spot.LookGeneration(Kind);
    auto found = FLooks.find(Spot.Serial());
    if (found != FLooks.end() && found->second[Kind] && UpToDate(*found->second[Kind], generation, CutSize, Context))
        return &*found->second[Kind];
    const std::optional<TLookRecipe> recipe = Spot.LookRecipeOf(Kind);
    if (!recipe) return nullptr;
    const TClippedLookInput in = recipe->Input();
    if (!Makeable(in, Context)) return nullptr;
    TDeviceLook look;
    look.Shown = QRect(in.Shape.ExtentsBox().topLeft(), ClippedLookSize(in));
    look.Area = ToDevice(look.Shown, Context.Ratio);
    std::optional<QRegion> cut = Spot.Clipped() ? DeviceOutline(Spot.Shape(), CutSize, Context.Ratio) : std::nullopt;
    // Most often the look's own cut is the one it is shown through: made once.
    const bool ownCut = in.Clipped && Spot.Clipped() && CutSize == look.Shown.size();
    look.Image = BuildDeviceLook(in, Context.Ratio, Context.Background, ownCut ? &cut : nullptr);
    if (cut) look.Cut.emplace(std::move(*cut));
    look.Generation = generation;
    look.Picture = Context.Background.Picture.cacheKey();
    look.Ratio = Context.Ratio;
    look.CutSize = CutSize;
    std::optional<TDeviceLook>& slot = FLooks[Spot.Serial()][Kind];
    slot = std::move(look);
    return &*slot;
}

void TDeviceLooks::Prune(int HotSpotCount)
{
    if (FLooks.size() > static_cast<std::size_t>(2 * HotSpotCount + 16)) FLooks.clear();
}

int TDeviceLooks::Count() const
{
    int count = 0;
    for (const auto& [serial, looks] : FLooks)
        for (const std::optional<TDeviceLook>& look : looks) count += look.has_value();
    return count;
}
