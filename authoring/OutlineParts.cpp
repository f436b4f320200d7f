#include "OutlineParts.h"

#include <vistrel/control/HotSpotShape.h>

#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <optional>
#include <unordered_map>

namespace {

int64_t SquaredDistance(QPoint A, QPoint B)
{
    const int64_t dx = int64_t{A.x()} - B.x(), dy = int64_t{A.y()} - B.y();
    return dx * dx + dy * dy;
}

std::size_t NearestVertex(const TPoints& Vertices, QPoint To)
{
    std::size_t best = 0;
    int64_t bestDistance = INT64_MAX;
    for (std::size_t i = 0; i < Vertices.size(); ++i) {
        const int64_t d = SquaredDistance(RoundVertex(Vertices[i]), To);
        if (d < bestDistance) bestDistance = d, best = i;
    }
    return best;
}

/** A short bridge between the joined outline and Ring: their vertices nearest each other, found
    by going back and forth from Ring's first vertex (linear in both, where the closest pair
    would cost their product). */
std::pair<std::size_t, std::size_t> BridgeEnds(const TPoints& Joined, const TPoints& Ring)
{
    std::size_t onRing = 0, onJoined = NearestVertex(Joined, RoundVertex(Ring[0]));
    for (int step = 0; step < 3; ++step) {
        const std::size_t ring = NearestVertex(Ring, RoundVertex(Joined[onJoined]));
        const std::size_t joined = NearestVertex(Joined, RoundVertex(Ring[ring]));
        if (ring == onRing && joined == onJoined) break;
        onRing = ring, onJoined = joined;
    }
    return {onJoined, onRing};
}

/** The turn of a bridge between two rows. The hit test counts a pair of opposite edges once,
    not twice, at a whole pixel lying on them (never at a horizontal pair's), which a slanted
    edge has at its upper end and wherever it passes exactly through a pixel. So a bridge
    between rows goes through a point just above its upper end, chosen so neither leg passes
    through a pixel: that point lies at the upper end of both legs and is counted twice over. */
std::optional<QPoint> BridgeTurn(QPoint A, QPoint B)
{
    if (A.y() == B.y()) return std::nullopt;
    const QPoint lower = A.y() > B.y() ? A : B, upper = A.y() > B.y() ? B : A;
    for (int d = 0;; d = d > 0 ? -d : 1 - d) {
        const QPoint turn(upper.x() + d, upper.y() - 1);
        if (std::gcd(int64_t{turn.x()} - lower.x(), int64_t{turn.y()} - lower.y()) == 1) return turn;
    }
}

TPoints WithoutRepeats(const TPoints& Ring)
{
    TPoints out;
    for (const QPointF& p : Ring)
        if (out.empty() || RoundVertex(out.back()) != RoundVertex(p)) out.push_back(p);
    while (out.size() > 1 && RoundVertex(out.back()) == RoundVertex(out.front())) out.pop_back();
    return out;
}

void JoinInto(TPoints& Joined, const TPoints& Ring)
{
    const auto [a, b] = BridgeEnds(Joined, Ring);
    const QPointF from = Joined[a];
    const std::optional<QPoint> turn = BridgeTurn(RoundVertex(from), RoundVertex(Ring[b]));
    TPoints insert;
    insert.reserve(Ring.size() + 4);
    if (turn) insert.push_back(*turn);
    for (std::size_t k = 0; k <= Ring.size(); ++k) insert.push_back(Ring[(b + k) % Ring.size()]);
    if (turn) insert.push_back(*turn);
    insert.push_back(from);
    Joined.insert(Joined.begin() + static_cast<std::ptrdiff_t>(a) + 1, insert.begin(), insert.end());
}

struct TPointKey {
    int64_t operator()(QPoint P) const { return int64_t((uint64_t(uint32_t(P.x())) << 32) | uint32_t(P.y())); }
};

/** Point-in-ring by even-odd crossings, or nothing when P lies on the ring. */
std::optional<bool> Inside(const TPoints& Ring, QPointF P)
{
    bool inside = false;
    for (std::size_t i = 0, j = Ring.size() - 1; i < Ring.size(); j = i++) {
        const QPointF a = Ring[j], b = Ring[i];
        const double cross = (b.x() - a.x()) * (P.y() - a.y()) - (b.y() - a.y()) * (P.x() - a.x());
        if (std::fabs(cross) < 1e-9 && P.x() >= std::min(a.x(), b.x()) && P.x() <= std::max(a.x(), b.x()) &&
            P.y() >= std::min(a.y(), b.y()) && P.y() <= std::max(a.y(), b.y()))
            return std::nullopt;
        if ((a.y() > P.y()) != (b.y() > P.y()) && P.x() < a.x() + (P.y() - a.y()) * (b.x() - a.x()) / (b.y() - a.y()))
            inside = !inside;
    }
    return inside;
}

/** Whether Inner lies inside Outer: decided by the first of Inner's vertices not on Outer. */
bool Contains(const TPoints& Outer, const TPoints& Inner)
{
    for (const QPointF& p : Inner)
        if (const auto inside = Inside(Outer, p)) return *inside;
    return false;
}

}  // namespace

TPoints JoinRings(const std::vector<TPoints>& Rings)
{
    TPoints joined;
    for (const TPoints& given : Rings) {
        const TPoints ring = WithoutRepeats(given);
        if (ring.size() < 3) continue;
        if (joined.empty())
            joined = ring;
        else
            JoinInto(joined, ring);
    }
    return joined;
}

std::vector<TPoints> SplitRings(const TPoints& Outline)
{
    const std::size_t n = Outline.size();
    std::vector<QPoint> at(n);
    for (std::size_t i = 0; i < n; ++i) at[i] = RoundVertex(Outline[i]);
    auto to = [&](std::size_t e) { return at[(e + 1) % n]; };

    // Edge e runs from at[e] to at[e + 1]. Pair each with an unpaired opposite one; edges of no
    // length are left out like paired ones.
    constexpr std::size_t None = SIZE_MAX;
    std::vector<std::size_t> partner(n, None);
    std::vector<bool> gone(n, false);
    std::map<std::pair<int64_t, int64_t>, std::vector<std::size_t>> open;
    const TPointKey key;
    for (std::size_t e = 0; e < n; ++e) {
        if (at[e] == to(e)) {
            gone[e] = true;
            continue;
        }
        auto opposite = open.find({key(to(e)), key(at[e])});
        if (opposite != open.end() && !opposite->second.empty()) {
            partner[e] = opposite->second.back();
            partner[partner[e]] = e;
            gone[e] = gone[partner[e]] = true;
            opposite->second.pop_back();
        } else {
            open[{key(at[e]), key(to(e))}].push_back(e);
        }
    }
    std::unordered_multimap<int64_t, std::size_t> leaving;
    for (std::size_t e = 0; e < n; ++e)
        if (!gone[e]) leaving.emplace(key(at[e]), e);

    // After edge e, the walk goes on where the outline went on, past the bridges it takes out:
    // a bridge out and its way back are left at once. Where that edge is taken, any edge leaving
    // the same point will do.
    std::vector<bool> used(n, false);
    auto next = [&](std::size_t e) {
        std::size_t c = (e + 1) % n;
        for (std::size_t guard = 0; gone[c] && guard < n; ++guard) c = partner[c] != None ? (partner[c] + 1) % n : (c + 1) % n;
        if (!gone[c] && !used[c] && at[c] == to(e)) return c;
        const auto [first, last] = leaving.equal_range(key(to(e)));
        for (auto it = first; it != last; ++it)
            if (!used[it->second]) return it->second;
        return None;
    };
    std::vector<TPoints> rings;
    for (std::size_t s = 0; s < n; ++s) {
        if (gone[s] || used[s]) continue;
        TPoints ring{Outline[s]};
        used[s] = true;
        for (std::size_t e = next(s); e != None; e = next(e)) {
            used[e] = true;
            ring.push_back(Outline[e]);
        }
        if (ring.size() >= 3) rings.push_back(std::move(ring));
    }
    return rings;
}

std::vector<TPoints> SplitParts(const TPoints& Outline)
{
    const std::vector<TPoints> rings = SplitRings(Outline);
    const std::size_t n = rings.size();
    std::vector<std::vector<bool>> within(n, std::vector<bool>(n, false));
    std::vector<int> depth(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (i != j && Contains(rings[j], rings[i])) within[i][j] = true, ++depth[i];
    std::vector<std::vector<TPoints>> parts(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (depth[i] % 2 == 0) {
            parts[i].insert(parts[i].begin(), rings[i]);
            continue;
        }
        // A hole belongs to the ring around it one level up.
        for (std::size_t j = 0; j < n; ++j)
            if (within[i][j] && depth[j] == depth[i] - 1) {
                parts[j].push_back(rings[i]);
                break;
            }
    }
    std::vector<TPoints> out;
    for (std::size_t i = 0; i < n; ++i)
        if (depth[i] % 2 == 0) out.push_back(JoinRings(parts[i]));
    return out;
}

TPoints CutHole(const TPoints& Outline, const TPoints& Hole)
{
    const TPoints hole = WithoutRepeats(Hole);
    if (hole.size() < 3) return Outline;
    const std::vector<TPoints> rings = SplitRings(Outline);
    const bool inside = std::all_of(hole.begin(), hole.end(), [&](QPointF p) {
        int crossings = 0;
        for (const TPoints& ring : rings) {
            const auto in = Inside(ring, p);
            if (!in) return true;  // on the outline
            crossings += *in;
        }
        return crossings % 2 == 1;
    });
    if (inside) return JoinRings({Outline, hole});
    // Part of the hole lies outside: only what the two share is cut, or even-odd would add the
    // rest.
    QPainterPath outline, cut;
    outline.setFillRule(Qt::OddEvenFill);
    for (const TPoints& ring : rings) outline.addPolygon(QPolygonF(QList<QPointF>(ring.begin(), ring.end())));
    cut.addPolygon(QPolygonF(QList<QPointF>(hole.begin(), hole.end())));
    std::vector<TPoints> joined{Outline};
    for (const QPolygonF& piece : outline.intersected(cut).toFillPolygons())
        joined.emplace_back(piece.begin(), piece.end());
    return JoinRings(joined);
}
