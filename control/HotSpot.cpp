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

void THotSpot::OutlineChanged()
{
    FOutlineCopy.reset();
    if (FOwnerList && FOwnerList->OwnerControl()) FOwnerList->OwnerControl()->OutlineChanged(*this);
}

void THotSpot::SetShapeType(TSpotShapeType Value)
{
    FShape->SetShapeType(Value);
    OutlineChanged();
    RebuildClippedBitmaps();
}

void THotSpot::SetX(int Value)
{
    FShape->MoveAxis(true, Value);
    OutlineChanged();
}

void THotSpot::SetY(int Value)
{
    FShape->MoveAxis(false, Value);
    OutlineChanged();
}

void THotSpot::SetAngle(int Value)
{
    FShape->Rotate(Value);
    OutlineChanged();
}

void THotSpot::SetBounds(int X1, int Y1, int X2, int Y2)
{
    FShape->SetBounds(X1, Y1, X2, Y2);
    OutlineChanged();
}

void THotSpot::SetPoints(const TPoints& Value)
{
    FShape->SetPoints(Value);
    OutlineChanged();
}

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
    const bool scaled = FShape->ResizeAxis(Horizontal, Value);
    OutlineChanged();
    if (scaled) RebuildClippedBitmaps();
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

namespace {

TLookControl LookControl(const THotSpotOwner* Owner)
{
    if (!Owner) return {};
    const TPicture* picture = Owner->Picture();
    return {true, Owner->Stretch(), QSize(Owner->Width(), Owner->Height()),
            picture ? QSize(picture->Width(), picture->Height()) : QSize(0, 0), Owner->Images()};
}

}  // namespace

TClippedLookInput THotSpot::LiveLookInput(const TPicture& StatePicture, TColor Color, int ImageIndex,
                                          const TLookControl& Control) const
{
    return {*FShape,       Control,      FBackgroundPicture, FClipped,  FPicturesOnly,
            StatePicture, Color,        ImageIndex,         QPoint(FOffsetX, FOffsetY)};
}

void THotSpot::BuildClippedBitmap(const TPicture& StatePicture, TBitmap& Target, int ImageIndex,
                                  TColor Color, TBackgroundCopy Copy)
{
    BuildClippedLook(LiveLookInput(StatePicture, Color, ImageIndex, LookControl(OwnerControl())), Target, Copy);
}

std::shared_ptr<const TLookSource> THotSpot::CurrentLookSource()
{
    if (!FOutlineCopy) FOutlineCopy = FShape->Copy();
    TLookSource now{FOutlineCopy, LookControl(OwnerControl()), FBackgroundPicture, FClipped, FPicturesOnly,
                    QPoint(FOffsetX, FOffsetY)};
    if (!FLastLookSource || !(*FLastLookSource == now))
        FLastLookSource = std::make_shared<const TLookSource>(std::move(now));
    return FLastLookSource;
}

void THotSpot::AskLook(TLookKind Kind, const TPicture& StatePicture, int ImageIndex, TColor Color)
{
    const TLookControl control = LookControl(OwnerControl());
    // A look read before may be held by its reader, who sees it change at once; an image-list
    // image is drawn as the list is now, since the list may change or go before a first read.
    if (FLooks[Kind] || (control.Images && ImageIndex >= 0 && !FPicturesOnly)) {
        FAskedLooks[Kind].reset();
        if (!FLooks[Kind]) FLooks[Kind] = std::make_unique<TBitmap>();
        TLookRecipe{CurrentLookSource(), &StatePicture, Color, ImageIndex}.Build(*FLooks[Kind]);
        return;
    }
    // A size no bitmap can take is refused now, as building it would be.
    const QSize size = ClippedLookSize(LiveLookInput(StatePicture, Color, ImageIndex, control));
    CheckGraphicSize(std::max(size.width(), 0), std::max(size.height(), 0));
    // While the control reads its form data, its Loaded asks for every look again: the outline
    // is not copied for each write, and a look read before then takes the outline as it is.
    FAskedLooks[Kind] = TLookRecipe{OwnerLoading() ? nullptr : CurrentLookSource(), &StatePicture, Color, ImageIndex};
}

bool THotSpot::OwnerLoading() const
{
    const THotSpotOwner* owner = FOwnerList ? FOwnerList->OwnerControl() : nullptr;
    return owner && (owner->ComponentState() & csLoading);
}

TBitmap* THotSpot::Look(TLookKind Kind) const
{
    std::unique_ptr<TBitmap>& look = FLooks[Kind];
    if (!look) look = std::make_unique<TBitmap>();
    if (std::optional<TLookRecipe>& asked = FAskedLooks[Kind]) {
        TLookRecipe recipe = std::move(*asked);
        asked.reset();
        if (!recipe.Source) recipe.Source = const_cast<THotSpot*>(this)->CurrentLookSource();
        recipe.Build(*look);
    }
    return look.get();
}

void THotSpot::RebuildHoverBitmap()
{
    AskLook(lkHover, *FHoverImage, FHoverImageIndex, FHoverColor);
}

void THotSpot::RebuildClickBitmap()
{
    AskLook(lkClick, *FClickImage, FClickImageIndex, FClickColor);
}

void THotSpot::RebuildSelectBitmap()
{
    AskLook(lkSelect, *FSelectedImage, FSelectedImageIndex, FSelectedColor);
}

void THotSpot::RebuildBlinkBitmap()
{
    if (FSelected)
        AskLook(lkBlink, *FSelectedImage, FSelectedImageIndex, FSelectedColor);
    else
        AskLook(lkBlink, *FBlinkImage, FBlinkImageIndex, FBlinkColor);
}

void THotSpot::RebuildClippedBitmaps()
{
    RebuildHoverBitmap();
    RebuildClickBitmap();
    RebuildSelectBitmap();
    RebuildBlinkBitmap();
    FLooksShape = FOutlineCopy;
}

bool THotSpot::LooksFollowOutline() const
{
    if (!FLooksShape) return ExtentsBox() == QRect() && FShape->Points().empty();
    return FLooksShape == FOutlineCopy
        || (FLooksShape->ExtentsBox() == ExtentsBox() && FLooksShape->Points() == FShape->Points());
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
        QStringLiteral("PolyPoints"),
        [this](TReader& r) {
            ReadPolyPoints(r, *FShape);
            OutlineChanged();
        },
        [this](TWriter& w) { WritePolyPoints(w, *FShape); }, true);
}
