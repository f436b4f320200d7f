#include "ClippedLooks.h"

#include "HotSpotShape.h"
#include <vistrel/graphics/Bitmap.h>
#include <vistrel/graphics/Canvas.h>
#include <vistrel/graphics/CustomImageList.h>
#include <vistrel/graphics/Picture.h>
#include <vistrel/graphics/Region.h>
#include <vistrel/core/Rounding.h>

#include <optional>

namespace {
// Source coordinates far beyond any picture are limited so their differences stay in range.
constexpr int64_t SourceLimit = int64_t{1} << 29;

int LimitSource(int64_t V) { return static_cast<int>(std::clamp(V, -SourceLimit, SourceLimit)); }

// V * Picture / Control, the product in integers and the quotient in floating point.
int ToPicture(int64_t V, int Picture, int Control)
{
    return RoundHalfEven(static_cast<double>(V * Picture) / Control);
}

// The outline as a region of a W x H look placed at the extents' top left.
std::optional<QRegion> ClipRegion(const THotSpotShape& Shape, int W, int H)
{
    if (Shape.ShapeType() == stEllipse) return CreateEllipticRgn(0, 0, W, H);
    const QPoint origin = Shape.ExtentsBox().topLeft();
    TIntPoints points = RoundVertices(Shape.Points());
    for (QPoint& p : points)
        p = QPoint(ClampToInt(int64_t{p.x()} - origin.x()), ClampToInt(int64_t{p.y()} - origin.y()));
    return CreatePolygonRgn(points);
}

}  // namespace

void DrawLookState(const TClippedLookInput& In, TCanvas& Canvas, const QRect& Whole)
{
    if (!IsEmptyPicture(&In.StatePicture)) {
        if (In.Control.Stretch) Canvas.StretchDraw(Whole, *In.StatePicture.Graphic());
        else Canvas.Draw(0, 0, *In.StatePicture.Graphic());
    } else if (In.Color != clNone) {
        Canvas.Brush().SetColor(In.Color);
        Canvas.FillRect(Whole);
    }
    if (In.Control.Images && In.ImageIndex >= 0 && !In.PicturesOnly)
        In.Control.Images->Draw(Canvas, In.ImageOffset.x(), In.ImageOffset.y(), In.ImageIndex, true);
}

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

namespace {

bool LookStaysEmpty(const TClippedLookInput& In)
{
    // A stretched control of no width or height maps nothing, and a pictures-only hot spot
    // shows nothing for a state without its own picture: the clipped picture stays empty.
    const TLookControl& control = In.Control;
    return !control.Present
        || (control.Stretch && (control.Size.width() == 0 || control.Size.height() == 0))
        || (In.PicturesOnly && IsEmptyPicture(&In.StatePicture));
}

}  // namespace

QSize ClippedLookSize(const TClippedLookInput& In)
{
    if (LookStaysEmpty(In)) return QSize(0, 0);
    const QRect box = In.Shape.ExtentsBox();
    if (In.Control.Stretch || IsEmptyPicture(&In.StatePicture)) return box.size();
    return QSize(std::min(box.width(), In.StatePicture.Width()), std::min(box.height(), In.StatePicture.Height()));
}

void BuildClippedLook(const TClippedLookInput& In, TBitmap& Target, TBackgroundCopy Copy)
{
    const TLookControl& control = In.Control;
    const bool stretch = control.Present && control.Stretch;
    if (LookStaysEmpty(In)) {
        Target.SetHeight(0);
        Target.SetWidth(0);
        return;
    }
    const QRect box = In.Shape.ExtentsBox();
    const QSize size = ClippedLookSize(In);
    const int w = size.width(), h = size.height();
    int64_t sl = box.x(), st = box.y(), sr = int64_t{box.x()} + box.width(), sb = int64_t{box.y()} + box.height();
    if (stretch) {
        const int pw = control.PictureSize.width(), ph = control.PictureSize.height();
        const int cw = control.Size.width(), ch = control.Size.height();
        sl = ToPicture(sl, pw, cw);
        st = ToPicture(st, ph, ch);
        sr = ToPicture(sr, pw, cw);
        sb = ToPicture(sb, ph, ch);
    }
    Target.SetHeight(h);
    Target.SetWidth(w);
    if (IsEmptyPicture(In.Background)) return;

    Copy(*In.Background, Rect(LimitSource(sl), LimitSource(st), LimitSource(sr), LimitSource(sb)), Target);

    TCanvas& canvas = Target.Canvas();
    std::optional<QRegion> region;
    if (In.Clipped) region = ClipRegion(In.Shape, Target.Width(), Target.Height());
    if (region) canvas.SetClipRegion(&*region);
    try {
        DrawLookState(In, canvas, QRect(0, 0, Target.Width(), Target.Height()));
    } catch (...) {
        canvas.SetClipRegion(nullptr);
        throw;
    }
    canvas.SetClipRegion(nullptr);
}
