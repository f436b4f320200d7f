/*
 * Builds the hot-spot control, applies its properties and keeps the model, picture, index,
 * gestures, focus and blink timer in step. The model calls back through TOwnerLink, while list and
 * picture changes arrive through OnChange in HotSpotsChanged and PictureChanged. Stretch and
 * AutoSize exclude each other; Stretch decides whether outlines follow the control's size or the
 * picture's. Loaded finishes reading form data by starting the timer and binding the picture to
 * the hot spots.
 */
#include "Vistrel.h"

#include "HotSpotIndex.h"
#include "VistrelAccessible.h"
#include "VistrelFocus.h"
#include "VistrelGestures.h"
#include "VistrelRenderer.h"

// The model's view of the control. A separate object because the model's plain reset of the
// hovered hot spot shares its name with the control's own SetHoverIndex, which raises events.
class TVistrel::TOwnerLink : public THotSpotOwner {
public:
    explicit TOwnerLink(TVistrel& Control) : C(Control) {}
    void Invalidate() override { C.Invalidate(); }
    // The model calls these two exactly when a hot spot's selection changes (and to redraw
    // a selected one).
    void DrawSelectedState(int Index) override
    {
        C.DrawSelectedState(Index);
        // AnnounceSelection compares with what was last announced, so a plain redraw announces
        // nothing.
        C.FFocus->AnnounceSelection(Index);
    }
    void RestoreHotSpot(int Index) override
    {
        C.RestoreHotSpot(Index);
        C.FFocus->AnnounceSelection(Index);
    }
    // BlinkStep switches the timer off once no hot spot blinks, so the model has to switch it on
    // again.
    void EnableBlinkTimer() override { C.FBlinkTimer->SetEnabled(true); }
    TSelectionMode SelectionMode() const override { return C.FSelectionMode; }
    TComponentState ComponentState() const override { return C.ComponentState(); }
    void SetHoverIndex(int Value) override { C.FGestures->PutHover(Value); }
    void SetPressedIndex(int Value) override { C.FGestures->PutPressed(Value); }
    TPicture* Picture() const override { return C.FPicture.get(); }
    bool Stretch() const override { return C.FStretch; }
    int Width() const override { return C.Width(); }
    int Height() const override { return C.Height(); }
    TCustomImageList* Images() const override { return C.FImages; }
    TPersistent* OwnerPersistent() override { return &C; }
    void OutlineChanged(const THotSpot& Spot) override { C.FHotSpotIndex->Update(Spot); }

private:
    TVistrel& C;
};

TVistrel::TVistrel(TComponent* AOwner)
    : TVistrel(AOwner, &THotSpot::staticMetaObject, [](TCollection* c) { return new THotSpot(c); })
{
}

// The three helpers receive the control while FPicture and FHotSpots are still null, so their
// constructors must not reach for either.
TVistrel::TVistrel(TComponent* AOwner, const QMetaObject* ItemClass, TCollection::ItemFactory MakeItem)
    : TCustomControl(AOwner),
      FRenderer(std::make_unique<TRenderer>(*this)),
      FGestures(std::make_unique<TGestures>(*this)),
      FFocus(std::make_unique<TFocus>(*this))
{
    FPicture = std::make_unique<TPicture>();
    FPicture->OnChange = [this](TPicture*) { PictureChanged(); };
    FHotSpotCursor = crDefault;
    // Must exist before the hot spots, which are given its pointer.
    FOwnerLink = std::make_unique<TOwnerLink>(*this);
    FHotSpotIndex = std::make_unique<THotSpotIndex>(HotSpotReach);
    FHotSpots = std::make_unique<THotSpots>(FOwnerLink.get(), ItemClass, std::move(MakeItem));
    FHotSpots->OnChange = [this](TCollectionItem* Item) {
        // Only a null Item, a change to the list as a whole, needs the indexes and caches brought
        // up to date.
        if (!Item) HotSpotsChanged();
    };
    FSelectionMode = smSingleSelect;
    FBlinkInterval = 100;
    FBlinkPhase = 0;
    FBlinkTimer = std::make_unique<TTimer>();
    FBlinkTimer->SetEnabled(false);
    FBlinkTimer->SetInterval(static_cast<uint32_t>(FBlinkInterval));
    FBlinkTimer->OnTimer = [this](TComponent*) { BlinkStep(); };
    SetWidth(200);
    SetHeight(200);
    InstallVistrelAccessibleFactory();
}

TVistrel::~TVistrel()
{
    *FAlive = false;
    // The callback captures this, so a list that outlives the control must not keep it.
    if (FImages) FImages->RemoveFreeNotification(FImagesNotification);
    // Hot spots go before the picture because SetPicture gave them a pointer to it.
    FHotSpots.reset();
    FPicture.reset();
    FRenderer.reset();
    FBlinkTimer.reset();
}

// Runs in full even when Value is unchanged: PictureChanged relies on this to take on a new
// picture's size. The mutual calls with SetStretch end because switching either one off does not
// call the other.
void TVistrel::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    if (Value) SetStretch(false);
    const TGraphic* graphic = FPicture->Graphic();
    if (FAutoSize && graphic && !graphic->Empty()) {
        SetWidth(graphic->Width());
        SetHeight(graphic->Height());
    }
    UpdateSizePolicy();
}

void TVistrel::SetColor(TColor Value)
{
    FColor = Value;
    Repaint();
}

void TVistrel::SetHotSpots(THotSpots* Value)
{
    FHotSpots->Assign(Value);
    FGestures->Forget();
    Repaint();
}

void TVistrel::SetImages(TCustomImageList* Value)
{
    if (Value == FImages) return;
    // Left registered, the old list's callback would later clear FImages although it points to the
    // new list.
    if (FImages) FImages->RemoveFreeNotification(FImagesNotification);
    FImages = Value;
    // A plain reference: dropped when the list goes, so it is never used after.
    if (FImages) FImagesNotification = FImages->AddFreeNotification([this] { FImages = nullptr; });
}

void TVistrel::SetPicture(TPicture* Value)
{
    FPicture->Assign(Value);
    // Every hot spot, clipped or not: those read from form data were built before the picture
    // was, so their looks would otherwise stay blank until a later rebuild.
    for (int i = 0; i < FHotSpots->Count(); ++i) {
        THotSpot* spot = Spot(i);
        spot->SetBackgroundPicture(FPicture.get());
        spot->RebuildClippedBitmaps();
    }
    Repaint();
}

// The local picture may die on return, since SetPicture binds the hot spots to FPicture and not to
// its argument.
void TVistrel::SetImage(const QImage& Image)
{
    TBitmap bitmap;
    bitmap.AssignImage(Image);
    TPicture picture;
    picture.SetGraphic(&bitmap);
    SetPicture(&picture);
}

void TVistrel::PictureChanged()
{
    if (FAutoSize) SetAutoSize(true);
    // While stretched, the outlines are in control coordinates, so the picture's size is not their
    // reference.
    if (!FStretch) {
        FHotSpots->SetReferenceWidth(FPicture->Width());
        FHotSpots->SetReferenceHeight(FPicture->Height());
    }
    updateGeometry();
}

void TVistrel::SetStretch(bool Value)
{
    if (Value == FStretch) return;
    FStretch = Value;
    UpdateSizePolicy();
    if (Value) {
        SetAutoSize(false);
        if (ComponentState() & (csLoading | csReading)) {
            // Hot spots read from form data are already in control coordinates.
            FHotSpots->SetReferenceHeight(Height());
            FHotSpots->SetReferenceWidth(Width());
            // Skips Rescale, which would scale the outlines a second time; the reference just set
            // serves later resizes.
            return;
        }
        // The outlines are still in picture coordinates here, so the reference is set before
        // rescaling. A 400x300 picture in a 200x150 control sets references 400 and 300, then
        // rescales to 200 and 150.
        FHotSpots->SetReferenceHeight(FPicture->Height());
        FHotSpots->SetReferenceWidth(FPicture->Width());
        FHotSpots->Rescale(Width(), Height());
    } else {
        FHotSpots->Rescale(FPicture->Width(), FPicture->Height());
    }
}

void TVistrel::Resize()
{
    if (FStretch) FHotSpots->Rescale(Width(), Height());
    TCustomControl::Resize();
}

void TVistrel::SetTransparent(bool Value)
{
    FTransparent = Value;
    if (Value) SetControlStyle(ControlStyle() & ~csOpaque);
    else SetControlStyle(ControlStyle() | csOpaque);
    Invalidate();
}

QString TVistrel::Version() const
{
    // For 0x01050000, n >> 16 is 0x0105 and the mask leaves 5. The top byte needs no mask because
    // n is unsigned and 32 bits wide.
    const uint32_t n = VersionNumber();
    return QStringLiteral("%1.%2.%3.%4")
        .arg(n >> 24)
        .arg((n >> 16) & 0xFF)
        .arg((n >> 8) & 0xFF)
        .arg(n & 0xFF);
}

void TVistrel::Loaded()
{
    TCustomControl::Loaded();
    FBlinkTimer->SetInterval(static_cast<uint32_t>(FBlinkInterval));
    // Starts without checking for blinking hot spots; if there are none, the first BlinkStep stops
    // it. An interval of 0 keeps it off.
    FBlinkTimer->SetEnabled(!Designing() && FBlinkTimer->Interval() != 0);
    FNormalCursor = Cursor();
    FFocus->ResyncAnnouncedSelection();
    // Passes the control's own picture, for the sake of the rebinding and rebuilding of every hot
    // spot.
    SetPicture(FPicture.get());
}

void TVistrel::HotSpotsChanged()
{
    const int count = FHotSpots->Count();
    // Comes before FFocus->Sync, which asks the gestures for the current hot spot to decide
    // whether the keyboard's hold still stands.
    FGestures->ListChanged(count);
    FHotSpotIndex->Invalidate();
    FFocus->Sync();
    // Form data announces each hot spot it adds; walking them all for the selection each time
    // would make reading quadratic, so that is done once, when the whole form is read.
    if (!(ComponentState() & csReading)) FFocus->ResyncAnnouncedSelection();
    FRenderer->PruneCaches(count);
}

const TEventTable& TVistrel::Events() const
{
    // Built once, on the first call, and shared by all controls: the rows name members, not one
    // control's handlers.
    static const TEventTable events = ExtendEvents(
        TCustomControl::Events(), {
            EventRow("OnHotSpotExit", {"THotSpot*"}, &TVistrel::OnHotSpotExit),
            EventRow("OnHotSpotEnter", {"THotSpot*"}, &TVistrel::OnHotSpotEnter),
            EventRow("OnHotSpotClick", {"THotSpot*"}, &TVistrel::OnHotSpotClick),
            EventRow("OnHotSpotRightClick", {"THotSpot*"}, &TVistrel::OnHotSpotRightClick),
            EventRow("OnHotSpotDblClick", {"THotSpot*"}, &TVistrel::OnHotSpotDblClick),
            EventRow("OnPaint", {}, &TVistrel::OnPaint),
        });
    return events;
}
