// What reaches the screen from a shown control: single-hot-spot painting repaints just the
// rectangles it drew, a full paint the whole control, and the window's backing store shows
// exactly the control's surface afterwards.
#include "ScreenProbe.h"
#include "VistrelTesting.h"

#include "PartlyShown.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A 100 x 100 opaque control over a graded picture, at (0, 0) of a larger shown window. A
// (10, 10)-(40, 40) and B (30, 30)-(70, 60) overlap; C is (60, 65)-(95, 95).
struct Screen : ::testing::Test {
    Screen()
    {
        top.resize(120, 120);
        c = new TVistrel(nullptr);
        c->SetParent(&top);
        c->SetTransparent(false);
        c->SetBounds(0, 0, 100, 100);
        a = vt::AddRect(*c, 10, 10, 40, 40);
        b = vt::AddRect(*c, 30, 30, 70, 60);
        e = vt::AddRect(*c, 60, 65, 95, 95);
        c->SetPicture(vt::GradedPicture(100, 100).get());
        c->SetBlinkInterval(0);  // blink ticks come from the tests only
        top.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&top));
        QApplication::processEvents();
    }
    void Move(int X, int Y)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(X, Y), c->mapToGlobal(QPointF(X, Y)),
                         Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(c, &move);
    }
    // Runs Action and returns the region of the paint event that follows; a second paint
    // event fails the test.
    QRegion RepaintedBy(const std::function<void()>& Action)
    {
        probe::TPaintRegions paints(*c);
        Action();
        if (!QTest::qWaitFor([&] { return !paints.Regions.empty(); })) return {};
        QApplication::processEvents();
        EXPECT_EQ(paints.Regions.size(), 1);
        return paints.Regions.value(0);
    }
    std::string ScreenDifference() { return probe::FirstDifference(probe::BackingArea(*c), c->Surface()); }

    QWidget top;
    TVistrel* c;
    THotSpot* a;
    THotSpot* b;
    THotSpot* e;
};

}  // namespace

TEST_F(Screen, ShownControlShowsItsSurfaceInTheScreensFormat)
{
    EXPECT_EQ(c->Surface().format(), QImage::Format_RGB32);
    EXPECT_EQ(ScreenDifference(), "");
    EXPECT_EQ(probe::FirstDifference(c->Surface(), c->Picture()->Graphic()->Image()), "");
}

TEST_F(Screen, PointerMoveRepaintsJustTheTwoHotSpots)
{
    Move(15, 15);  // onto A
    EXPECT_EQ(RepaintedBy([&] { Move(65, 50); }), QRegion(a->GetBounds()) | b->GetBounds());  // onto B
    EXPECT_EQ(vt::At(*c, 65, 50), clYellow);
    EXPECT_EQ(ScreenDifference(), "");
}

TEST_F(Screen, SingleHotSpotPaintingRepaintsJustItsRectangles)
{
    const QRegion A(a->GetBounds()), B(b->GetBounds()), C(e->GetBounds());
    struct Case {
        const char* name;
        std::function<void()> setup, action;
        QRegion expected;
    };
    const Case cases[] = {
        {"hover", [] {}, [&] { c->SetHoverIndex(0); }, A},
        {"leaving restores", [&] { c->SetHoverIndex(0); }, [&] { c->SetHoverIndex(-1); }, A},
        {"press draws the click look, then the selected one", [&] { Move(65, 50); },
         [&] { QTest::mousePress(c, Qt::LeftButton, {}, QPoint(65, 50)); }, B},
        {"release over a selected hot spot", [&] {
             Move(65, 50);
             QTest::mousePress(c, Qt::LeftButton, {}, QPoint(65, 50));
         },
         [&] { QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(65, 50)); }, QRegion()},
        {"selecting another unselects the first", [&] { a->SetSelected(true); },
         [&] { e->SetSelected(true); }, A | C},
        {"blink tick draws", [&] {
             a->SetBlink(true);
             e->SetBlink(true);
         },
         [&] { c->BlinkStep(); }, A | C},
        {"blink tick restores", [&] {
             a->SetBlink(true);
             e->SetBlink(true);
             c->BlinkStep();
         },
         [&] { c->BlinkStep(); }, A | C},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.setup();
        QApplication::processEvents();
        if (k.expected.isEmpty()) {
            // Nothing to draw: the release over a selected hot spot leaves its look alone.
            probe::TPaintRegions paints(*c);
            k.action();
            QApplication::processEvents();
            EXPECT_TRUE(paints.Regions.isEmpty());
        } else {
            EXPECT_EQ(RepaintedBy(k.action), k.expected);
        }
        EXPECT_EQ(ScreenDifference(), "");
        // Back to the plain picture for the next case.
        QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(99, 99));
        for (THotSpot* s : {a, b, e}) {
            s->SetBlink(false);
            s->SetSelected(false);
        }
        c->SetHoverIndex(-1);
        c->Repaint();
    }
}

TEST_F(Screen, FullPaintRepaintsTheWholeControl)
{
    b->SetDown(true);
    EXPECT_EQ(RepaintedBy([&] { c->Repaint(); }), QRegion(c->rect()));
    EXPECT_EQ(vt::At(*c, 65, 50), clGray);
    EXPECT_EQ(ScreenDifference(), "");
    b->SetDown(false);  // invalidates
    EXPECT_EQ(RepaintedBy([] {}), QRegion(c->rect()));
    EXPECT_EQ(ScreenDifference(), "");
    EXPECT_EQ(probe::FirstDifference(c->Surface(), c->Picture()->Graphic()->Image()), "");
}

// A control larger than its window (a map in a scroll area) keeps a surface of the view only,
// and what the view shows is pixel for pixel that part of the whole control, keyed or not.
TEST(PartlyShown, ThePartInViewShowsAsTheWholeWould)
{
    vt::ExpectMapPartsShowAsTheWhole();
}
