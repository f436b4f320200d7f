// The canvas's view and looks: zoom about the pointer, scrolling, centring, fit, and outlines
// that show on any picture.
#include "CanvasFixture.h"

#include <vistrel/control/Vistrel.h>

#include <QScrollBar>
#include <functional>
#include <QTest>

namespace {

// An 800 x 600 picture: larger than the 400 x 300 canvas at 100%, smaller at 25%.
class MapCanvasView : public CanvasFixture {
protected:
    QImage Paint() const override
    {
        QImage picture(800, 600, QImage::Format_RGB32);
        picture.fill(Qt::white);
        return picture;
    }
    QScrollBar* Bar(Qt::Orientation Orientation)
    {
        for (QScrollBar* bar : Canvas().findChildren<QScrollBar*>())
            if (bar->orientation() == Orientation) return bar;
        return nullptr;
    }
};

struct TWheelCase {
    const char* Name;
    double StartZoom;
    QPointF Pointer;  // widget point
    int Notches;
    double Zoom;
};

class WheelZoom : public MapCanvasView, public ::testing::WithParamInterface<TWheelCase> {};

TEST_P(WheelZoom, KeepsThePicturePointUnderThePointer)
{
    const TWheelCase& c = GetParam();
    Canvas().SetZoom(c.StartZoom, {200, 150});
    Canvas().ScrollBy({40, 30});  // away from the picture's corner, so no edge stops the zoom
    const QPointF before = Canvas().ToPicture(c.Pointer);
    Wheel(c.Pointer, c.Notches);
    EXPECT_DOUBLE_EQ(Canvas().Zoom(), c.Zoom);
    const QPointF after = Canvas().ToPicture(c.Pointer);
    EXPECT_NEAR(after.x(), before.x(), 1e-9);
    EXPECT_NEAR(after.y(), before.y(), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Canvas, WheelZoom,
    ::testing::Values(TWheelCase{"in_at_top_left", 1, {30, 20}, 1, 1.4142135623730951},
                      TWheelCase{"in_two_steps_at_bottom_right", 1, {370, 260}, 2, 2},
                      TWheelCase{"out_from_four", 4, {100, 200}, -2, 2},
                      TWheelCase{"stops_at_sixteen", 8, {200, 100}, 5, 16}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(MapCanvasView, SmallerPictureIsCentredAndBiggerOneScrolls)
{
    const QRect view = Canvas().ViewRect();
    ASSERT_LT(view.width(), CanvasSize.width());  // the scroll bars take their strips

    // Zooming out about a corner leaves the picture in the middle, not in that corner.
    Canvas().SetZoom(0.25, {10, 10});
    const QPointF centre = Canvas().ToWidget({400, 300});
    EXPECT_NEAR(centre.x(), view.width() / 2.0, 1);
    EXPECT_NEAR(centre.y(), view.height() / 2.0, 1);
    EXPECT_EQ(Bar(Qt::Horizontal)->maximum(), 0);
    EXPECT_EQ(Bar(Qt::Vertical)->maximum(), 0);
    Canvas().ScrollBy({100, 100});
    EXPECT_EQ(Canvas().ToWidget({400, 300}), centre);

    Canvas().SetZoom(1);
    QScrollBar* horizontal = Bar(Qt::Horizontal);
    ASSERT_GT(horizontal->maximum(), 0);
    const QPointF left = Canvas().ToPicture({0, 0});
    horizontal->setValue(horizontal->value() + 50);
    EXPECT_NEAR(Canvas().ToPicture({0, 0}).x() - left.x(), 50, 1e-9);
    // Scrolling stops at the picture's margin.
    Canvas().ScrollBy({100000, 100000});
    EXPECT_EQ(horizontal->value(), horizontal->maximum());
    EXPECT_LT(Canvas().ToWidget({800, 600}).x(), view.width());
    EXPECT_GT(Canvas().ToWidget({800, 600}).x(), view.width() - 40);
}

TEST_F(MapCanvasView, ZoomToFitShowsTheWholePictureCentred)
{
    Canvas().SetZoom(4, {0, 0});
    Canvas().ZoomToFit();
    const QRect view = Canvas().ViewRect();
    const QPointF topLeft = Canvas().ToWidget({0, 0}), bottomRight = Canvas().ToWidget({800, 600});
    EXPECT_GE(topLeft.x(), 0);
    EXPECT_GE(topLeft.y(), 0);
    EXPECT_LE(bottomRight.x(), view.width());
    EXPECT_LE(bottomRight.y(), view.height());
    // One side nearly fills the view.
    EXPECT_GT(std::max((bottomRight.x() - topLeft.x()) / view.width(), (bottomRight.y() - topLeft.y()) / view.height()), 0.85);
    EXPECT_NEAR((topLeft.x() + bottomRight.x()) / 2, view.width() / 2.0, 1);
}

// Left half black, right half white: an outline must show on both.
class MapCanvasLooks : public CanvasFixture {
protected:
    QImage Paint() const override
    {
        QImage picture(160, 120, QImage::Format_RGB32);
        picture.fill(Qt::white);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 80; ++x) picture.setPixel(x, y, qRgb(0, 0, 0));
        return picture;
    }
    static int Brightness(QRgb C) { return (qRed(C) + qGreen(C) + qBlue(C)) / 3; }
    // The darkest and lightest pixels within two pixels of widget point P.
    static std::pair<int, int> DarkestAndLightest(const QImage& Image, QPoint P)
    {
        int dark = 255, light = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int b = Brightness(Image.pixel(P + QPoint(dx, dy)));
                dark = std::min(dark, b);
                light = std::max(light, b);
            }
        return {dark, light};
    }
};

TEST_F(MapCanvasLooks, OutlinesShowOnDarkAndLightAndNamedOnesAreTinted)
{
    const int unnamed = AddBox(stRectangle, QRect(40, 10, 80, 40));  // across both halves
    const int named = AddBox(stRectangle, QRect(40, 60, 80, 40));
    Spots().Items(named)->SetName("Done");
    ASSERT_EQ(unnamed, 0);
    Canvas().repaint();
    const QImage shown = Shown();
    struct TEdge {
        const char* Where;
        QPointF PicturePoint;
    };
    const TEdge edges[] = {{"unnamed top edge over black", {60, 10}}, {"unnamed top edge over white", {100, 10}},
                           {"named bottom edge over black", {60, 100}}, {"named bottom edge over white", {100, 100}}};
    for (const TEdge& edge : edges) {
        SCOPED_TRACE(edge.Where);
        const auto [dark, light] = DarkestAndLightest(shown, Canvas().ToWidget(edge.PicturePoint).toPoint());
        EXPECT_LT(dark, 60);
        EXPECT_GT(light, 190);
    }
    // Inside: the unnamed one leaves the picture as it is, the named one is tinted.
    EXPECT_EQ(shown.pixel(Canvas().ToWidget({100, 30}).toPoint()), qRgb(255, 255, 255));
    EXPECT_NE(shown.pixel(Canvas().ToWidget({100, 80}).toPoint()), qRgb(255, 255, 255));
    EXPECT_NE(shown.pixel(Canvas().ToWidget({60, 80}).toPoint()), qRgb(0, 0, 0));

    // Selected: plainly another colour than either.
    Canvas().SetSelection({unnamed});
    Canvas().repaint();
    const QRgb selected = Shown().pixel(Canvas().ToWidget({100, 30}).toPoint());
    EXPECT_GT(qRed(selected), qBlue(selected) + 40);
}

TEST_F(MapCanvasLooks, AnOutlineSmallerOnTheScreenThanItsStrokesStillShowsWhereItIs)
{
    const int tiny = AddBox(stRectangle, QRect(120, 40, 8, 8));  // over white: 2 x 2 screen pixels
    // Two selected, so that no handles of a single selection are drawn.
    const int other = AddBox(stRectangle, QRect(100, 100, 8, 8));
    Canvas().SetZoom(0.25);
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selected" : "unselected");
        Canvas().SetSelection(selected ? std::vector<int>{tiny, other} : std::vector<int>{});
        Canvas().repaint();
        // Where it lies: the dark line on white, or the selection's orange.
        const QPoint at = Canvas().ToWidget({124, 44}).toPoint();
        bool dark = false, orange = false;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QRgb c = Shown().pixel(at + QPoint(dx, dy));
                dark = dark || Brightness(c) < 60;
                orange = orange || (qRed(c) > 200 && qGreen(c) > 120 && qBlue(c) < 80);
            }
        EXPECT_TRUE(selected ? orange : dark);
        const QPoint away = Canvas().ToWidget({140, 60}).toPoint();
        EXPECT_EQ(Shown().pixel(away), qRgb(255, 255, 255));
    }
}

TEST_F(MapCanvasLooks, TheSelectionIsTwoScreenPixelsWideOverADarkLineAndFilledAtAnyZoom)
{
    const int box = AddBox(stRectangle, QRect(90, 20, 60, 40));  // over white
    // Two, so that no handles of a single selection lie on the edges.
    Canvas().SetSelection({box, AddBox(stRectangle, QRect(90, 70, 60, 40))});
    const auto orange = [](QRgb C) { return qRed(C) > 200 && qGreen(C) > 120 && qBlue(C) < 80; };
    for (const double zoom : {1.0, 2.0, 0.25}) {
        SCOPED_TRACE(zoom);
        Canvas().SetZoom(zoom);
        Canvas().repaint();
        const QImage shown = Shown();
        // Down through the top edge, in the middle: light, light, then the dark line.
        const QPoint top = Canvas().ToWidget({120, 20}).toPoint();
        int light = 0;
        while (light < 4 && orange(shown.pixel(top + QPoint(0, light)))) ++light;
        EXPECT_EQ(light, 2);
        EXPECT_LT(qGray(shown.pixel(top + QPoint(0, light))), 60);
        const QRgb inside = shown.pixel(Canvas().ToWidget({120, 45}).toPoint());
        EXPECT_GT(qRed(inside), qBlue(inside) + 40);
    }
}

}  // namespace

namespace {

// Three boxes side by side; the canvas's outlines must follow every edit, undo and redo, or a
// click finds the wrong hot spot (or none) and outlines are drawn where none is.
class MapCanvasOutlines : public CanvasFixture {};

TEST_F(MapCanvasOutlines, StayInStepWithTheListThroughEditsAndUndo)
{
    for (int i = 0; i < 3; ++i) AddBox(stRectangle, QRect(10 + 40 * i, 10, 30, 30));
    Spots().Items(0)->SetName("a");
    Spots().Items(1)->SetName("b");
    Spots().Items(2)->SetName("c");
    auto nameAt = [&](QPointF P) {
        const int i = Canvas().SpotAt(P);
        return i < 0 ? QString("-") : Spots().Items(i)->Name();
    };
    auto names = [&] { return nameAt({20, 20}) + nameAt({60, 20}) + nameAt({100, 20}); };
    ASSERT_EQ(names(), "abc");

    struct TStep {
        const char* What;
        std::function<void()> Do;
        QString Expected;
    };
    const TStep steps[] = {
        {"remove the middle one", [&] { Stack().push(new TRemoveHotSpotsCommand(Spots(), {1})); }, "a-c"},
        {"undo", [&] { Stack().undo(); }, "abc"},
        {"move the first one last", [&] { Stack().push(new TReorderHotSpotCommand(Spots(), 0, 2)); }, "abc"},
        {"move the last one, a, off to the left",
         [&] {
             const int last = Spots().Count() - 1;
             THotSpotOutline after = THotSpotOutline::Of(*Spots().Items(last));
             for (QPointF& p : after.Points) p += QPointF(-40, 0);
             Stack().push(new TChangeOutlineCommand(Spots(), last, THotSpotOutline::Of(*Spots().Items(last)), after, "move"));
         },
         "-bc"},
        {"undo", [&] { Stack().undo(); }, "abc"},
        {"undo the reorder", [&] { Stack().undo(); }, "abc"},
        {"redo both", [&] { Stack().redo(), Stack().redo(); }, "-bc"},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.What);
        step.Do();
        EXPECT_EQ(names(), step.Expected);
    }
}

}  // namespace
