#include "Vistrel.h"

#include "HotSpotIndex.h"
#include "VistrelAccessible.h"

#include <vistrel/widgets/BoundCall.h>

#include <QMetaMethod>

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
        C.AnnounceSelection(Index);
    }
    void RestoreHotSpot(int Index) override
    {
        C.RestoreHotSpot(Index);
        C.AnnounceSelection(Index);
    }
    void EnableBlinkTimer() override { C.FBlinkTimer->SetEnabled(true); }
    TSelectionMode SelectionMode() const override { return C.FSelectionMode; }
    TComponentState ComponentState() const override { return C.ComponentState(); }
    void SetHoverIndex(int Value) override { C.FHoverIndex = Value; }
    void SetPressedIndex(int Value) override { C.FPressedIndex = Value; }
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

TVistrel::TVistrel(TComponent* AOwner, const QMetaObject* ItemClass, TCollection::ItemFactory MakeItem)
    : TCustomControl(AOwner)
{
    FPicture = std::make_unique<TPicture>();
    FPicture->OnChange = [this](TPicture*) { PictureChanged(); };
    FHotSpotCursor = crDefault;
    FOwnerLink = std::make_unique<TOwnerLink>(*this);
    FHotSpotIndex = std::make_unique<THotSpotIndex>(HotSpotReach);
    FHotSpots = std::make_unique<THotSpots>(FOwnerLink.get(), ItemClass, std::move(MakeItem));
    FHotSpots->OnChange = [this](TCollectionItem* Item) {
        if (!Item) HotSpotsChanged();
    };
    FHoverIndex = -1;
    FPressedIndex = -1;
    FBackgroundCopy = std::make_unique<TBitmap>();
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
    if (FImages) FImages->RemoveFreeNotification(FImagesNotification);
    FHotSpots.reset();
    FPicture.reset();
    FBackgroundCopy.reset();
    FBlinkTimer.reset();
}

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
    FHoverIndex = -1;
    FPressedIndex = -1;
    Repaint();
}

void TVistrel::SetImages(TCustomImageList* Value)
{
    if (Value == FImages) return;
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

void TVistrel::PictureChanged()
{
    if (FAutoSize) SetAutoSize(true);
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
            return;
        }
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
    FBlinkTimer->SetEnabled(!Designing() && FBlinkTimer->Interval() != 0);
    FNormalCursor = Cursor();
    SetPicture(FPicture.get());
}

void TVistrel::HotSpotsChanged()
{
    // A removal shifts the positions after it: the hovered or pressed index would name another
    // hot spot, or none at all, so both are dropped, as at the end of a batch update.
    const int count = FHotSpots->Count();
    if (count < FKnownCount) {
        FHoverIndex = -1;
        FPressedIndex = -1;
    }
    FKnownCount = count;
    FHotSpotIndex->Invalidate();
    SyncKeyboard();
    ResyncAnnouncedSelection();
    if (FClipCache.size() > static_cast<std::size_t>(2 * count + 16)) FClipCache.clear();
}

void TVistrel::DropStaleIndexes()
{
    if (!ValidIndex(FHoverIndex)) FHoverIndex = -1;
    if (!ValidIndex(FPressedIndex)) FPressedIndex = -1;
}

void TVistrel::RaiseHotSpot(const THotSpotEvent& Event, void (TVistrel::*Signal)(int), int Index)
{
    if (!ValidIndex(Index)) return;
    const uint64_t serial = SerialAt(Index);
    const QPointer<TVistrel> alive(this);
    if (Event) {
        const THotSpotEvent handler = Event;  // the handler may rebind the event
        handler(this, Spot(Index));
        if (!alive) return;
    }
    // The signal names the hot spot where the handler left it, and only while it exists.
    const int now = IndexOfSerial(serial, Index);
    if (now >= 0) (this->*Signal)(now);
}

// --- form data events ----------------------------------------------------------------------

namespace {

// The control's own events, after the inherited ones in stream order.
const QStringList& VistrelEvents()
{
    static const QStringList names{
        QStringLiteral("OnHotSpotExit"),   QStringLiteral("OnHotSpotEnter"),
        QStringLiteral("OnHotSpotClick"),  QStringLiteral("OnHotSpotRightClick"),
        QStringLiteral("OnHotSpotDblClick"), QStringLiteral("OnPaint"),
    };
    return names;
}

}  // namespace

QStringList TVistrel::EventNames() const
{
    return TCustomControl::EventNames() + VistrelEvents();
}

bool TVistrel::SetEventHandler(const QString& Event, TComponent* Root, const QString& Method)
{
    const int which = VistrelEvents().indexOf(Event);
    if (which < 0) return TCustomControl::SetEventHandler(Event, Root, Method);
    THotSpotEvent* hotSpotEvents[] = {&OnHotSpotExit, &OnHotSpotEnter, &OnHotSpotClick,
                                      &OnHotSpotRightClick, &OnHotSpotDblClick};
    if (Method.isEmpty()) {  // "OnX = nil": no handler
        if (which < 5) *hotSpotEvents[which] = nullptr;
        else OnPaint = nullptr;
        RecordEventHandler(Event, Method);
        return true;
    }
    QObject* root = Root ? Root->AsQObject() : nullptr;
    if (!root) return false;
    const bool hotSpotArg = Event.startsWith(QLatin1String("OnHotSpot"));
    const auto method = FindEventHandler(root, Method, hotSpotArg ? QList<QByteArray>{"THotSpot*"}
                                                                  : QList<QByteArray>{});
    if (!method) return false;
    const TBoundCall call{root, method->methodIndex()};
    // Arguments are passed as the method's own declared pointer types.
    void* const sender = SenderArgument(*method);
    if (hotSpotArg) {
        *hotSpotEvents[which] = [call, sender](TVistrel*, THotSpot* HotSpot) {
            void* s = sender;
            call({&s, &HotSpot});
        };
    } else {
        OnPaint = [call, sender](TComponent*) {
            void* s = sender;
            call({&s});
        };
    }
    RecordEventHandler(Event, Method);
    return true;
}
