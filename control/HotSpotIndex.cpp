#include "HotSpotIndex.h"

#include "HotSpots.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace {

// A hot spot covering more cells than this is a candidate everywhere instead.
constexpr int64_t MaxCellsPerSpot = 64;
constexpr int64_t Limit = int64_t{1} << 30;

struct TSpan {
    int64_t Left, Top, Right, Bottom;  // inclusive
};

int64_t FloorDiv(int64_t A, int64_t B) { return A >= 0 ? A / B : -((-A + B - 1) / B); }

}  // namespace

void THotSpotIndex::Update(const THotSpot& Spot)
{
    if (FStale) return;
    const auto found = FPositions.find(&Spot);
    if (found == FPositions.end()) {
        FStale = true;
        return;
    }
    // Until the next rebuild the hot spot is looked at everywhere; a few of those are cheap.
    auto at = std::lower_bound(FEverywhere.begin(), FEverywhere.end(), found->second);
    if (at == FEverywhere.end() || *at != found->second) FEverywhere.insert(at, found->second);
    if (FEverywhere.size() > 64 + FIndexed.size() / 64) FStale = true;
}

bool THotSpotIndex::InStep(const THotSpots& Spots) const
{
    return !FStale && FIndexed.size() == static_cast<std::size_t>(Spots.Count());
}

void THotSpotIndex::Rebuild(const THotSpots& Spots)
{
    const int count = Spots.Count();
    std::vector<TSpan> spans(static_cast<std::size_t>(count));
    FIndexed.assign(static_cast<std::size_t>(count), nullptr);
    FWhere.assign(static_cast<std::size_t>(count), TWhere{});
    FPositions.clear();
    FPositions.reserve(static_cast<std::size_t>(count));
    FEverywhere.clear();
    // The hit test's own limits: a point beyond [X - Margin, X + Width + Margin] never hits.
    int64_t sides = 0, left = Limit, top = Limit, right = -Limit, bottom = -Limit;
    for (int i = 0; i < count; ++i) {
        const THotSpot* spot = Spots.Items(i);
        FIndexed[i] = spot;
        FWhere[i] = {&spot->Shape(), spot->Shape().Points().data()};
        FPositions.emplace(spot, i);
        const QRect box = spot->ExtentsBox();
        TSpan& s = spans[i];
        s = {int64_t{box.x()} - FMargin, int64_t{box.y()} - FMargin, int64_t{box.x()} + box.width() + FMargin,
             int64_t{box.y()} + box.height() + FMargin};
        sides += (s.Right - s.Left) + (s.Bottom - s.Top);
        left = std::min(left, s.Left);
        top = std::min(top, s.Top);
        right = std::max(right, s.Right);
        bottom = std::max(bottom, s.Bottom);
    }
    // Cells about twice a typical hot spot's side, fewer as the area grows sparse.
    FCell = static_cast<int>(std::bit_ceil(static_cast<uint64_t>(std::clamp<int64_t>(count ? sides / count : 1, 1, Limit))));
    const int64_t width = count ? right - left + 1 : 1, height = count ? bottom - top + 1 : 1;
    while (FCell < Limit && (FloorDiv(width - 1, FCell) + 1) * (FloorDiv(height - 1, FCell) + 1) > 4 * int64_t{count} + 1024)
        FCell *= 2;
    FOrigin = count ? QPoint(static_cast<int>(left), static_cast<int>(top)) : QPoint();
    FColumns = static_cast<int>(FloorDiv(width - 1, FCell) + 1);
    FRows = static_cast<int>(FloorDiv(height - 1, FCell) + 1);
    // Two passes: count each cell's entries, then place them (positions come out ascending).
    FStarts.assign(static_cast<std::size_t>(FColumns) * FRows + 1, 0);
    auto cells = [&](const TSpan& s, auto&& Visit) {
        const int64_t c0 = (s.Left - left) / FCell, c1 = (s.Right - left) / FCell;
        const int64_t r0 = (s.Top - top) / FCell, r1 = (s.Bottom - top) / FCell;
        for (int64_t r = r0; r <= r1; ++r)
            for (int64_t c = c0; c <= c1; ++c) Visit(static_cast<std::size_t>(r * FColumns + c));
    };
    auto tooLarge = [&](const TSpan& s) {
        return ((s.Right - left) / FCell - (s.Left - left) / FCell + 1) * ((s.Bottom - top) / FCell - (s.Top - top) / FCell + 1)
            > MaxCellsPerSpot;
    };
    for (int i = 0; i < count; ++i) {
        if (tooLarge(spans[i])) FEverywhere.push_back(i);
        else cells(spans[i], [&](std::size_t cell) { ++FStarts[cell + 1]; });
    }
    for (std::size_t i = 1; i < FStarts.size(); ++i) FStarts[i] += FStarts[i - 1];
    FEntries.assign(FStarts.back(), TEntry{});
    std::vector<uint32_t> next(FStarts.begin(), FStarts.end() - 1);
    auto clamp = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); };
    for (int i = 0; i < count; ++i) {
        if (tooLarge(spans[i])) continue;
        const TSpan& s = spans[i];
        const TEntry entry{i, clamp(s.Left), clamp(s.Top), clamp(s.Right), clamp(s.Bottom)};
        cells(s, [&](std::size_t cell) { FEntries[next[cell]++] = entry; });
    }
    FStale = false;
}

void THotSpotIndex::Gather(int X, int Y)
{
    FFound.clear();
    const int64_t c = FloorDiv(int64_t{X} - FOrigin.x(), FCell), r = FloorDiv(int64_t{Y} - FOrigin.y(), FCell);
    const TEntry* first = nullptr;
    const TEntry* last = nullptr;
    if (c >= 0 && r >= 0 && c < FColumns && r < FRows) {
        const std::size_t cell = static_cast<std::size_t>(r * FColumns + c);
        first = FEntries.data() + FStarts[cell];
        last = FEntries.data() + FStarts[cell + 1];
    }
    // Both lists ascend: merge them from the top, once each. A cell's entry whose extents
    // miss the point is passed over; one changed since is in FEverywhere too.
    auto other = FEverywhere.rbegin();
    while (last != first || other != FEverywhere.rend()) {
        int next;
        if (other == FEverywhere.rend() || (last != first && last[-1].Position > *other)) {
            --last;
            if (!last->Holds(X, Y)) continue;
            next = last->Position;
            const TWhere& where = FWhere[next];
            __builtin_prefetch(FIndexed[next]);
            __builtin_prefetch(where.Shape);
            __builtin_prefetch(where.Vertices);
        } else {
            next = *other++;
        }
        if (FFound.empty() || FFound.back() != next) FFound.push_back(next);
    }
}

const std::vector<int>& THotSpotIndex::Candidates(const THotSpots& Spots, int X, int Y)
{
    if (!InStep(Spots)) Rebuild(Spots);
    Gather(X, Y);
    // A reorder the control was not told of shows as a hot spot out of place: start again.
    for (int i : FFound) {
        if (Spots.Items(i) != FIndexed[i]) {
            Rebuild(Spots);
            Gather(X, Y);
            break;
        }
    }
    return FFound;
}
