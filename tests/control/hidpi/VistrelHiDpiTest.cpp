// The control on a HiDPI screen (run with QT_SCALE_FACTOR=2 on the offscreen platform): a
// surface of device pixels, the picture scaled once and smoothly, looks and outlines crisp at
// device resolution, hit tests on rounded control coordinates. Pixels are read from the
// surface (device coordinates) and from what the window shows.
#include "VistrelTesting.h"
#include "VistrelProbe.h"

#include "PartlyShown.h"

#include <QTest>
#include <gtest/gtest.h>

#include <set>

namespace {

constexpr int Ratio = 2;

QRgb Rgb(TColor C)
{
    return ToQColor(C).rgb() | 0xFF000000u;
}

// The colours in Area (device pixels) of Image.
std::set<QRgb> ColoursIn(const QImage& Image, const QRect& Area)
{
    std::set<QRgb> seen;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x) seen.insert(Image.pixel(x, y) | 0xFF000000u);
    return seen;
}

// A 200 x 200 control in a shown window on a screen of ratio 2.
struct HiDpi : ::testing::Test {
    HiDpi()
    {
        top.resize(300, 300);
        c = new TVistrel(nullptr);
        c->SetParent(&top);
        c->SetTransparent(false);
    }
    void Show()
    {
        top.show();
        top.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
        c->Repaint();
    }
    // Every device pixel of the surface is a plain colour of Allowed (nothing blended).
    void ExpectOnly(const std::set<QRgb>& Allowed, const QRect& Area)
    {
        for (QRgb seen : ColoursIn(c->Surface(), Area))
            EXPECT_TRUE(Allowed.count(seen)) << std::hex << seen << " in " << Area.x() << "," << Area.y();
    }

    QWidget top;
    TVistrel* c;
};

}  // namespace

TEST_F(HiDpi, TheScreenHasRatioTwoAndTheSurfaceDevicePixels)
{
    ASSERT_EQ(qApp->devicePixelRatio(), Ratio) << "run with QT_SCALE_FACTOR=2";
    Show();
    EXPECT_EQ(c->Surface().size(), QSize(200 * Ratio, 200 * Ratio));
    EXPECT_EQ(c->Surface().devicePixelRatio(), Ratio);
    c->SetBounds(0, 0, 120, 70);
    c->Repaint();
    EXPECT_EQ(c->Surface().size(), QSize(120 * Ratio, 70 * Ratio));
}

TEST_F(HiDpi, ThePictureIsScaledOnceAndSmoothly)
{
    // Black left of x = 50, white from it: a smooth enlargement blends the two at the seam.
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(200, 200);
    bitmap.Canvas().Brush().SetColor(clWhite);
    bitmap.Canvas().FillRect(QRect(0, 0, 200, 200));
    bitmap.Canvas().Brush().SetColor(clBlack);
    bitmap.Canvas().FillRect(QRect(0, 0, 50, 200));
    TPicture picture;
    picture.Assign(&bitmap);
    c->SetPicture(&picture);
    Show();
    const QImage& s = c->Surface();
    const int y = 100 * Ratio;
    EXPECT_EQ(s.pixel(40 * Ratio, y) | 0xFF000000u, Rgb(clBlack));
    EXPECT_EQ(s.pixel(60 * Ratio, y) | 0xFF000000u, Rgb(clWhite));
    bool blended = false;
    for (int x = 49 * Ratio; x <= 51 * Ratio; ++x) {
        const int grey = qRed(s.pixel(x, y));
        blended = blended || (grey > 10 && grey < 245);
    }
    EXPECT_TRUE(blended) << "the seam shows no blend: the picture was enlarged without smoothing";
    // The background copy keeps control pixels (what it offers stays as on any screen), and
    // further full paints neither remake it nor change a device pixel.
    const QImage before = s.copy();
    const qint64 made = TVistrelProbe(*c).BackgroundCopy()->Image().cacheKey();
    EXPECT_EQ(TVistrelProbe(*c).BackgroundCopy()->Image().size(), QSize(200, 200));
    c->Repaint();
    EXPECT_EQ(TVistrelProbe(*c).BackgroundCopy()->Image().cacheKey(), made);
    EXPECT_EQ(c->Surface(), before);
    // A look over the seam, taken away again, puts back the smooth device pixels exactly.
    vt::AddRect(*c, 40, 90, 60, 110)->SetHoverColor(clRed);
    c->SetPicture(&picture);  // binds the look to the picture
    c->Repaint();
    const QImage plain = c->Surface().copy();
    const QPointF on(50, 100), off(150, 150);
    QMouseEvent enter(QEvent::MouseMove, on, c->mapToGlobal(on), Qt::NoButton, {}, {});
    QApplication::sendEvent(c, &enter);
    c->Update();
    ASSERT_EQ(c->HoverIndex(), 0);
    EXPECT_EQ(c->Surface().pixel(50 * Ratio, y) | 0xFF000000u, Rgb(clRed));
    QMouseEvent leave(QEvent::MouseMove, off, c->mapToGlobal(off), Qt::NoButton, {}, {});
    QApplication::sendEvent(c, &leave);
    c->Update();
    EXPECT_EQ(c->Surface(), plain);
    // What the window shows is the surface, device pixel for device pixel.
    const QImage shown = c->grab().toImage();
    ASSERT_EQ(shown.size(), s.size());
    for (int x = 45 * Ratio; x <= 55 * Ratio; ++x)
        EXPECT_EQ(shown.pixel(x, y) | 0xFF000000u, s.pixel(x, y) | 0xFF000000u) << x;
}

TEST_F(HiDpi, LooksAndOutlinesAreCrispAtDevicePixels)
{
    c->SetPicture(vt::SolidPicture(200, 200, clBlue).get());
    THotSpot* a = vt::AddRect(*c, 10, 10, 50, 50);                   // selected: red
    THotSpot* e = vt::AddEllipse(*c, 60, 10, 140, 70);              // hovered: yellow
    e->SetHoverColor(clYellow);
    THotSpot* p = c->HotSpots()->Add();                              // the keyboard's: focus outline
    p->SetShapeType(stPolygon);
    p->SetPoints(TPoints{{20, 100}, {90, 120}, {40, 180}});
    p->SetClipped(true);
    c->SetPicture(vt::SolidPicture(200, 200, clBlue).get());  // binds the looks to the picture
    Show();
    a->SetSelected(true);
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 40), c->mapToGlobal(QPointF(100, 40)), Qt::NoButton, {}, {});
    QApplication::sendEvent(c, &move);
    ASSERT_EQ(c->HoverIndex(), 1);
    c->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(c, Qt::Key_End);
    ASSERT_TRUE(c->KeyboardCurrent());
    c->Update();

    const QImage& s = c->Surface();
    // The selected rectangle covers exactly the device pixels of its control pixels.
    EXPECT_EQ(s.pixel(10 * Ratio - 1, 30 * Ratio) | 0xFF000000u, Rgb(clBlue));
    EXPECT_EQ(s.pixel(10 * Ratio, 30 * Ratio) | 0xFF000000u, Rgb(clRed));
    EXPECT_EQ(s.pixel(50 * Ratio - 1, 30 * Ratio) | 0xFF000000u, Rgb(clRed));
    EXPECT_EQ(s.pixel(50 * Ratio, 30 * Ratio) | 0xFF000000u, Rgb(clBlue));
    // Nothing anywhere is blended: every device pixel is the picture, a look or the outline.
    ExpectOnly({Rgb(clBlue), Rgb(clRed), Rgb(clYellow), Rgb(clWhite), Rgb(clBlack)}, s.rect());
    // The focus outline is drawn at device resolution: along its slanted edges some pair of
    // device pixels within one control pixel differs, which an enlarged control-pixel drawing
    // never shows.
    bool finer = false;
    const QRect outline(20 * Ratio - 8, 100 * Ratio - 8, 70 * Ratio + 16, 80 * Ratio + 16);
    for (int y = outline.top(); y < outline.bottom(); y += Ratio)
        for (int x = outline.left() & ~1; x < outline.right(); x += Ratio)
            finer = finer || s.pixel(x, y) != s.pixel(x + 1, y) || s.pixel(x, y) != s.pixel(x, y + 1);
    EXPECT_TRUE(finer);
    // Moving off the keyboard's hot spot puts the picture back, to the last device pixel
    // (the wide pen's mitres at the sharp corners included).
    QTest::keyClick(c, Qt::Key_Escape);
    c->Update();
    a->SetSelected(false);
    QMouseEvent away(QEvent::MouseMove, QPointF(190, 190), c->mapToGlobal(QPointF(190, 190)), Qt::NoButton, {}, {});
    QApplication::sendEvent(c, &away);
    c->Update();
    ExpectOnly({Rgb(clBlue)}, s.rect());
}

TEST_F(HiDpi, DesignOutlinesAreOneDevicePixelWide)
{
    c->SetPicture(vt::SolidPicture(200, 200, clWhite).get());
    vt::AddRect(*c, 10, 10, 50, 50);
    Show();
    c->IncludeState(csDesigning);
    c->Repaint();
    const QImage& s = c->Surface();
    // The dotted outline inverts the white picture to black and blends nothing.
    ExpectOnly({Rgb(clWhite), Rgb(clBlack)}, s.rect());
    // Along the top edge (control row 10) exactly one row of device pixels carries the dots.
    const QRect band(12 * Ratio, 10 * Ratio - 4, 36 * Ratio, 9);
    int dottedRows = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        dottedRows += ColoursIn(s, QRect(band.left(), y, band.width(), 1)).count(Rgb(clBlack));
    EXPECT_EQ(dottedRows, 1);
}

TEST_F(HiDpi, HitTestsRoundTheControlPosition)
{
    c->SetPicture(vt::SolidPicture(200, 200, clBlue).get());
    vt::AddRect(*c, 11, 10, 50, 50);  // right edge included
    Show();
    // The fixture: control pixels 11 to 50 are on the hot spot, 10 and 51 are not.
    ASSERT_EQ(c->HotSpotAt(11, 30), 0);
    ASSERT_EQ(c->HotSpotAt(50, 30), 0);
    ASSERT_EQ(c->HotSpotAt(10, 30), -1);
    ASSERT_EQ(c->HotSpotAt(51, 30), -1);
    struct Case {
        double x;  // control coordinates of a device pixel (halves at ratio 2)
        int expected;
    };
    // Halves go to the even neighbour (10.5 to 10, 50.5 to 50); other fractions to the nearest.
    const Case cases[] = {{10.5, -1}, {10.6, 0}, {11.5, 0}, {50.5, 0}, {51.5, -1}, {50.4, 0}, {9.5, -1}};
    const QPointF far(150, 150);
    for (const Case& k : cases) {
        QMouseEvent off(QEvent::MouseMove, far, c->mapToGlobal(far), Qt::NoButton, {}, {});
        QApplication::sendEvent(c, &off);
        const QPointF at(k.x, 30.5);
        QMouseEvent move(QEvent::MouseMove, at, c->mapToGlobal(at), Qt::NoButton, {}, {});
        QApplication::sendEvent(c, &move);
        EXPECT_EQ(c->HoverIndex(), k.expected) << "move to " << k.x;
        QMouseEvent press(QEvent::MouseButtonPress, at, c->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(c, &press);
        EXPECT_EQ(c->PressedIndex(), k.expected) << "press at " << k.x;
        QMouseEvent release(QEvent::MouseButtonRelease, at, c->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(c, &release);
    }
}

namespace {

// The last device column of row Y in Image that shows Colour, or -1.
int LastOfColour(const QImage& Image, int Y, QRgb Colour)
{
    for (int x = Image.width() - 1; x >= 0; --x)
        if ((Image.pixel(x, Y) | 0xFF000000u) == Colour) return x;
    return -1;
}

void SendMove(TVistrel& C, QPointF At)
{
    QMouseEvent move(QEvent::MouseMove, At, C.mapToGlobal(At), Qt::NoButton, {}, {});
    QApplication::sendEvent(&C, &move);
    C.Update();
    QApplication::processEvents();
}

// A 200 x 200 control, alone in a shown window, over a blue picture (PictureSize square,
// stretched when Stretch) with one clipped polygon hot spot through Points.
struct ShownPolygon {
    ShownPolygon(const TPoints& Points, bool Stretch = false, int PictureSize = 200)
    {
        window.resize(200, 200);
        c = new TVistrel(nullptr);
        c->SetParent(&window);
        c->SetTransparent(false);
        c->SetBounds(0, 0, 200, 200);
        c->SetStretch(Stretch);
        spot = c->HotSpots()->Add();
        spot->SetShapeType(stPolygon);
        spot->SetPoints(Points);
        spot->SetClipped(true);
        c->SetPicture(vt::SolidPicture(PictureSize, PictureSize, clBlue).get());
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) ADD_FAILURE() << "the window is not shown";
        c->Repaint();
        QApplication::processEvents();
    }
    QImage Shown() { return vt::WindowPixels(window); }

    QWidget window;
    TVistrel* c;
    THotSpot* spot;
};

}  // namespace

// A polygon's hover look on the window, with the picture laid out as is or stretched: its
// slanted edge follows the outline in device pixels, moving off puts back every device pixel,
// and the look, let go once enough other hot spots have been put back, is made again the same.
TEST(HiDpiLooks, AHoverLookFollowsTheOutlineInDevicePixelsAndIsLetGo)
{
    ASSERT_EQ(qApp->devicePixelRatio(), Ratio) << "run with QT_SCALE_FACTOR=2";
    struct Case {
        const char* name;
        bool stretch;
        int pictureSize;
    };
    for (const Case& k : {Case{"as is", false, 200}, Case{"stretched", true, 100}}) {
        SCOPED_TRACE(k.name);
        // The slanted edge runs along x + y = 200; the left edge, x = 22.5, is at device column
        // 45, where the control's own rounding (halves to even) puts it at 22.
        ShownPolygon m(TPoints{{22.5, 20}, {180, 20}, {22.5, 177.5}}, k.stretch, k.pictureSize);
        const QImage plain = m.Shown();
        ASSERT_EQ(plain.size(), QSize(200, 200) * Ratio);

        SendMove(*m.c, QPointF(50, 50));
        ASSERT_EQ(m.c->HoverIndex(), 0);
        const QImage hovered = m.Shown();
        // Down the slanted edge the look ends one device pixel further left on every device
        // row, at the last pixel whose corner lies inside (x + y < 400); an enlarged look steps
        // two pixels every second row.
        for (int y = 60 * Ratio; y < 140 * Ratio; ++y) {
            ASSERT_EQ(LastOfColour(hovered, y, Rgb(clYellow)), 399 - y) << "row " << y;
            EXPECT_EQ(hovered.pixel(400 - y, y) | 0xFF000000u, Rgb(clBlue)) << "row " << y;
        }
        EXPECT_EQ(hovered.pixel(44, 100 * Ratio) | 0xFF000000u, Rgb(clBlue));
        EXPECT_EQ(hovered.pixel(45, 100 * Ratio) | 0xFF000000u, Rgb(clYellow));
        // What the hot spot offers stays in control pixels.
        EXPECT_EQ(m.spot->HoverClippedBitmap()->Width(), 158);
        EXPECT_EQ(TVistrelProbe(*m.c).DeviceLookCount(), 1);

        SendMove(*m.c, QPointF(190, 190));
        ASSERT_EQ(m.c->HoverIndex(), -1);
        EXPECT_EQ(probe::FirstDifference(m.Shown(), plain), "");
        EXPECT_EQ(TVistrelProbe(*m.c).DeviceLookCount(), 1);  // kept while neighbours are visited
        for (int i = 0; i < TVistrelProbe::KeptPutBack(); ++i) {
            vt::AddRect(*m.c, 196, 0, 198, 2);
            m.c->RestoreHotSpot(m.c->HotSpots()->Count() - 1);
        }
        EXPECT_EQ(TVistrelProbe(*m.c).DeviceLookCount(), 0);

        SendMove(*m.c, QPointF(50, 50));
        EXPECT_EQ(probe::FirstDifference(m.Shown(), hovered), "");
    }
}

// A hover picture is enlarged into the look and cut to the outline in device pixels: inside the
// cut each device pixel shows the picture's pixel under it, outside the cut (even within the
// enlarged one, device column 44) the picture stays as it was.
TEST(HiDpiLooks, AStatePictureIsEnlargedWithinTheDeviceCut)
{
    ShownPolygon m(TPoints{{22.5, 20}, {180, 20}, {22.5, 177.5}});
    m.spot->SetHoverImage(vt::GradedPicture(158, 158).get());
    const QImage& hover = m.spot->HoverImage()->Graphic()->Image();
    const QImage plain = m.Shown();
    SendMove(*m.c, QPointF(50, 50));
    ASSERT_EQ(m.c->HoverIndex(), 0);
    const QImage shown = m.Shown();
    const QPoint look(22 * Ratio, 20 * Ratio);  // the extents' top left
    int inside = 0;
    for (int y = 41; y < 354; ++y)
        for (int x = look.x(); x < 180 * Ratio; ++x) {
            const bool in = x >= 45 && x + y < 400;
            const QRgb expected = in ? hover.pixel((x - look.x()) / Ratio, (y - look.y()) / Ratio) : plain.pixel(x, y);
            ASSERT_EQ(shown.pixel(x, y) | 0xFF000000u, expected | 0xFF000000u) << x << "," << y << (in ? " in" : " out");
            inside += in;
        }
    EXPECT_GT(inside, 40000);
}

// Moving off a hot spot whose cut in device pixels reaches beyond its enlarged cut (vertices
// on half pixels inside the extents) puts back every device pixel the look covered.
TEST(HiDpiLooks, MovingOffPutsBackTheCutInDevicePixels)
{
    ShownPolygon m(TPoints{{20, 20}, {120.5, 60.5}, {180, 20}, {140.5, 100.5}, {180, 180}, {100.5, 140.5},
                           {20, 180}, {60.5, 100.5}});
    const QImage plain = m.Shown();
    SendMove(*m.c, QPointF(100, 100));
    ASSERT_EQ(m.c->HoverIndex(), 0);
    ASSERT_NE(probe::FirstDifference(m.Shown(), plain), "");
    SendMove(*m.c, QPointF(195, 100));
    ASSERT_EQ(m.c->HoverIndex(), -1);
    EXPECT_EQ(probe::FirstDifference(m.Shown(), plain), "");
}

// A control larger than its window (a map in a scroll area) keeps a surface of the view only,
// and what the view shows is pixel for pixel that part of the whole control, keyed or not.
TEST(PartlyShownHiDpi, ThePartInViewShowsAsTheWholeWould)
{
    vt::ExpectMapPartsShowAsTheWhole();
}
