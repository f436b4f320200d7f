#pragma once
// THotSpot: one hot spot of a control: outline, texts, state flags and state pictures.
#include <vistrel/graphics/Bitmap.h>
#include <vistrel/core/CollectionItem.h>
#include <vistrel/graphics/Color.h>
#include <vistrel/core/Filer.h>
#include "ClippedLooks.h"
#include "HotSpotShape.h"
#include "LookRecipe.h"
#include <vistrel/graphics/Picture.h>
#include "SpotShapeType.h"

#include <QRect>
#include <QString>
#include <array>
#include <memory>
#include <optional>

class THotSpotOwner;
class THotSpots;

/** One clickable region of a control's picture, with its four state looks. */
class THotSpot : public TCollectionItem {
    Q_GADGET
    VISTREL_PERSISTENT_META
    // Declared in stream order; the form writer walks them as listed.
    Q_PROPERTY(Vistrel::TSpotShapeType ShapeType READ ShapeType WRITE SetShapeType)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int ID READ ID WRITE SetID)
    Q_PROPERTY(int X READ X WRITE SetX)
    Q_PROPERTY(int Y READ Y WRITE SetY)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(TPicture* HoverImage READ HoverImage WRITE SetHoverImage)
    Q_PROPERTY(TPicture* ClickImage READ ClickImage WRITE SetClickImage)
    Q_PROPERTY(TBitmap* HoverClippedBitmap READ HoverClippedBitmap STORED false)
    Q_PROPERTY(TBitmap* ClickClippedBitmap READ ClickClippedBitmap STORED false)
    Q_PROPERTY(TBitmap* SelectClippedBitmap READ SelectClippedBitmap STORED false)
    Q_PROPERTY(TBitmap* BlinkClippedBitmap READ BlinkClippedBitmap STORED false)
    Q_PROPERTY(int Angle READ Angle WRITE SetAngle STORED false)
    Q_PROPERTY(bool Clipped READ Clipped WRITE SetClipped)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
    Q_PROPERTY(bool ShowClick READ ShowClick WRITE SetShowClick)
    Q_PROPERTY(TColor HoverColor READ HoverColor WRITE SetHoverColor)
    Q_PROPERTY(TColor ClickColor READ ClickColor WRITE SetClickColor)
    Q_PROPERTY(TColor SelectedColor READ SelectedColor WRITE SetSelectedColor)
    Q_PROPERTY(TColor BlinkColor READ BlinkColor WRITE SetBlinkColor)
    Q_PROPERTY(int HoverImageIndex READ HoverImageIndex WRITE SetHoverImageIndex)
    Q_PROPERTY(int ClickImageIndex READ ClickImageIndex WRITE SetClickImageIndex)
    Q_PROPERTY(int SelectedImageIndex READ SelectedImageIndex WRITE SetSelectedImageIndex)
    Q_PROPERTY(int BlinkImageIndex READ BlinkImageIndex WRITE SetBlinkImageIndex)
    Q_PROPERTY(TPicture* SelectedImage READ SelectedImage WRITE SetSelectedImage)
    Q_PROPERTY(TPicture* BlinkImage READ BlinkImage WRITE SetBlinkImage)
    Q_PROPERTY(bool Blink READ Blink WRITE SetBlink)
    Q_PROPERTY(bool Selected READ Selected WRITE SetSelected)
    Q_PROPERTY(int OffsetX READ OffsetX WRITE SetOffsetX)
    Q_PROPERTY(int OffsetY READ OffsetY WRITE SetOffsetY)
public:
    /** Creates the hot spot at the end of Collection (or free-standing with null). */
    Q_INVOKABLE explicit THotSpot(TCollection* Collection);
    ~THotSpot() override;

    void Assign(const TPersistent* Source) override;
    QString GetDisplayName() const override;
    /** A number no other hot spot of this run has had: finds this one again after hot spots
        before it were removed or inserted. */
    uint64_t Serial() const { return FSerial; }
    /** Adds the custom property "PolyPoints": vertex count, angle, then every x and y. */
    void DefineProperties(TFiler& Filer) override;

    // Outline
    TSpotShapeType ShapeType() const { return FShape->ShapeType(); }
    void SetShapeType(TSpotShapeType Value);
    int X() const { return FShape->X(); }
    void SetX(int Value);
    int Y() const { return FShape->Y(); }
    void SetY(int Value);
    int Width() const { return FShape->Width(); }
    void SetWidth(int Value);
    int Height() const { return FShape->Height(); }
    void SetHeight(int Value);
    int Angle() const { return FShape->Angle(); }
    void SetAngle(int Value);
    int Right() const { return FShape->Right(); }
    void SetRight(int Value) { SetWidth(ClampToInt(int64_t{Value} - X())); }
    int Bottom() const { return FShape->Bottom(); }
    void SetBottom(int Value) { SetHeight(ClampToInt(int64_t{Value} - Y())); }
    QRect GetBounds() const { return QRect(X(), Y(), Width(), Height()); }
    /** The extents' box the right way round: Right written left of X (or Bottom above Y)
        leaves Width (Height) negative, and the box then runs from Right to X. */
    QRect ExtentsBox() const { return FShape->ExtentsBox(); }
    /** Rebuilds a rectangle or ellipse from two opposite corners; a polygon is left alone. */
    void SetBounds(int X1, int Y1, int X2, int Y2);
    /** The outline's own vertex array (not a copy). */
    const TPoints& GetPoints() const { return FShape->Points(); }
    void SetPoints(const TPoints& Value);
    /** Writes through it reach neither the control nor the looks asked for (tests only). */
    THotSpotShape& Shape()
    {
        FOutlineCopy.reset();
        return EditShape();
    }
    const THotSpotShape& Shape() const { return *FShape; }
    /** Binds the control's picture when needed, then the outline's hit test (0, 1 or 2). */
    uint8_t HitTest(int x, int y);
    void DrawOutline(TCanvas& Canvas) const { FShape->Draw(Canvas); }

    // Texts and number
    QString Hint() const { return FHint; }
    void SetHint(const QString& Value) { FHint = Value; }
    QString Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    int ID() const { return FID; }
    void SetID(int Value) { FID = Value; }

    // State pictures (writing copies the given picture)
    TPicture* HoverImage() const { return StatePicture(lkHover); }
    void SetHoverImage(TPicture* Value) { HoverImage()->Assign(Value); }
    TPicture* ClickImage() const { return StatePicture(lkClick); }
    void SetClickImage(TPicture* Value) { ClickImage()->Assign(Value); }
    TPicture* SelectedImage() const { return StatePicture(lkSelect); }
    void SetSelectedImage(TPicture* Value) { SelectedImage()->Assign(Value); }
    TPicture* BlinkImage() const { return StatePicture(lkBlink); }
    void SetBlinkImage(TPicture* Value) { BlinkImage()->Assign(Value); }

    // Clipped state pictures (read-only). Until first read, a rebuild only records what the
    // look is to be built from, and the first read builds it so: a map's looks cost nothing
    // until shown. Once read here, a look is rebuilt at once, as whoever holds it expects.
    TBitmap* HoverClippedBitmap() const { return Look(lkHover); }
    TBitmap* ClickClippedBitmap() const { return Look(lkClick); }
    TBitmap* SelectClippedBitmap() const { return Look(lkSelect); }
    TBitmap* BlinkClippedBitmap() const { return Look(lkBlink); }

    enum TLookKind { lkHover, lkClick, lkSelect, lkBlink, LookKinds };
    /** What the look of that kind was last asked to be built from (a look asked for while the
        form data is read takes the outline as it is now); none before it was first asked for.
        Reading it builds nothing: the renderer builds its own looks at device resolution. */
    std::optional<TLookRecipe> LookRecipeOf(TLookKind Kind) const;
    /** Changes whenever the look of that kind is asked for again. */
    uint32_t LookGeneration(TLookKind Kind) const { return FLookGenerations[Kind]; }
    /** The look of that kind for the control to draw: built as the accessors above build it,
        but not handed out, so that it can be let go. */
    const TBitmap& DrawnLook(TLookKind Kind) const { return *BuildLook(Kind); }
    /** Lets go of the looks built only to be drawn; each is built again, the same, when next
        needed. Looks read through the accessors, or drawn from an image list as it was, stay. */
    void LetGoOfDrawnLooks();

    // Flags
    bool Clipped() const { return FClipped; }
    void SetClipped(bool Value);
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    bool ShowClick() const { return FShowClick; }
    void SetShowClick(bool Value);
    bool Blink() const { return FBlink; }
    void SetBlink(bool Value);
    bool Selected() const { return FSelected; }
    void SetSelected(bool Value);
    void ToggleSelected() { SetSelected(!FSelected); }
    /** Writes Selected False on every other selected hot spot of the collection. */
    void DeselectOthers();

    // Colours, image indexes, offsets
    TColor HoverColor() const { return FHoverColor; }
    void SetHoverColor(TColor Value) { FHoverColor = Value; }
    TColor ClickColor() const { return FClickColor; }
    void SetClickColor(TColor Value);
    TColor SelectedColor() const { return FSelectedColor; }
    void SetSelectedColor(TColor Value);
    TColor BlinkColor() const { return FBlinkColor; }
    void SetBlinkColor(TColor Value) { FBlinkColor = Value; }
    int HoverImageIndex() const { return FHoverImageIndex; }
    void SetHoverImageIndex(int Value) { FHoverImageIndex = Value; }
    int ClickImageIndex() const { return FClickImageIndex; }
    void SetClickImageIndex(int Value) { FClickImageIndex = Value; }
    int SelectedImageIndex() const { return FSelectedImageIndex; }
    void SetSelectedImageIndex(int Value) { FSelectedImageIndex = Value; }
    int BlinkImageIndex() const { return FBlinkImageIndex; }
    void SetBlinkImageIndex(int Value) { FBlinkImageIndex = Value; }
    int OffsetX() const { return FOffsetX; }
    void SetOffsetX(int Value) { FOffsetX = Value; }
    int OffsetY() const { return FOffsetY; }
    void SetOffsetY(int Value) { FOffsetY = Value; }

    // Clipped state pictures
    /** The control's picture the clipped pictures are cut from (not owned; may be null). */
    TPicture* BackgroundPicture() const { return FBackgroundPicture; }
    void SetBackgroundPicture(TPicture* Value) { FBackgroundPicture = Value; }
    /** The collection this hot spot is in, when it is a THotSpots. */
    THotSpots* OwnerList() const { return FOwnerList; }
    /** Builds one clipped state picture: the control picture's area under the hot spot, the
        state picture or Color over it, the image-list image on top, cut to the outline when
        Clipped. Copy takes the background out of the control picture. */
    void BuildClippedBitmap(const TPicture& StatePicture, TBitmap& Target, int ImageIndex,
                            TColor Color, TBackgroundCopy Copy = CopyPictureArea);
    void RebuildHoverBitmap();
    void RebuildClickBitmap();
    void RebuildSelectBitmap();
    void RebuildBlinkBitmap();
    void RebuildClippedBitmaps();
    /** False when the outline has changed since the four looks were last built together (an
        outline write stores only; the control rebuilds before it shows a look). */
    bool LooksFollowOutline() const;
    /** Takes the control's picture as background when none (or an empty one) is bound. */
    void BindBackground();
    /** The control of this hot spot's collection, or null; "Invalid class typecast" when the
        collection is not a THotSpots. */
    THotSpotOwner* OwnerControl() const;

    // When the form writer stores a property (Qt 6 takes only true or false after STORED).
    Q_INVOKABLE bool HintStored() const { return !FHint.isEmpty(); }
    Q_INVOKABLE bool NameStored() const { return !FName.isEmpty(); }
    Q_INVOKABLE bool HoverImageStored() const { return StatePictureStored(lkHover); }
    Q_INVOKABLE bool ClickImageStored() const { return StatePictureStored(lkClick); }
    Q_INVOKABLE bool SelectedImageStored() const { return StatePictureStored(lkSelect); }
    Q_INVOKABLE bool BlinkImageStored() const { return StatePictureStored(lkBlink); }
    Q_INVOKABLE bool ShowClickStored() const { return FShowClick; }
    Q_INVOKABLE bool BlinkStored() const { return FBlink; }
    Q_INVOKABLE bool SelectedStored() const { return FSelected; }
    Q_INVOKABLE bool OffsetXStored() const { return FOffsetX != 4; }
    Q_INVOKABLE bool OffsetYStored() const { return FOffsetY != 4; }

protected:
    /** The demo's smaller variant shows a state only through its own picture: a state without
        one gets an empty clipped picture (no fill colour, no image-list image). */
    bool FPicturesOnly = false;

private:
    void ResizeAxis(bool Horizontal, int Value);
    /** Tells the control (its hit-test index) that the outline was written. */
    void OutlineChanged();
    /** The look of that kind handed out (kept built from then on), as BuildLook gives it. */
    TBitmap* Look(TLookKind Kind) const;
    /** The look of that kind, built now if it was asked for since it was last built. */
    TBitmap* BuildLook(TLookKind Kind) const;
    /** The recipe of that kind, its source taken now when it was asked for while loading. */
    TLookRecipe& FilledRecipe(TLookKind Kind) const;
    /** What the looks asked for together are built from: the control's part, found once,
        and the look source, made when first needed. */
    struct TLookAsk {
        /** The spot's control asked once: its part, and whether it reads its form data. */
        explicit TLookAsk(const THotSpot& Spot);
        const TLookControl Control;
        const bool OwnerLoading;
        const std::shared_ptr<const TLookSource>& Source(THotSpot& Spot);
        /** Whether a bitmap can take the outline's box (the largest any look can be). */
        bool BoxFits(const THotSpot& Spot);

    private:
        std::shared_ptr<const TLookSource> FSource;
        std::optional<bool> FBoxFits;
    };
    /** Asks for a look: records what it is to be built from, to build it when first read. */
    void AskLook(TLookKind Kind, const TPicture& StatePicture, int ImageIndex, TColor Color, TLookAsk& Ask);
    // Each state's look asked for (RebuildClippedBitmaps asks for all four with one TLookAsk).
    void AskHoverLook(TLookAsk& Ask);
    void AskClickLook(TLookAsk& Ask);
    void AskSelectLook(TLookAsk& Ask);
    void AskBlinkLook(TLookAsk& Ask);
    /** The inputs of a look built from the hot spot as it is now. */
    TClippedLookInput LiveLookInput(const TPicture& StatePicture, TColor Color, int ImageIndex,
                                    const TLookControl& Control) const;
    /** Whether the control is reading its form data (its Loaded is still to come). */
    bool OwnerLoading() const;
    std::shared_ptr<const TLookSource> CurrentLookSource();
    std::shared_ptr<const TLookSource> CurrentLookSource(const TLookControl& Control);
    /** The state picture of that kind (hover, click, selected, blink), made when first asked. */
    TPicture* StatePicture(TLookKind Kind) const;
    /** The state picture if it was ever made, else an empty one. */
    const TPicture& StatePictureIfAny(TLookKind Kind) const;
    bool StatePictureStored(TLookKind Kind) const;
    mutable std::array<std::unique_ptr<TPicture>, LookKinds> FStatePictures;

    TPicture* FBackgroundPicture = nullptr;
    // The looks (made when first read), what each was last asked for with, and whether that
    // is still to be built into it.
    mutable std::array<std::unique_ptr<TBitmap>, LookKinds> FLooks;
    mutable std::array<std::optional<TLookRecipe>, LookKinds> FLookRecipes;
    mutable std::array<bool, LookKinds> FLookPending{};
    // Looks that must stay built: handed out through an accessor, or drawn from an image list.
    mutable std::array<bool, LookKinds> FLookKept{};
    std::array<uint32_t, LookKinds> FLookGenerations{};
    /** The outline to write to: the looks asked for keep the one they were asked with. */
    THotSpotShape& EditShape();
    std::shared_ptr<THotSpotShape> FShape;  // shared with looks asked for: written through EditShape
    // The outline as it is now, shared by the looks asked for until it changes.
    std::shared_ptr<const THotSpotShape> FOutlineCopy;
    std::shared_ptr<const TLookSource> FLastLookSource;
    // The outline the four looks were last asked for together.
    std::shared_ptr<const THotSpotShape> FLooksShape;
    QString FHint;
    QString FName;
    int FID = 0;
    bool FClipped = false;
    THotSpots* FOwnerList = nullptr;  // kept by THotSpots as the hot spot moves
    friend class THotSpots;
    friend class TVistrelProbe;
    bool FDown = false;
    bool FShowClick = false;
    bool FBlink = false;
    bool FSelected = false;
    int FBlinkImageIndex = -1;
    int FSelectedImageIndex = -1;
    int FClickImageIndex = -1;
    int FHoverImageIndex = -1;
    TColor FBlinkColor = clWhite;
    TColor FHoverColor = clYellow;
    TColor FSelectedColor = clRed;
    TColor FClickColor = clGray;
    int FOffsetY = 4;
    int FOffsetX = 4;
    uint64_t FSerial;
};
