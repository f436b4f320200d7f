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
    // The increment is atomic and comes before the value is returned, so hot spots made on
    // different threads get different serials and the first one is 1, not 0.
    static std::atomic<uint64_t> last{0};
    return ++last;
}
}  // namespace

THotSpot::THotSpot(TCollection* Collection)
    : TCollectionItem(Collection),
      FShape(std::make_shared<THotSpotShape>(stRectangle)),
      FOwnerList(dynamic_cast<THotSpots*>(Collection)),
      FSerial(NextSerial())
{
}

THotSpot::~THotSpot()
{
    // The pictures die before the base class leaves the collection: keep them from calling back.
    for (const std::unique_ptr<TPicture>& p : FStatePictures)
        if (p) p->OnChange = nullptr;
}

// Asking creates the picture, even through a const hot spot; StatePictureIfAny and
// StatePictureStored look without creating one. The OnChange handler holds this hot spot's address
// and asks again only for the look of its own kind.
TPicture* THotSpot::StatePicture(TLookKind Kind) const
{
    std::unique_ptr<TPicture>& picture = FStatePictures[Kind];
    if (!picture) {
        // Most hot spots never have one: a map of thousands keeps none until one is asked for.
        picture = std::make_unique<TPicture>();
        auto* self = const_cast<THotSpot*>(this);
        picture->OnChange = [self, Kind](TPicture*) {
            switch (Kind) {
            case lkHover: return self->RebuildHoverBitmap();
            case lkClick: return self->RebuildClickBitmap();
            case lkSelect: return self->RebuildSelectBitmap();
            case lkBlink: case LookKinds: return self->RebuildBlinkBitmap();
            }
        };
    }
    return picture.get();
}

const TPicture& THotSpot::StatePictureIfAny(TLookKind Kind) const
{
    // Recipes keep the address of the picture returned here, so the shared empty one is static and
    // outlives the call.
    static const TPicture none;
    return FStatePictures[Kind] ? *FStatePictures[Kind] : none;
}

bool THotSpot::StatePictureStored(TLookKind Kind) const
{
    return FStatePictures[Kind] && FStatePictures[Kind]->Graphic() != nullptr;
}

THotSpotOwner* THotSpot::OwnerControl() const
{
    if (!Collection()) return nullptr;
    // FOwnerList is the collection whenever that is a THotSpots (it follows the hot spot).
    if (!FOwnerList) throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    return FOwnerList->OwnerControl();
}

QString THotSpot::GetDisplayName() const
{
    return QStringLiteral("HotSpot%1").arg(Index());
}

// --- outline ---------------------------------------------------------------------------------

void THotSpot::OutlineChanged()
{
    // Makes the next CurrentLookSource share the outline as it is now.
    FOutlineCopy.reset();
    if (FOwnerList && FOwnerList->OwnerControl()) FOwnerList->OwnerControl()->OutlineChanged(*this);
}

void THotSpot::SetShapeType(TSpotShapeType Value)
{
    EditShape().SetShapeType(Value);
    OutlineChanged();
    RebuildClippedBitmaps();
}

// Like SetY, SetAngle, SetBounds and SetPoints, this moves the outline without asking for new
// looks; LooksFollowOutline tells whether the present ones still match.
void THotSpot::SetX(int Value)
{
    EditShape().MoveAxis(true, Value);
    OutlineChanged();
}

void THotSpot::SetY(int Value)
{
    EditShape().MoveAxis(false, Value);
    OutlineChanged();
}

void THotSpot::SetAngle(int Value)
{
    EditShape().Rotate(Value);
    OutlineChanged();
}

void THotSpot::SetBounds(int X1, int Y1, int X2, int Y2)
{
    EditShape().SetBounds(X1, Y1, X2, Y2);
    OutlineChanged();
}

void THotSpot::SetPoints(const TPoints& Value)
{
    EditShape().SetPoints(Value);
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
    const bool scaled = EditShape().ResizeAxis(Horizontal, Value);
    // Must come before the rebuild, which would otherwise find the old FOutlineCopy and build
    // looks for the size before.
    OutlineChanged();
    if (scaled) RebuildClippedBitmaps();
}

uint8_t THotSpot::HitTest(int x, int y)
{
    // The first hit test is also a point where the hot spot picks up its control's picture, which
    // is why this method is not const.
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
    FOwnerList->SelectionChanged(*this);  // an owner means a THotSpots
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
    if (!FOwnerList) return;
    // In order, each checked again: unselecting one may have changed the others.
    for (THotSpot* other : FOwnerList->SelectedBut(this))
        if (FOwnerList->HoldsSelected(other)) other->SetSelected(false);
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
    // The blink look takes the selected colour while the hot spot is selected.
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
    HoverImage()->Assign(s->HoverImage());
    ClickImage()->Assign(s->ClickImage());
    FBlink = s->FBlink;
    FSelected = s->FSelected;
    if (FOwnerList) FOwnerList->SelectionChanged(*this);
    FBlinkImageIndex = s->FBlinkImageIndex;
    FSelectedImageIndex = s->FSelectedImageIndex;
    FClickImageIndex = s->FClickImageIndex;
    FHoverImageIndex = s->FHoverImageIndex;
    FBlinkColor = s->FBlinkColor;
    FHoverColor = s->FHoverColor;
    FSelectedColor = s->FSelectedColor;
    FClickColor = s->FClickColor;
    SelectedImage()->Assign(s->SelectedImage());
    BlinkImage()->Assign(s->BlinkImage());
    FOffsetY = s->FOffsetY;
    FOffsetX = s->FOffsetX;
    FName = s->FName;
    FID = s->FID;
    SetShapeType(s->ShapeType());
    if (s != this) SetPoints(s->GetPoints());
    EditShape().AssumeAngle(s->Angle());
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

// The result refers to the live shape and state picture, so it is for use at once; a look to be
// built later goes into a TLookRecipe.
TClippedLookInput THotSpot::LiveLookInput(const TPicture& StatePicture, TColor Color, int ImageIndex,
                                          const TLookControl& Control) const
{
    return {*FShape,       Control,      FBackgroundPicture, FClipped,  FPicturesOnly,
            StatePicture, Color,        ImageIndex,         QPoint(FOffsetX, FOffsetY)};
}

// Builds into the caller's bitmap right away and touches neither the stored looks nor the recipes
// waiting for them.
void THotSpot::BuildClippedBitmap(const TPicture& StatePicture, TBitmap& Target, int ImageIndex,
                                  TColor Color, TBackgroundCopy Copy)
{
    BuildClippedLook(LiveLookInput(StatePicture, Color, ImageIndex, LookControl(OwnerControl())), Target, Copy);
}

// While FOutlineCopy or a look source shares the shape, the first write replaces FShape by a copy.
// OutlineChanged then lets go of the shared one, so further writes go into the same copy until a
// look source shares it again.
THotSpotShape& THotSpot::EditShape()
{
    // Looks asked for keep the outline they were asked with: a write goes to a copy of it.
    if (FShape.use_count() > 1) FShape = FShape->Copy();
    return *FShape;
}

std::shared_ptr<const TLookSource> THotSpot::CurrentLookSource()
{
    return CurrentLookSource(LookControl(OwnerControl()));
}

std::shared_ptr<const TLookSource> THotSpot::CurrentLookSource(const TLookControl& Control)
{
    if (!FOutlineCopy) FOutlineCopy = FShape;  // shared until the outline is next written
    TLookSource now{FOutlineCopy, Control, FBackgroundPicture, FClipped, FPicturesOnly, QPoint(FOffsetX, FOffsetY)};
    if (!FLastLookSource || !(*FLastLookSource == now))
        FLastLookSource = std::make_shared<const TLookSource>(std::move(now));
    return FLastLookSource;
}

void THotSpot::AskLook(TLookKind Kind, const TPicture& StatePicture, int ImageIndex, TColor Color, TLookAsk& Ask)
{
    // A look read before may be held by its reader, who sees it change at once; an image-list
    // image is drawn as the list is now, since the list may change or go before a first read.
    ++FLookGenerations[Kind];
    const bool fromList = Ask.Control.Images && ImageIndex >= 0 && !FPicturesOnly;
    if ((FLooks[Kind] && FLookKept[Kind]) || fromList) {
        FLookKept[Kind] = true;
        FLookRecipes[Kind].reset();
        FLookPending[Kind] = false;
        if (!FLooks[Kind]) FLooks[Kind] = std::make_unique<TBitmap>();
        TLookRecipe recipe{Ask.Source(*this), &StatePicture, Color, ImageIndex};
        recipe.Build(*FLooks[Kind]);
        FLookRecipes[Kind] = std::move(recipe);
        return;
    }
    // A size no bitmap can take is refused now, as building it would be. No look is larger
    // than the outline's box: when a bitmap can take the box, no look's size is worked out.
    // While form data is read the check waits for Loaded, which asks for every look again:
    // what is refused must not depend on the order the properties came in.
    if (!Ask.OwnerLoading && !Ask.BoxFits(*this)) {
        const QSize size = ClippedLookSize(LiveLookInput(StatePicture, Color, ImageIndex, Ask.Control));
        CheckGraphicSize(std::max(size.width(), 0), std::max(size.height(), 0));
    }
    // While the control reads its form data, its Loaded asks for every look again: the outline
    // is not copied for each write, and a look read before then takes the outline as it is.
    FLookRecipes[Kind] = TLookRecipe{Ask.OwnerLoading ? nullptr : Ask.Source(*this), &StatePicture, Color, ImageIndex};
    FLookPending[Kind] = true;
}

THotSpot::TLookAsk::TLookAsk(const THotSpot& Spot)
    : Control(LookControl(Spot.OwnerControl())), OwnerLoading(Spot.OwnerLoading())
{
}

bool THotSpot::TLookAsk::BoxFits(const THotSpot& Spot)
{
    if (!FBoxFits) {
        const QRect box = Spot.ExtentsBox();
        FBoxFits = GraphicSizeFits(box.width(), box.height());
    }
    return *FBoxFits;
}

const std::shared_ptr<const TLookSource>& THotSpot::TLookAsk::Source(THotSpot& Spot)
{
    if (!FSource) FSource = Spot.CurrentLookSource(Control);
    return FSource;
}

bool THotSpot::OwnerLoading() const
{
    const THotSpotOwner* owner = FOwnerList ? FOwnerList->OwnerControl() : nullptr;
    return owner && (owner->ComponentState() & csLoading);
}

TBitmap* THotSpot::Look(TLookKind Kind) const
{
    FLookKept[Kind] = true;
    return BuildLook(Kind);
}

void THotSpot::LetGoOfDrawnLooks()
{
    for (int kind = 0; kind < LookKinds; ++kind) {
        if (!FLooks[kind] || FLookKept[kind] || !FLookRecipes[kind]) continue;
        FLooks[kind].reset();
        FLookPending[kind] = true;  // the recipe it was built from stays
    }
}

TBitmap* THotSpot::BuildLook(TLookKind Kind) const
{
    std::unique_ptr<TBitmap>& look = FLooks[Kind];
    if (!look) look = std::make_unique<TBitmap>();
    if (FLookPending[Kind]) {
        FLookPending[Kind] = false;
        FilledRecipe(Kind).Build(*look);
    }
    return look.get();
}

TLookRecipe& THotSpot::FilledRecipe(TLookKind Kind) const
{
    TLookRecipe& recipe = *FLookRecipes[Kind];
    if (!recipe.Source) recipe.Source = const_cast<THotSpot*>(this)->CurrentLookSource();
    return recipe;
}

std::optional<TLookRecipe> THotSpot::LookRecipeOf(TLookKind Kind) const
{
    if (!FLookRecipes[Kind]) return std::nullopt;
    return FilledRecipe(Kind);
}

void THotSpot::RebuildHoverBitmap()
{
    TLookAsk ask(*this);
    AskHoverLook(ask);
}

void THotSpot::RebuildClickBitmap()
{
    TLookAsk ask(*this);
    AskClickLook(ask);
}

void THotSpot::RebuildSelectBitmap()
{
    TLookAsk ask(*this);
    AskSelectLook(ask);
}

void THotSpot::RebuildBlinkBitmap()
{
    TLookAsk ask(*this);
    AskBlinkLook(ask);
}

void THotSpot::AskHoverLook(TLookAsk& Ask)
{
    AskLook(lkHover, StatePictureIfAny(lkHover), FHoverImageIndex, FHoverColor, Ask);
}

void THotSpot::AskClickLook(TLookAsk& Ask)
{
    AskLook(lkClick, StatePictureIfAny(lkClick), FClickImageIndex, FClickColor, Ask);
}

void THotSpot::AskSelectLook(TLookAsk& Ask)
{
    AskLook(lkSelect, StatePictureIfAny(lkSelect), FSelectedImageIndex, FSelectedColor, Ask);
}

void THotSpot::AskBlinkLook(TLookAsk& Ask)
{
    if (FSelected)
        AskLook(lkBlink, StatePictureIfAny(lkSelect), FSelectedImageIndex, FSelectedColor, Ask);
    else
        AskLook(lkBlink, StatePictureIfAny(lkBlink), FBlinkImageIndex, FBlinkColor, Ask);
}

void THotSpot::RebuildClippedBitmaps()
{
    // The control is asked once for all four, and they share one source.
    TLookAsk ask(*this);
    AskHoverLook(ask);
    AskClickLook(ask);
    AskSelectLook(ask);
    AskBlinkLook(ask);
    FLooksShape = FOutlineCopy;
}

// Null means no outline was recorded, which fits only an outline still empty at (0, 0). Otherwise
// the same shared shape settles it quickly, and the comparison by value covers an outline that was
// changed and then brought back to the same extents and points.
bool THotSpot::LooksFollowOutline() const
{
    if (!FLooksShape) return ExtentsBox() == QRect() && FShape->Points().empty();
    return FLooksShape == FOutlineCopy
        || (FLooksShape->ExtentsBox() == ExtentsBox() && FLooksShape->Points() == FShape->Points());
}

void THotSpot::BindBackground()
{
    // A background picture that is still empty does not count as bound, so each call tries again
    // until the control has a picture; after that the looks are not asked for again here.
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
            // Writes into the shape directly instead of through SetPoints, so OutlineChanged has
            // to follow here as well.
            ReadPolyPoints(r, EditShape());
            OutlineChanged();
        },
        [this](TWriter& w) { WritePolyPoints(w, *FShape); }, true);
}
