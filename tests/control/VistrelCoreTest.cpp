// The control object: defaults, layout switches, rescaling, resets of the hot-spot indexes.
#include "VistrelTesting.h"
#include "VistrelProbe.h"

#include <gtest/gtest.h>

using vt::SolidPicture;

// Checks the control's properties on instances built without an owner, reading results back
// through its accessors and, for the timer and the recorded cursor, through the probe. Layout
// tests depend on the order of calls, because switching Stretch or changing the size rescales the
// hot spots from the reference size then in force. Reading from a form is imitated by setting
// csLoading and csReading, writing properties, clearing csReading and calling Loaded.
TEST(VistrelCore, NewControlHasThePublishedDefaults)
{
    TVistrel c(nullptr);
    EXPECT_EQ(c.Width(), 200);
    EXPECT_EQ(c.Height(), 200);
    EXPECT_EQ(c.Color(), clBlack);
    EXPECT_EQ(c.BlinkInterval(), 100);
    EXPECT_EQ(c.SelectionMode(), smSingleSelect);
    EXPECT_EQ(c.HotSpotCursor(), crDefault);
    EXPECT_EQ(c.HoverIndex(), -1);
    EXPECT_EQ(c.PressedIndex(), -1);
    EXPECT_FALSE(c.AutoSize());
    EXPECT_FALSE(c.Stretch());
    EXPECT_FALSE(c.Transparent());
    EXPECT_FALSE(TVistrelProbe(c).BlinkTimer()->Enabled());
    EXPECT_EQ(TVistrelProbe(c).BlinkTimer()->Interval(), 100u);
    EXPECT_EQ(c.HotSpots()->Count(), 0);
    EXPECT_EQ(c.Picture()->Graphic(), nullptr);
    // Not declared opaque until Transparent is written.
    EXPECT_FALSE(c.ControlStyle() & csOpaque);
    c.SetTransparent(false);
    EXPECT_TRUE(c.ControlStyle() & csOpaque);
}

TEST(VistrelCore, VersionIsFixedAndFollowsVersionNumber)
{
    TVistrel c(nullptr);
    EXPECT_EQ(c.Version(), QStringLiteral("1.5.0.0"));
    // The write is accepted but has no effect, so a version string found in stored data cannot
    // change what the control reports.
    c.SetVersion(QStringLiteral("9.9"));
    EXPECT_EQ(c.Version(), QStringLiteral("1.5.0.0"));

    struct TLater : TVistrel {
        using TVistrel::TVistrel;
        // Each byte becomes one decimal part, highest first: 02, 0A, 03 and 10 in hexadecimal give
        // 2.10.3.16.
        uint32_t VersionNumber() const override { return 0x020A0310u; }
    } later(nullptr);
    EXPECT_EQ(later.Version(), QStringLiteral("2.10.3.16"));
}

TEST(VistrelCore, AutoSizeAndStretchExcludeEachOther)
{
    TVistrel c(nullptr);
    c.SetAutoSize(true);
    c.SetPicture(SolidPicture(400, 300, clWhite).get());
    EXPECT_EQ(c.Width(), 400);
    EXPECT_EQ(c.Height(), 300);

    c.SetStretch(true);
    EXPECT_FALSE(c.AutoSize());
    c.SetAutoSize(true);
    EXPECT_FALSE(c.Stretch());

    // An empty picture sizes nothing.
    c.SetPicture(SolidPicture(0, 0, clWhite).get());
    // AutoSize is on again at this point, so without the exception for empty pictures the width
    // would have followed the picture down to 0.
    EXPECT_EQ(c.Width(), 400);
}

TEST(VistrelCore, NewPictureKeepsHotSpotsAndBecomesTheReference)
{
    TVistrel c(nullptr);
    c.SetPicture(SolidPicture(100, 50, clWhite).get());
    THotSpot* s = vt::AddRect(c, 10, 10, 20, 20);
    c.SetPicture(SolidPicture(300, 60, clWhite).get());
    // QRect takes x, y, width and height, so the corners (10, 10) and (20, 20) read as 10, 10, 10,
    // 10. With Stretch off, the wider picture does not scale them.
    EXPECT_EQ(s->GetBounds(), QRect(10, 10, 10, 10));
    EXPECT_EQ(c.HotSpots()->ReferenceWidth(), 300);
    EXPECT_EQ(c.HotSpots()->ReferenceHeight(), 60);
    EXPECT_EQ(s->BackgroundPicture(), c.Picture());
}

TEST(VistrelCore, StretchMapsHotSpotsBetweenPictureAndControl)
{
    TVistrel c(nullptr);
    c.SetPicture(SolidPicture(200, 200, clWhite).get());
    THotSpot* s = vt::AddRect(c, 10, 20, 40, 60);
    THotSpot* odd = vt::AddRect(c, 5, 5, 9, 9);
    c.SetStretch(true);  // control and picture are both 200 x 200: nothing moves
    EXPECT_EQ(s->GetBounds(), QRect(10, 20, 30, 40));

    c.SetBounds(0, 0, 400, 100);
    // Width goes from 200 to 400, a factor of 2, and height from 200 to 100, a factor of 0.5: x 10
    // becomes 20, y 20 becomes 10, and 30 by 40 becomes 60 by 20.
    EXPECT_EQ(s->GetBounds(), QRect(20, 10, 60, 20));
    EXPECT_EQ(c.HotSpots()->ReferenceWidth(), 400);

    // Writing the current value changes nothing, not even the reference size.
    c.HotSpots()->SetReferenceWidth(123);
    c.SetStretch(true);
    EXPECT_EQ(c.HotSpots()->ReferenceWidth(), 123);
    // Puts the real size back before Stretch is switched again, so that the conversions below do
    // not start from the marker.
    c.HotSpots()->SetReferenceWidth(400);

    c.SetStretch(false);  // back to picture coordinates
    EXPECT_EQ(s->GetBounds(), QRect(10, 20, 30, 40));
    c.SetStretch(true);
    EXPECT_EQ(s->GetBounds(), QRect(20, 10, 60, 20));

    // Halves go to the even neighbour: x 5 at factor 0.5 lands on 2.
    c.SetStretch(false);
    // Doubling and halving are exact, so x went 5, 10, 5 on both round trips without drifting.
    EXPECT_EQ(odd->X(), 5);
    // Stretch is off while the size changes, so the hot spots are converted only by the next call,
    // at 100 / 200.
    c.SetBounds(0, 0, 100, 200);
    c.SetStretch(true);
    EXPECT_EQ(odd->X(), 2);
}

TEST(VistrelCore, StretchWhileReadingTakesTheControlSizeAsReference)
{
    TVistrel c(nullptr);
    c.SetBounds(0, 0, 300, 150);
    THotSpot* s = vt::AddRect(c, 10, 20, 40, 60);
    c.IncludeState(csLoading | csReading);
    c.SetStretch(true);
    // The picture is twice the control's size; taking it as the reference would make Loaded or a
    // later resize scale coordinates that already belong to the control.
    c.SetPicture(SolidPicture(600, 300, clWhite).get());
    EXPECT_EQ(c.HotSpots()->ReferenceWidth(), 300);
    EXPECT_EQ(c.HotSpots()->ReferenceHeight(), 150);
    c.ExcludeState(csReading);
    c.Loaded();
    EXPECT_EQ(s->GetBounds(), QRect(10, 20, 30, 40));
}

TEST(VistrelCore, WritingHotSpotsCopiesThemAndResetsTheIndexes)
{
    TVistrel c(nullptr);
    c.SetPicture(SolidPicture(100, 100, clWhite).get());
    vt::AddRect(c, 0, 0, 50, 50);
    c.SetHoverIndex(0);
    ASSERT_EQ(c.HoverIndex(), 0);

    THotSpots other(nullptr);
    THotSpot* a = other.Add();
    a->SetName(QStringLiteral("A"));
    other.Add();
    c.SetHotSpots(&other);
    EXPECT_EQ(c.HotSpots()->Count(), 2);
    EXPECT_EQ(c.HotSpots()->Items(0)->Name(), QStringLiteral("A"));
    // Index 0 would still be valid in the new list of two, so this reset comes from the
    // replacement and not from a range check.
    EXPECT_EQ(c.HoverIndex(), -1);
    EXPECT_EQ(c.PressedIndex(), -1);
}

TEST(VistrelCore, RemovingAHotSpotDropsTheIndexes)
{
    TVistrel c(nullptr);
    c.SetPicture(SolidPicture(100, 100, clWhite).get());
    vt::AddRect(c, 0, 0, 10, 10);
    vt::AddRect(c, 20, 20, 30, 30);
    vt::AddRect(c, 40, 40, 50, 50);
    c.SetHoverIndex(2);
    c.HotSpots()->Delete(0);  // the old index 2 now points past the list
    EXPECT_EQ(c.HoverIndex(), -1);
    EXPECT_EQ(c.PressedIndex(), -1);
    // Leaving and hint requests after the removal read no stale position.
    c.SetHoverIndex(1);
    // Destroys the hot spot itself instead of going through the list's Delete; the list and the
    // index must follow on this route too.
    delete c.HotSpots()->Items(1);
    EXPECT_EQ(c.HoverIndex(), -1);
    c.SetHoverIndex(0);
    EXPECT_EQ(c.HoverIndex(), 0);
}

TEST(VistrelCore, ImageListReferenceIsDroppedWhenTheListGoes)
{
    TVistrel c(nullptr);
    auto images = std::make_unique<TCustomImageList>();
    c.SetImages(images.get());
    EXPECT_EQ(c.Images(), images.get());
    images.reset();
    EXPECT_EQ(c.Images(), nullptr);

    // A list outliving the control is not called back into a freed control.
    auto survivor = std::make_unique<TCustomImageList>();
    {
        TVistrel d(nullptr);
        d.SetImages(survivor.get());
    }
    // There is no assertion here: the check is that destroying the list after d gets through
    // without touching d.
    survivor.reset();
}

TEST(VistrelCore, ColorRepaintsEvenWhenUnchanged)
{
    TVistrel c(nullptr);
    int paints = 0;
    c.OnPaint = [&](TComponent* Sender) {
        EXPECT_EQ(Sender, static_cast<TComponent*>(&c));
        ++paints;
    };
    // Black is already the default, so neither write changes the value. Both paint at once, since
    // the count reaches 2 without a call to Update.
    c.SetColor(clBlack);
    c.SetColor(clBlack);
    EXPECT_EQ(paints, 2);
}

TEST(VistrelCore, TransparentSwitchesOpacityAndInvalidates)
{
    TVistrel c(nullptr);
    c.SetTransparent(true);
    EXPECT_FALSE(c.ControlStyle() & csOpaque);
    EXPECT_TRUE(c.PaintPending());
    // Carries out the pending paint, so the check after the next write sees a new request and not
    // the old one.
    c.Update();
    c.SetTransparent(true);  // no comparison with the old value
    EXPECT_TRUE(c.PaintPending());
}

TEST(VistrelCore, LoadedStartsTheTimerAndRecordsTheCursor)
{
    struct Case {
        int interval;
        bool designing;
        bool enabled;
    };
    // A new control for each case keeps timer and state flags from leaking into the next. Only a
    // non-zero interval outside design mode starts the timer.
    for (const Case& k : {Case{100, false, true}, Case{0, false, false}, Case{250, true, false}}) {
        TVistrel c(nullptr);
        c.IncludeState(csLoading | csReading);
        if (k.designing) c.IncludeState(csDesigning);
        c.SetBlinkInterval(k.interval);
        c.SetCursor(crCross);
        c.ExcludeState(csReading);
        c.Loaded();
        EXPECT_EQ(TVistrelProbe(c).BlinkTimer()->Enabled(), k.enabled) << k.interval << " " << k.designing;
        // The timer takes the interval in the design-mode case as well: 250 arrives even though
        // the timer stays disabled.
        EXPECT_EQ(TVistrelProbe(c).BlinkTimer()->Interval(), uint32_t(k.interval));
        EXPECT_EQ(TVistrelProbe(c).NormalCursor(), crCross);
        EXPECT_FALSE(c.ComponentState() & csLoading);
    }
}
