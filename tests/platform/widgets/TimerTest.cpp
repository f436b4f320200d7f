// The periodic tick: when it runs, stepping it, and its delivery through the loop.
#include <vistrel/widgets/Timer.h>

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

TEST(Timer, RunsOnlyWhenEnabledWithANonZeroInterval)
{
    struct Case {
        bool enabled;
        uint32_t interval;
        bool running;
    };
    for (const Case& c : {Case{true, 1000, true}, Case{false, 1000, false}, Case{true, 0, false},
                          Case{true, 0xFFFFFFFFu, true}}) {
        TTimer t;
        t.SetInterval(c.interval);
        t.SetEnabled(c.enabled);
        EXPECT_EQ(t.Running(), c.running) << c.enabled << " " << c.interval;
        EXPECT_EQ(t.Interval(), c.interval);
    }
}

TEST(Timer, TicksArriveThroughTheLoopUntilDisabled)
{
    TTimer t;
    int ticks = 0;
    TComponent* sender = nullptr;
    t.OnTimer = [&](TComponent* S) {
        sender = S;
        ++ticks;
    };
    t.SetInterval(5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 5000));
    EXPECT_EQ(sender, &t);
    t.SetEnabled(false);
    const int seen = ticks;
    // Disabled, it has nothing left to deliver: a pass of the loop brings no tick.
    EXPECT_FALSE(t.Running());
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks, seen);
    t.Tick();  // the stepping seam
    EXPECT_EQ(ticks, seen + 1);
}

TEST(Timer, OwnerFreesItsTimer)
{
    TComponent owner(nullptr);
    auto* t = new TTimer(&owner);
    EXPECT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0), t);
}
