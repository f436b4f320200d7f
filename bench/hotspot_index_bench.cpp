// The hot-spot index, our uniform grid against Boost.Geometry's R-tree (bulk-loaded, R*), over
// the seating plan's extents at 1,000, 5,000 and 20,000 seats: building it, and answering
// "which hot spots may contain this point" (highest first) at points spread over the plan,
// half of them on seats and half in the aisles.
#include "SeatingPlan.h"

#include <vistrel/control/HotSpotIndex.h>
#include <vistrel/control/HotSpots.h>
#include <vistrel/control/Vistrel.h>

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <algorithm>
#include <iterator>
#include <memory>

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using TBoxPoint = bg::model::point<int, 2, bg::cs::cartesian>;
using TBox = bg::model::box<TBoxPoint>;
using TTree = bgi::rtree<std::pair<TBox, int>, bgi::rstar<16>>;

// Holds the control whose hot spots both indexes are built from, and the query points. The spots
// belong to Control, so a fixture must outlive every use of Spots().
struct TIndexFixture {
    std::unique_ptr<TVistrel> Control = std::make_unique<TVistrel>(nullptr);
    // Filled in pairs, a seat's centre and then a point in the aisle beside it, so cycling through
    // them alternates the two.
    std::vector<QPoint> Points;

    explicit TIndexFixture(int Count)
    {
        const std::vector<TSeatingPlan::TSeat> seats = TSeatingPlan::MakeSeats(Count);
        THotSpots& spots = *Control->HotSpots();
        spots.BeginUpdate();
        for (const TSeatingPlan::TSeat& seat : seats) {
            THotSpot* s = spots.Add();
            s->SetShapeType(seat.Type);
            // QRect::right() is the last column inside, hence the + 1 for exclusive edges: a box
            // at left 10 and 20 wide has right() 29 and passes 30.
            if (seat.Type == stPolygon) s->SetPoints(seat.Outline);
            else s->SetBounds(seat.Box.left(), seat.Box.top(), seat.Box.right() + 1, seat.Box.bottom() + 1);
        }
        spots.EndUpdate();
        // Samples about 512 seats of a large plan: 5,000 seats give a step of 9 and 556 seats,
        // 20,000 a step of 39 and 513. Below 512 seats the division gives 0, and without the max
        // the loop would never advance.
        for (std::size_t i = 0; i < seats.size(); i += std::max<std::size_t>(1, seats.size() / 512)) {
            Points.push_back(seats[i].Box.center());
            // Beyond the seat's box even after it is widened by HotSpotReach, so this seat is no
            // longer a candidate by its box.
            Points.push_back(seats[i].Box.bottomRight() + QPoint(HotSpotReach + 3, 0));  // the aisle beside
        }
    }
    const THotSpots& Spots() const { return *Control->HotSpots(); }
};

TTree MakeTree(const THotSpots& Spots)
{
    std::vector<std::pair<TBox, int>> boxes;
    boxes.reserve(Spots.Count());
    for (int i = 0; i < Spots.Count(); ++i) {
        // The same widening as in SameAnswers; if the two differed, the check there would compare
        // different boxes.
        const QRect r = Spots.Items(i)->ExtentsBox().adjusted(-HotSpotReach, -HotSpotReach, HotSpotReach, HotSpotReach);
        boxes.emplace_back(TBox({r.left(), r.top()}, {r.right() + 1, r.bottom() + 1}), i);
    }
    return TTree(boxes);  // packed: the bulk load of the whole map
}

// Found is cleared but keeps its capacity, so a caller passing the same vector again seldom pays
// for an allocation. The tree yields hits in no useful order, so the sort is part of the answer's
// cost.
void TreeCandidates(const TTree& Tree, QPoint P, std::vector<int>& Found)
{
    Found.clear();
    const TBoxPoint p(P.x(), P.y());
    for (auto it = Tree.qbegin(bgi::intersects(p)); it != Tree.qend(); ++it) Found.push_back(it->second);
    std::sort(Found.begin(), Found.end(), std::greater<>());  // highest first, as the grid answers
}

// Returns a vector of its own, which SameAnswers can erase from without touching the grid.
std::vector<int> GridCandidates(THotSpotIndex& Grid, const THotSpots& Spots, QPoint P)
{
    return Grid.Candidates(Spots, P.x(), P.y());
}

// Both indexes must give the same candidates, or the comparison means nothing.
bool SameAnswers(TIndexFixture& F, const TTree& Tree)
{
    THotSpotIndex grid(HotSpotReach);
    std::vector<int> fromTree;
    int found = 0;
    for (QPoint p : F.Points) {
        std::vector<int> fromGrid = GridCandidates(grid, F.Spots(), p);
        TreeCandidates(Tree, p, fromTree);
        // The grid may add hot spots to test everywhere; the seats' extents must be the same.
        std::erase_if(fromGrid, [&](int i) {
            return !F.Spots().Items(i)->ExtentsBox().adjusted(-HotSpotReach, -HotSpotReach, HotSpotReach, HotSpotReach).contains(p);
        });
        // Compares order as well as membership, so both lists must run from the highest index
        // down.
        if (fromGrid != fromTree) return false;
        found += !fromTree.empty();
    }
    // Two indexes that found nothing would agree too. With 2,000 points at least 1,000 must have a
    // candidate, which the seat centres alone can supply.
    return found >= int(F.Points.size()) / 2;
}

void BM_GridQuery(benchmark::State& state)
{
    TIndexFixture f(int(state.range(0)));
    THotSpotIndex grid(HotSpotReach);
    // The check uses a grid of its own, so the one timed below has answered no query yet.
    if (f.Spots().Count() != state.range(0) || !SameAnswers(f, MakeTree(f.Spots())))
        return state.SkipWithError("the fixture or the indexes disagree");
    std::size_t i = 0;
    for (auto _ : state) {
        const QPoint p = f.Points[i++ % f.Points.size()];
        benchmark::DoNotOptimize(grid.Candidates(f.Spots(), p.x(), p.y()).data());
    }
}

void BM_RtreeQuery(benchmark::State& state)
{
    TIndexFixture f(int(state.range(0)));
    const TTree tree = MakeTree(f.Spots());
    if (f.Spots().Count() != state.range(0) || !SameAnswers(f, tree))
        return state.SkipWithError("the fixture or the indexes disagree");
    // Kept outside the loop so that its buffer is reused from one query to the next.
    std::vector<int> found;
    std::size_t i = 0;
    for (auto _ : state) {
        TreeCandidates(tree, f.Points[i++ % f.Points.size()], found);
        benchmark::DoNotOptimize(found.data());
    }
}

void BM_GridBuild(benchmark::State& state)
{
    TIndexFixture f(int(state.range(0)));
    THotSpotIndex grid(HotSpotReach);
    for (auto _ : state) {
        // Without this, later iterations could answer from the index already built. The figure
        // covers one query as well.
        grid.Invalidate();
        benchmark::DoNotOptimize(grid.Candidates(f.Spots(), f.Points[0].x(), f.Points[0].y()).data());
    }
}

void BM_RtreeBuild(benchmark::State& state)
{
    TIndexFixture f(int(state.range(0)));
    for (auto _ : state) {
        // Times collecting the boxes from the hot spots and destroying the tree too, as it goes
        // out of scope in each iteration.
        TTree tree = MakeTree(f.Spots());
        benchmark::DoNotOptimize(tree.size());
    }
}

BENCHMARK(BM_GridQuery)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_RtreeQuery)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_GridBuild)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RtreeBuild)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
