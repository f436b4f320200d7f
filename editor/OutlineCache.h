#pragma once
// TOutlineCache: every hot spot's outline as a ready path, found by the area it covers.
#include <vistrel/control/SpotShapeType.h>

#include <QPainterPath>
#include <QRectF>
#include <cstdint>
#include <memory>
#include <vector>

class THotSpots;

/** The hot spots' outlines as paths to draw (each ring of a polygon of several parts a closed
    subpath of its own, bridges left out), with a spatial index over their bounds, so a repaint
    draws only what lies in the exposed area. Paths are rebuilt only for hot spots whose
    outline changed since they were made. */
class TOutlineCache {
public:
    TOutlineCache();
    ~TOutlineCache();

    void Clear();
    /** Brings every entry in step with Spots (after an edit, undo or redo): hot spots added,
        removed, moved in the list or reshaped get new entries, and the index is rebuilt if
        any did. */
    void Refresh(const THotSpots& Spots);
    /** Hot spot Index was reshaped outside a command (a drag step): its path is rebuilt and it
        is looked at by every query until the next Refresh. */
    void Update(const THotSpots& Spots, int Index);

    int Count() const { return static_cast<int>(FEntries.size()); }
    const QPainterPath& Path(int Index) const { return FEntries[static_cast<std::size_t>(Index)].Path; }
    /** The outline's bounds in picture coordinates. */
    QRectF Bounds(int Index) const { return FEntries[static_cast<std::size_t>(Index)].Bounds; }
    /** The outline's rings as EditableRings gives them (an ellipse as points on it). */
    const std::vector<TPoints>& Rings(int Index) const { return FEntries[static_cast<std::size_t>(Index)].Rings; }
    /** Appends to Out, ascending, the indexes whose bounds meet Area. */
    void Query(const QRectF& Area, std::vector<int>& Out) const;

private:
    struct TEntry {
        uint64_t Serial = 0;
        TSpotShapeType Type = stRectangle;
        TPoints Points;
        std::vector<TPoints> Rings;
        QPainterPath Path;
        QRectF Bounds;
    };
    struct TIndex;

    static void Build(TEntry& Entry);
    void RebuildIndex();

    std::vector<TEntry> FEntries;
    std::unique_ptr<TIndex> FIndex;
    std::vector<int> FLoose;  // updated since the index was built; ascending
};
