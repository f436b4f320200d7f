// What the control shows: the full paint's layers and state precedence, the single-hot-spot
// painters and their clip regions, design mode and keyed transparency.
#include "ScreenProbe.h"
#include "VistrelProbe.h"
#include "VistrelTesting.h"

#include <QTest>
#include <gtest/gtest.h>

using vt::At;

namespace {

// A 100 x 100 white picture on an opaque 100 x 100 control, hot spot A at (10, 10)-(30, 30)
// and B at (20, 20)-(40, 40), overlapping at (20..30, 20..30).
struct PaintedControl {
    // The two hot spots keep yellow for hover and gray for click, but B gets blue as its selected
    // colour while A stays red. A pixel in the overlap therefore tells which of the two was drawn
    // last. The closing Repaint gives every test a finished first paint to start from.
    PaintedControl()
    {
        c.SetTransparent(false);
        c.SetBounds(0, 0, 100, 100);
        c.SetPicture(vt::SolidPicture(100, 100, clWhite).get());
        a = vt::AddRect(c, 10, 10, 30, 30);
        b = vt::AddRect(c, 20, 20, 40, 40);
        b->SetSelectedColor(clBlue);
        c.Repaint();
    }
    // Covers the surface so that what a painter leaves untouched stays blue.
    void Cover(TColor Colour = clBlue)
    {
        // The brush is set in full, since an earlier painter or test step may have left another
        // style or colour on the shared canvas.
        c.Canvas().Brush().SetStyle(bsSolid);
        c.Canvas().Brush().SetColor(Colour);
        c.Canvas().FillRect(QRect(0, 0, c.Width(), c.Height()));
    }
    TVistrel c{nullptr};
    // Borrowed from the control's hot-spot list; nothing in this struct deletes them.
    THotSpot* a;
    THotSpot* b;
};

// Test bodies use c, a and b directly, and each test gets a newly built control. Table-driven
// tests create a PaintedControl per case instead, so that no state carries over from one row to
// the next.
struct Painted : ::testing::Test, PaintedControl {};

}  // namespace

TEST(VistrelPaint, WithoutPictureOnlyADashedFrameInColor)
{
    TVistrel c(nullptr);
    c.SetBounds(0, 0, 50, 40);
    c.SetColor(clRed);
    THotSpot* s = vt::AddRect(c, 5, 5, 20, 20);
    // Down would normally give the click look, so the empty pixel at (10, 10) shows that hot-spot
    // states are not painted at all without a picture.
    s->SetDown(true);
    int paints = 0;
    c.OnPaint = [&](TComponent*) { ++paints; };
    c.Repaint();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(At(c, 0, 0), clRed);
    EXPECT_EQ(vt::AlphaAt(c, 10, 10), 0);  // no hot spot, no fill
    // Dashed: the top edge has gaps.
    int gaps = 0;
    // Each comparison adds 0 or 1, so this counts the transparent pixels among the 50 of the top
    // edge. A solid frame would give 0.
    for (int x = 0; x < 50; ++x) gaps += vt::AlphaAt(c, x, 0) == 0;
    EXPECT_GT(gaps, 0);
    // With no picture there is nothing to restore from, so the copy must stay unfilled.
    EXPECT_TRUE(TVistrelProbe(c).BackgroundCopy()->Empty());
    EXPECT_EQ(c.Canvas().Pen().Style(), psSolid);  // pen set back, colour and brush kept
    EXPECT_EQ(c.Canvas().Pen().Color(), clRed);
}

TEST(PaintedStates, FullPaintStatePrecedence)
{
    struct Case {
        const char* name;
        bool hovered, down, showClick, selected, blink;
        TColor shown;
    };
    // Reading the table: Down or ShowClick wins over hover, Down wins over Selected, and Selected
    // wins over hover. Blink suppresses the hover look without adding one of its own in a full
    // paint, which is why both blink rows expect the picture's white.
    const Case cases[] = {
        {"plain", false, false, false, false, false, clWhite},
        {"hovered", true, false, false, false, false, clYellow},
        {"hovered and Down", true, true, false, false, false, clGray},
        {"hovered and Selected", true, false, false, true, false, clRed},
        {"hovered and Blink", true, false, false, false, true, clWhite},
        {"Blink only", false, false, false, false, true, clWhite},
        {"ShowClick", true, false, true, false, false, clGray},
        {"Selected and Down", false, true, false, true, false, clGray},
        {"Selected", false, false, false, true, false, clRed},
    };
    for (const Case& k : cases) {
        PaintedControl p;
        p.c.SetSelectionMode(smMultiSelect);
        p.c.SetHoverIndex(k.hovered ? 0 : -1);
        p.a->SetDown(k.down);
        p.a->SetShowClick(k.showClick);
        p.a->SetSelected(k.selected);
        p.a->SetBlink(k.blink);
        p.c.Repaint();
        // (15, 15) lies in A but not in B, which starts at 20, so only A's flags decide it. (50,
        // 50) lies in neither and must stay plain picture in every row.
        EXPECT_EQ(At(p.c, 15, 15), k.shown) << k.name;
        EXPECT_EQ(At(p.c, 50, 50), clWhite) << k.name;
    }
}

TEST_F(Painted, LaterHotSpotCoversTheEarlierOne)
{
    // Both hot spots have to stay selected at once for this test, and multi-select allows that.
    c.SetSelectionMode(smMultiSelect);
    a->SetSelected(true);
    b->SetSelected(true);
    c.Repaint();
    EXPECT_EQ(At(c, 15, 15), clRed);
    // (25, 25) is inside both rectangles. B has the higher index and is painted later, so its blue
    // replaces A's red there, while (15, 15) keeps the red.
    EXPECT_EQ(At(c, 25, 25), clBlue);
    EXPECT_EQ(At(c, 35, 35), clBlue);
}

TEST_F(Painted, NoHoverLookWhileAPressIsPending)
{
    // The moves and presses below go through real window events, so the control has to be on
    // screen first.
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    QTest::mouseMove(&c, QPoint(12, 12));
    a->SetSelected(true);  // the press below unselects it, leaving the click look
    QTest::mousePress(&c, Qt::LeftButton, {}, QPoint(12, 12));
    QTest::mouseMove(&c, QPoint(35, 35));  // onto B, silently
    // Both conditions are needed for the check to mean anything: B is current while the press
    // still belongs to A. Without the pending press, (35, 35) would be yellow.
    ASSERT_EQ(c.HoverIndex(), 1);
    ASSERT_EQ(c.PressedIndex(), 0);
    c.Repaint();
    EXPECT_EQ(At(c, 15, 15), clGray);
    EXPECT_EQ(At(c, 35, 35), clWhite);
    // Pairs with the press above, so that the test doesn't end with a button held down.
    QTest::mouseRelease(&c, Qt::LeftButton, {}, QPoint(35, 35));
}

TEST_F(Painted, StatePaintersDrawOnlyValidIndexesAndHonourTheirFlags)
{
    Cover();
    // With two hot spots the valid indexes are 0 and 1: -1 stands for none, 2 is the first one
    // past the end and 1000 is far beyond. Each painter must return without touching the blue
    // cover.
    for (int bad : {-1, 2, 1000}) {
        c.DrawClickState(bad);
        c.DrawHoverState(bad);
        c.DrawSelectedState(bad);
        c.DrawBlinkState(bad);
        c.RestoreHotSpot(bad);
    }
    EXPECT_EQ(At(c, 15, 15), clBlue);

    // A is neither Down nor blinking here: these two painters draw their look on request, whatever
    // the flags say. Only the hover painter is shown to refuse, further down.
    c.DrawClickState(0);
    EXPECT_EQ(At(c, 15, 15), clGray);
    c.DrawBlinkState(0);
    EXPECT_EQ(At(c, 15, 15), clWhite);
    // Covered again, because the white left by the blink painter would hide whether the hover
    // painter drew anything.
    Cover();
    a->SetBlink(true);
    c.DrawHoverState(0);  // skipped for a blinking hot spot
    EXPECT_EQ(At(c, 15, 15), clBlue);

    // A painter draws on the canvas it is given.
    QImage other(100, 100, QImage::Format_RGB32);
    other.fill(Qt::black);
    TCanvas canvas(&other);
    c.DrawSelectedState(0, &canvas);
    EXPECT_EQ(FromQColor(other.pixelColor(15, 15)), clRed);
    // The control's own surface still has its cover, so the call drew on the given canvas instead
    // of on both.
    EXPECT_EQ(At(c, 15, 15), clBlue);
}

TEST(PaintedStates, RestoreLeavesDownAndSteadilySelectedHotSpots)
{
    struct Case {
        const char* name;
        bool down, selected, blink;
        bool restored;
    };
    // Down blocks the restore even when the hot spot blinks. Selected blocks it only while steady:
    // a blinking selected hot spot must be restorable, or its look could not be taken away between
    // blinks.
    const Case cases[] = {
        {"plain", false, false, false, true},
        {"Down", true, false, false, false},
        {"Selected", false, true, false, false},
        {"Selected and Blink", false, true, true, true},
        {"Down and Blink", true, false, true, false},
    };
    for (const Case& k : cases) {
        PaintedControl p;
        p.a->SetDown(k.down);
        p.a->SetBlink(k.blink);
        p.a->SetSelected(k.selected);
        // The cover comes after the setters, so anything they draw themselves is hidden and only
        // RestoreHotSpot can turn the pixel white.
        p.Cover();
        p.c.RestoreHotSpot(0);
        EXPECT_EQ(At(p.c, 15, 15), k.restored ? clWhite : clBlue) << k.name;
        EXPECT_EQ(At(p.c, 35, 35), clBlue) << k.name;  // only the hot spot's rectangle
    }
}

TEST(VistrelPaint, EllipseClipFollowsTheStateImage)
{
    struct Case {
        int image;        // side of the square hover image
        QPoint hoverOnly; // drawn by the hover painter, not restored
        QPoint both;      // drawn and restored
        QPoint neither;
    };
    // The hot spot's ellipse has its centre at (60, 50) and radii 50 and 40. The 150 image gives a
    // circle around (85, 85) with radius 75: (105, 85) is 20 from that centre, so hover draws it,
    // but it is outside the smaller ellipse and is not restored. The 50 image gives a circle
    // around (35, 35) with radius 25, and (58, 58) is about 33 away.
    for (const Case& k : {Case{150, {105, 85}, {60, 50}, {12, 12}},
                          Case{50, {-1, -1}, {35, 35}, {58, 58}}}) {
        TVistrel c(nullptr);
        c.SetTransparent(false);
        c.SetBounds(0, 0, 400, 400);
        c.SetPicture(vt::SolidPicture(400, 400, clWhite).get());
        THotSpot* s = vt::AddEllipse(c, 10, 10, 110, 90);
        s->SetHoverImage(vt::SolidPicture(k.image, k.image, clLime).get());
        c.Repaint();
        auto cover = [&] {
            c.Canvas().Brush().SetColor(clBlue);
            c.Canvas().FillRect(QRect(0, 0, 400, 400));
        };
        cover();
        c.DrawHoverState(0);
        // A negative point means the case has no such pixel: the 50 image lies within the hot
        // spot's box and draws nothing beyond what is restored.
        if (k.hoverOnly.x() >= 0) {
            EXPECT_NE(At(c, k.hoverOnly.x(), k.hoverOnly.y()), clBlue) << k.image;
        }
        EXPECT_NE(At(c, k.both.x(), k.both.y()), clBlue) << k.image;
        EXPECT_EQ(At(c, k.neither.x(), k.neither.y()), clBlue) << k.image;
        // Wipes the hover drawing, so the checks below see the work of the restore alone.
        cover();
        c.RestoreHotSpot(0);
        if (k.hoverOnly.x() >= 0) {
            EXPECT_EQ(At(c, k.hoverOnly.x(), k.hoverOnly.y()), clBlue) << k.image;
        }
        EXPECT_EQ(At(c, k.both.x(), k.both.y()), clWhite) << k.image;
        // In the 50 case (58, 58) is inside the hot spot's own ellipse and still stays blue, so a
        // small state image narrows the restored region too.
        EXPECT_EQ(At(c, k.neither.x(), k.neither.y()), clBlue) << k.image;
    }
}

TEST(VistrelPaint, PolygonClipUsesRoundedVertices)
{
    TVistrel c(nullptr);
    c.SetTransparent(false);
    c.SetBounds(0, 0, 60, 60);
    c.SetPicture(vt::SolidPicture(60, 60, clWhite).get());
    THotSpot* s = c.HotSpots()->Add();
    s->SetShapeType(stPolygon);
    // A triangle whose corners round (halves to even) to (10, 20), (40, 20), (10, 50).
    s->SetPoints({QPointF(10.5, 20.5), QPointF(40.5, 19.5), QPointF(9.5, 50.4)});
    s->SetClipped(true);
    s->BindBackground();
    c.Repaint();
    c.Canvas().Brush().SetColor(clBlue);
    c.Canvas().FillRect(QRect(0, 0, 60, 60));
    c.DrawClickState(0);
    // This pixel tells the rounding rules apart: rounding halves up would move the corner to (11,
    // 21) and leave (10, 20) outside.
    EXPECT_EQ(At(c, 10, 20), clGray);   // the rounded corner itself is inside
    EXPECT_EQ(At(c, 12, 47), clGray);
    // The hypotenuse runs from (40, 20) to (10, 50), where x + y = 60. (12, 47) sums to 59 and is
    // inside, (35, 35) sums to 70 and is outside.
    EXPECT_EQ(At(c, 35, 35), clBlue);   // beyond the hypotenuse
    EXPECT_EQ(At(c, 10, 19), clBlue);
}

// A look built only to be drawn is let go once enough other hot spots have been put back to
// normal after its own (moving between neighbours reuses it), and drawn the same when next
// needed; one read through its accessor stays, as its reader may hold it.
TEST(VistrelPaint, LooksDrawnOnlyAreLetGoAndMadeAgainTheSame)
{
    TVistrel c(nullptr);
    c.SetTransparent(false);
    c.SetBounds(0, 0, 60, 60);
    c.SetPicture(vt::GradedPicture(60, 60).get());
    THotSpot* drawn = c.HotSpots()->Add();
    drawn->SetShapeType(stPolygon);
    drawn->SetPoints({QPointF(5, 5), QPointF(30, 8), QPointF(8, 30)});
    drawn->SetClipped(true);
    drawn->SetHoverImage(vt::GradedPicture(12, 12).get());  // the picture over part of the cut
    THotSpot* read = vt::AddRect(c, 35, 35, 55, 55);
    read->SetClipped(true);
    const int others = TVistrelProbe::KeptPutBack();
    for (int i = 0; i < others; ++i) vt::AddRect(c, 56, 0, 58, 2);  // put back after the two
    c.Repaint();
    const QImage plain = c.Surface().copy();
    const TBitmap* held = read->HoverClippedBitmap();
    const auto showBoth = [&] {
        c.DrawHoverState(0);
        c.DrawHoverState(1);
        return c.Surface().copy();
    };
    const auto putBackOthers = [&] {
        for (int i = 0; i < others; ++i) c.RestoreHotSpot(2 + i);
    };
    const QImage hovered = showBoth();
    ASSERT_NE(hovered, plain);
    EXPECT_TRUE(TVistrelProbe::LookHeld(*drawn, THotSpot::lkHover));

    c.RestoreHotSpot(0);
    c.RestoreHotSpot(1);
    EXPECT_EQ(c.Surface(), plain);
    EXPECT_TRUE(TVistrelProbe::LookHeld(*drawn, THotSpot::lkHover));  // kept for a while
    putBackOthers();
    EXPECT_FALSE(TVistrelProbe::LookHeld(*drawn, THotSpot::lkHover));
    EXPECT_TRUE(TVistrelProbe::LookHeld(*read, THotSpot::lkHover));
    EXPECT_EQ(read->HoverClippedBitmap(), held);

    EXPECT_EQ(showBoth(), hovered);
    // Let go while the hot spot moves on: drawn again, it follows the outline as it is now.
    c.RestoreHotSpot(0);
    putBackOthers();
    ASSERT_FALSE(TVistrelProbe::LookHeld(*drawn, THotSpot::lkHover));
    drawn->SetPoints({QPointF(5, 25), QPointF(30, 28), QPointF(8, 50)});
    c.Repaint();
    c.DrawHoverState(0);
    EXPECT_EQ(c.Surface().pixel(9, 27) | 0xFF000000u, qRgb(20, 6, 12));  // the hover picture's (4, 2)
    EXPECT_EQ(c.Surface().pixel(9, 7), plain.pixel(9, 7));
}

TEST(VistrelPaint, PictureLayoutStretchAndBackgroundCopy)
{
    TBitmap two;  // left pixel red, right pixel blue
    two.SetSize(2, 1);
    two.Canvas().SetPixel(0, 0, clRed);
    two.Canvas().SetPixel(1, 0, clBlue);
    TPicture picture;
    picture.Assign(&two);

    TVistrel c(nullptr);
    c.SetTransparent(false);
    c.SetColor(clLime);
    c.SetBounds(0, 0, 100, 100);
    c.SetPicture(&picture);
    EXPECT_EQ(At(c, 0, 0), clRed);
    EXPECT_EQ(At(c, 1, 0), clBlue);
    EXPECT_EQ(At(c, 50, 50), clLime);  // outside the unscaled picture
    // The copy has the size of the control, not of the 2 x 1 picture, so it also holds the margin
    // filled with Color.
    EXPECT_EQ(TVistrelProbe(c).BackgroundCopy()->Width(), 100);

    // Stretched to 100 x 100, each source pixel covers 50 columns, so x = 25 falls in the red half
    // and x = 75 in the blue one.
    c.SetStretch(true);
    c.Repaint();
    EXPECT_EQ(At(c, 25, 50), clRed);
    EXPECT_EQ(At(c, 75, 50), clBlue);
    // Row 99 is the last one: the copy holds the stretched picture down to the bottom edge, not
    // just its single source row.
    EXPECT_EQ(TVistrelProbe(c).BackgroundCopy()->Canvas().Pixels(75, 99), clBlue);
}

// A large map's picture is the control's biggest memory: shown unscaled at the control's size
// it is held once, the background copy sharing its pixels; laid out otherwise, a copy is made.
TEST(VistrelPaint, BackgroundCopySharesAPictureShownAsItIs)
{
    struct Case {
        const char* what;
        QSize control;
        bool stretch, transparent, shared;
    };
    const Case cases[] = {
        {"the picture's size", {40, 30}, false, false, true},
        {"stretched to the picture's size", {40, 30}, true, false, true},
        {"larger than the picture", {50, 30}, false, false, false},
        {"stretched to another size", {80, 60}, true, false, false},
        {"transparent", {40, 30}, false, true, false},
    };
    for (const Case& k : cases) {
        TBitmap bitmap;
        bitmap.SetPixelFormat(pf24bit);
        bitmap.SetSize(40, 30);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) bitmap.Canvas().SetPixel(x, y, clRed);
        TPicture picture;
        picture.Assign(&bitmap);
        TVistrel c(nullptr);
        c.SetTransparent(k.transparent);
        c.SetStretch(k.stretch);
        c.SetBounds(0, 0, k.control.width(), k.control.height());
        c.SetPicture(&picture);
        c.Repaint();
        const QImage& shown = c.Picture()->Graphic()->Image();
        const QImage& copy = TVistrelProbe(c).BackgroundCopy()->Image();
        EXPECT_EQ(copy.constBits() == shown.constBits(), k.shared) << k.what;
        EXPECT_EQ(At(c, 3, 4), clRed) << k.what;
        EXPECT_NE(At(c, 25, 4), clRed) << k.what;
    }
}

TEST_F(Painted, DesignModeShowsInvertedOutlinesAndNoStates)
{
    a->SetDown(true);
    Cover();
    c.Repaint();  // outside design mode the background copy is refreshed
    // A marker that only the copy has. If the design-mode paint refilled the copy, the white
    // picture would wipe it out.
    TVistrelProbe(c).BackgroundCopy()->Canvas().SetPixel(70, 70, clPurple);
    c.IncludeState(csDesigning);
    c.Repaint();
    EXPECT_EQ(At(c, 15, 15), clWhite);  // no click look
    // The dotted outline inverts some of the white edge pixels of A.
    int inverted = 0;
    for (int x = 10; x <= 30; ++x) inverted += At(c, x, 10) == clBlack;
    EXPECT_GT(inverted, 0);
    // The edge from 10 to 30 has 21 pixels. Fewer than 21 black ones means a dotted line, not a
    // solid one.
    EXPECT_LT(inverted, 21);
    EXPECT_EQ(TVistrelProbe(c).BackgroundCopy()->Canvas().Pixels(70, 70), clPurple);
}

TEST(VistrelPaint, TransparentLeavesKeyColourPixelsUndrawn)
{
    // Declared before the control so that it is destroyed after it. The other way round, the
    // parent would try to delete a child that lives on the stack.
    QWidget parent;
    TVistrel c(nullptr);
    c.SetParent(&parent);
    c.SetBounds(0, 0, 100, 100);
    c.SetColor(clRed);
    TBitmap bitmap;  // white with a black square; its bottom-left pixel is white
    bitmap.SetSize(50, 50);
    bitmap.Canvas().Brush().SetColor(clWhite);
    bitmap.Canvas().FillRect(QRect(0, 0, 50, 50));
    bitmap.Canvas().Brush().SetColor(clBlack);
    bitmap.Canvas().FillRect(QRect(10, 10, 10, 10));
    TPicture picture;
    picture.Assign(&bitmap);
    c.SetPicture(&picture);
    vt::AddRect(c, 30, 30, 40, 40);
    // The hover look lies over an area of the key colour. It must be drawn all the same, as the
    // yellow at (35, 35) shows.
    c.SetHoverIndex(0);
    c.SetTransparent(true);
    c.Update();
    EXPECT_EQ(vt::AlphaAt(c, 2, 2), 0);    // the picture's white
    EXPECT_EQ(vt::AlphaAt(c, 80, 80), 0);  // Color beyond the picture
    EXPECT_EQ(At(c, 15, 15), clBlack);
    EXPECT_EQ(vt::AlphaAt(c, 15, 15), 255);
    EXPECT_EQ(At(c, 35, 35), clYellow);

    // Switching back must bring the skipped pixels into view again, both the picture's white and
    // the red margin.
    c.SetTransparent(false);
    c.Update();
    EXPECT_EQ(At(c, 2, 2), clWhite);
    EXPECT_EQ(At(c, 80, 80), clRed);
}

TEST(VistrelPaint, OnPaintDrawsOverTheFrame)
{
    TVistrel c(nullptr);
    c.SetTransparent(false);
    c.SetBounds(0, 0, 20, 20);
    c.SetPicture(vt::SolidPicture(20, 20, clWhite).get());
    c.OnPaint = [&](TComponent*) { c.Canvas().SetPixel(5, 5, clPurple); };
    c.Repaint();
    EXPECT_EQ(At(c, 5, 5), clPurple);
    // The neighbouring pixel shows that the handler's drawing was added to the finished picture
    // and did not replace it.
    EXPECT_EQ(At(c, 6, 6), clWhite);
}

// A full paint on an unchanged picture puts back only what was drawn since the last one: after
// any history of drawing, it must show exactly what the first paint of a fresh control in the
// same state shows.
TEST(VistrelPaint, FullPaintAfterAnyHistoryEqualsAFreshOne)
{
    // A 100 x 100 control over a graded picture (50 x 50 stretched, or 100 x 100), hot spots
    // A (10, 10)-(40, 40) and B (30, 30)-(70, 60) overlapping, C an ellipse in (60, 60)-(95, 95).
    auto build = [](TVistrel& C, bool Stretched, bool Paint) {
        // The graded picture matters here: on a plain one, a pixel put back from the wrong place
        // would look right.
        C.SetTransparent(false);
        C.SetBounds(0, 0, 100, 100);
        vt::AddRect(C, 10, 10, 40, 40);
        vt::AddRect(C, 30, 30, 70, 60);
        vt::AddEllipse(C, 60, 60, 95, 95);
        if (Stretched) {
            C.SetPicture(vt::GradedPicture(50, 50).get());
            C.SetStretch(true);
        } else {
            C.SetPicture(vt::GradedPicture(100, 100).get());
        }
        C.SetBlinkInterval(0);
        // The control with a history needs this first paint, as the later one builds on it. The
        // fresh control skips it.
        if (Paint) C.Repaint();
    };
    auto spot = [](TVistrel& C, int I) { return C.HotSpots()->Items(I); };
    auto nothing = [](TVistrel&) {};
    struct Case {
        const char* name;
        std::function<void(TVistrel&)> history;  // on the repainted control only
        std::function<void(TVistrel&)> state;    // on both controls
    };
    const Case cases[] = {
        {"hover looks drawn and taken away", [&](TVistrel& C) {
             // Every look is drawn and then replaced by the next, including the step from A to B
             // across their overlap, and -1 takes the last one away.
             for (int i : {0, 1, 2, -1}) C.SetHoverIndex(i);
         }, nothing},
        {"canvas drawn over", [](TVistrel& C) {
             // Drawing through the public canvas has to be undone like the control's own looks.
             // The strip crosses B and C, and the single pixel in the corner is far from any hot
             // spot.
             C.Canvas().Brush().SetColor(clBlue);
             C.Canvas().FillRect(QRect(5, 50, 90, 20));
             C.Canvas().SetPixel(99, 0, clBlue);
         }, nothing},
        {"OnPaint drawing dropped", [](TVistrel& C) {
             C.OnPaint = [&C](TComponent*) {
                 C.Canvas().Brush().SetColor(clPurple);
                 C.Canvas().FillRect(QRect(0, 80, 100, 20));
             };
             C.Repaint();
             // Nothing else changes after the handler is gone, so the next paint must remember
             // that the strip was drawn over.
             C.OnPaint = nullptr;
         }, nothing},
        {"Down taken back", [&](TVistrel& C) {
             spot(C, 0)->SetDown(true);
             C.Repaint();
             spot(C, 0)->SetDown(false);
         }, nothing},
        {"blink look left", [&](TVistrel& C) {
             spot(C, 1)->SetBlink(true);
             // The step draws the blink look and the flag is then cleared, so at the next paint no
             // flag tells that B needs putting back.
             C.BlinkStep();
             spot(C, 1)->SetBlink(false);
         }, nothing},
        {"looks over a drawn history", [&](TVistrel& C) {
             C.SetHoverIndex(0);
             spot(C, 2)->SetSelected(true);
             C.Repaint();
             spot(C, 2)->SetSelected(false);
         },
         [&](TVistrel& C) {
             // The three looks end up on other hot spots than in the history: A goes from hovered
             // to Down, and C from selected to hovered.
             spot(C, 0)->SetDown(true);
             spot(C, 1)->SetSelected(true);
             C.SetHoverIndex(2);
         }},
        {"picture drawn on", [](TVistrel& C) { C.DrawHoverState(1); },
         [](TVistrel& C) {
             // The bitmap is changed in place, without another SetPicture. The full paint must
             // notice it and not put back pixels of the old picture. Stretched, the 20 x 20 square
             // covers 40 x 40 of the control.
             C.Picture()->Bitmap()->Canvas().Brush().SetColor(clLime);
             C.Picture()->Bitmap()->Canvas().FillRect(QRect(0, 0, 20, 20));
         }},
        {"resized", [](TVistrel& C) { C.DrawHoverState(1); },
         [](TVistrel& C) { C.SetBounds(0, 0, 90, 80); }},
        {"margin of Color", [](TVistrel& C) { C.DrawHoverState(1); },
         [](TVistrel& C) {
             // Unstretched, the picture leaves 20 columns on the right and 10 rows at the bottom
             // to the new Color; stretched, it leaves no margin.
             C.SetBounds(0, 0, 120, 110);
             C.SetColor(clRed);
         }},
    };
    for (bool stretched : {false, true}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (stretched ? ", stretched" : ""));
            TVistrel repainted(nullptr), fresh(nullptr);
            build(repainted, stretched, true);
            // Only this control gets the history, while the state step runs on both. A change that
            // should show in the expected picture therefore belongs in the state, not in the
            // history.
            k.history(repainted);
            k.state(repainted);
            repainted.Repaint();
            build(fresh, stretched, false);  // its first paint comes in the final state
            k.state(fresh);
            fresh.Repaint();
            // The whole surfaces are compared, so a leftover away from the hot spots fails the
            // case as well.
            EXPECT_EQ(probe::FirstDifference(repainted.Surface(), fresh.Surface()), "");
        }
    }
}
