// Joining, splitting and cutting out, judged by the control's own hit test at every pixel of a
// small map: a join answers at every part's pixels and nowhere else (its bridges add none), a
// split gives each part back its pixels, a cut-out hole answers nothing. Each is done, undone
// and redone.
#include "SpotState.h"

#include <vistrel/authoring/PartCommands.h>
#include <vistrel/control/Vistrel.h>

#include <QUndoStack>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int Side = 100;  // the map's pixels judged: 0..99 both ways

// Which hot spot the control answers with at each pixel (-1: none).
std::vector<int> AnswerMap(TVistrel& Control)
{
    std::vector<int> answers(Side * Side);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) answers[y * Side + x] = Control.HotSpotAt(x, y);
    return answers;
}

// The pixels at which the answer is one of Indexes, as a set of flags.
std::vector<bool> PixelsOf(const std::vector<int>& Answers, const std::vector<int>& Indexes)
{
    std::vector<bool> pixels(Answers.size());
    for (std::size_t i = 0; i < Answers.size(); ++i)
        pixels[i] = std::find(Indexes.begin(), Indexes.end(), Answers[i]) != Indexes.end();
    return pixels;
}

int Count(const std::vector<bool>& Pixels) { return static_cast<int>(std::count(Pixels.begin(), Pixels.end(), true)); }

void AddPolygon(THotSpots& Spots, const QString& Name, int ID, const TPoints& Points)
{
    THotSpot* spot = Spots.Add();
    spot->SetShapeType(stPolygon);
    spot->SetPoints(Points);
    spot->SetName(Name);
    spot->SetID(ID);
}

TPoints Square(double X, double Y, double Size)
{
    return {{X, Y}, {X + Size, Y}, {X + Size, Y + Size}, {X, Y + Size}};
}

// 0 "Mainland": a square (5, 5)-(35, 35); 1 "Island": a triangle at the right; 2 "Box": a
// rectangle (10, 60)-(30, 80) with a hover colour; 3 "Disc": an ellipse in (50, 60)-(80, 90);
// 4 "Lake": a square inside the mainland, (15, 15)-(25, 25).
class PartCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Control.SetBounds(0, 0, Side, Side);
        THotSpots& spots = Spots();
        AddPolygon(spots, "Mainland", 11, Square(5, 5, 30));
        AddPolygon(spots, "Island", 12, {{60, 5}, {95, 5}, {80, 40}});
        THotSpot* box = spots.Add();
        box->SetBounds(10, 60, 30, 80);
        box->SetName("Box");
        box->SetID(13);
        box->SetHoverColor(clLime);
        THotSpot* disc = spots.Add();
        disc->SetShapeType(stEllipse);
        disc->SetBounds(50, 60, 80, 90);
        disc->SetName("Disc");
        disc->SetID(14);
        AddPolygon(spots, "Lake", 15, Square(15, 15, 10));
        Before = AnswerMap(Control);
    }
    THotSpots& Spots() { return *Control.HotSpots(); }
    THotSpot& Spot(int Index) { return *Spots().Items(Index); }

    // Pushes Command, checks the edit with Check, then undo gives the map back exactly and redo
    // the edited map.
    void DoUndoRedo(QUndoCommand* Command, const std::function<void()>& Check)
    {
        const auto before = StateOf(Spots());
        Stack.push(Command);
        Check();
        const auto edited = StateOf(Spots());
        ASSERT_NE(edited, before);
        Stack.undo();
        EXPECT_EQ(StateOf(Spots()), before);
        EXPECT_EQ(AnswerMap(Control), Before);
        Stack.redo();
        EXPECT_EQ(StateOf(Spots()), edited);
    }

    TVistrel Control{nullptr};
    QUndoStack Stack;
    std::vector<int> Before;  // the answers before any edit
};

struct TJoinCase {
    const char* Name;
    std::vector<int> Selected;
    std::vector<int> Parts;  // the hot spots whose pixels the joined one takes
    int Kept;                          // whose properties it keeps
};

class Join : public PartCommandsTest, public ::testing::WithParamInterface<TJoinCase> {};

TEST_P(Join, AnswersAtEveryPartsPixelsAndNowhereElse)
{
    // The lake lies on the mainland: out of the way unless it is joined.
    if (std::find(GetParam().Selected.begin(), GetParam().Selected.end(), 4) == GetParam().Selected.end())
        Spots().Delete(4);
    Before = AnswerMap(Control);
    const std::vector<bool> parts = PixelsOf(Before, GetParam().Parts);
    const QString name = Spot(GetParam().Kept).Name();
    const int id = Spot(GetParam().Kept).ID();
    const int count = Spots().Count();
    auto* command = new TJoinHotSpotsCommand(Spots(), GetParam().Selected);
    DoUndoRedo(command, [&] {
        ASSERT_EQ(Spots().Count(), count - static_cast<int>(GetParam().Selected.size()) + 1);
        const int joined = command->Joined();
        EXPECT_EQ(joined, GetParam().Kept);
        EXPECT_EQ(Spot(joined).Name(), name);
        EXPECT_EQ(Spot(joined).ID(), id);
        EXPECT_EQ(Spot(joined).ShapeType(), stPolygon);
        EXPECT_TRUE(Spot(joined).Clipped());
        const std::vector<bool> answered = PixelsOf(AnswerMap(Control), {joined});
        EXPECT_EQ(Count(answered), Count(parts));
        EXPECT_EQ(answered, parts);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Parts, Join,
    ::testing::Values(TJoinCase{"two_polygons", {1, 0}, {0, 1}, 0},
                      TJoinCase{"polygon_rectangle_ellipse", {3, 2, 1}, {1, 2, 3}, 1},
                      TJoinCase{"three_far_apart", {0, 3, 1}, {0, 1, 3}, 0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(PartCommandsTest, CutOutHoleAnswersNothingForTheOuterAndTheEnclaveKeepsItsOwn)
{
    // The lake is last, so over the mainland it answered for itself.
    const std::vector<bool> mainland = PixelsOf(Before, {0, 4});
    const std::vector<bool> lake = PixelsOf(Before, {4});
    auto* command = new TCutHoleCommand(Spots(), {4, 0});
    DoUndoRedo(command, [&] {
        EXPECT_EQ(command->Outer(), 0);
        ASSERT_EQ(Spots().Count(), 5);
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x) {
                const int i = y * Side + x;
                const bool inMainland = Spot(0).HitTest(x, y) != 0;
                EXPECT_EQ(inMainland, mainland[i] && !lake[i]) << x << ", " << y;
                EXPECT_EQ(Spot(4).HitTest(x, y) != 0, bool(lake[i])) << x << ", " << y;
            }
        EXPECT_GT(Count(lake), 0);
    });
}

TEST_F(PartCommandsTest, SplitGivesEachPartItsPixelsAndTheNextFreeIDs)
{
    // The mainland with the lake cut out of it, joined with the island: [joined, box, disc, lake].
    Stack.push(new TJoinHotSpotsCommand(Spots(), {0, 1}));
    Stack.push(new TCutHoleCommand(Spots(), {0, 3}));
    ASSERT_EQ(Spots().Count(), 4);
    Spots().Delete(3);  // the lake's own hot spot would answer in the hole
    Stack.clear();
    Before = AnswerMap(Control);
    const std::vector<bool> joined = PixelsOf(Before, {0});
    std::vector<bool> island(joined.size());
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) island[y * Side + x] = joined[y * Side + x] && x >= 50;
    EXPECT_GT(Count(island), 0);
    EXPECT_FALSE(joined[20 * Side + 20]);  // in the lake

    auto* command = new TSplitHotSpotCommand(Spots(), 0);
    DoUndoRedo(command, [&] {
        ASSERT_EQ(Spots().Count(), 4);
        EXPECT_EQ(command->Parts(), std::vector<int>({0, 1}));
        const std::vector<int> answers = AnswerMap(Control);
        std::vector<bool> mainland(joined.size());
        for (std::size_t i = 0; i < joined.size(); ++i) mainland[i] = joined[i] && !island[i];
        EXPECT_EQ(PixelsOf(answers, {0}), mainland);
        EXPECT_EQ(PixelsOf(answers, {1}), island);
        EXPECT_EQ(Spot(0).ID(), 11);
        EXPECT_EQ(Spot(1).ID(), 15);  // the largest in use (the disc's 14) plus one
        EXPECT_EQ(Spot(1).Name(), "Mainland");
        EXPECT_TRUE(Spot(1).Clipped());
        EXPECT_EQ(Spot(2).Name(), "Box");
    });
}

struct TRefusedCase {
    const char* Name;
    std::function<void(THotSpots&)> Make;
};

class Refused : public PartCommandsTest, public ::testing::WithParamInterface<TRefusedCase> {};

TEST_P(Refused, LeavesTheMapAsItWas)
{
    const auto before = StateOf(Spots());
    EXPECT_THROW(GetParam().Make(Spots()), std::invalid_argument);
    EXPECT_EQ(StateOf(Spots()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, Refused,
    ::testing::Values(
        TRefusedCase{"join_one", [](THotSpots& s) { TJoinHotSpotsCommand(s, {2}); }},
        TRefusedCase{"join_past_the_end", [](THotSpots& s) { TJoinHotSpotsCommand(s, {0, 9}); }},
        TRefusedCase{"split_one_part", [](THotSpots& s) { TSplitHotSpotCommand(s, 0); }},
        TRefusedCase{"split_a_rectangle", [](THotSpots& s) { TSplitHotSpotCommand(s, 2); }},
        TRefusedCase{"cut_apart", [](THotSpots& s) { TCutHoleCommand(s, {1, 2}); }},
        TRefusedCase{"cut_alone", [](THotSpots& s) { TCutHoleCommand(s, {0}); }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
