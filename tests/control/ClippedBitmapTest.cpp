// The four clipped state pictures: size, background, state content, outline and image list.
#include <vistrel/graphics/Canvas.h>
#include "ClippedBaseline.h"
#include <vistrel/graphics/CustomImageList.h>
#include <vistrel/core/Exceptions.h>
#include "FakeOwner.h"
#include "ModelPictures.h"

#include <gtest/gtest.h>

namespace {

constexpr QRgb Grey = 0x808080, Green = 0x00FF00, Key = 0xFF00FF;

class ClippedBitmapTest : public ::testing::Test {
protected:
    void SetUp() override { owner.FPicture->Assign(PatternBitmap(300, 200).get()); }

    THotSpot* Add(TSpotShapeType type, int x, int y, int w, int h)
    {
        THotSpot* s = owner.HotSpots.Add();
        s->SetShapeType(type);
        if (type == stPolygon) s->SetPoints({{double(x), double(y)}, {double(x + w), double(y)},
                                             {double(x + w), double(y + h)}, {double(x), double(y + h)}});
        else s->SetBounds(x, y, x + w, y + h);
        s->SetBackgroundPicture(owner.Picture());
        return s;
    }

    FakeOwner owner;
};

QSize SizeOf(const TBitmap& b) { return QSize(b.Width(), b.Height()); }

// A picture entirely of the key colour, drawn keyed: it leaves the background showing.
void AssignInvisible(TPicture& p, int w, int h)
{
    auto b = SolidBitmap(w, h, 0xFF000000u | Key);
    b->SetTransparent(true);
    p.Assign(b.get());
}

}  // namespace

TEST_F(ClippedBitmapTest, SmallerStatePictureLimitsTheSizeAndSqueezesTheBackground)
{
    THotSpot* s = Add(stRectangle, 10, 20, 100, 50);
    AssignInvisible(*s->HoverImage(), 60, 80);
    const TBitmap& b = *s->HoverClippedBitmap();
    ASSERT_EQ(SizeOf(b), QSize(60, 50));
    // Picture columns 10 .. 109 squeezed into 60: the column under each pixel's centre.
    for (int x : {0, 1, 30, 59})
        for (int y : {0, 49})
            EXPECT_EQ(PixelAt(b, x, y), PatternPixel(10 + (2 * x + 1) * 100 / 120, 20 + y) & 0xFFFFFF)
                << x << "," << y;
    // An opaque state picture covers it, cut at 60 x 50.
    s->HoverImage()->Assign(SolidBitmap(60, 80, 0xFF00FF00).get());
    EXPECT_EQ(PixelAt(b, 59, 49), Green);
}

TEST_F(ClippedBitmapTest, FillColourUnclippedAndClipped)
{
    THotSpot* s = Add(stPolygon, 10, 10, 40, 40);
    s->SetPoints({{10, 10}, {50, 10}, {10, 50}});  // a triangle in the 40 x 40 bounds
    s->SetClipped(false);
    const TBitmap& click = *s->ClickClippedBitmap();
    ASSERT_EQ(SizeOf(click), QSize(40, 40));
    EXPECT_EQ(PixelAt(click, 0, 0), Grey);
    EXPECT_EQ(PixelAt(click, 39, 39), Grey);
    s->SetClipped(true);
    EXPECT_EQ(PixelAt(click, 2, 2), Grey);
    EXPECT_EQ(PixelAt(click, 39, 39), PatternPixel(49, 49) & 0xFFFFFF) << "outside: the picture";
}

TEST_F(ClippedBitmapTest, NoColourShowsThePictureAlone)
{
    THotSpot* s = Add(stRectangle, 30, 40, 20, 10);
    s->SetHoverColor(clNone);
    s->RebuildHoverBitmap();
    const TBitmap& b = *s->HoverClippedBitmap();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(PixelAt(b, x, y), PatternPixel(30 + x, 40 + y) & 0xFFFFFF) << x << "," << y;
}

TEST_F(ClippedBitmapTest, StretchedControlMapsBackToPictureColumns)
{
    owner.FPicture->Assign(PatternBitmap(200, 200).get());
    owner.IsStretched = true;
    owner.ControlWidth = owner.ControlHeight = 400;
    THotSpot* s = Add(stRectangle, 100, 100, 50, 50);
    s->SetClickColor(clNone);
    const TBitmap& b = *s->ClickClippedBitmap();
    ASSERT_EQ(SizeOf(b), QSize(50, 50));
    for (int x : {0, 1, 2, 25, 49})
        EXPECT_EQ(PixelAt(b, x, 0), PatternPixel(50 + (2 * x + 1) * 25 / 100, 50) & 0xFFFFFF) << x;
    // A state picture is scaled into the whole bitmap.
    auto half = SolidBitmap(2, 2, 0xFFFF0000);
    half->MutableImage()->setPixel(1, 1, 0xFF00FF00);
    half->Modified();
    s->ClickImage()->Assign(half.get());
    EXPECT_EQ(PixelAt(b, 24, 24), 0xFF0000u);
    EXPECT_EQ(PixelAt(b, 25, 25), Green);

    owner.ControlWidth = 0;
    s->RebuildClickBitmap();
    EXPECT_EQ(SizeOf(b), QSize(0, 0));
}

TEST_F(ClippedBitmapTest, EllipseRegionIsInscribedInThePictureSize)
{
    THotSpot* s = Add(stEllipse, 0, 0, 100, 80);
    s->SetClipped(true);
    s->SelectedImage()->Assign(SolidBitmap(40, 40, 0xFF00FF00).get());
    const TBitmap& b = *s->SelectClippedBitmap();
    ASSERT_EQ(SizeOf(b), QSize(40, 40));
    EXPECT_EQ(PixelAt(b, 20, 20), Green);
    // The background is the 100 x 80 area squeezed into 40 x 40: (35, 5) shows picture pixel (88, 11).
    EXPECT_EQ(PixelAt(b, 35, 5), PatternPixel(88, 11) & 0xFFFFFF) << "inside 100 x 80, outside 40 x 40";
}

TEST_F(ClippedBitmapTest, PolygonWithoutVerticesIsDrawnUnclipped)
{
    THotSpot* s = owner.HotSpots.Add();
    s->SetShapeType(stPolygon);
    s->Shape().SetExtents(5, 5, 20, 10);
    s->SetBackgroundPicture(owner.Picture());
    s->SetClipped(true);
    const TBitmap& b = *s->ClickClippedBitmap();
    ASSERT_EQ(SizeOf(b), QSize(20, 10));
    EXPECT_EQ(PixelAt(b, 0, 0), Grey);
    EXPECT_EQ(PixelAt(b, 19, 9), Grey);
}

TEST_F(ClippedBitmapTest, VertexIsRoundedBeforeTheOffsetIsSubtracted)
{
    // x 15.5 rounds to 16, then 16 - 5 = 11: the region covers columns 0 to 10.
    THotSpot* s = Add(stPolygon, 5, 0, 20, 10);
    s->SetPoints({{5, 0}, {15.5, 0}, {15.5, 10}, {5, 10}});
    s->SetClipped(true);
    const TBitmap& b = *s->ClickClippedBitmap();
    ASSERT_EQ(b.Width(), 11);
    s->Shape().SetExtents(s->X(), s->Y(), 20, s->Height());
    s->RebuildClickBitmap();
    EXPECT_EQ(PixelAt(b, 10, 5), Grey);
    EXPECT_EQ(PixelAt(b, 11, 5), PatternPixel(16, 5) & 0xFFFFFF);
}

TEST_F(ClippedBitmapTest, ImageListImageIsDrawnAtTheOffsetsInsideTheOutline)
{
    TCustomImageList images;
    images.SetSize(8, 8);
    for (QRgb c : {0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u}) images.Add(*SolidBitmap(8, 8, c));
    THotSpot* s = Add(stPolygon, 0, 0, 30, 30);
    s->SetPoints({{0, 0}, {30, 0}, {0, 30}});
    s->SetHoverColor(clNone);
    s->SetHoverImageIndex(2);
    s->RebuildHoverBitmap();
    const TBitmap& b = *s->HoverClippedBitmap();
    EXPECT_EQ(PixelAt(b, 4, 4), PatternPixel(4, 4) & 0xFFFFFF) << "no image list";

    owner.ImageList = &images;
    s->RebuildHoverBitmap();
    EXPECT_EQ(PixelAt(b, 4, 4), Green);
    EXPECT_EQ(PixelAt(b, 11, 11), Green);
    EXPECT_EQ(PixelAt(b, 12, 12), PatternPixel(12, 12) & 0xFFFFFF);
    s->SetOffsetX(20);
    s->SetOffsetY(8);
    s->SetClipped(true);  // the image now lies across the triangle's slanted edge
    EXPECT_EQ(PixelAt(b, 20, 8), Green);
    EXPECT_EQ(PixelAt(b, 27, 15), PatternPixel(27, 15) & 0xFFFFFF);
    s->SetHoverImageIndex(-1);
    s->RebuildHoverBitmap();
    EXPECT_EQ(PixelAt(b, 20, 8), PatternPixel(20, 8) & 0xFFFFFF);
}

TEST_F(ClippedBitmapTest, BuildWithoutBackgroundOnlySizesAndBindingFillsLater)
{
    THotSpot* s = owner.HotSpots.Add();
    s->SetBounds(0, 0, 20, 20);
    s->SetClickColor(clLime);
    const TBitmap& b = *s->ClickClippedBitmap();
    ASSERT_EQ(SizeOf(b), QSize(20, 20));
    EXPECT_EQ(PixelAt(b, 5, 5), 0xFFFFFFu);
    // The hit test binds the control's picture and rebuilds.
    EXPECT_EQ(s->HitTest(5, 5), 1);
    EXPECT_EQ(s->BackgroundPicture(), owner.Picture());
    EXPECT_EQ(PixelAt(b, 5, 5), Green);
}

TEST_F(ClippedBitmapTest, AbsurdSizeIsRefusedCleanly)
{
    THotSpot* s = Add(stRectangle, 0, 0, 100000, 100000);
    EXPECT_THROW(s->SetClipped(true), EInvalidGraphic);
    s->SetBounds(0, 0, 10, 10);
    s->SetClipped(true);
    EXPECT_EQ(SizeOf(*s->HoverClippedBitmap()), QSize(10, 10));
}

// The library copies only the hot spot's area; the baseline draws the whole picture first.
// Both must give the same pixels, including where the area leaves the picture.
TEST_F(ClippedBitmapTest, AreaCopyMatchesTheWholePictureDraw)
{
    auto opaque = PatternBitmap(300, 200);
    auto keyed = PatternBitmap(300, 200);
    for (int y = 0; y < 200; y += 3)
        for (int x = (y / 3) % 4; x < 300; x += 4) keyed->MutableImage()->setPixel(x, y, 0xFF000000u | Key);
    keyed->MutableImage()->setPixel(0, 199, 0xFF000000u | Key);
    keyed->Modified();
    keyed->SetTransparent(true);
    auto alpha = PatternBitmap(300, 200);
    alpha->SetPixelFormat(pf32bit);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            alpha->MutableImage()->setPixel(x, y, qPremultiply(qRgba(x & 0xFF, y & 0xFF, 90, (x * 3 + y) & 0xFF)));
    alpha->Modified();

    const struct {
        const char* name;
        TBitmap* picture;
        bool stretch;
        int controlW, controlH;
    } pictures[] = {{"opaque", opaque.get(), false, 0, 0},
                    {"keyed", keyed.get(), false, 0, 0},
                    {"alpha", alpha.get(), false, 0, 0},
                    {"stretched", opaque.get(), true, 457, 130},
                    {"stretched keyed", keyed.get(), true, 173, 333}};
    const QRect spots[] = {{10, 20, 50, 40}, {280, 190, 50, 40}, {-15, -7, 40, 30},
                           {400, 10, 20, 20}, {0, 0, 300, 200}, {123, 45, 1, 77}};
    for (const auto& p : pictures) {
        owner.FPicture->Assign(p.picture);
        owner.IsStretched = p.stretch;
        owner.ControlWidth = p.controlW;
        owner.ControlHeight = p.controlH;
        for (const QRect& r : spots) {
            for (bool clipped : {false, true}) {
                THotSpot* s = Add(stEllipse, r.x(), r.y(), r.width(), r.height());
                s->SetClipped(clipped);
                AssignInvisible(*s->ClickImage(), std::max(r.width() - 3, 1), r.height());
                TBitmap fast, full;
                s->BuildClippedBitmap(*s->ClickImage(), fast, -1, clNone);
                s->BuildClippedBitmap(*s->ClickImage(), full, -1, clNone, CopyPictureAreaByFullDraw);
                ASSERT_FALSE(fast.Image().isNull()) << p.name;
                EXPECT_EQ(fast.Image(), full.Image())
                    << p.name << " at " << r.x() << "," << r.y() << " clipped " << clipped;
                delete s;
            }
        }
    }
    // The comparison is only worth something where the picture shows.
    TBitmap shown;
    owner.FPicture->Assign(opaque.get());
    owner.IsStretched = false;
    Add(stRectangle, 10, 20, 50, 40)->BuildClippedBitmap(TPicture(), shown, -1, clNone);
    EXPECT_EQ(PixelAt(shown, 7, 3), PatternPixel(17, 23) & 0xFFFFFF);
}

// A look is built when first read, from what it was last asked for: writes that ask for no
// look in between (an outline write stores only, a colour write is not a rebuild) leave it as
// a build at the time of asking would have made it, pixel for pixel.
TEST_F(ClippedBitmapTest, LookReadLaterIsTheLookAskedFor)
{
    for (TSpotShapeType type : {stRectangle, stEllipse, stPolygon}) {
        THotSpot* s = Add(type, 30, 40, 24, 18);
        s->SetClipped(true);  // asks for all four looks
        TBitmap hoverThen, clickThen;
        s->BuildClippedBitmap(*s->HoverImage(), hoverThen, -1, s->HoverColor());
        s->BuildClippedBitmap(*s->ClickImage(), clickThen, -1, s->ClickColor());

        s->SetX(90);
        s->SetY(10);
        s->SetHoverColor(clBlue);
        s->SetOffsetX(9);
        EXPECT_EQ(s->HoverClippedBitmap()->Image(), hoverThen.Image()) << int(type);
        EXPECT_EQ(s->ClickClippedBitmap()->Image(), clickThen.Image()) << int(type);
        EXPECT_EQ(PixelAt(*s->HoverClippedBitmap(), 12, 9), 0xFFFF00u) << "yellow, as asked for";

        // Asked again, the read look follows the new outline and colour.
        s->RebuildClippedBitmaps();
        TBitmap hoverNow;
        s->BuildClippedBitmap(*s->HoverImage(), hoverNow, -1, s->HoverColor());
        EXPECT_EQ(s->HoverClippedBitmap()->Image(), hoverNow.Image()) << int(type);
        EXPECT_NE(hoverNow.Image(), hoverThen.Image()) << int(type);
    }
}
