// Every editing command done, undone and redone on a small map: the edit shows in the model,
// undo gives back the map exactly as it was (every published property and the outline), redo
// gives back the edited map.
#include "SpotState.h"

#include <vistrel/authoring/EditCommands.h>
#include <vistrel/authoring/NextFreeID.h>
#include <vistrel/graphics/Bitmap.h>
#include <vistrel/graphics/Picture.h>

#include <QMetaProperty>
#include <functional>
#include <limits>
#include <gtest/gtest.h>

namespace {

// Checks the editing commands by running them on a QUndoStack over a fresh three-spot map. Each
// entry of CommandCases builds one command and states what the map must look like afterwards; the
// parameterised test pushes it and compares StateOf snapshots across undo and redo. The plain
// tests cover what a single command cannot show: a chain of commands that depend on each other's
// indices, the top of the ID range, and refused properties. Spots are addressed by list index
// throughout, A, B and C starting as 0, 1 and 2.
std::unique_ptr<TPicture> SolidPicture(QRgb Colour)
{
    TBitmap bitmap;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Colour);
    bitmap.MutableImage() = image;
    auto picture = std::make_unique<TPicture>();
    picture->Assign(&bitmap);
    return picture;
}

// A, a rectangle with its own colour and hover picture; B, an ellipse; C, a triangle.
struct TMap {
    THotSpots Spots{nullptr};
    TMap()
    {
        THotSpot* a = Spots.Add();
        // The arguments are the left, top, right and bottom edges, not a size: A covers 40 by 30
        // pixels here.
        a->SetBounds(10, 10, 50, 40);
        a->SetName("A");
        a->SetID(7);
        a->SetHoverColor(clLime);
        // The temporary picture dies at the end of this statement, so the spot has to keep a copy
        // of its own.
        a->SetHoverImage(SolidPicture(qRgb(200, 10, 10)).get());
        a->SetShowClick(true);
        THotSpot* b = Spots.Add();
        b->SetShapeType(stEllipse);
        b->SetBounds(60, 10, 100, 30);
        b->SetName("B");
        b->SetHint("bee");
        THotSpot* c = Spots.Add();
        c->SetShapeType(stPolygon);
        c->SetPoints({{0, 60}, {30, 60}, {15, 90}});
        c->SetName("C");
    }
    THotSpot& operator[](int Index) { return *Spots.Items(Index); }
};

// The outline Spot would have after Edit, worked out on a copy.
THotSpotOutline Edited(const THotSpot& Spot, const std::function<void(THotSpot&)>& Edit)
{
    // The edit runs on a copy because the map must still hold the old outline when the command is
    // made; only pushing the command may change the map.
    const std::unique_ptr<THotSpot> copy = CopyHotSpot(Spot);
    Edit(*copy);
    return THotSpotOutline::Of(*copy);
}

QStringList Names(TMap& Map)
{
    QStringList names;
    for (int i = 0; i < Map.Spots.Count(); ++i) names << Map[i].Name();
    return names;
}

// Make only builds the command and must leave the map as it is, since the snapshot for undo is
// taken before it runs. ExpectEdited runs after the push and sees the edited map.
struct TCommandCase {
    const char* Name;
    std::function<std::unique_ptr<QUndoCommand>(TMap&)> Make;
    std::function<void(TMap&)> ExpectEdited;
};

const TCommandCase CommandCases[] = {
    {"draw rectangle",
     [](TMap& m) { return std::make_unique<TAddHotSpotCommand>(m.Spots, THotSpotOutline::Box(stRectangle, {5, 100, 20, 10}), "Draw"); },
     [](TMap& m) {
         ASSERT_EQ(m.Spots.Count(), 4);
         EXPECT_EQ(m[3].ShapeType(), stRectangle);
         EXPECT_EQ(m[3].GetBounds(), QRect(5, 100, 20, 10));
         EXPECT_EQ(m[3].HitTest(24, 109), 1);
         EXPECT_EQ(m[3].HitTest(26, 109), 0);
         EXPECT_EQ(m[3].ID(), 8);  // A's 7 is the largest in use
     }},
    {"draw ellipse",
     [](TMap& m) { return std::make_unique<TAddHotSpotCommand>(m.Spots, THotSpotOutline::Box(stEllipse, {100, 100, 40, 20}), "Draw"); },
     [](TMap& m) {
         ASSERT_EQ(m.Spots.Count(), 4);
         EXPECT_EQ(m[3].ShapeType(), stEllipse);
         EXPECT_EQ(m[3].GetBounds(), QRect(100, 100, 40, 20));
         EXPECT_NE(m[3].HitTest(120, 110), 0);
         // With centre (120, 110) and radii 20 and 10, this point gives (19/20)² + (9/10)² = 1.71,
         // more than 1 and so outside.
         EXPECT_EQ(m[3].HitTest(101, 101), 0);  // a corner of the box lies outside the rim
         EXPECT_TRUE(m[3].Clipped());
     }},
    {"trace",
     [](TMap& m) { return std::make_unique<TAddHotSpotCommand>(m.Spots, THotSpotOutline::Polygon({{200, 200}, {240, 200}, {240, 220}, {220, 240}}), "Trace"); },
     [](TMap& m) {
         ASSERT_EQ(m.Spots.Count(), 4);
         EXPECT_EQ(m[3].ShapeType(), stPolygon);
         EXPECT_EQ(m[3].GetPoints().size(), 4u);
         EXPECT_EQ(m[3].HitTest(230, 210), 1);
         // The slanted edge from (240, 220) to (220, 240) follows x + y = 460; this point sums to
         // 476 and lies beyond it, though still inside the box.
         EXPECT_EQ(m[3].HitTest(238, 238), 0);
         EXPECT_TRUE(m[3].Clipped());  // its looks follow the outline, not the box
         EXPECT_EQ(m[3].ID(), 8);
     }},
    {"insert copies",
     [](TMap& m) {
         std::vector<std::unique_ptr<THotSpot>> copies;
         copies.push_back(CopyHotSpot(m[2]));
         copies.push_back(CopyHotSpot(m[0]));
         return std::make_unique<TInsertHotSpotsCommand>(m.Spots, 1, std::move(copies), "Paste");
     },
     [](TMap& m) {
         EXPECT_EQ(Names(m), QStringList({"A", "C", "A", "B", "C"}));
         EXPECT_EQ(m[2].HoverColor(), clLime);
         // A copy keeps the ID of its source, so after the insertion two spots share 7; a drawn
         // spot gets a new ID instead.
         EXPECT_EQ(m[2].ID(), 7);
     }},
    {"move",
     [](TMap& m) {
         auto after = Edited(m[2], [](THotSpot& s) { s.SetX(s.X() + 5); s.SetY(s.Y() - 3); });
         return std::make_unique<TChangeOutlineCommand>(m.Spots, 2, THotSpotOutline::Of(m[2]), after, "Move");
     },
     [](TMap& m) {
         EXPECT_EQ(m[2].GetBounds(), QRect(5, 57, 30, 30));
         // The corner points must move with the box: (0, 60) shifted by (5, -3).
         EXPECT_EQ(m[2].GetPoints().front(), QPointF(5, 57));
     }},
    {"resize",
     [](TMap& m) {
         auto after = Edited(m[0], [](THotSpot& s) { s.SetBounds(10, 10, 80, 25); });
         return std::make_unique<TChangeOutlineCommand>(m.Spots, 0, THotSpotOutline::Of(m[0]), after, "Resize");
     },
     [](TMap& m) { EXPECT_EQ(m[0].GetBounds(), QRect(10, 10, 70, 15)); }},
    {"turn rectangle into polygon",
     [](TMap& m) {
         auto after = Edited(m[0], [](THotSpot& s) { s.SetShapeType(stPolygon); s.SetAngle(45); });
         return std::make_unique<TChangeOutlineCommand>(m.Spots, 0, THotSpotOutline::Of(m[0]), after, "Turn");
     },
     [](TMap& m) {
         EXPECT_EQ(m[0].ShapeType(), stPolygon);
         EXPECT_EQ(m[0].Angle(), 45);
         EXPECT_EQ(m[0].GetPoints().size(), 4u);
         EXPECT_EQ(m[0].HitTest(30, 25), 1);
         // Measured from the centre (30, 25), the point lies (-19, -14) away, which is 33/√2,
         // about 23, along one of the turned axes. That is past both half sides, 20 and 15.
         EXPECT_EQ(m[0].HitTest(11, 11), 0);  // the old box's corner is off the turned outline
     }},
    {"turn ellipse",
     [](TMap& m) {
         auto after = Edited(m[1], [](THotSpot& s) { s.SetAngle(90); });
         return std::make_unique<TChangeOutlineCommand>(m.Spots, 1, THotSpotOutline::Of(m[1]), after, "Turn");
     },
     [](TMap& m) {
         EXPECT_EQ(m[1].ShapeType(), stEllipse);
         EXPECT_EQ(m[1].Angle(), 90);
         // The 40 by 20 box turns about its centre (80, 20), which stays put while width and
         // height swap: left 80 - 10, top 20 - 20.
         EXPECT_EQ(m[1].GetBounds(), QRect(70, 0, 20, 40));
     }},
    {"delete two",
     [](TMap& m) { return std::make_unique<TRemoveHotSpotsCommand>(m.Spots, std::vector<int>{2, 0}); },
     [](TMap& m) { EXPECT_EQ(Names(m), QStringList({"B"})); }},
    {"reorder to the end",
     [](TMap& m) { return std::make_unique<TReorderHotSpotCommand>(m.Spots, 0, 2); },
     [](TMap& m) {
         EXPECT_EQ(Names(m), QStringList({"B", "C", "A"}));
         EXPECT_EQ(m[2].HoverColor(), clLime);
     }},
    {"reorder to the front",
     [](TMap& m) { return std::make_unique<TReorderHotSpotCommand>(m.Spots, 2, 0); },
     [](TMap& m) { EXPECT_EQ(Names(m), QStringList({"C", "A", "B"})); }},
    {"move two to the end",
     [](TMap& m) { return std::make_unique<TMoveHotSpotsCommand>(m.Spots, std::vector<int>{1, 0}, 3); },
     [](TMap& m) {
         // The target 3 is a gap in the list as it was before the move, here the one after C. The
         // spots keep their list order, A before B, although the indices were given as 1, 0.
         EXPECT_EQ(Names(m), QStringList({"C", "A", "B"}));
         EXPECT_EQ(m[1].HoverColor(), clLime);
     }},
    {"move one between two",
     [](TMap& m) {
         auto command = std::make_unique<TMoveHotSpotsCommand>(m.Spots, std::vector<int>{2}, 1);
         // Moved gives the indices the spots have after the move, and it must already answer
         // before the command is pushed.
         EXPECT_EQ(command->Moved(), std::vector<int>{1});
         return command;
     },
     [](TMap& m) { EXPECT_EQ(Names(m), QStringList({"A", "C", "B"})); }},
    {"move the last two to the front",
     [](TMap& m) {
         auto command = std::make_unique<TMoveHotSpotsCommand>(m.Spots, std::vector<int>{1, 2}, 0);
         EXPECT_EQ(command->Moved(), std::vector<int>({0, 1}));
         return command;
     },
     [](TMap& m) { EXPECT_EQ(Names(m), QStringList({"B", "C", "A"})); }},
    {"name of two",
     [](TMap& m) { return std::make_unique<TSetPropertyCommand>(m.Spots, std::vector<int>{0, 1}, "Name", QString("X")); },
     [](TMap& m) { EXPECT_EQ(Names(m), QStringList({"X", "X", "C"})); }},
    {"colour",
     [](TMap& m) { return std::make_unique<TSetPropertyCommand>(m.Spots, std::vector<int>{1}, "SelectedColor", QVariant::fromValue(clBlue)); },
     [](TMap& m) { EXPECT_EQ(m[1].SelectedColor(), clBlue); }},
    {"flag",
     [](TMap& m) { return std::make_unique<TSetPropertyCommand>(m.Spots, std::vector<int>{0, 2}, "Blink", true); },
     [](TMap& m) { EXPECT_TRUE(m[0].Blink() && m[2].Blink() && !m[1].Blink()); }},
    {"image index from text",
     [](TMap& m) { return std::make_unique<TSetPropertyCommand>(m.Spots, std::vector<int>{2}, "HoverImageIndex", QString("3")); },
     [](TMap& m) { EXPECT_EQ(m[2].HoverImageIndex(), 3); }},
    {"picture",
     [](TMap& m) {
         // This picture is destroyed when the lambda returns, before the command is pushed. The
         // command must therefore hold its own copy and not the pointer passed in the variant.
         auto picture = SolidPicture(qRgb(0, 0, 250));
         return std::make_unique<TSetPropertyCommand>(m.Spots, std::vector<int>{0, 1}, "HoverImage", QVariant::fromValue(picture.get()));
     },
     [](TMap& m) {
         for (int i : {0, 1}) {
             ASSERT_NE(m[i].HoverImage()->Graphic(), nullptr);
             EXPECT_EQ(m[i].HoverImage()->Graphic()->Image().pixel(1, 1), qRgb(0, 0, 250));
         }
     }},
    {"picture cleared",
     [](TMap& m) { return std::make_unique<TSetPropertyCommand>(m.Spots, std::vector<int>{0}, "HoverImage", QVariant()); },
     [](TMap& m) { EXPECT_EQ(m[0].HoverImage()->Graphic(), nullptr); }},
};

class EditCommand : public ::testing::TestWithParam<TCommandCase> {};

TEST_P(EditCommand, EditsUndoesAndRedoes)
{
    TMap map;
    const auto before = StateOf(map.Spots);
    QUndoStack stack;
    // QUndoStack::push takes ownership, hence the release, and calls the command's redo at once,
    // so the edit is already applied when the next line looks at the map.
    stack.push(GetParam().Make(map).release());
    GetParam().ExpectEdited(map);
    const auto edited = StateOf(map.Spots);
    // A command that changed nothing would pass every comparison below, so the test stops here in
    // that case.
    ASSERT_NE(edited, before);

    stack.undo();
    EXPECT_EQ(StateOf(map.Spots), before);
    stack.redo();
    EXPECT_EQ(StateOf(map.Spots), edited);
    // Undoing a second time shows that redo left the command able to undo again, not just the
    // first push.
    stack.undo();
    EXPECT_EQ(StateOf(map.Spots), before);
}

INSTANTIATE_TEST_SUITE_P(Commands, EditCommand, ::testing::ValuesIn(CommandCases),
                         [](const auto& Info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "draw rectangle" becomes "draw_rectangle". Two cases must
                             // not share a name.
                             std::string name = Info.param.Name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// A run of edits undone to the start and redone to the end: each command finds its hot spot by
// index, so the list must be as the command left it at every step.
TEST(EditCommands, LongHistoryUndoesToTheStartAndRedoesToTheEnd)
{
    TMap map;
    const auto start = StateOf(map.Spots);
    QUndoStack stack;
    stack.push(new TAddHotSpotCommand(map.Spots, THotSpotOutline::Box(stRectangle, {1, 1, 5, 5}), "Draw"));
    stack.push(new TReorderHotSpotCommand(map.Spots, 3, 0));
    stack.push(new TSetPropertyCommand(map.Spots, {0}, "Name", QString("D")));
    // Both indices refer to the list before the removal: from D, A, B, C the spots A and C go.
    // Removing 1 first and then 3 would run past the end.
    stack.push(new TRemoveHotSpotsCommand(map.Spots, {1, 3}));
    // Index 1 is B only because the removal has already been applied; building this command
    // earlier would record the outline of another spot.
    stack.push(new TChangeOutlineCommand(map.Spots, 1, THotSpotOutline::Of(map[1]),
                                         Edited(map[1], [](THotSpot& s) { s.SetX(0); }), "Move"));
    const auto end = StateOf(map.Spots);
    EXPECT_EQ(Names(map), QStringList({"D", "B"}));
    EXPECT_EQ(map[1].X(), 0);

    while (stack.canUndo()) stack.undo();
    EXPECT_EQ(StateOf(map.Spots), start);
    while (stack.canRedo()) stack.redo();
    EXPECT_EQ(StateOf(map.Spots), end);
}

TEST(EditCommands, NewIDsStopAtTheTopOfTheRange)
{
    TMap map;
    // With the largest int in use there is no higher ID to give, so the drawn spot gets the same
    // number as B.
    map[1].SetID(std::numeric_limits<int>::max());
    QUndoStack stack;
    stack.push(new TAddHotSpotCommand(map.Spots, THotSpotOutline::Box(stRectangle, {1, 1, 5, 5}), "Draw"));
    EXPECT_EQ(map[3].ID(), std::numeric_limits<int>::max());  // not wrapped round to the least
    EXPECT_EQ(IDAfter(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
    EXPECT_EQ(IDAfter(-1), 0);
    THotSpots none(nullptr);
    EXPECT_EQ(NextFreeID(none), 1);
}

// The refusal comes from the constructor, so no such command can reach an undo stack. Text is
// accepted for a number only if it converts: "3" does in the image index case, "seven" does not.
TEST(EditCommands, UnknownOrUnconvertiblePropertyIsRefused)
{
    TMap map;
    EXPECT_THROW(TSetPropertyCommand(map.Spots, {0}, "NoSuchProperty", 1), std::invalid_argument);
    EXPECT_THROW(TSetPropertyCommand(map.Spots, {0}, "HoverClippedBitmap", 1), std::invalid_argument);
    EXPECT_THROW(TSetPropertyCommand(map.Spots, {0}, "ID", QString("seven")), std::invalid_argument);
    EXPECT_EQ(map[0].ID(), 7);
}

}  // namespace
