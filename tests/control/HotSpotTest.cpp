// One hot spot: its published properties, the outline writes, selection, blinking, colours and
// assignment, observed through a fake owning control.
#include <vistrel/graphics/Canvas.h>
#include <vistrel/core/Exceptions.h>
#include "FakeOwner.h"
#include <vistrel/control/HotSpot.h>
#include <vistrel/control/HotSpots.h>
#include <vistrel/widgets/KeyState.h>
#include "ModelPictures.h"
#include <vistrel/forms/PublishedProperty.h>

#include <QMetaEnum>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

// Each test writes to hot spots through their setters, then checks the vertices, the pixels of the
// four clipped pictures and the calls the fake control has recorded. The usual path is to prepare,
// empty the records with ClearCalls, make the write under test and compare Drawn, Restored,
// Invalidates or TimerEnables. A case that needs its own selection mode or component state builds
// a local FakeOwner, so records of one case cannot reach the next. The Ctrl key is simulated by a
// probe that reads the member ctrl, and it has to be removed before the fixture goes away.
class HotSpotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Gives the control a picture, but binds it to no hot spot: tests that look at pixels call
        // SetBackgroundPicture themselves.
        owner.FPicture->Assign(PatternBitmap(200, 200).get());
        // The lambda reads ctrl at the moment of the question, so a test presses or releases the
        // key just by assigning the member.
        SetCtrlKeyProbe([this] { return ctrl; });
    }
    // The probe holds this; left installed, it would refer to a destroyed fixture in whatever test
    // runs next.
    void TearDown() override { SetCtrlKeyProbe(nullptr); }

    // SetBounds takes edges, not sizes, hence the sums: AddRect(10, 10, 100, 50) writes right 110
    // and bottom 60. The hot spot stays in owner's list, so callers must not delete it.
    THotSpot* AddRect(int x, int y, int w, int h)
    {
        THotSpot* s = owner.HotSpots.Add();
        s->SetBounds(x, y, x + w, y + h);
        return s;
    }

    FakeOwner owner;
    bool ctrl = false;
};

// The size assertion keeps the loop from reading past the shorter list. It leaves just this
// helper, so the calling test runs on after a mismatch. The tolerance absorbs the rounding of
// scaled and turned coordinates.
void ExpectPoints(const TPoints& actual, const TPoints& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x(), expected[i].x(), 1e-9) << "vertex " << i;
        EXPECT_NEAR(actual[i].y(), expected[i].y(), 1e-9) << "vertex " << i;
    }
}

QRect Extents(const THotSpot& s) { return QRect(s.X(), s.Y(), s.Width(), s.Height()); }

}  // namespace

// The order matters because a form is read back in it: ShapeType comes before X, Y, Width and
// Height, so the outline kind is known when the extents arrive.
TEST_F(HotSpotTest, PublishedPropertiesInStreamOrderWithTheirStoredRules)
{
    THotSpot* s = owner.HotSpots.Add();
    std::vector<TPublishedProperty> props = TPublishedProperty::List(s);
    QStringList names, stored;
    for (const auto& p : props) {
        names << p.Name();
        if (p.IsStored()) stored << p.Name();
    }
    EXPECT_EQ(names.join(' '),
              "ShapeType Hint Name ID X Y Width Height HoverImage ClickImage HoverClippedBitmap "
              "ClickClippedBitmap SelectClippedBitmap BlinkClippedBitmap Angle Clipped Down "
              "ShowClick HoverColor ClickColor SelectedColor BlinkColor HoverImageIndex "
              "ClickImageIndex SelectedImageIndex BlinkImageIndex SelectedImage BlinkImage Blink "
              "Selected OffsetX OffsetY");
    // On an untouched hot spot these are stored although nothing was written, while names such as
    // Hint, Blink and OffsetX are left out until they hold something other than their default.
    EXPECT_EQ(stored.join(' '),
              "ShapeType ID X Y Width Height Clipped Down HoverColor ClickColor SelectedColor "
              "BlinkColor HoverImageIndex ClickImageIndex SelectedImageIndex BlinkImageIndex");

    // From here one write per property flips its stored rule. OffsetY gets 5 because its default
    // is 4; writing 4 would leave it unstored.
    s->SetHint("h");
    s->SetName("n");
    s->SetShowClick(true);
    s->SetBlink(true);
    s->SetSelected(true);
    s->SetOffsetY(5);
    TPicture empty;
    empty.Assign(SolidBitmap(0, 0, 0).get());  // an empty graphic still counts
    s->SetBlinkImage(&empty);
    stored.clear();
    for (const auto& p : TPublishedProperty::List(s))
        if (p.IsStored()) stored << p.Name();
    for (const char* name : {"Hint", "Name", "ShowClick", "Blink", "Selected", "OffsetY", "BlinkImage"})
        EXPECT_TRUE(stored.contains(name)) << name;
    // These were not written, so they must stay out: OffsetX is still 4, the hover picture holds
    // no graphic, and a clipped picture is derived data.
    for (const char* name : {"OffsetX", "Angle", "HoverImage", "BlinkClippedBitmap"})
        EXPECT_FALSE(stored.contains(name)) << name;
}

// The stream writes enumeration values and colours by identifier, so the keys have to be reachable
// through the meta-object and the kinds reported correctly.
TEST_F(HotSpotTest, EnumerationsAndColoursAreRecognisedByTheFormStream)
{
    THotSpot* s = owner.HotSpots.Add();
    const auto shape = TPublishedProperty::Find(s, "ShapeType");
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->Kind(), TPropertyKind::Enumeration);
    EXPECT_STREQ(shape->Meta().enumerator().valueToKey(stPolygon), "stPolygon");
    EXPECT_STREQ(QMetaEnum::fromType<TSelectionMode>().valueToKey(smMultiSelectCtrl), "smMultiSelectCtrl");
    for (const char* colour : {"HoverColor", "ClickColor", "SelectedColor", "BlinkColor"})
        EXPECT_EQ(TPublishedProperty::Find(s, colour)->Kind(), TPropertyKind::IntegerIdent) << colour;
    EXPECT_EQ(TPublishedProperty::Find(s, "HoverImage")->Kind(), TPropertyKind::Persistent);
    // Writing through the property must end in the real setter, which the getter on the next line
    // confirms.
    EXPECT_TRUE(shape->SetValue(QVariant::fromValue(stEllipse)));
    EXPECT_EQ(s->ShapeType(), stEllipse);
}

TEST_F(HotSpotTest, NewHotSpotDefaults)
{
    THotSpot* s = owner.HotSpots.Add();
    EXPECT_EQ(s->ShapeType(), stRectangle);
    // A default QRect has its corner at (0, 0) and width and height 0, so this compares equal to
    // four zero extents.
    EXPECT_EQ(Extents(*s), QRect());
    EXPECT_TRUE(s->GetPoints().empty());
    EXPECT_EQ(s->HoverColor(), clYellow);
    EXPECT_EQ(s->ClickColor(), clGray);
    EXPECT_EQ(s->SelectedColor(), clRed);
    EXPECT_EQ(s->BlinkColor(), clWhite);
    for (int index : {s->HoverImageIndex(), s->ClickImageIndex(), s->SelectedImageIndex(), s->BlinkImageIndex()})
        EXPECT_EQ(index, -1);
    EXPECT_EQ(s->OffsetX(), 4);
    EXPECT_EQ(s->OffsetY(), 4);
    EXPECT_FALSE(s->Down() || s->ShowClick() || s->Blink() || s->Selected() || s->Clipped());
    for (TBitmap* b : {s->HoverClippedBitmap(), s->ClickClippedBitmap(), s->SelectClippedBitmap(), s->BlinkClippedBitmap()})
        EXPECT_EQ(QSize(b->Width(), b->Height()), QSize(0, 0));
    EXPECT_EQ(s->BackgroundPicture(), nullptr);
    EXPECT_EQ(s->OwnerList(), &owner.HotSpots);
    EXPECT_EQ(s->GetDisplayName(), "HotSpot0");
    // Twelve more after the first make thirteen, the last at position 12. With no Name written,
    // the display name is built from the position, here with two digits.
    for (int i = 0; i < 12; ++i) owner.HotSpots.Add();
    EXPECT_EQ(owner.HotSpots.Items(12)->GetDisplayName(), "HotSpot12");
}

TEST_F(HotSpotTest, ResizingScalesVerticesAboutTheLeftEdgeOrTheEllipseCentre)
{
    // A new rectangle gets its corners from the first write, with height 0 until the second.
    THotSpot* r = owner.HotSpots.Add();
    r->SetWidth(50);
    ExpectPoints(r->GetPoints(), {{0, 0}, {50, 0}, {50, 0}, {0, 0}});
    EXPECT_EQ(r->Height(), 0);
    r->SetHeight(20);
    ExpectPoints(r->GetPoints(), {{0, 0}, {50, 0}, {50, 20}, {0, 20}});

    // A polygon has no corners that could be derived from a box, so with no vertices to scale the
    // width write has no effect and Width stays 0.
    THotSpot* p = owner.HotSpots.Add();
    p->SetShapeType(stPolygon);
    p->SetWidth(50);
    EXPECT_EQ(p->Width(), 0);
    EXPECT_TRUE(p->GetPoints().empty());

    // The factor is 200 / 100 = 2 about the left edge at 10: the right corners go from 110 to 10 +
    // 100 * 2 = 210, and y is untouched.
    THotSpot* wide = AddRect(10, 10, 100, 50);
    wide->SetWidth(200);
    ExpectPoints(wide->GetPoints(), {{10, 10}, {210, 10}, {210, 60}, {10, 60}});
    EXPECT_EQ(Extents(*wide), QRect(10, 10, 200, 50));

    // An ellipse grows about its centre, x = 50 here. Doubling the width puts the ends at 50 - 100
    // = -50 and 50 + 100 = 150, so X moves as well. Vertices 0 and 6 are the left and right ends.
    THotSpot* e = owner.HotSpots.Add();
    e->SetShapeType(stEllipse);
    e->SetBounds(0, 0, 100, 50);
    e->SetWidth(200);
    EXPECT_NEAR(e->GetPoints()[0].x(), -50, 1e-9);
    EXPECT_NEAR(e->GetPoints()[6].x(), 150, 1e-9);
    EXPECT_EQ(Extents(*e), QRect(-50, 0, 200, 50));
}

TEST_F(HotSpotTest, WritingTheSameHeightStillRebuildsButTheSameWidthDoesNot)
{
    THotSpot* s = AddRect(10, 10, 30, 30);
    s->SetClipped(true);  // binds nothing yet: the pictures only get their size
    // Binding the picture does not rebuild by itself, which is why the clipped pictures are still
    // white after the next write.
    s->SetBackgroundPicture(owner.Picture());
    s->SetWidth(30);
    EXPECT_EQ(PixelAt(*s->ClickClippedBitmap(), 5, 5), 0xFFFFFFu) << "no rebuild";
    // The height is already 30, yet this write goes on to the rebuild, so the click picture takes
    // on the default click colour, gray. The scale factor is 1, and the vertices stay where they
    // were.
    s->SetHeight(30);
    EXPECT_EQ(PixelAt(*s->ClickClippedBitmap(), 5, 5), 0x808080u) << "rebuilt";
    ExpectPoints(s->GetPoints(), {{10, 10}, {40, 10}, {40, 40}, {10, 40}});
}

// Switching to an ellipse generates its 13 vertices at once from the current extents. With a box
// of 0 by 0 at the origin they all coincide, so an exact comparison is enough.
TEST_F(HotSpotTest, ShapeTypeEllipseFromZeroExtentsPutsAllVerticesAtTheCorner)
{
    THotSpot* s = owner.HotSpots.Add();
    s->SetShapeType(stEllipse);
    ASSERT_EQ(s->GetPoints().size(), 13u);
    for (const QPointF& p : s->GetPoints()) EXPECT_EQ(p, QPointF(0, 0));
}

// X and Y are written while a rectangle has no vertices yet. They have to be kept, so that the
// corners made by the width write start at (10, 20) and not at the origin. The polygon keeps its
// position too, but its size stays 0 by 0.
TEST_F(HotSpotTest, PropertiesArrivingInFormOrderBuildEachKindOfOutline)
{
    struct Case {
        TSpotShapeType type;
        std::size_t vertices;
        QRect extents;
    };
    for (const Case& c : {Case{stRectangle, 4, QRect(10, 20, 30, 40)}, Case{stEllipse, 13, QRect(10, 20, 30, 40)},
                          Case{stPolygon, 0, QRect(10, 20, 0, 0)}}) {
        THotSpot* s = owner.HotSpots.Add();
        s->SetShapeType(c.type);
        s->SetX(10);
        s->SetY(20);
        s->SetWidth(30);
        s->SetHeight(40);
        EXPECT_EQ(s->GetPoints().size(), c.vertices) << int(c.type);
        EXPECT_EQ(Extents(*s), c.extents) << int(c.type);
    }
}

// In single selection Ctrl makes no difference; in smMultiSelectCtrl it decides whether the others
// stay; in smMultiSelect they stay without it.
TEST_F(HotSpotTest, SelectingFollowsTheSelectionMode)
{
    struct Case {
        TSelectionMode mode;
        bool ctrl;
        bool othersStaySelected;
    };
    for (const Case& c : {Case{smSingleSelect, true, false}, Case{smMultiSelectCtrl, false, false},
                          Case{smMultiSelectCtrl, true, true}, Case{smMultiSelect, false, true}}) {
        FakeOwner o;
        // The preparation needs a mode in which two hot spots can be selected together. The mode
        // under test is set after that, and the records are emptied so that they show the last
        // selection alone.
        o.Mode = smMultiSelect;
        ctrl = c.ctrl;
        for (int i = 0; i < 4; ++i) o.HotSpots.Add();
        o.HotSpots.Items(0)->SetSelected(true);
        o.HotSpots.Items(2)->SetSelected(true);
        o.Mode = c.mode;
        o.ClearCalls();
        o.HotSpots.Items(3)->SetSelected(true);
        const std::string what = "mode " + std::to_string(c.mode) + " ctrl " + std::to_string(c.ctrl);
        EXPECT_TRUE(o.HotSpots.Items(3)->Selected()) << what;
        EXPECT_EQ(o.HotSpots.Items(0)->Selected(), c.othersStaySelected) << what;
        EXPECT_EQ(o.HotSpots.Items(2)->Selected(), c.othersStaySelected) << what;
        // Hot spots that lose the selection are restored, in order of position, and just the newly
        // selected one is drawn. The parentheses keep the comma in {0, 2} from splitting the
        // macro's arguments.
        EXPECT_EQ(o.Restored, (c.othersStaySelected ? std::vector<int>{} : std::vector<int>{0, 2})) << what;
        EXPECT_EQ(o.Drawn, std::vector<int>{3}) << what;
    }
}

// The control keeps its selected hot spots aside rather than walking every one per click: each
// way a hot spot can come to be selected, or leave, must keep that in step.
TEST_F(HotSpotTest, ASingleSelectionUnselectsOthersHoweverTheyBecameSelected)
{
    struct Case {
        const char* how;
        std::function<void(FakeOwner&)> prepare;  // from five plain hot spots; item 0 stays plain
        std::vector<int> selected;                // what it leaves selected
    };
    const Case cases[] = {
        {"written", [](FakeOwner& o) {
             // Item 3 is selected before item 1, yet the restores are expected as 1, 3: they
             // follow the positions, not the order of selection.
             o.HotSpots.Items(3)->SetSelected(true);
             o.HotSpots.Items(1)->SetSelected(true);
         }, {1, 3}},
        {"assigned from a selected hot spot", [](FakeOwner& o) {
             o.HotSpots.Items(1)->SetSelected(true);
             // Assign carries the selected state over, so item 3 joins the selection without its
             // setter being called by the test.
             o.HotSpots.Items(3)->Assign(o.HotSpots.Items(1));
         }, {1, 3}},
        {"moved in while selected, one moved out", [](FakeOwner& o) {
             // The newcomer arrives already selected and lands at position 5. Taking item 2 out
             // moves it to 4, the one position left selected. It has to leave the other control's
             // list before that control is destroyed at the end of the lambda.
             FakeOwner other;
             other.Mode = smMultiSelect;
             THotSpot* moved = other.HotSpots.Add();
             moved->SetSelected(true);
             moved->SetCollection(&o.HotSpots);
             o.HotSpots.Items(2)->SetSelected(true);
             // A hot spot taken out of its collection has no list to delete it, so the pointer
             // takes it over and frees it on return.
             std::unique_ptr<THotSpot> out(o.HotSpots.Items(2));
             out->SetCollection(nullptr);
         }, {4}},
        {"selected ones deleted, positions moved", [](FakeOwner& o) {
             // Deleting 4 and then 1 leaves three, with the old item 2 at position 1. The
             // insertion at 0 moves it to 2, and the added one lands at 4. Positions remembered
             // from the time of selection would be wrong here.
             o.HotSpots.Items(4)->SetSelected(true);
             o.HotSpots.Items(1)->SetSelected(true);
             o.HotSpots.Items(2)->SetSelected(true);
             o.HotSpots.Delete(4);
             o.HotSpots.Delete(1);
             o.HotSpots.Insert(0);  // every position moves on by one
             o.HotSpots.Add()->SetSelected(true);
         }, {2, 4}},
    };
    for (const Case& c : cases) {
        FakeOwner o;
        o.Mode = smMultiSelect;
        for (int i = 0; i < 5; ++i) o.HotSpots.Add();
        c.prepare(o);
        std::vector<int> selected;
        for (int i = 0; i < o.HotSpots.Count(); ++i)
            if (o.HotSpots.Items(i)->Selected()) selected.push_back(i);
        // Confirms the starting point first; without it, a preparation that selected nothing would
        // let the checks below pass for the wrong reason.
        ASSERT_EQ(selected, c.selected) << c.how;
        o.Mode = smSingleSelect;
        o.ClearCalls();
        // Item 0 is unselected in all four cases, so this is a real change and not a write of the
        // same value, which would do nothing.
        o.HotSpots.Items(0)->SetSelected(true);
        for (int i = 0; i < o.HotSpots.Count(); ++i)
            EXPECT_EQ(o.HotSpots.Items(i)->Selected(), i == 0) << c.how << ", item " << i;
        // Each formerly selected hot spot is restored exactly once, and item 0 is not among them.
        EXPECT_EQ(o.Restored, c.selected) << c.how;
    }
}

TEST_F(HotSpotTest, DeselectingRestoresAndAnUnchangedValueDoesNothing)
{
    THotSpot* s = owner.HotSpots.Add();
    s->SetSelected(true);
    owner.ClearCalls();
    // Writing the same value must produce neither a draw nor a restore. The toggle below then
    // leads to one restore and no draw.
    s->SetSelected(true);
    EXPECT_TRUE(owner.Drawn.empty() && owner.Restored.empty());
    s->ToggleSelected();
    EXPECT_FALSE(s->Selected());
    EXPECT_EQ(owner.Restored, std::vector<int>{0});
    EXPECT_TRUE(owner.Drawn.empty());
}

// Selection needs a control to carry it out and is dropped without one, while Down, Blink and the
// colours are plain values that are kept. The hit test works from the outline alone, so it still
// answers 1.
TEST(HotSpotWithoutControl, WritesOnlyStoreAndPicturesStayEmpty)
{
    THotSpots list(nullptr);
    THotSpot* s = list.Add();
    s->SetBounds(0, 0, 10, 10);
    s->SetSelected(true);
    EXPECT_FALSE(s->Selected());
    s->SetDown(true);
    s->SetBlink(true);
    s->SetSelectedColor(clBlue);
    s->SetClipped(true);
    EXPECT_TRUE(s->Down() && s->Blink());
    EXPECT_EQ(s->SelectedColor(), clBlue);
    for (TBitmap* b : {s->HoverClippedBitmap(), s->ClickClippedBitmap(), s->SelectClippedBitmap(), s->BlinkClippedBitmap()})
        EXPECT_EQ(QSize(b->Width(), b->Height()), QSize(0, 0));
    EXPECT_EQ(s->HitTest(5, 5), 1);

    THotSpot loose(nullptr);  // no collection at all
    loose.SetSelected(true);
    loose.SetClipped(true);
    EXPECT_FALSE(loose.Selected());
}

// A collection of another class gives a null OwnerList quietly, but a setter that goes on to look
// for the control throws. That differs from a list with no control or no collection at all, where
// writes pass silently.
TEST(HotSpotInForeignCollection, LookingForTheControlIsAnInvalidCast)
{
    TCollection plain(&THotSpot::staticMetaObject, [](TCollection* c) { return new THotSpot(c); });
    auto* s = static_cast<THotSpot*>(plain.Add());
    EXPECT_EQ(s->OwnerList(), nullptr);
    EXPECT_THROW(s->SetDown(true), EInvalidCast);
}

// csLoading and csDesigning each hold the timer back, csReading alone does not. Repeating the
// value or switching blinking off must not enable the timer again, so the count is checked a
// second time.
TEST_F(HotSpotTest, BlinkStartsTheTimerOnlyAtRunTime)
{
    struct Case {
        TComponentState state;
        int enables;
    };
    for (const Case& c : {Case{0, 1}, Case{csLoading, 0}, Case{csDesigning, 0}, Case{csReading, 1}}) {
        FakeOwner o;
        o.State = c.state;
        THotSpot* s = o.HotSpots.Add();
        s->SetBlink(true);
        EXPECT_EQ(o.TimerEnables, c.enables) << c.state;
        s->SetBlink(true);
        s->SetBlink(false);
        EXPECT_EQ(o.TimerEnables, c.enables) << c.state;
    }
}

// Three writes give three invalidations, although the first two repeat the value a new hot spot
// already has. Neither property goes through drawing or restoring.
TEST_F(HotSpotTest, DownAndShowClickInvalidateEvenWhenUnchanged)
{
    THotSpot* s = owner.HotSpots.Add();
    s->SetDown(false);
    s->SetShowClick(false);
    s->SetDown(true);
    EXPECT_EQ(owner.Invalidates, 3);
    EXPECT_TRUE(owner.Drawn.empty() && owner.Restored.empty());
}

// The selected picture turns blue in all four cases. The blink picture follows just when the hot
// spot is both selected and blinking; selected without blinking, it keeps the old red. A direct
// draw happens in that last case alone.
TEST_F(HotSpotTest, SelectedColourRedrawsAndRebuildsByState)
{
    struct Case {
        bool selected, blink;
        bool drawn;
        QRgb blinkPixel;
    };
    // While selected the blink picture shows the selected look (rebuilt here only while
    // blinking); otherwise the blink colour.
    for (const Case& c : {Case{true, false, true, 0xFF0000}, Case{true, true, false, 0x0000FF},
                          Case{false, true, false, 0xFFFFFF}, Case{false, false, false, 0xFFFFFF}}) {
        FakeOwner o;
        o.FPicture->Assign(PatternBitmap(50, 50).get());
        THotSpot* s = o.HotSpots.Add();
        s->SetBounds(0, 0, 20, 20);
        s->SetBackgroundPicture(o.Picture());
        s->SetSelected(c.selected);
        s->SetBlink(c.blink);
        // Brings all four pictures to a known state, so that a pixel differing afterwards comes
        // from the colour write under test.
        s->RebuildClippedBitmaps();
        o.ClearCalls();
        s->SetSelectedColor(clBlue);
        const std::string what = "selected " + std::to_string(c.selected) + " blink " + std::to_string(c.blink);
        EXPECT_EQ(PixelAt(*s->SelectClippedBitmap(), 3, 3), 0x0000FFu) << what;
        EXPECT_EQ(PixelAt(*s->BlinkClippedBitmap(), 3, 3), c.selected && c.blink ? 0x0000FFu : c.blinkPixel) << what;
        EXPECT_EQ(o.Drawn, (c.drawn ? std::vector<int>{0} : std::vector<int>{})) << what;
        EXPECT_EQ(o.Invalidates, 0) << what;
    }
}

// Both directions must rebuild the blink picture: selecting gives it the selected colour,
// deselecting returns it to its own blink colour.
TEST_F(HotSpotTest, BlinkPictureFollowsTheSelection)
{
    THotSpot* s = AddRect(0, 0, 20, 20);
    s->SetBackgroundPicture(owner.Picture());
    s->SetBlinkColor(clAqua);
    s->SetSelectedColor(clPurple);
    s->SetSelected(true);
    EXPECT_EQ(PixelAt(*s->BlinkClippedBitmap(), 5, 5), 0x800080u);
    s->SetSelected(false);
    EXPECT_EQ(PixelAt(*s->BlinkClippedBitmap(), 5, 5), 0x00FFFFu);
}

TEST_F(HotSpotTest, StoreOnlyWritesWaitForTheNextRebuild)
{
    THotSpot* s = AddRect(0, 0, 20, 20);
    s->SetBackgroundPicture(owner.Picture());
    // Builds all four pictures once, so there is something to compare with. The two images are
    // copied by value, and a later rebuild shows up as a difference.
    s->SetClipped(false);
    const QImage hover = s->HoverClippedBitmap()->Image();
    const QImage blink = s->BlinkClippedBitmap()->Image();
    s->SetHoverColor(clLime);
    s->SetBlinkColor(clLime);
    s->SetHoverImageIndex(0);
    s->SetOffsetX(0);
    s->SetX(2);
    s->SetAngle(10);
    s->SetSelectedColor(clRed);  // unchanged colour: no rebuild either
    EXPECT_EQ(s->HoverClippedBitmap()->Image(), hover);
    EXPECT_EQ(s->BlinkClippedBitmap()->Image(), blink);
    s->SetClipped(false);  // the same value still rebuilds all four
    EXPECT_EQ(PixelAt(*s->HoverClippedBitmap(), 10, 10), 0x00FF00u);
    EXPECT_EQ(PixelAt(*s->BlinkClippedBitmap(), 10, 10), 0x00FF00u);
}

TEST_F(HotSpotTest, LooksAskedWhileTheControlLoadsAreTheLooksAskedAfter)
{
    // Both controls get identical writes, one while loading and one at run time. Pictures read
    // from the loading control must already match, whether they were built at the write or at the
    // read.
    FakeOwner loaded;
    loaded.FPicture->Assign(owner.Picture());
    owner.State = csLoading;
    for (FakeOwner* o : {&owner, &loaded}) {
        THotSpot* s = o->HotSpots.Add();
        s->SetBackgroundPicture(o->Picture());
        s->SetShapeType(stEllipse);
        s->SetBounds(3, 4, 33, 24);
        s->SetClipped(true);
        s->SetSelected(true);
    }
    const THotSpot* early = owner.HotSpots.Items(0);
    const THotSpot* late = loaded.HotSpots.Items(0);
    EXPECT_EQ(early->HoverClippedBitmap()->Image(), late->HoverClippedBitmap()->Image());
    EXPECT_EQ(early->BlinkClippedBitmap()->Image(), late->BlinkClippedBitmap()->Image());
    EXPECT_EQ(PixelAt(*early->BlinkClippedBitmap(), 15, 10), 0xFF0000u) << "the selected look, red";

    // What no bitmap can hold is refused when the loaded control asks for every look again,
    // not at the write that comes first: properties may arrive in any order. A look read
    // before then is refused too, never built.
    THotSpot* huge = owner.HotSpots.Add();
    // While loading, the setter accepts a width of 40000 and the first read of a look is what
    // throws. Once State is back to 0, both the rebuild and the setter itself throw.
    huge->SetBounds(0, 0, 40000, 100);
    EXPECT_NO_THROW(huge->SetClipped(true));
    EXPECT_THROW(huge->HoverClippedBitmap(), EInvalidGraphic);
    owner.State = 0;
    EXPECT_THROW(huge->RebuildClippedBitmaps(), EInvalidGraphic);
    EXPECT_THROW(huge->SetClipped(true), EInvalidGraphic);
}

TEST_F(HotSpotTest, ClickColourRebuildsOnlyWhenChanged)
{
    THotSpot* s = AddRect(0, 0, 20, 20);
    s->SetBackgroundPicture(owner.Picture());
    // Gray is the default click colour, so nothing is built and the width stays 0. The change to
    // lime builds the click picture alone: the hover picture stays empty and the control is not
    // invalidated.
    s->SetClickColor(clGray);
    EXPECT_EQ(s->ClickClippedBitmap()->Width(), 0);
    s->SetClickColor(clLime);
    EXPECT_EQ(PixelAt(*s->ClickClippedBitmap(), 10, 10), 0x00FF00u);
    EXPECT_EQ(s->HoverClippedBitmap()->Width(), 0);
    EXPECT_EQ(owner.Invalidates, 0);
}

TEST_F(HotSpotTest, EveryChangeOfAStatePictureRebuildsItsClippedPicture)
{
    THotSpot* s = AddRect(0, 0, 20, 20);
    s->SetBackgroundPicture(owner.Picture());
    TPicture green;
    green.Assign(SolidBitmap(20, 20, 0xFF00FF00).get());
    s->SetHoverImage(&green);
    EXPECT_EQ(PixelAt(*s->HoverClippedBitmap(), 3, 3), 0x00FF00u);
    // An edit of the held graphic counts as a change too.
    s->HoverImage()->Bitmap()->Canvas().Brush().SetColor(clBlue);
    // The 5 by 5 square covers the probed pixel (3, 3). Drawing on the held bitmap's canvas has to
    // reach the hot spot as a change, with no setter of the hot spot involved.
    s->HoverImage()->Bitmap()->Canvas().FillRect(QRect(0, 0, 5, 5));
    EXPECT_EQ(PixelAt(*s->HoverClippedBitmap(), 3, 3), 0x0000FFu);
    EXPECT_EQ(s->ClickClippedBitmap()->Width(), 0);
    // Each picture feeds its own state.
    s->BlinkImage()->Assign(SolidBitmap(20, 20, 0xFFFF0000).get());
    EXPECT_EQ(PixelAt(*s->BlinkClippedBitmap(), 3, 3), 0xFF0000u);
    s->SelectedImage()->Assign(SolidBitmap(20, 20, 0xFF0000FF).get());
    EXPECT_EQ(PixelAt(*s->SelectClippedBitmap(), 3, 3), 0x0000FFu);
    s->ClickImage()->Assign(SolidBitmap(20, 20, 0xFF00FFFF).get());
    EXPECT_EQ(PixelAt(*s->ClickClippedBitmap(), 3, 3), 0x00FFFFu);
}

TEST_F(HotSpotTest, AssignCopiesValuesButNotTheControlState)
{
    // The source lives in a list without a control, so preparing it leaves no calls in owner's
    // records.
    THotSpots scratch(nullptr);
    THotSpot* src = scratch.Add();
    src->SetShapeType(stPolygon);
    src->SetPoints({{10, 10}, {60, 10}, {30, 40}});
    src->SetAngle(30);
    src->SetHint("hint");
    src->SetName("name");
    src->SetID(42);
    src->SetClipped(true);
    src->SetBlink(true);
    src->SetHoverColor(clLime);
    src->SetClickColor(clBlue);
    src->SetSelectedImageIndex(3);
    src->SetOffsetX(9);
    src->SetOffsetY(8);
    src->SetDown(true);
    src->HoverImage()->Assign(SolidBitmap(5, 5, 0xFF123456).get());

    // A selected neighbour and a ShowClick that differs from the source's make unwanted side
    // effects visible: the neighbour must stay selected and ShowClick must stay true.
    THotSpot* other = AddRect(0, 0, 10, 10);
    other->SetSelected(true);
    THotSpot* dst = AddRect(1, 1, 5, 5);
    dst->SetShowClick(true);
    owner.ClearCalls();
    dst->Assign(src);

    EXPECT_EQ(dst->ShapeType(), stPolygon);
    EXPECT_EQ(dst->GetPoints(), src->GetPoints());
    EXPECT_EQ(dst->Angle(), src->Angle());
    EXPECT_EQ(Extents(*dst), Extents(*src));
    EXPECT_EQ(dst->Hint(), "hint");
    EXPECT_EQ(dst->Name(), "name");
    EXPECT_EQ(dst->ID(), 42);
    EXPECT_TRUE(dst->Clipped() && dst->Blink());
    EXPECT_EQ(dst->HoverColor(), clLime);
    EXPECT_EQ(dst->ClickColor(), clBlue);
    EXPECT_EQ(dst->SelectedImageIndex(), 3);
    EXPECT_EQ(dst->OffsetX(), 9);
    EXPECT_EQ(dst->OffsetY(), 8);
    EXPECT_EQ(dst->HoverImage()->Width(), 5);
    // Down is true in the source and ShowClick false, yet the target keeps its own values of both.
    EXPECT_FALSE(dst->Down());
    EXPECT_TRUE(dst->ShowClick());
    EXPECT_TRUE(other->Selected());
    // Blink was copied as true without starting the timer, so assigning is not the same as calling
    // each setter in turn.
    EXPECT_EQ(owner.TimerEnables + owner.Invalidates, 0);
    EXPECT_TRUE(owner.Drawn.empty() && owner.Restored.empty());
    EXPECT_GT(dst->ClickClippedBitmap()->Width(), 0) << "the shape-type write rebuilt";

    // A source that is not a hot spot is refused with a conversion error, and so is a null one.
    EXPECT_THROW(dst->Assign(&owner.Persistent), EConvertError);
    EXPECT_THROW(dst->Assign(nullptr), EConvertError);
}

// The source's vertices are already turned by 30 degrees. If the target took them over and then
// turned them for its angle, they would end up at 60, so the angle has to be stored without
// turning.
TEST_F(HotSpotTest, AssignSetsTheAngleWithoutTurningTwice)
{
    THotSpot* src = AddRect(0, 0, 100, 50);
    src->SetAngle(30);
    THotSpot* dst = owner.HotSpots.Add();
    dst->Assign(src);
    ExpectPoints(dst->GetPoints(), src->GetPoints());
    EXPECT_EQ(dst->Angle(), 30);
}
