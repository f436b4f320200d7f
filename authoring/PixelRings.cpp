#include "PixelRings.h"

#include <array>

TPixelMask::TPixelMask(const QRect& AArea) : Area(AArea.isValid() ? AArea : QRect())
{
    Bits.assign(static_cast<std::size_t>(Area.width()) * static_cast<std::size_t>(Area.height()), 0);
}

std::size_t TPixelMask::Offset(int X, int Y) const
{
    return static_cast<std::size_t>(Y - Area.top()) * static_cast<std::size_t>(Area.width()) +
           static_cast<std::size_t>(X - Area.left());
}

bool TPixelMask::Contains(int X, int Y) const { return Area.contains(X, Y) && Bits[Offset(X, Y)] != 0; }

bool TPixelMask::Empty() const
{
    for (uint8_t b : Bits)
        if (b) return false;
    return true;
}

namespace {

// Directions of border edges on screen (y down): right, down, left, up.
constexpr std::array<QPoint, 4> Step{QPoint(1, 0), QPoint(0, 1), QPoint(-1, 0), QPoint(0, -1)};

// Border edges leave each corner of the mask's area grown by one; a corner has at most two.
class TEdgeTable {
public:
    explicit TEdgeTable(const QRect& Area)
        : FOrigin(Area.topLeft()), FColumns(Area.width() + 1),
          FOut(static_cast<std::size_t>(Area.width() + 1) * static_cast<std::size_t>(Area.height() + 1), Slot{-1, -1})
    {
    }
    void Add(QPoint From, int Direction)
    {
        Slot& s = FOut[Index(From)];
        (s[0] < 0 ? s[0] : s[1]) = static_cast<int8_t>(Direction);
    }
    bool Has(QPoint Corner) const { return FOut[Index(Corner)][0] >= 0; }
    // The edge leaving Corner after arriving in direction Arrived, taken off the table: at a
    // corner with two, the right turn, which keeps pixels meeting at that corner apart.
    int Take(QPoint Corner, int Arrived)
    {
        Slot& s = FOut[Index(Corner)];
        const int pick = s[1] == (Arrived + 1) % 4 ? 1 : 0;
        const int direction = s[pick];
        if (pick == 0) s[0] = s[1];
        s[1] = -1;
        return direction;
    }

private:
    using Slot = std::array<int8_t, 2>;
    std::size_t Index(QPoint P) const
    {
        return static_cast<std::size_t>(P.y() - FOrigin.y()) * static_cast<std::size_t>(FColumns) +
               static_cast<std::size_t>(P.x() - FOrigin.x());
    }
    QPoint FOrigin;
    int FColumns;
    std::vector<Slot> FOut;
};

}  // namespace

std::vector<TPixelRing> TracePixelRings(const TPixelMask& Mask)
{
    std::vector<TPixelRing> rings;
    const QRect area = Mask.Area;
    if (area.isEmpty()) return rings;
    TEdgeTable edges(area);
    // Each pixel's sides facing out of the set, clockwise around the pixel.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!Mask.Contains(x, y)) continue;
            if (!Mask.Contains(x, y - 1)) edges.Add(QPoint(x, y), 0);
            if (!Mask.Contains(x + 1, y)) edges.Add(QPoint(x + 1, y), 1);
            if (!Mask.Contains(x, y + 1)) edges.Add(QPoint(x + 1, y + 1), 2);
            if (!Mask.Contains(x - 1, y)) edges.Add(QPoint(x, y + 1), 3);
        }
    // A ring starts at its first corner in reading order, where it leaves right (an outer
    // border) or down (a hole) after arriving from the other axis: always a turn.
    for (int y = area.top(); y <= area.bottom() + 1; ++y)
        for (int x = area.left(); x <= area.right() + 1; ++x) {
            const QPoint start(x, y);
            while (edges.Has(start)) {
                TPixelRing ring;
                QPoint at = start;
                int direction = edges.Take(at, 0), previous = -1;
                for (;;) {
                    if (direction != previous) ring.push_back(at);
                    previous = direction;
                    at += Step[direction];
                    if (at == start) break;
                    direction = edges.Take(at, direction);
                }
                rings.push_back(std::move(ring));
            }
        }
    return rings;
}

TPixelRing JoinPixelRings(const std::vector<TPixelRing>& Rings)
{
    TPixelRing joined;
    if (Rings.empty()) return joined;
    const QPoint home = Rings.front().front();
    joined.push_back(home);
    for (std::size_t r = 1; r < Rings.size(); ++r) {
        const TPixelRing& ring = Rings[r];
        const QPoint corner(ring.front().x(), home.y());
        if (corner != home) joined.push_back(corner);
        for (const QPoint& p : ring) joined.push_back(p);
        joined.push_back(ring.front());
        if (corner != home) joined.push_back(corner);
        joined.push_back(home);
    }
    joined.insert(joined.end(), Rings.front().begin() + 1, Rings.front().end());
    return joined;
}

TPoints ControlPolygon(const TPixelRing& Ring)
{
    // The crossing test counts an edge walked downwards for points left of it, and one walked
    // upwards for points on it too: each edge walked upwards, one pixel further left, counts
    // for exactly the points left of its pixel border, as the others do. A bridge's two legs
    // then cancel, and the short steps this puts between edges are horizontal, never counted.
    TPoints outline;
    auto add = [&](int X, int Y) {
        const QPointF p(X, Y);
        if (outline.empty() || outline.back() != p) outline.push_back(p);
    };
    const std::size_t n = Ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const QPoint& from = Ring[i];
        const QPoint& to = Ring[(i + 1) % n];
        const int shift = from.x() == to.x() && to.y() < from.y() ? 1 : 0;
        add(from.x() - shift, from.y());
        add(to.x() - shift, to.y());
    }
    if (outline.size() > 1 && outline.front() == outline.back()) outline.pop_back();
    return outline;
}
