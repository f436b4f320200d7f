#include "HotSpot.h"

#include <vistrel/graphics/Canvas.h>
#include <vistrel/graphics/CustomImageList.h>
#include <vistrel/core/Exceptions.h>
#include "HotSpotOwner.h"
#include "HotSpots.h"
#include <vistrel/widgets/KeyState.h>
#include <vistrel/forms/Reader.h>
#include <vistrel/graphics/Region.h>
#include <vistrel/core/Rounding.h>
#include <vistrel/forms/Writer.h>

#include <QScopedValueRollback>
#include <atomic>

namespace {
// Source coordinates far beyond any picture are limited so their differences stay in range.
constexpr int64_t SourceLimit = int64_t{1} << 29;

uint64_t NextSerial()
{
    static std::atomic<uint64_t> last{0};
    return ++last;
}

int LimitSource(int64_t V) { return static_cast<int>(std::clamp(V, -SourceLimit, SourceLimit)); }

// V * Picture / Control, the product in integers and the quotient in floating point.
int ToPicture(int64_t V, int Picture, int Control)
{
    return RoundHalfEven(static_cast<double>(V * Picture) / Control);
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
    FShape->ShapeType = Value;
    if (Value == stEllipse) FShape->MakeEllipse();
    OutlineChanged();
}

void THotSpot::SetX(int Value)
{
    THotSpotShape& s = *FShape;
    if (Value == s.X) return;
    const double d = static_cast<double>(Value) - s.X;
    for (QPointF& p : s.Points) p.rx() += d;
    if (s.ShapeType == stEllipse) s.UpdateExtents();
    s.X = Value;
    OutlineChanged();
}

void THotSpot::SetY(int Value)
{
    THotSpotShape& s = *FShape;
    if (Value == s.Y) return;
    const double d = static_cast<double>(Value) - s.Y;
    for (QPointF& p : s.Points) p.ry() += d;
    if (s.ShapeType == stEllipse) s.UpdateExtents();
    s.Y = Value;
    OutlineChanged();
}

void THotSpot::SetWidth(int Value)
{
    if (Value == FShape->Width) return;
    ResizeAxis(true, Value);
}

void THotSpot::SetHeight(int Value)
{
    // Unlike Width, an unchanged height still runs the (identity) scaling and the rebuild.
    ResizeAxis(false, Value);
}

void THotSpot::ResizeAxis(bool Horizontal, int Value)
{
    THotSpotShape& s = *FShape;
    if (s.Points.empty() || (Horizontal ? s.Width : s.Height) == 0) {
        if (Horizontal) SetBounds(s.X, s.Y, ClampToInt(int64_t{s.X} + Value), Bottom());
        else SetBounds(s.X, s.Y, Right(), ClampToInt(int64_t{s.Y} + Value));
        return;
    }
    const int angle = s.Angle;
    const bool ellipse = s.ShapeType == stEllipse;
    double pivot;
    if (ellipse) {
        s.Rotate(0);
        pivot = Horizontal ? s.AnchorMinX + (s.AnchorMaxX - s.AnchorMinX) / 2
                           : s.AnchorMinY + (s.AnchorMaxY - s.AnchorMinY) / 2;
    } else {
        pivot = Horizontal ? s.X : s.Y;
    }
    const int extent = Horizontal ? s.Width : s.Height;
    // An ellipse turned flat along this axis has nothing to scale.
    const double f = extent != 0 ? static_cast<double>(Value) / extent : 1.0;
    for (QPointF& p : s.Points) {
        double& c = Horizontal ? p.rx() : p.ry();
        c = c * f + (pivot - pivot * f);
    }
    (Horizontal ? s.Width : s.Height) = Value;
    if (ellipse) {
        s.Rotate(angle);
        s.UpdateExtents();
    }
    OutlineChanged();
}

void THotSpot::SetBounds(int X1, int Y1, int X2, int Y2)
{
    const int l = std::min(X1, X2), t = std::min(Y1, Y2);
    const int r = std::max(X1, X2), b = std::max(Y1, Y2);
    THotSpotShape& s = *FShape;
    switch (s.ShapeType) {
    case stRectangle: s.SetPoints({QPointF(l, t), QPointF(r, t), QPointF(r, b), QPointF(l, b)}); break;
    case stEllipse:
        s.X = l;
        s.Y = t;
        s.Width = ClampToInt(int64_t{r} - l);
        s.Height = ClampToInt(int64_t{b} - t);
        s.MakeEllipse();
        break;
    case stPolygon: return;
    }
    OutlineChanged();
}

void THotSpot::SetAngle(int Value)
{
    FShape->Rotate(Value);
    OutlineChanged();
}

void THotSpot::SetPoints(const TPoints& Value)
{
    FShape->SetPoints(Value);
    OutlineChanged();
}

void THotSpot::OutlineChanged()
{
    // While form data is read the picture may not be there yet: Loaded rebuilds every look.
    THotSpotOwner* owner = FOwnerList ? FOwnerList->OwnerControl() : nullptr;
    if (FAssigning || (owner && (owner->ComponentState() & csLoading))) return;
    RebuildClippedBitmaps();
}

QRect THotSpot::ExtentsBox() const
{
    // Limited far beyond any picture, so that the box's own width and height stay in range.
    static constexpr int64_t limit = int64_t{1} << 30;
    auto limited = [](int64_t v) { return static_cast<int>(std::clamp(v, -limit, limit)); };
    const auto [left, right] = std::minmax({int64_t{X()}, int64_t{X()} + Width()});
    const auto [top, bottom] = std::minmax({int64_t{Y()}, int64_t{Y()} + Height()});
    return QRect(QPoint(limited(left), limited(top)), QPoint(limited(right) - 1, limited(bottom) - 1));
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
    {
        // The looks are built once, from the whole copy.
        const QScopedValueRollback<bool> assigning(FAssigning, true);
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
        FShape->Angle = s->Angle();
    }
    OutlineChanged();
}

// --- clipped state pictures ------------------------------------------------------------------

void CopyPictureArea(const TPicture& Picture, const QRect& Source, TBitmap& Target)
{
    const TGraphic* graphic = Picture.Graphic();
    if (!graphic) return;
    // Only the part of Source inside the picture is drawn, on a working bitmap of that part's
    // size placed where it lies in the picture; the copy reads the same pixels a picture-sized
    // working bitmap would give it, and skips the same ones beyond the picture.
    const QRect area = Source & QRect(0, 0, Picture.Width(), Picture.Height());
    if (area.isEmpty()) return;
    TBitmap work;
    work.SetPixelFormat(pf24bit);
    work.SetSize(area.width(), area.height());
    work.Canvas().Draw(-area.left(), -area.top(), *graphic);
    Target.Canvas().CopyRect(Rect(0, 0, Target.Width(), Target.Height()), work.Canvas(),
                             Source.translated(-area.topLeft()));
}

std::optional<QRegion> THotSpot::ClipRegion(int W, int H) const
{
    if (FShape->ShapeType == stEllipse) return CreateEllipticRgn(0, 0, W, H);
    const QPoint origin = ExtentsBox().topLeft();
    TIntPoints points = RoundVertices(FShape->Points);
    for (QPoint& p : points)
        p = QPoint(ClampToInt(int64_t{p.x()} - origin.x()), ClampToInt(int64_t{p.y()} - origin.y()));
    return CreatePolygonRgn(points);
}

void THotSpot::BuildClippedBitmap(const TPicture& StatePicture, TBitmap& Target, int ImageIndex,
                                  TColor Color, TBackgroundCopy Copy)
{
    THotSpotOwner* owner = OwnerControl();
    const bool stretch = owner && owner->Stretch();
    // A stretched control of no width or height maps nothing, and a pictures-only hot spot
    // shows nothing for a state without its own picture: the clipped picture stays empty.
    if (!owner || (stretch && (owner->Width() == 0 || owner->Height() == 0))
        || (FPicturesOnly && IsEmptyPicture(&StatePicture))) {
        Target.SetHeight(0);
        Target.SetWidth(0);
        return;
    }
    const QRect box = ExtentsBox();
    int w = box.width(), h = box.height();
    int64_t sl = box.x(), st = box.y(), sr = int64_t{box.x()} + w, sb = int64_t{box.y()} + h;
    if (stretch) {
        const TPicture* picture = owner->Picture();
        const int pw = picture ? picture->Width() : 0, ph = picture ? picture->Height() : 0;
        const int cw = owner->Width(), ch = owner->Height();
        sl = ToPicture(sl, pw, cw);
        st = ToPicture(st, ph, ch);
        sr = ToPicture(sr, pw, cw);
        sb = ToPicture(sb, ph, ch);
    } else if (!IsEmptyPicture(&StatePicture)) {
        w = std::min(w, StatePicture.Width());
        h = std::min(h, StatePicture.Height());
    }
    Target.SetHeight(h);
    Target.SetWidth(w);
    if (IsEmptyPicture(FBackgroundPicture)) return;

    Copy(*FBackgroundPicture, Rect(LimitSource(sl), LimitSource(st), LimitSource(sr), LimitSource(sb)),
         Target);

    TCanvas& canvas = Target.Canvas();
    std::optional<QRegion> region;
    if (FClipped) region = ClipRegion(Target.Width(), Target.Height());
    if (region) canvas.SetClipRegion(&*region);
    try {
        if (!IsEmptyPicture(&StatePicture)) {
            if (stretch) canvas.StretchDraw(QRect(0, 0, Target.Width(), Target.Height()), *StatePicture.Graphic());
            else canvas.Draw(0, 0, *StatePicture.Graphic());
        } else if (Color != clNone) {
            canvas.Brush().SetColor(Color);
            canvas.FillRect(QRect(0, 0, Target.Width(), Target.Height()));
        }
        if (owner->Images() && ImageIndex >= 0 && !FPicturesOnly)
            owner->Images()->Draw(canvas, FOffsetX, FOffsetY, ImageIndex, true);
    } catch (...) {
        canvas.SetClipRegion(nullptr);
        throw;
    }
    canvas.SetClipRegion(nullptr);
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
        QStringLiteral("PolyPoints"), [this](TReader& r) { ReadPolyPoints(r); },
        [this](TWriter& w) { WritePolyPoints(w); }, true);
}

void THotSpot::WritePolyPoints(TWriter& Writer) const
{
    Writer.WriteListBegin();
    Writer.WriteInteger(static_cast<int64_t>(FShape->Points.size()));
    Writer.WriteInteger(FShape->Angle);
    for (const QPointF& p : FShape->Points) {
        Writer.WriteFloat(p.x());
        Writer.WriteFloat(p.y());
    }
    Writer.WriteListEnd();
}

void THotSpot::ReadPolyPoints(TReader& Reader)
{
    const QString invalid = QStringLiteral("Invalid property value: PolyPoints %1");
    if (Reader.NextValue() != TValueType::vaList)
        Reader.Error(invalid.arg(QStringLiteral("is not a list")));
    Reader.ReadListBegin();
    const int32_t count = Reader.ReadInteger();
    const int32_t angle = Reader.ReadInteger();
    TPoints points;
    if (count > 0) {
        // Every coordinate takes at least two bytes: refuse a count the data cannot hold
        // before allocating for it.
        if (int64_t{count} * 4 > Reader.Data().size() - Reader.Position())
            Reader.Error(invalid.arg(QStringLiteral("promises %1 vertices, more than the data holds").arg(count)));
        points.resize(static_cast<std::size_t>(count));
        for (QPointF& p : points) {
            double xy[2];
            for (double& c : xy) {
                const TValueType kind = Reader.NextValue();
                switch (kind) {
                case TValueType::vaExtended:
                case TValueType::vaDouble:
                case TValueType::vaInt8:
                case TValueType::vaInt16:
                case TValueType::vaInt32:
                case TValueType::vaInt64: c = Reader.ReadFloat(); break;
                default:
                    Reader.Error(invalid.arg(QStringLiteral("coordinate expected, %1 found")
                                                 .arg(QLatin1String(ValueTypeName(static_cast<uint8_t>(kind))))));
                }
            }
            p = QPointF(xy[0], xy[1]);
        }
    }
    if (!Reader.EndOfList())
        Reader.Error(invalid.arg(QStringLiteral("holds more than %1 vertices").arg(std::max(count, 0))));
    Reader.ReadListEnd();
    // Applied only once the whole list has been read, so a bad list leaves the outline alone.
    FShape->Angle = angle;
    if (count > 0) {
        FShape->Points = std::move(points);
        FShape->UpdateExtents();
    }
}
