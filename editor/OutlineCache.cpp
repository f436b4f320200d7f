/*
 * Keeps a drawable path, its rings and its bounds for each hot spot, and tells which of them meet
 * a rectangle. Refresh matches the stored entries to the hot spot list and rebuilds the R-tree
 * when something changed. Update rebuilds one entry and leaves the tree alone, noting the index in
 * FLoose. Query then takes the tree's word for the other entries and tests the loose ones against
 * their current bounds.
 */
#include "OutlineCache.h"

#include <vistrel/authoring/OutlinePaths.h>
#include <vistrel/authoring/OutlineVertices.h>
#include <vistrel/control/HotSpots.h>

#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <unordered_map>

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {
using TBgPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using TBgBox = bg::model::box<TBgPoint>;
using TTree = bgi::rtree<std::pair<TBgBox, int>, bgi::rstar<16>>;

TBgBox BoxOf(const QRectF& R) { return {{R.left(), R.top()}, {R.right(), R.bottom()}}; }

// Closed boxes, so a line's or a point's bounds meet what they touch.
bool Meet(const QRectF& A, const QRectF& B)
{
    // The tree's intersects counts touching boxes too, so loose and indexed entries answer a query
    // alike.
    return A.left() <= B.right() && B.left() <= A.right() && A.top() <= B.bottom() && B.top() <= A.bottom();
}
}  // namespace

struct TOutlineCache::TIndex {
    TTree Tree;
};

TOutlineCache::TOutlineCache() : FIndex(std::make_unique<TIndex>()) {}
TOutlineCache::~TOutlineCache() = default;

void TOutlineCache::Clear()
{
    FEntries.clear();
    FLoose.clear();
    FIndex->Tree.clear();
}

void TOutlineCache::Build(TEntry& Entry)
{
    Entry.Rings = EditableRings({Entry.Type, 0, Entry.Points});
    Entry.Path = Entry.Type == stEllipse && Entry.Points.size() == 13 ? EllipsePath(Entry.Points) : PathOfRings(Entry.Rings);
    Entry.Bounds = Entry.Path.boundingRect();
}

void TOutlineCache::Refresh(const THotSpots& Spots)
{
    const int count = Spots.Count();
    // Loose entries match their hot spots already and would be reused below, but the tree still
    // holds their old boxes, so they alone call for a rebuild.
    bool changed = count != Count() || !FLoose.empty();
    std::vector<TEntry> entries(static_cast<std::size_t>(count));
    // Entries are found again by the hot spot's serial, wherever it moved in the list.
    std::unordered_map<uint64_t, std::size_t> bySerial;
    const bool sameOrder = [&] {
        if (count != Count()) return false;
        for (int i = 0; i < count; ++i)
            if (Spots.Items(i)->Serial() != FEntries[static_cast<std::size_t>(i)].Serial) return false;
        return true;
    }();
    if (!sameOrder) {
        changed = true;
        bySerial.reserve(FEntries.size());
        for (std::size_t i = 0; i < FEntries.size(); ++i) bySerial.emplace(FEntries[i].Serial, i);
    }
    for (int i = 0; i < count; ++i) {
        const THotSpot& spot = *Spots.Items(i);
        TEntry& entry = entries[static_cast<std::size_t>(i)];
        std::size_t old = static_cast<std::size_t>(i);
        if (!sameOrder) {
            const auto found = bySerial.find(spot.Serial());
            // FEntries.size() means not found: it fails the bound check below, and the entry is
            // built anew.
            old = found == bySerial.end() ? FEntries.size() : found->second;
        }
        if (old < FEntries.size() && FEntries[old].Type == spot.ShapeType() && FEntries[old].Points == spot.GetPoints()) {
            // With serials 7, 8, 9 and 8 removed, new index 1 finds old entry 2 and takes over its
            // path unbuilt.
            entry = std::move(FEntries[old]);
            continue;
        }
        entry.Serial = spot.Serial();
        entry.Type = spot.ShapeType();
        entry.Points = spot.GetPoints();
        Build(entry);
        changed = true;
    }
    FEntries = std::move(entries);
    if (changed) RebuildIndex();
}

void TOutlineCache::Update(const THotSpots& Spots, int Index)
{
    // The entry keeps its serial, so the list must still be in the order the last Refresh saw.
    if (Index < 0 || Index >= Count() || Index >= Spots.Count()) return;
    TEntry& entry = FEntries[static_cast<std::size_t>(Index)];
    const THotSpot& spot = *Spots.Items(Index);
    if (entry.Type == spot.ShapeType() && entry.Points == spot.GetPoints()) return;
    entry.Type = spot.ShapeType();
    entry.Points = spot.GetPoints();
    Build(entry);
    // Inserting at the lower bound keeps FLoose ascending and free of duplicates, as the binary
    // search in Query needs.
    const auto at = std::lower_bound(FLoose.begin(), FLoose.end(), Index);
    if (at == FLoose.end() || *at != Index) FLoose.insert(at, Index);
}

void TOutlineCache::RebuildIndex()
{
    FLoose.clear();
    std::vector<std::pair<TBgBox, int>> boxes;
    boxes.reserve(FEntries.size());
    // The tree stores list positions, so a mere reordering makes it stale as well.
    for (std::size_t i = 0; i < FEntries.size(); ++i)
        if (!FEntries[i].Path.isEmpty()) boxes.emplace_back(BoxOf(FEntries[i].Bounds), static_cast<int>(i));
    FIndex->Tree = TTree(boxes.begin(), boxes.end());  // bulk loading packs the tree
}

void TOutlineCache::Query(const QRectF& Area, std::vector<int>& Out) const
{
    const std::size_t first = Out.size();
    // A loose entry's box in the tree is out of date; skipping it here also keeps its index from
    // being appended twice.
    for (const auto& found : FIndex->Tree | bgi::adaptors::queried(bgi::intersects(BoxOf(Area))))
        if (!std::binary_search(FLoose.begin(), FLoose.end(), found.second)) Out.push_back(found.second);
    for (int loose : FLoose)
        if (Meet(FEntries[static_cast<std::size_t>(loose)].Bounds, Area))
            Out.push_back(loose);
    // Only the part appended here is sorted; what the caller had in Out stays as it was.
    std::sort(Out.begin() + static_cast<std::ptrdiff_t>(first), Out.end());
}
