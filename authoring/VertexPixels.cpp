#include "VertexPixels.h"

#include <vistrel/control/HotSpotShape.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

struct TEdge {
    QPoint From, To;
};

int Side(QPoint P, QPoint Q, QPoint C)
{
    const int64_t lhs = int64_t(Q.x() - P.x()) * (C.y() - P.y());
    const int64_t rhs = int64_t(Q.y() - P.y()) * (C.x() - P.x());
    return lhs > rhs ? 1 : -1;
}

// The control's crossing rule for one edge and the test segment from P along its row to Far:
// the edge's ends on different sides of the row (a point on it counts as above), and P and Far
// on different sides of the edge (a point on its line counts as the edge's right).
bool Crosses(const TEdge& E, QPoint P, QPoint Far)
{
    return Side(P, Far, E.From) != Side(P, Far, E.To) && Side(E.From, E.To, P) != Side(E.From, E.To, Far);
}

}  // namespace

void SettleVertexPixels(TPoints& Outline, const std::function<bool(QPoint)>& Wanted)
{
    if (Outline.size() < 3) return;
    THotSpotShape shape(stPolygon);
    shape.SetPoints(Outline);
    const std::vector<QPoint> at = RoundVertices(Outline);
    const std::size_t n = at.size();
    // The edges that cross each row a vertex stands on, found once for all of that row's vertices.
    const auto [lowest, highest] = std::minmax_element(at.begin(), at.end(), [](QPoint a, QPoint b) { return a.y() < b.y(); });
    const int first = lowest->y();
    std::vector<std::vector<TEdge>> rows(std::size_t(int64_t(highest->y()) - first + 1));
    std::vector<bool> hasVertex(rows.size(), false);
    for (const QPoint& p : at) hasVertex[std::size_t(p.y() - first)] = true;
    for (std::size_t i = 0; i < n; ++i) {
        const TEdge e{at[i], at[(i + 1) % n]};
        const int top = std::min(e.From.y(), e.To.y()), bottom = std::max(e.From.y(), e.To.y());
        for (int y = top; y < bottom; ++y)
            if (hasVertex[std::size_t(y - first)]) rows[std::size_t(y - first)].push_back(e);
    }
    const QRect box = shape.ExtentsBox();
    // The far end of the test segment as the control places it: any column right of the box.
    const int far = box.x() + box.width() + 1;
    std::vector<bool> turn(n, false);
    std::map<std::pair<int, int>, bool> decided;
    for (std::size_t i = 0; i < n; ++i) {
        const QPoint p = at[i];
        auto [known, added] = decided.emplace(std::pair{p.x(), p.y()}, false);
        if (!added) continue;
        if (!box.adjusted(0, 0, 1, 1).contains(p)) continue;
        int crossings = 0;
        for (const TEdge& e : rows[std::size_t(p.y() - first)]) crossings += Crosses(e, p, QPoint(far, p.y()));
        known->second = (crossings % 2 == 1) != Wanted(p);
        turn[i] = known->second;
    }
    TPoints settled;
    settled.reserve(Outline.size());
    for (std::size_t i = 0; i < n; ++i) {
        settled.push_back(Outline[i]);
        if (!turn[i]) continue;
        settled.emplace_back(at[i].x(), at[i].y() + 1);
        settled.push_back(Outline[i]);
    }
    Outline.swap(settled);
}
