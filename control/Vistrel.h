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
#include <memory>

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
    /** Shows Image as the picture: a 32-bit TBitmap with its alpha, stored as such in form
        data. Hot spots keep their outlines and get their looks from it at once. */
    void SetImage(const QImage& Image);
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

    // The current and the pressed hot spot; -1 for none.
    int HoverIndex() const;
    int PressedIndex() const;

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
    /** The inherited control events, then the hot-spot events and OnPaint. */
    const TEventTable& Events() const override;

    /** True from a release's start until the next press: the pending press is being
        released. */
    bool ReleaseHandled() const;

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
    friend class TVistrelProbe;
    // The control's state by owner, each declared in its own private header.
    class TOwnerLink;  // the model's view of the control (Vistrel.cpp)
    class TRenderer;   // background copy, device twin, clip cache, frame (VistrelRenderer.h)
    class TGestures;   // hover, press, serials and the raised events (VistrelGestures.h)
    class TFocus;      // keyboard focus, focus outline and announcements (VistrelFocus.h)

    bool Designing() const { return ComponentState() & csDesigning; }
    bool ValidIndex(int Index) const { return Index >= 0 && Index < FHotSpots->Count(); }
    THotSpot* Spot(int Index) const { return FHotSpots->Items(Index); }
    void HotSpotsChanged();
    void UpdateSizePolicy();

    std::unique_ptr<TOwnerLink> FOwnerLink;
    std::unique_ptr<THotSpots> FHotSpots;
    std::unique_ptr<TPicture> FPicture;
    std::unique_ptr<TRenderer> FRenderer;
    std::unique_ptr<TGestures> FGestures;
    std::unique_ptr<TFocus> FFocus;
    std::unique_ptr<TTimer> FBlinkTimer;
    int FBlinkPhase = 0;
    // Published properties
    TColor FColor = clBlack;
    bool FTransparent = false;
    bool FAutoSize = false;
    bool FStretch = false;
    TCursor FHotSpotCursor = crDefault;
    TCursor FNormalCursor = crDefault;
    TCustomImageList* FImages = nullptr;
    int FImagesNotification = 0;
    TSelectionMode FSelectionMode = smSingleSelect;
    int FBlinkInterval = 100;
    QSize FAskedSize;  // the size last given through SetBounds
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
