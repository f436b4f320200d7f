#include "HotSpot.h"

#include <vistrel/core/Exceptions.h>
#include "HotSpotOwner.h"
#include "HotSpots.h"
#include "PolyPoints.h"
#include <vistrel/widgets/KeyState.h>

#include <atomic>

namespace {
uint64_t NextSerial()
{
    static std::atomic<uint64_t> last{0};
    return ++last;
}
}  // namespace

THotSpot::THotSpot(TCollection* Collection)
    : TCollectionItem(Collection),
      FHoverImage(std::make_unique<TPicture>()),
      FClickImage(std::make_unique<TPicture>()),
      FClickClippedBitmap(std::make_unique<TBitmap>()),
      FHoverClippedBitmap(std::make_unique<TBitmap>()),
      FSelectClippedBitmap(std::make_unique<TBitmap>()),
      FBlinkClippedBitmap(std::make_unique<TBitmap>()),
      FShape(std::make_unique<THotSpotShape>(stRectangle)),
      FOwnerList(dynamic_cast<THotSpots*>(Collection)),
      FSelectedImage(std::make_unique<TPicture>()),
      FBlinkImage(std::make_unique<TPicture>()),
      FSerial(NextSerial())
{
    FHoverImage->OnChange = [this](TPicture*) { RebuildHoverBitmap(); };
    FClickImage->OnChange = [this](TPicture*) { RebuildClickBitmap(); };
    FSelectedImage->OnChange = [this](TPicture*) { RebuildSelectBitmap(); };
    FBlinkImage->OnChange = [this](TPicture*) { RebuildBlinkBitmap(); };
}

THotSpot::~THotSpot()
{
    // The pictures die before the base class leaves the collection: keep them from calling back.
    for (TPicture* p : {FHoverImage.get(), FClickImage.get(), FSelectedImage.get(), FBlinkImage.get()})
        p->OnChange = nullptr;
}

THotSpotOwner* THotSpot::OwnerControl() const
{
    if (!Collection()) return nullptr;
    auto* list = dynamic_cast<THotSpots*>(Collection());
    if (!list) throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    return list->OwnerControl();
}

QString THotSpot::GetDisplayName() const
{
    return QStringLiteral("HotSpot%1").arg(Index());
}

// --- outline ---------------------------------------------------------------------------------

void THotSpot::SetShapeType(TSpotShapeType Value)
{
    FShape->SetShapeType(Value);
    RebuildClippedBitmaps();
}

void THotSpot::SetX(int Value) { FShape->MoveAxis(true, Value); }

void THotSpot::SetY(int Value) { FShape->MoveAxis(false, Value); }

void THotSpot::SetWidth(int Value)
{
    if (Value == FShape->Width()) return;
    ResizeAxis(true, Value);
}

void THotSpot::SetHeight(int Value)
{
    // Unlike Width, an unchanged height still runs the (identity) scaling and the rebuild.
    ResizeAxis(false, Value);
}

void THotSpot::ResizeAxis(bool Horizontal, int Value)
{
    if (FShape->ResizeAxis(Horizontal, Value)) RebuildClippedBitmaps();
}

uint8_t THotSpot::HitTest(int x, int y)
{
    BindBackground();
    return FShape->HitTest(x, y);
}

// --- flags and colours -----------------------------------------------------------------------

void THotSpot::SetClipped(bool Value)
{
    FClipped = Value;
    RebuildClippedBitmaps();
}

void THotSpot::SetDown(bool Value)
{
    FDown = Value;
    if (THotSpotOwner* owner = OwnerControl()) owner->Invalidate();
}

void THotSpot::SetShowClick(bool Value)
{
    FShowClick = Value;
    if (THotSpotOwner* owner = OwnerControl()) owner->Invalidate();
}

void THotSpot::SetBlink(bool Value)
{
    if (Value == FBlink) return;
    FBlink = Value;
    if (Value) RebuildBlinkBitmap();
    THotSpotOwner* owner = OwnerControl();
    if (FBlink && owner && !(owner->ComponentState() & (csDesigning | csLoading)))
        owner->EnableBlinkTimer();
}

void THotSpot::SetSelected(bool Value)
{
    if (Value == FSelected) return;
    THotSpotOwner* owner = OwnerControl();
    if (!owner) return;
    FSelected = Value;
    RebuildBlinkBitmap();
    if (!Value) {
        owner->RestoreHotSpot(Index());
        return;
    }
    // Form data holds the selections as they were; the selection mode, read after the hot
    // spots, must not undo them.
    const bool reading = owner->ComponentState() & (csLoading | csReading);
    const TSelectionMode mode = owner->SelectionMode();
    if (!reading && (mode == smSingleSelect || (mode == smMultiSelectCtrl && !CtrlKeyDown())))
        DeselectOthers();
    owner->DrawSelectedState(Index());
}

void THotSpot::DeselectOthers()
{
    TCollection* list = Collection();
    if (!list) return;
    const int count = list->Count();
    for (int i = 0; i < count; ++i) {
        auto* other = static_cast<THotSpot*>(list->GetItem(i));
        if (other != this && other->Selected()) other->SetSelected(false);
    }
}

void THotSpot::SetClickColor(TColor Value)
{
    if (Value == FClickColor) return;
    FClickColor = Value;
    RebuildClickBitmap();
}

void THotSpot::SetSelectedColor(TColor Value)
{
    if (Value == FSelectedColor) return;
    FSelectedColor = Value;
    RebuildSelectBitmap();
    if (FBlink) RebuildBlinkBitmap();
    if (FSelected && !FBlink)
        if (THotSpotOwner* owner = OwnerControl()) owner->DrawSelectedState(Index());
}

// --- assignment ------------------------------------------------------------------------------

void THotSpot::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const THotSpot*>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    FHint = s->FHint;
    SetBounds(s->X(), s->Y(), s->Right(), s->Bottom());
    FClipped = s->FClipped;
    FHoverImage->Assign(s->FHoverImage.get());
    FClickImage->Assign(s->FClickImage.get());
    FBlink = s->FBlink;
    FSelected = s->FSelected;
    FBlinkImageIndex = s->FBlinkImageIndex;
    FSelectedImageIndex = s->FSelectedImageIndex;
    FClickImageIndex = s->FClickImageIndex;
    FHoverImageIndex = s->FHoverImageIndex;
    FBlinkColor = s->FBlinkColor;
    FHoverColor = s->FHoverColor;
    FSelectedColor = s->FSelectedColor;
    FClickColor = s->FClickColor;
    FSelectedImage->Assign(s->FSelectedImage.get());
    FBlinkImage->Assign(s->FBlinkImage.get());
    FOffsetY = s->FOffsetY;
    FOffsetX = s->FOffsetX;
    FName = s->FName;
    FID = s->FID;
    SetShapeType(s->ShapeType());
    if (s != this) SetPoints(s->GetPoints());
    FShape->AssumeAngle(s->Angle());
}

// --- clipped state pictures ------------------------------------------------------------------

void THotSpot::BuildClippedBitmap(const TPicture& StatePicture, TBitmap& Target, int ImageIndex,
                                  TColor Color, TBackgroundCopy Copy)
{
    TLookControl control;
    if (const THotSpotOwner* owner = OwnerControl()) {
        const TPicture* picture = owner->Picture();
        control = {true, owner->Stretch(), QSize(owner->Width(), owner->Height()),
                   picture ? QSize(picture->Width(), picture->Height()) : QSize(0, 0), owner->Images()};
    }
    const TClippedLookInput input{*FShape,      control, FBackgroundPicture, FClipped,
                                  FPicturesOnly, StatePicture, Color,      ImageIndex,
                                  QPoint(FOffsetX, FOffsetY)};
    BuildClippedLook(input, Target, Copy);
}

void THotSpot::RebuildHoverBitmap()
{
    BuildClippedBitmap(*FHoverImage, *FHoverClippedBitmap, FHoverImageIndex, FHoverColor);
}

void THotSpot::RebuildClickBitmap()
{
    BuildClippedBitmap(*FClickImage, *FClickClippedBitmap, FClickImageIndex, FClickColor);
}

void THotSpot::RebuildSelectBitmap()
{
    BuildClippedBitmap(*FSelectedImage, *FSelectClippedBitmap, FSelectedImageIndex, FSelectedColor);
}

void THotSpot::RebuildBlinkBitmap()
{
    if (FSelected)
        BuildClippedBitmap(*FSelectedImage, *FBlinkClippedBitmap, FSelectedImageIndex, FSelectedColor);
    else
        BuildClippedBitmap(*FBlinkImage, *FBlinkClippedBitmap, FBlinkImageIndex, FBlinkColor);
}

void THotSpot::RebuildClippedBitmaps()
{
    RebuildHoverBitmap();
    RebuildClickBitmap();
    RebuildSelectBitmap();
    RebuildBlinkBitmap();
    FLooksBox = ExtentsBox();
    FLooksPoints = FShape->Points();
}

bool THotSpot::LooksFollowOutline() const
{
    return FLooksBox == ExtentsBox() && FLooksPoints == FShape->Points();
}

void THotSpot::BindBackground()
{
    if (!IsEmptyPicture(FBackgroundPicture)) return;
    if (!FOwnerList || !FOwnerList->OwnerControl()) return;
    FBackgroundPicture = FOwnerList->OwnerControl()->Picture();
    RebuildClippedBitmaps();
}

// --- persisted outline -----------------------------------------------------------------------

void THotSpot::DefineProperties(TFiler& Filer)
{
    TCollectionItem::DefineProperties(Filer);
    Filer.DefineProperty(
        QStringLiteral("PolyPoints"), [this](TReader& r) { ReadPolyPoints(r, *FShape); },
        [this](TWriter& w) { WritePolyPoints(w, *FShape); }, true);
}
