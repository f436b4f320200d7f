// The select tool: vertex editing, the rubber band and snapping, each edit done, undone and
// redone through the undo stack.
#include "CanvasFixture.h"

#include <vistrel/authoring/OutlineParts.h>
#include <vistrel/authoring/OutlineVertices.h>
#include <vistrel/control/Vistrel.h>

#include <QLineF>
#include <cmath>
#include <functional>

namespace {

// Points are in picture pixels. The drags, clicks and expected points below are all worked out
// from these outlines, so moving a vertex here means redoing those numbers.
const TPoints Triangle{{20, 20}, {60, 20}, {40, 60}};
const TPoints Square{{20, 20}, {60, 20}, {60, 60}, {20, 60}};
// Lies clear of Square, with a gap from x 60 to x 100, so the line joining the two parts crosses
// bare picture.
const TPoints Island{{100, 80}, {130, 80}, {130, 110}, {100, 110}};

// One edit of one vertex. The test calls Make, Edit and Expected in that order on the same
// fixture, so a later step sees the zoom and the hot spot an earlier one left.
struct TVertexCase {
    const char* Name;
    std::function<int(CanvasFixture&)> Make;       // adds the hot spot, gives its index
    std::function<void(CanvasFixture&)> Edit;      // with the hot spot selected
    std::function<TPoints(CanvasFixture&)> Expected;  // its points after the edit
    bool Notices = false;                           // says the shape became a polygon
};

// CanvasFixture is already a ::testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class VertexEdit : public CanvasFixture, public ::testing::WithParamInterface<TVertexCase> {};

TEST_P(VertexEdit, IsOneUndoableChange)
{
    const TVertexCase& c = GetParam();
    const int index = c.Make(*this);
    Canvas().SetSelection({index});
    const THotSpotOutline before = THotSpotOutline::Of(*Spots().Items(index));
    QStringList notices;
    QObject::connect(&Canvas(), &TMapCanvas::noticed, [&](const QString& Text) { notices << Text; });
    // Counted after Make, which pushes an add command of its own, so the edit alone must account
    // for the one command more.
    const int commands = Stack().count();

    c.Edit(*this);
    // Asked for before the undo, because a case may read the hot spot's current points to answer.
    const TPoints expected = c.Expected(*this);
    const THotSpotOutline after = THotSpotOutline::Of(*Spots().Items(index));
    EXPECT_EQ(after.Points, expected);
    // Holds for the rectangle and ellipse cases too: moving or adding a vertex turns them into
    // polygons.
    EXPECT_EQ(after.Type, stPolygon);
    EXPECT_EQ(Stack().count(), commands + 1);
    // Only the notices about becoming a polygon are counted, so other notices do not disturb the
    // test; a shape that was a polygon already must give none.
    EXPECT_EQ(notices.filter("became a polygon").size(), c.Notices ? 1 : 0) << notices.join('\n').toStdString();

    Stack().undo();
    EXPECT_EQ(THotSpotOutline::Of(*Spots().Items(index)), before);
    // Redo must bring back the very outline the edit left, not one worked out afresh that differs
    // slightly.
    Stack().redo();
    EXPECT_EQ(THotSpotOutline::Of(*Spots().Items(index)), after);
}

// Each case runs as a test of its own, named by its Name. In the rectangle case QRect(20, 20, 40,
// 30) has corners at x 60 and y 50, left plus width and top plus height, where QRect::right()
// would say 59; the drag takes the corner (60, 20) and the other three stay.
INSTANTIATE_TEST_SUITE_P(
    Canvas, VertexEdit,
    ::testing::Values(
        TVertexCase{"drag_snaps_to_whole_pixels", [](CanvasFixture& F) { return F.AddPolygon(Triangle); },
                    [](CanvasFixture& F) { F.Drag({60, 20}, {70, 25}); },
                    [](CanvasFixture&) { return TPoints{{20, 20}, {70, 25}, {40, 60}}; }},
        TVertexCase{"drag_with_alt_keeps_the_fraction",
                    [](CanvasFixture& F) {
                        // Without the zoom there is hardly a fraction to keep: At() aims at 70.5
                        // and floors to a whole widget pixel, which at 100% is a whole picture
                        // pixel. At 4 a widget pixel is a quarter of a picture pixel.
                        F.Canvas().SetZoom(4, {0, 0});
                        return F.AddPolygon(Triangle);
                    },
                    [](CanvasFixture& F) { F.Drag({60, 20}, {70, 25}, Qt::AltModifier); },
                    [](CanvasFixture& F) {
                        // Goes through the same At() as the release did, so the expected vertex is
                        // exactly the picture point under the pointer and can be compared without
                        // a tolerance.
                        return TPoints{{20, 20}, F.Canvas().ToPicture(F.At({70, 25})), {40, 60}};
                    }},
        TVertexCase{"double_click_on_an_edge_adds_one", [](CanvasFixture& F) { return F.AddPolygon(Triangle); },
                    [](CanvasFixture& F) { F.DoubleClick({40, 20}); },
                    [](CanvasFixture&) { return TPoints{{20, 20}, {40, 20}, {60, 20}, {40, 60}}; }},
        TVertexCase{"delete_removes_the_selected_one", [](CanvasFixture& F) { return F.AddPolygon(Square); },
                    [](CanvasFixture& F) {
                        // Selects the vertex, so that what follows concerns it and not the whole
                        // hot spot. Key and DeleteSelection together may remove one vertex and
                        // make one command.
                        F.Click({60, 60});
                        F.Key(Qt::Key_Delete);
                        F.Canvas().DeleteSelection();  // what the window's Delete does
                    },
                    [](CanvasFixture&) { return TPoints{{20, 20}, {60, 20}, {20, 60}}; }},
        TVertexCase{"rectangle_corner_dragged_becomes_a_polygon",
                    [](CanvasFixture& F) { return F.AddBox(stRectangle, QRect(20, 20, 40, 30)); },
                    [](CanvasFixture& F) { F.Drag({60, 20}, {70, 10}); },
                    [](CanvasFixture&) { return TPoints{{20, 20}, {70, 10}, {60, 50}, {20, 50}}; }, true},
        TVertexCase{"ellipse_given_a_vertex_becomes_a_polygon",
                    [](CanvasFixture& F) {
                        F.Canvas().SetZoom(4, {0, 0});  // its handles stand apart
                        // Sixteen points spread evenly on a circle of radius 20 are about 7.8
                        // pixels apart, which the zoom makes about 31 on the screen.
                        return F.AddBox(stEllipse, QRect(20, 20, 40, 40));
                    },
                    [](CanvasFixture& F) {
                        // Between the first two of the points it shows as handles.
                        const TPoints ring = EditableRings(THotSpotOutline::Of(*F.Spots().Items(0))).front();
                        const QPointF middle = (ring[0] + ring[1]) / 2;
                        // At() adds half a pixel again, so the floor keeps the click within half a
                        // pixel of the middle on each axis: 48.3 becomes 48 and is pressed at
                        // 48.5.
                        F.DoubleClick(QPointF(std::floor(middle.x()), std::floor(middle.y())));
                    },
                    [](CanvasFixture& F) {
                        // Its sixteen points, and one more between the first two.
                        const TPoints& p = F.Spots().Items(0)->GetPoints();
                        EXPECT_EQ(p.size(), 17u);
                        // EXPECT does not stop the function, and ASSERT cannot be used in one that
                        // returns a value, so this keeps p[0] to p[2] within the list.
                        if (p.size() == 17u) {
                            // p[0] and p[2] are the old neighbours, p[1] the new vertex. The
                            // tolerance leaves room for the floor in the click and for snapping to
                            // whole pixels.
                            EXPECT_LE(QLineF(p[1], (p[0] + p[2]) / 2).length(), 1.5);
                        }
                        // The exact place depends on the ellipse's ring, so the points are
                        // returned as they are and the checks above judge them.
                        return p;
                    },
                    true},
        TVertexCase{"second_part_vertex_dragged_keeps_both_parts",
                    [](CanvasFixture& F) { return F.AddPolygon(JoinRings({Square, Island})); },
                    [](CanvasFixture& F) { F.Drag({130, 110}, {140, 115}); },
                    [](CanvasFixture&) {
                        // Built with JoinRings like the original, so the comparison holds however
                        // the joining lays out its points; only Island's third vertex differs.
                        return JoinRings({Square, {{100, 80}, {130, 80}, {140, 115}, {100, 110}}});
                    }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

class SelectTool : public CanvasFixture {};

// A triangle has no vertex to spare: the delete is refused with a notice, and must not fall back
// to deleting the hot spot.
TEST_F(SelectTool, DeletingAVertexStopsAtThreeAndTheHotSpotStays)
{
    const int index = AddPolygon(Triangle);
    Canvas().SetSelection({index});
    QString notice;
    QObject::connect(&Canvas(), &TMapCanvas::noticed, [&](const QString& Text) { notice = Text; });
    Click({40, 60});
    const int commands = Stack().count();
    Canvas().DeleteSelection();
    // A refusal leaves no command, so the user has no empty step to undo.
    EXPECT_EQ(Stack().count(), commands);
    EXPECT_EQ(Spots().Count(), 1);
    EXPECT_EQ(Spots().Items(0)->GetPoints(), Triangle);
    EXPECT_TRUE(notice.contains("three")) << notice.toStdString();
}

TEST_F(SelectTool, BridgeOfTwoPartsIsNotDrawn)
{
    AddPolygon(JoinRings({Square, Island}));
    Canvas().repaint();
    const QImage shown = Shown();
    // Between the parts, on the line joining them, the picture shows as it is.
    const QPointF between = (QPointF(60, 60) + QPointF(100, 80)) / 2;
    // The point is (80, 70), outside both parts, so neither outline nor fill may colour it.
    // Shown() gives opaque RGB32 pixels, which is why comparing with qRgb works.
    EXPECT_EQ(shown.pixel(Canvas().ToWidget(between).toPoint()), qRgb(255, 255, 255));
    // On the outline, its dark stroke.
    const QPoint edge = Canvas().ToWidget({40, 60}).toPoint();
    int darkest = 255;
    // The edge is horizontal here, so a short vertical scan is sure to cross it even if rounding
    // or smoothing puts the stroke a pixel or two off.
    for (int dy = -2; dy <= 2; ++dy) darkest = std::min(darkest, qGray(shown.pixel(edge + QPoint(0, dy))));
    EXPECT_LT(darkest, 60);
}

TEST_F(SelectTool, RubberBandSelectsWhatItTouchesOrEncloses)
{
    const int touched = AddBox(stRectangle, QRect(10, 10, 30, 30));
    const int enclosed = AddBox(stEllipse, QRect(60, 20, 20, 20));
    const int missed = AddBox(stRectangle, QRect(120, 80, 20, 20));
    // The band covers x 30 to 100 and y 5 to 60. It starts above the first box, whose top is y 10,
    // because a press on a hot spot would drag that instead.
    Drag({30, 5}, {100, 60});  // over the first one's right part, round the second
    EXPECT_EQ(Canvas().Selection(), (std::vector<int>{touched, enclosed}));

    Drag({150, 110}, {130, 95}, Qt::ShiftModifier);  // adds, drawn the other way
    // The selection comes back in index order, here and after Ctrl+A.
    EXPECT_EQ(Canvas().Selection(), (std::vector<int>{touched, enclosed, missed}));

    // Without Shift the band replaces the selection, so an empty one clears it.
    Drag({100, 5}, {150, 15});  // over nothing: nothing selected
    EXPECT_TRUE(Canvas().Selection().empty());

    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Canvas().Selection(), (std::vector<int>{touched, enclosed, missed}));

    // A drag on one of them moves the whole selection: one command.
    const int commands = Stack().count();
    // Moves by (5, 2): the box at (10, 10) goes to (15, 12) and the one at (120, 80) to (125, 82),
    // their sizes unchanged.
    Drag({25, 25}, {30, 27});
    EXPECT_EQ(Stack().count(), commands + 1);
    EXPECT_EQ(Spots().Items(touched)->GetBounds(), QRect(15, 12, 30, 30));
    EXPECT_EQ(Spots().Items(missed)->GetBounds(), QRect(125, 82, 20, 20));
}

// One click near Square with the polygon tool. Expected is left empty for the Alt case, where the
// test works the point out from the click.
struct TSnapCase {
    const char* Name;
    QPointF Click;
    Qt::KeyboardModifiers Modifiers;
    QPointF Expected;  // the polygon's first vertex
};

class PointSnap : public CanvasFixture, public ::testing::WithParamInterface<TSnapCase> {};

TEST_P(PointSnap, DrawnVertexMeetsItsNeighbour)
{
    const TSnapCase& c = GetParam();
    AddPolygon(Square);
    Canvas().SetTool(TMapCanvas::TTool::Polygon);
    // The other two vertices are 40 pixels right of Square, so only the first one can meet it.
    for (QPointF p : {c.Click, QPointF(100, 10), QPointF(100, 50)}) {
        Press(p, c.Modifiers);
        Release(p, c.Modifiers);
    }
    Canvas().ClosePolygon();
    // Stops here if the polygon was not made, as Items(1) is read next.
    ASSERT_EQ(Spots().Count(), 2);
    const QPointF expected = c.Modifiers & Qt::AltModifier ? Canvas().ToPicture(At(c.Click)) : c.Expected;
    EXPECT_EQ(Spots().Items(1)->GetPoints().front(), expected);
}

// Square's right edge is at x 60, so a click near it lands on x 59 to overlap by a pixel, while
// the top edge is met exactly at y 20. The click at x 75 is 15 pixels off, too far to be drawn in.
INSTANTIATE_TEST_SUITE_P(Canvas, PointSnap,
                         // A pixel into the neighbour, whose pixels on its right edge answer
                         // for neither otherwise.
                         ::testing::Values(TSnapCase{"to_a_vertex", {62, 18}, {}, {59, 20}},
                                           TSnapCase{"to_an_edge", {63, 40}, {}, {59, 40}},
                                           TSnapCase{"to_a_top_edge_as_it_is", {40, 17}, {}, {40, 20}},
                                           TSnapCase{"far_to_a_whole_pixel", {75, 30}, {}, {75, 30}},
                                           TSnapCase{"not_with_alt", {62, 18}, Qt::AltModifier, {}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A hot spot dragged nearly against another is pulled the rest of the way, and the hit test then
// checks columns 55 to 65 across the border. The rows start at 21 and end at 59, inside both
// shapes.
TEST_F(SelectTool, MovedHotSpotMeetsItsNeighbourWithoutASliver)
{
    AddPolygon(Square);
    const int moved = AddPolygon({{80, 20}, {120, 20}, {120, 60}, {80, 60}});
    Drag({100, 40}, {82, 41});  // its left edge to x 62, two pixels short of the neighbour
    const TPoints& p = Spots().Items(moved)->GetPoints();
    // The drag alone, by (-18, 1), would leave this vertex at (62, 21); snapping takes it 3
    // further left, into the neighbour, and 1 up, level with its top.
    EXPECT_EQ(p.front(), QPointF(59, 20));
    // Every pixel across the shared edge answers for one of the two.
    for (int y = 21; y < 60; ++y)
        for (int x = 55; x <= 65; ++x)
            EXPECT_TRUE(Spots().Items(0)->HitTest(x, y) || Spots().Items(moved)->HitTest(x, y)) << x << ", " << y;
    // Puts the hot spot back at x 80, so the same drag with Alt starts from the same place and
    // shows the unsnapped result.
    Stack().undo();
    Drag({100, 40}, {82, 41}, Qt::AltModifier);
    EXPECT_EQ(Spots().Items(moved)->GetPoints().front(), QPointF(62, 21));
}

}  // namespace
