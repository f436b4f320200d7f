// Blinking: the timer's life and each step's drawing, stepped through the timer's tick.
#include "VistrelTesting.h"
#include "VistrelProbe.h"

#include <QTest>
#include <gtest/gtest.h>

using vt::At;

namespace {

// Steps a control with two hot spots on a white picture through its blink cycle, then reads single
// pixels, the timer and the phase to see the result. Step fires the timer's tick directly, so only
// the last test waits for real time. From phase 0, a step turns the phase to 1 and draws the blink
// look; the next turns it back to 0 and restores the picture, so the expected colours follow from
// counting steps. A tick that finds nothing blinking stops the timer but still flips the phase.
struct Blinking : ::testing::Test {
    Blinking()
    {
        c.SetTransparent(false);
        c.SetBounds(0, 0, 100, 100);
        a = vt::AddRect(c, 10, 10, 30, 30);
        b = vt::AddRect(c, 50, 50, 70, 70);
        for (THotSpot* s : {a, b}) s->SetBlinkColor(clAqua);
        c.SetPicture(vt::SolidPicture(100, 100, clWhite).get());
    }
    void Step() { TVistrelProbe(c).BlinkTimer()->Tick(); }
    TVistrel c{nullptr};
    THotSpot* a;
    THotSpot* b;
};

}  // namespace

TEST_F(Blinking, BlinkingHotSpotsAlternateInStep)
{
    a->SetBlink(true);
    b->SetBlink(true);
    EXPECT_TRUE(TVistrelProbe(c).BlinkTimer()->Enabled());
    // The point (40, 40) lies between the hot spots, which span 10 to 30 and 50 to 70, so it stays
    // white as long as drawing keeps to them.
    for (TColor expected : {clAqua, clWhite, clAqua, clWhite}) {
        Step();
        EXPECT_EQ(At(c, 20, 20), expected);
        EXPECT_EQ(At(c, 60, 60), expected);
        EXPECT_EQ(At(c, 40, 40), clWhite);
    }
    // A full paint never shows the blink look.
    Step();
    // The fifth step has just drawn aqua again, so the white below can only come from this paint.
    c.Repaint();
    EXPECT_EQ(At(c, 20, 20), clWhite);
}

TEST_F(Blinking, TimerStopsItselfWhenNothingBlinks)
{
    c.SetBlinkInterval(500);
    EXPECT_TRUE(TVistrelProbe(c).BlinkTimer()->Enabled());
    EXPECT_EQ(TVistrelProbe(c).BlinkTimer()->Interval(), 500u);
    Step();
    EXPECT_FALSE(TVistrelProbe(c).BlinkTimer()->Enabled());

    a->SetBlink(true);
    ASSERT_EQ(TVistrelProbe(c).BlinkPhase(), 1);  // the empty step above flipped it
    // From phase 1 the first step restores and the second draws, which leaves aqua on screen at
    // phase 1.
    Step();
    Step();
    a->SetBlink(false);  // leaves the blink look until something repaints
    EXPECT_TRUE(TVistrelProbe(c).BlinkTimer()->Enabled());
    // With the flag off, this tick has no hot spot to restore, so aqua is still there at the end.
    Step();
    EXPECT_FALSE(TVistrelProbe(c).BlinkTimer()->Enabled());
    EXPECT_EQ(At(c, 20, 20), clAqua);
}

TEST_F(Blinking, IntervalZeroStopsAndNonZeroRestarts)
{
    a->SetBlink(true);
    c.SetBlinkInterval(0);
    EXPECT_FALSE(TVistrelProbe(c).BlinkTimer()->Running());
    // SetBlink is not called again: the hot spot kept its flag while the timer was stopped.
    c.SetBlinkInterval(250);
    EXPECT_TRUE(TVistrelProbe(c).BlinkTimer()->Running());
    EXPECT_EQ(TVistrelProbe(c).BlinkTimer()->Interval(), 250u);
    c.SetBlinkInterval(-1);  // taken as an unsigned number of milliseconds
    EXPECT_EQ(TVistrelProbe(c).BlinkTimer()->Interval(), 0xFFFFFFFFu);
}

TEST_F(Blinking, PhaseKeepsItsValueAcrossStops)
{
    a->SetBlink(true);
    Step();
    EXPECT_EQ(TVistrelProbe(c).BlinkPhase(), 1);
    a->SetBlink(false);
    Step();  // stops the timer, still flips the phase
    EXPECT_EQ(TVistrelProbe(c).BlinkPhase(), 0);
    a->SetBlink(true);
    Step();
    EXPECT_EQ(TVistrelProbe(c).BlinkPhase(), 1);
    EXPECT_EQ(At(c, 20, 20), clAqua);
}

TEST_F(Blinking, DownAndSelectedHotSpots)
{
    // Down: takes the blink look and keeps it, as restoring leaves Down hot spots alone.
    a->SetDown(true);
    a->SetBlink(true);
    c.Repaint();
    EXPECT_EQ(At(c, 20, 20), clGray);
    Step();
    EXPECT_EQ(At(c, 20, 20), clAqua);
    Step();
    EXPECT_EQ(At(c, 20, 20), clAqua);
    c.Repaint();
    EXPECT_EQ(At(c, 20, 20), clGray);

    // Selected: blinks between its selected look and the plain picture.
    b->SetSelected(true);
    b->SetBlink(true);
    while (TVistrelProbe(c).BlinkPhase() != 0) Step();
    // At phase 0 the next step draws, and it uses the red selected look instead of the aqua blink
    // colour given in the fixture.
    Step();
    EXPECT_EQ(At(c, 60, 60), clRed);
    Step();
    EXPECT_EQ(At(c, 60, 60), clWhite);
}

TEST_F(Blinking, NothingBlinksInDesignMode)
{
    c.IncludeState(csDesigning);
    a->SetBlink(true);
    EXPECT_FALSE(TVistrelProbe(c).BlinkTimer()->Enabled());
    c.SetBlinkInterval(300);
    EXPECT_FALSE(TVistrelProbe(c).BlinkTimer()->Enabled());
    EXPECT_EQ(TVistrelProbe(c).BlinkTimer()->Interval(), 100u);
    c.Repaint();
    // Called directly because the timer is off: the step itself must also draw nothing and leave
    // the phase at 0.
    c.BlinkStep();
    EXPECT_EQ(At(c, 20, 20), clWhite);
    EXPECT_EQ(TVistrelProbe(c).BlinkPhase(), 0);
}

TEST_F(Blinking, HotSpotReadWithBlinkStartsOnceLoaded)
{
    c.IncludeState(csLoading | csReading);
    a->SetBlink(true);
    EXPECT_FALSE(TVistrelProbe(c).BlinkTimer()->Enabled());
    c.ExcludeState(csReading);
    c.Loaded();
    EXPECT_TRUE(TVistrelProbe(c).BlinkTimer()->Running());
}

TEST_F(Blinking, TicksComeFromTheTimer)
{
    c.Repaint();
    c.SetBlinkInterval(10);
    a->SetBlink(true);
    // qWaitFor runs the event loop, so real ticks arrive; it returns as soon as the condition
    // holds, and 5000 ms is only the upper limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return At(c, 20, 20) == clAqua; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return At(c, 20, 20) == clWhite; }, 5000));
    a->SetBlink(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !TVistrelProbe(c).BlinkTimer()->Running(); }, 5000));
}
