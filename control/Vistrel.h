#pragma once
// TVistrel: the hot-spot image control, and the chief header a host includes.
#include <vistrel/graphics/Bitmap.h>
#include <vistrel/graphics/Color.h>
#include <vistrel/widgets/CustomControl.h>
#include <vistrel/graphics/CustomImageList.h>
#include "HotSpot.h"
#include "HotSpotOwner.h"
#include "HotSpots.h"
#include <vistrel/graphics/Picture.h>
#include <vistrel/widgets/Timer.h>

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

class THotSpotIndex;
class TVistrel;

/** Handler of a hot-spot event: Sender is the control, HotSpot the hot spot concerned. */
using THotSpotEvent = std::function<void(TVistrel* Sender, THotSpot* HotSpot)>;

/** A self-painting control that shows a picture with hot spots over it: hover, press, select,
    blink, per-hot-spot hints and events. */
class TVistrel : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(int BlinkInterval READ BlinkInterval WRITE SetBlinkInterval)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TCursor HotSpotCursor READ HotSpotCursor WRITE SetHotSpotCursor)
    Q_PROPERTY(THotSpots* HotSpots READ HotSpots WRITE SetHotSpots)
    Q_PROPERTY(TCustomImageList* Images READ Images WRITE SetImages)
    Q_PROPERTY(TPicture* Picture READ Picture WRITE SetPicture)
    Q_PROPERTY(Vistrel::TSelectionMode SelectionMode READ SelectionMode WRITE SetSelectionMode)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(QString Version READ Version WRITE SetVersion)
public:
    explicit TVistrel(TComponent* AOwner);
    /** Frees the hot spots, the picture, the background copy and the blink timer, in that
        order. */
    ~TVistrel() override;

    // Published properties
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    int BlinkInterval() const { return FBlinkInterval; }
    void SetBlinkInterval(int Value);
    Q_INVOKABLE bool BlinkIntervalStored() const { return FBlinkInterval != 100; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TCursor HotSpotCursor() const { return FHotSpotCursor; }
    void SetHotSpotCursor(TCursor Value) { FHotSpotCursor = Value; }
    THotSpots* HotSpots() const { return FHotSpots.get(); }
    void SetHotSpots(THotSpots* Value);
    TCustomImageList* Images() const { return FImages; }
    Q_INVOKABLE bool ImagesStored() const { return FImages != nullptr; }
    void SetImages(TCustomImageList* Value);
    TPicture* Picture() const { return FPicture.get(); }
    void SetPicture(TPicture* Value);
    TSelectionMode SelectionMode() const { return FSelectionMode; }
    void SetSelectionMode(TSelectionMode Value) { FSelectionMode = Value; }
    Q_INVOKABLE bool SelectionModeStored() const { return FSelectionMode != smSingleSelect; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    /** The version as "a.b.c.d" from VersionNumber; writing it does nothing. */
    QString Version() const;
    void SetVersion(const QString& Value) { (void)Value; }
    /** Packed version, most significant byte first: 0x01050000 is 1.5.0.0. */
    virtual uint32_t VersionNumber() const { return 0x01050000u; }

    // State offered to the rest of the control and to its tests
    int HoverIndex() const { return FHoverIndex; }
    int PressedIndex() const { return FPressedIndex; }
    bool ReleaseHandled() const { return FReleaseHandled; }
    bool SkipNextPress() const { return FSkipNextPress; }
    TCursor NormalCursor() const { return FNormalCursor; }
    int BlinkPhase() const { return FBlinkPhase; }
    TBitmap* BackgroundCopy() const { return FBackgroundCopy.get(); }
    TTimer* BlinkTimer() const { return FBlinkTimer.get(); }

    // In a Qt layout (VistrelLayout.cpp)
    /** The picture's size; without a picture, the size last given through SetBounds. */
    QSize sizeHint() const override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    // Keyboard (VistrelKeyboard.cpp)
    /** Makes Index the current hot spot, then acts as a primary click on it: the events,
        selection and looks of a pointer click at a point inside its outline. Nothing while a
        pointer press is pending. */
    void ClickHotSpot(int Index);
    /** True while the current hot spot was chosen with the keyboard and shows the focus
        outline (when the control has focus). */
    bool KeyboardCurrent() const;
    /** True until the control's destruction begins; held by what may outlive the control
        (its accessibility interfaces, VistrelAccessible.cpp). */
    std::shared_ptr<const bool> Alive() const { return FAlive; }

    /** Binds the picture to every hot spot and starts the blink timer, after form data. */
    void Loaded() override;
    /** The picture's change notification. */
    void PictureChanged();

    // Painting of single hot spots; ACanvas null means the control's own canvas.
    void DrawHoverState(int Index, TCanvas* ACanvas = nullptr);
    void DrawClickState(int Index, TCanvas* ACanvas = nullptr);
    void DrawSelectedState(int Index, TCanvas* ACanvas = nullptr);
    void DrawBlinkState(int Index, TCanvas* ACanvas = nullptr);
    /** Puts hot spot Index back to the plain picture, unless it is Down, or Selected and not
        Blink. */
    void RestoreHotSpot(int Index);

    /** Makes NewIndex (-1 or a valid index) the current hot spot, with repaint and events. */
    void SetHoverIndex(int NewIndex);
    /** The hot spot under (X, Y), the last in the list winning; -1 for none. */
    int HotSpotAt(int X, int Y) const;
    /** The blink timer's tick. */
    void BlinkStep();

    /** The inherited control events, then the hot-spot events and OnPaint. */
    QStringList EventNames() const override;
    bool SetEventHandler(const QString& Event, TComponent* Root, const QString& Method) override;

    THotSpotEvent OnHotSpotExit;
    THotSpotEvent OnHotSpotEnter;
    THotSpotEvent OnHotSpotClick;
    THotSpotEvent OnHotSpotRightClick;
    THotSpotEvent OnHotSpotDblClick;
    TNotifyEvent OnPaint;

    // The hot-spot events as Qt signals, each emitted right after its On* member with the hot
    // spot's index; not emitted when that handler removed the hot spot.
Q_SIGNALS:
    void hotSpotEntered(int Index);
    void hotSpotExited(int Index);
    void hotSpotClicked(int Index);
    void hotSpotRightClicked(int Index);
    void hotSpotDoubleClicked(int Index);

protected:
    /** A control whose hot spots are of a THotSpot subclass, ItemClass, made by MakeItem (the
        demo's variant). */
    TVistrel(TComponent* AOwner, const QMetaObject* ItemClass, TCollection::ItemFactory MakeItem);
    /** Draws the hot spots' states on the frame of a full paint. */
    virtual void DrawStates(TCanvas& Frame);

    // Switches of the demo's smaller variant (TVistrelLite).
    /** A primary press toggles the pressed hot spot's selection. */
    bool FPressSelects = true;
    /** A release over the pressed hot spot draws the current hot spot's hover look before
        OnHotSpotClick; when false, only after the handler, once the press is cleared. */
    bool FHoverBeforeClick = true;

    void Paint() override;
    void Resize() override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    void CMMouseEnter() override {}
    void CMMouseLeave() override;
    void CMHintShow(THintInfo& Info) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    bool focusNextPrevChild(bool Next) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void leaveEvent(QEvent* Event) override;

private:
    class TOwnerLink;
    struct TClipCache {
        TSpotShapeType Type;
        TPoints Points;
        QRect Box;
        std::optional<QRegion> Region;
        std::vector<QRect> Rects;  // the region's rectangles, top to bottom
        QRect Bounds;              // the region's bounding rectangle
    };
    // What the background copy was last drawn from, to skip drawing it again unchanged.
    struct TBackgroundSource {
        qint64 Picture = 0;  // the picture copy's QImage::cacheKey
        QSize Size;
        bool Stretch = false;
        qint64 Made = 0;  // the background copy's cacheKey once drawn
        bool operator==(const TBackgroundSource&) const = default;
    };
    using TStateBitmap = TBitmap* (THotSpot::*)() const;
    using TStateImage = TPicture* (THotSpot::*)() const;

    bool Designing() const { return ComponentState() & csDesigning; }
    bool ValidIndex(int Index) const { return Index >= 0 && Index < FHotSpots->Count(); }
    THotSpot* Spot(int Index) const { return FHotSpots->Items(Index); }
    /** Raises Event for hot spot Index through a copy of the handler, which may rebind the
        event or free the control while it runs, then emits Signal for that hot spot where the
        handler left it (not when it removed it). */
    void RaiseHotSpot(const THotSpotEvent& Event, void (TVistrel::*Signal)(int), int Index);
    void RaiseEnter(int Index) { RaiseHotSpot(OnHotSpotEnter, &TVistrel::hotSpotEntered, Index); }
    void RaiseExit(int Index) { RaiseHotSpot(OnHotSpotExit, &TVistrel::hotSpotExited, Index); }
    void RaiseClick(int Index) { RaiseHotSpot(OnHotSpotClick, &TVistrel::hotSpotClicked, Index); }
    void RaiseRightClick(int Index) { RaiseHotSpot(OnHotSpotRightClick, &TVistrel::hotSpotRightClicked, Index); }
    void RaiseDblClick(int Index) { RaiseHotSpot(OnHotSpotDblClick, &TVistrel::hotSpotDoubleClicked, Index); }
    /** The serial of hot spot Index, 0 for none. */
    uint64_t SerialAt(int Index) const;
    /** Where the hot spot of that serial is now (Guess first), or -1 once it is gone. */
    int IndexOfSerial(uint64_t Serial, int Guess) const;
    void HotSpotsChanged();
    void UpdateSizePolicy();
    void SyncKeyboard();
    void MoveKeyboardTo(int Index);
    void LeaveKeyboard();
    void DropKeyboardLook();
    void KeyboardFollowsCurrent();
    int KeyboardNeighbour(int Step) const;
    void DrawFocusOutline();
    void AnnounceFocus();
    void AnnounceSelection(int Index);
    void ResyncAnnouncedSelection();
    void DropStaleIndexes();
    void DrawState(int Index, TCanvas* ACanvas, TStateBitmap Bitmap, TStateImage Image);
    const TClipCache& ClipRegion(const THotSpot& Spot, int W, int H);
    void PutImage(TCanvas& Target, const QRect& Dest, const QImage& Source, const TClipCache* Clip);
    void ComposeFrame(QImage& Frame, const QImage& PictureCopy);
    bool FramesOnBackgroundCopy(const QImage& PictureCopy) const;
    void ComposeOnBackgroundCopy(qint64 SurfaceBase);
    void DrawLooks(TCanvas& Frame);
    void DrawCurrentHover();
    void DrawOutlines(TCanvas& Frame);
    QImage MakePictureCopy(const TGraphic& Graphic);
    void RefreshBackgroundCopy(const QImage& PictureCopy);
    void RefreshControlBackground(const QImage& PictureCopy);
    void RefreshDeviceBackground(const QImage& PictureCopy);
    /** What full paints and RestoreHotSpot copy from: the background copy, or on a HiDPI
        screen its device-pixel twin. */
    const QImage& PaintBackground() const;
    int TargetForPress(int X, int Y);
    void ArmPress(int Target);
    void EndPress(bool Over);

    std::unique_ptr<TOwnerLink> FOwnerLink;
    std::unique_ptr<THotSpots> FHotSpots;
    std::unique_ptr<THotSpotIndex> FHotSpotIndex;  // which hot spots HotSpotAt tests
    std::unique_ptr<TPicture> FPicture;
    int FHoverIndex = -1;
    int FPressedIndex = -1;
    std::unique_ptr<TBitmap> FBackgroundCopy;
    TColor FColor = clBlack;
    bool FReleaseHandled = false;
    bool FSkipNextPress = false;
    bool FTransparent = false;
    bool FAutoSize = false;
    bool FStretch = false;
    TCursor FHotSpotCursor = crDefault;
    TCursor FNormalCursor = crDefault;
    TCustomImageList* FImages = nullptr;
    int FImagesNotification = 0;
    TSelectionMode FSelectionMode = smSingleSelect;
    std::unique_ptr<TTimer> FBlinkTimer;
    int FBlinkInterval = 100;
    int FBlinkPhase = 0;
    int FKnownCount = 0;
    QSize FAskedSize;
    uint64_t FKeyboardSerial = 0;  // the hot spot the keyboard made current; 0 for none
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    std::unordered_set<uint64_t> FAnnouncedSelected;  // serials of the selected, as last announced
    std::unordered_map<const THotSpot*, TClipCache> FClipCache;
    TBackgroundSource FBackgroundSource;
    // On a HiDPI screen: the background copy at the surface's device pixels, the picture
    // scaled into it smoothly; made from the background copy whose cacheKey is recorded.
    QImage FDeviceBackground;
    qint64 FDeviceBackgroundOf = 0;
    // The background copy (its cacheKey) the surface was last composed on; 0 for none.
    qint64 FSurfaceBase = 0;
};
