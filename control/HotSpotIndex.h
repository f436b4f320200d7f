#pragma once
// THotSpotIndex: which hot spots may contain a point, without testing every one.
#include <QRect>
#include <cstdint>
#include <unordered_map>
#include <vector>

class THotSpot;
class THotSpots;

/** How far beyond its extents a hot spot may still be hit: an ellipse's rim band. */
constexpr int HotSpotReach = 2;

/** A uniform grid over the hot spots' extents, each grown by a margin, answering which hot
    spots may contain a point, by position, highest first. It never misses one: after
    insertions, deletions and reorders it is rebuilt (Invalidate, or found out at the next
    query), and a hot spot whose outline changed (Update) is a candidate everywhere until the
    next rebuild. */
class THotSpotIndex {
public:
    /** Margin: how far beyond its extents a hot spot may still be hit. */
    explicit THotSpotIndex(int Margin) : FMargin(Margin) {}

    /** Everything is rebuilt at the next query. */
    void Invalidate() { FStale = true; }
    /** Spot's outline changed. */
    void Update(const THotSpot& Spot);
    /** The positions in Spots of the hot spots whose grown extents may hold (X, Y), highest
        first (those indexed since their last change only where their extents do); the list
        lives until the next call. */
    const std::vector<int>& Candidates(const THotSpots& Spots, int X, int Y);

private:
    void Rebuild(const THotSpots& Spots);
    bool InStep(const THotSpots& Spots) const;
    void Gather(int X, int Y);

    int FMargin;
    bool FStale = true;
    // The grid: cell (c, r) covers [Origin + (c, r) * Cell, + Cell); its entries are
    // FEntries[FStarts[i] .. FStarts[i + 1]) for i = r * Columns + c, ascending. Each entry
    // carries its hot spot's grown extents as indexed, so that a query turns most away
    // without reaching the hot spot itself (on a large map, a miss of the cache each).
    struct TEntry {
        int Position;
        int Left, Top, Right, Bottom;  // inclusive, clamped to int
        bool Holds(int X, int Y) const { return X >= Left && X <= Right && Y >= Top && Y <= Bottom; }
    };
    QPoint FOrigin;
    int FCell = 1;
    int FColumns = 0;
    int FRows = 0;
    std::vector<uint32_t> FStarts;
    std::vector<TEntry> FEntries;
    std::vector<int> FEverywhere;  // too large for the grid, or moved since the rebuild; ascending
    std::vector<const THotSpot*> FIndexed;  // the hot spot at each position when rebuilt
    // Where each indexed hot spot's outline and vertices lay when rebuilt: a candidate's three
    // are fetched into the cache together rather than one after the other (a pointer gone stale
    // since is only a fetch in vain).
    struct TWhere {
        const void* Shape;
        const void* Vertices;
    };
    std::vector<TWhere> FWhere;
    std::unordered_map<const THotSpot*, int> FPositions;
    std::vector<int> FFound;
};
