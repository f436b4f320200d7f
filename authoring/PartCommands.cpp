/*
 * Builds three undoable edits of multi-part hot spots: join, split and cut out. Each constructor
 * checks its input, works out the new outline from the spots' rings, and then creates smaller
 * commands as children of itself. Qt redoes children in the order they were made and undoes them
 * in reverse, so that order matters. The checks on the selection throw before the first child
 * exists, and the indexes kept refer to the list as it stands once the command is done.
 */
#include "PartCommands.h"

#include "EditCommands.h"
#include "HitOutline.h"
#include "NextFreeID.h"
#include "OutlineParts.h"

#include <algorithm>
#include <stdexcept>

namespace {
// The rings of Spot's outline as its hit test sees them: a polygon's own rings; a rectangle's
// or ellipse's the pixels its hit test answers, traced (a rectangle answers on its right and
// bottom edges too, an ellipse on its rim's pixels).
std::vector<TPoints> RingsOf(THotSpot& Spot)
{
    if (Spot.ShapeType() == stPolygon) return SplitRings(Spot.GetPoints());
    TPoints ring;
    for (const QPoint& p : TraceHitOutline(Spot)) ring.push_back(p);
    if (ring.size() < 3) return {};
    return {ring};
}

TPoints OutlineOf(THotSpot& Spot)
{
    if (Spot.ShapeType() == stPolygon) return Spot.GetPoints();
    return JoinRings(RingsOf(Spot));
}

// Duplicates go before the callers count, so {4, 4} is one hot spot and too few to join, while {5,
// 2, 5} becomes {2, 5}. Ascending order also makes front() the lowest index.
std::vector<int> Sorted(std::vector<int> Indexes, int Count)
{
    std::sort(Indexes.begin(), Indexes.end());
    Indexes.erase(std::unique(Indexes.begin(), Indexes.end()), Indexes.end());
    for (int index : Indexes)
        if (index < 0 || index >= Count) throw std::invalid_argument("No hot spot at that place in the list");
    return Indexes;
}

// The outline change that makes Spot the Clipped polygon Outline.
void BecomePolygon(THotSpots& Spots, int Index, const TPoints& Outline, QUndoCommand* Parent)
{
    THotSpot& spot = *Spots.Items(Index);
    new TChangeOutlineCommand(Spots, Index, THotSpotOutline::Of(spot), THotSpotOutline::Polygon(Outline),
                              Parent->text(), Parent);
    // Parent takes ownership of the commands made here. A spot that is already clipped needs no
    // second step.
    if (!spot.Clipped()) new TSetPropertyCommand(Spots, {Index}, "Clipped", true, Parent);
}
}  // namespace

TJoinHotSpotsCommand::TJoinHotSpotsCommand(THotSpots& Spots, std::vector<int> Indexes)
    : QUndoCommand(QStringLiteral("Join hot spots"))
{
    Indexes = Sorted(std::move(Indexes), Spots.Count());
    if (Indexes.size() < 2) throw std::invalid_argument("Select two hot spots or more to join");
    std::vector<TPoints> rings;
    for (int index : Indexes)
        for (TPoints& ring : RingsOf(*Spots.Items(index))) rings.push_back(std::move(ring));
    const TPoints joined = JoinRings(rings);
    if (joined.size() < 3) throw std::invalid_argument("The selected hot spots have no outline to join");
    BecomePolygon(Spots, Indexes.front(), joined, this);
    // The joined spot has the lowest index, so taking out the others does not move it and FJoined
    // stays right.
    new TRemoveHotSpotsCommand(Spots, {Indexes.begin() + 1, Indexes.end()}, this);
    FJoined = Indexes.front();
}

TSplitHotSpotCommand::TSplitHotSpotCommand(THotSpots& Spots, int Index)
    : QUndoCommand(QStringLiteral("Split hot spot"))
{
    // Called for its range check alone; the list it returns is not needed.
    Sorted({Index}, Spots.Count());
    THotSpot& spot = *Spots.Items(Index);
    const std::vector<TPoints> parts = spot.ShapeType() == stPolygon ? SplitParts(spot.GetPoints())
                                                                     : std::vector<TPoints>{};
    if (parts.size() < 2) throw std::invalid_argument("The hot spot has only one part");
    BecomePolygon(Spots, Index, parts.front(), this);
    std::vector<std::unique_ptr<THotSpot>> copies;
    // The copies are not in Spots yet, so asking NextFreeID again would give the same number;
    // IDAfter counts on from the first instead.
    int id = NextFreeID(Spots);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        auto copy = CopyHotSpot(spot);
        copy->SetSelected(false);
        THotSpotOutline::Polygon(parts[i]).ApplyTo(*copy);
        copy->SetClipped(true);
        copy->SetID(id);
        id = IDAfter(id);
        copies.push_back(std::move(copy));
    }
    new TInsertHotSpotsCommand(Spots, Index + 1, std::move(copies), text(), this);
    // With Index 3 and three parts this gives 3, 4, 5.
    for (std::size_t i = 0; i < parts.size(); ++i) FParts.push_back(Index + static_cast<int>(i));
}

TCutHoleCommand::TCutHoleCommand(THotSpots& Spots, std::vector<int> Indexes)
    : QUndoCommand(QStringLiteral("Cut out"))
{
    Indexes = Sorted(std::move(Indexes), Spots.Count());
    const auto holdsAll = [&](int Outer) {
        const QRect box = Spots.Items(Outer)->ExtentsBox();
        return std::all_of(Indexes.begin(), Indexes.end(), [&](int Other) {
            return Other == Outer || box.contains(Spots.Items(Other)->ExtentsBox());
        });
    };
    // When two boxes are equal and hold the rest, the lower index becomes the outer one.
    const auto outer = std::find_if(Indexes.begin(), Indexes.end(), holdsAll);
    if (Indexes.size() < 2 || outer == Indexes.end())
        throw std::invalid_argument("Select a hot spot and the ones to cut out of it, lying inside it");
    FOuter = *outer;
    TPoints outline = OutlineOf(*Spots.Items(FOuter));
    for (int index : Indexes) {
        if (index == FOuter) continue;
        // Each cut works on the result of the one before, so the rings of the inner spots are
        // taken out in turn.
        for (const TPoints& ring : RingsOf(*Spots.Items(index))) outline = CutHole(outline, ring);
    }
    BecomePolygon(Spots, FOuter, outline, this);
}
