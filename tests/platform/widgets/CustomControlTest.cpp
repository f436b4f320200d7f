// The off-screen surface: when Paint runs, drawing outside Paint, and what shows beneath.
#include <vistrel/graphics/Bitmap.h>
#include <vistrel/widgets/CustomControl.h>
#include <vistrel/widgets/GraphicControl.h>
#include "ScreenProbe.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Paints its left half red and leaves the rest undrawn.
class THalfPainter : public TCustomControl {
public:
    explicit THalfPainter(QWidget* Parent) : TCustomControl(nullptr)
    {
        // The parent is set before the bounds, so the 20 x 10 rectangle lies in the parent's
        // coordinates.
        SetParent(Parent);
        SetBounds(0, 0, 20, 10);
    }
    // Counts the runs of Paint. Tests compare it with a value taken after showing, since the
    // window system may ask for more than one paint on the way.
    int Paints = 0;

protected:
    void Paint() override
    {
        ++Paints;
        Canvas().Brush().SetColor(clRed);
        // At the starting width of 20 this fills x 0 to 9 and leaves x 10 to 19 undrawn, which is
        // why tests read x 2 for red and x 15 for the undrawn half. The half follows the current
        // width: at 100 it ends at x 49.
        Canvas().FillRect(QRect(0, 0, Width() / 2, Height()));
    }
};

// A green 40 x 20 window with the control in its top left corner. From left to right a row holds
// red (x 0 to 9), the control's undrawn half (10 to 19) and bare parent (20 to 39).
struct Shown {
    Shown()
    {
        parent.resize(40, 20);
        parent.setAutoFillBackground(true);
        QPalette pal = parent.palette();
        pal.setColor(QPalette::Window, Qt::green);
        parent.setPalette(pal);
        control = new THalfPainter(&parent);
        parent.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&parent));
        // Delivers the paints that showing queued, so that a test starts with none waiting.
        QApplication::processEvents();
    }
    // Renders the parent together with its child, so the pixel is the composed result in the
    // parent's coordinates. A new picture is taken on every call, which lets a test poll it.
    QColor Screen(int X, int Y) { return parent.grab().toImage().pixelColor(X, Y); }
    QWidget parent;
    THalfPainter* control;
};

}  // namespace

TEST(CustomControl, PaintRunsOnlyWhenARepaintWasAskedFor)
{
    Shown s;
    const int first = s.control->Paints;
    EXPECT_GE(first, 1);
    s.control->Update();  // nothing pending
    s.parent.grab();      // a screen copy alone is no repaint
    EXPECT_EQ(s.control->Paints, first);

    // Invalidate only asks for a paint. It runs from the event loop, so the count stands still
    // until the wait below lets events through.
    s.control->Invalidate();
    EXPECT_EQ(s.control->Paints, first);  // later, not now
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.control->Paints == first + 1; }));

    s.control->Repaint();  // at once
    EXPECT_EQ(s.control->Paints, first + 2);

    s.control->SetWidth(30);  // a new size needs a new paint
    // Runs the paint that the new width left pending, so the surface can be checked without
    // waiting.
    s.control->Update();
    EXPECT_EQ(s.control->Paints, first + 3);
    EXPECT_EQ(s.control->Surface().size(), QSize(30, 10));
}

TEST(CustomControl, UndrawnPixelsShowTheParentUnlessOpaque)
{
    Shown s;
    EXPECT_EQ(s.Screen(2, 2), QColor(Qt::red));
    EXPECT_EQ(s.Screen(15, 2), QColor(Qt::green));
    EXPECT_EQ(s.Screen(35, 2), QColor(Qt::green));
    // Alpha 0 in the control's own surface shows that the green at x 15 comes from the parent and
    // was not drawn by the control.
    EXPECT_EQ(qAlpha(s.control->Surface().pixel(15, 2)), 0);

    // An opaque control is not cleared before Paint: what it drew before stays.
    s.control->Canvas().Brush().SetColor(clBlue);
    // Covers both halves while the control is still transparent. Paint then redraws only x 0 to 9
    // in red, so blue at x 15 after the repaint can only be what was kept from here.
    s.control->Canvas().FillRect(QRect(0, 0, 20, 10));
    s.control->SetControlStyle(s.control->ControlStyle() | csOpaque);
    s.control->Repaint();
    EXPECT_EQ(s.Screen(15, 2), QColor(Qt::blue));
    EXPECT_EQ(s.Screen(2, 2), QColor(Qt::red));
}

TEST(CustomControl, CanvasDrawingOutsidePaintReachesTheScreen)
{
    Shown s;
    const int paints = s.control->Paints;
    s.control->Canvas().Brush().SetColor(clBlue);
    s.control->Canvas().FillRect(QRect(12, 0, 4, 4));
    // The rectangle covers x 12 to 15 and y 0 to 3, in the half that Paint leaves alone. It
    // reaches the screen from the event loop, and the unchanged count below shows that Paint had
    // no part in it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.Screen(13, 1) == QColor(Qt::blue); }));
    EXPECT_EQ(s.control->Paints, paints);
}

TEST(CustomControl, RepaintFromInsidePaintIsIgnored)
{
    struct TReentrant : THalfPainter {
        using THalfPainter::THalfPainter;
        void Paint() override
        {
            THalfPainter::Paint();
            // Asks for a paint while one is running. If this were obeyed, Paint would call itself
            // without end.
            Repaint();
        }
    };
    QWidget parent;
    TReentrant c(&parent);
    // The parent is never shown, so no paint has run before this one and the count can be compared
    // with exactly 1.
    c.Repaint();
    EXPECT_EQ(c.Paints, 1);
}

TEST(CustomControl, GraphicControlPaintsAlikeWithoutFocus)
{
    struct TDot : TGraphicControl {
        using TGraphicControl::TGraphicControl;
        void Paint() override { Canvas().SetPixel(1, 1, clRed); }
    };
    QWidget parent;
    TDot dot(nullptr);
    dot.SetParent(&parent);
    dot.SetBounds(0, 0, 4, 4);
    // The control is never shown, yet Update paints its surface, because the new bounds left a
    // paint pending.
    dot.Update();
    EXPECT_EQ(FromQColor(QColor(dot.Surface().pixel(1, 1))), clRed);
    EXPECT_EQ(qAlpha(dot.Surface().pixel(2, 2)), 0);
    EXPECT_EQ(dot.focusPolicy(), Qt::NoFocus);
}

TEST(CustomControl, OpaqueSurfaceIsInTheScreensFormat)
{
    Shown s;
    EXPECT_EQ(s.control->Surface().format(), QImage::Format_ARGB32_Premultiplied);
    s.control->Canvas().Brush().SetColor(clBlue);
    s.control->Canvas().FillRect(QRect(0, 0, 20, 10));
    s.control->SetControlStyle(s.control->ControlStyle() | csOpaque);
    // The change of style takes effect on the surface with this repaint: the format loses its
    // alpha channel, while the blue that Paint does not cover is carried over.
    s.control->Repaint();
    EXPECT_EQ(s.control->Surface().format(), QImage::Format_RGB32);
    EXPECT_EQ(FromQColor(QColor(s.control->Surface().pixel(15, 2))), clBlue);  // kept
    // A resized surface must keep the opaque format. Half of 25 is 12, so x 15 stays outside the
    // red part for the check at the end.
    s.control->SetWidth(25);
    s.control->Update();
    EXPECT_EQ(s.control->Surface().format(), QImage::Format_RGB32);

    s.control->SetControlStyle(s.control->ControlStyle() & ~csOpaque);
    // Back to transparent, the surface has alpha again and is cleared before Paint, so the blue
    // kept until now is gone from x 15.
    s.control->Repaint();
    EXPECT_EQ(s.control->Surface().format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(qAlpha(s.control->Surface().pixel(15, 2)), 0);
}

TEST(CustomControl, DrawingOutsidePaintRepaintsJustWhatItDrew)
{
    for (bool opaque : {true, false}) {
        SCOPED_TRACE(opaque ? "opaque" : "transparent");
        Shown s;
        if (opaque) s.control->SetControlStyle(s.control->ControlStyle() | csOpaque);
        s.control->Repaint();
        // Paints left over from showing and from the style change must be through before the probe
        // starts, or they would be recorded as well.
        QApplication::processEvents();
        probe::TPaintRegions paints(*s.control);
        s.control->Canvas().Brush().SetColor(clBlue);
        // Two separate drawings before the event loop runs must arrive as one paint. Its region is
        // the union of both rectangles, not the larger rectangle around them.
        s.control->Canvas().FillRect(QRect(1, 1, 3, 3));
        s.control->Canvas().SetPixel(15, 8, clBlue);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !paints.Regions.empty(); }));
        // Gives a second paint the chance to turn up before the count is checked.
        QApplication::processEvents();
        ASSERT_EQ(paints.Regions.size(), 1);
        EXPECT_EQ(paints.Regions[0], QRegion(1, 1, 3, 3) | QRegion(15, 8, 1, 1));
        EXPECT_EQ(s.Screen(15, 8), QColor(Qt::blue));
        // This pixel lies in the half Paint fills with red, so blue here means that Paint did not
        // run again.
        EXPECT_EQ(s.Screen(2, 2), QColor(Qt::blue));
        // An opaque control's pixels reach the window's backing store exactly as drawn.
        if (opaque) {
            EXPECT_EQ(probe::FirstDifference(probe::BackingArea(*s.control), s.control->Surface()), "");
        }
    }
}

TEST(CustomControl, ALargerControlDrawsInItsCoordinatesOnASurfaceOfWhatCanShow)
{
    Shown s;
    // A screen point is the control point less (30, 5). Screen x 19 is therefore control x 49, the
    // last red column, and screen x 20 is the first undrawn one.
    s.control->SetBounds(-30, -5, 100, 50);  // the parent (40 x 20) shows (30, 5)-(70, 25)
    QApplication::processEvents();
    EXPECT_EQ(s.control->SurfaceRect(), QRect(30, 5, 40, 20));
    EXPECT_EQ(s.control->Surface().size(), QSize(40, 20));
    EXPECT_EQ(s.Screen(19, 10), QColor(Qt::red));  // Paint's left half ends at x 49
    EXPECT_EQ(s.Screen(20, 10), QColor(Qt::green));

    s.control->Canvas().Brush().SetColor(clBlue);
    // Given in control coordinates, this lands on the screen at x 30 to 34 and y 5 to 9, so screen
    // (32, 7) and control (62, 12) are the same pixel.
    s.control->Canvas().FillRect(QRect(60, 10, 5, 5));  // outside Paint
    QApplication::processEvents();
    EXPECT_EQ(s.Screen(32, 7), QColor(Qt::blue));
    EXPECT_EQ(s.control->Canvas().Pixels(62, 12), clBlue);
    s.control->Canvas().FillRect(QRect(0, 0, 10, 50));  // nowhere it could show: dropped
    EXPECT_EQ(s.control->Canvas().Pixels(5, 5), TColor(-1));
    TBitmap copy;
    copy.SetSize(10, 10);
    // Pixel (5, 5) of the copy comes from control (45, 15), left of x 50 and so red. Taken as a
    // surface position, x 45 would lie beyond the 40 columns the surface has.
    copy.Canvas().CopyRect(QRect(0, 0, 10, 10), s.control->Canvas(), QRect(40, 10, 10, 10));
    EXPECT_EQ(copy.Canvas().Pixels(5, 5), clRed);  // read in control coordinates too

    // The parent now shows control x 60 to 99, all in the undrawn half, so screen x 5 is control x
    // 65 and the green shows through.
    s.control->move(-60, -5);  // scrolled: the newly shown part is painted
    QApplication::processEvents();
    EXPECT_EQ(s.control->SurfaceRect(), QRect(60, 5, 40, 20));
    EXPECT_EQ(s.Screen(5, 10), QColor(Qt::green));
    s.control->move(0, 0);
    QApplication::processEvents();
    EXPECT_EQ(s.Screen(5, 10), QColor(Qt::red));
}
