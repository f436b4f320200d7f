#include "EdgeCrossings.h"

#include <QLineF>
#include <QRectF>
#include <algorithm>
#include <cmath>

namespace {

// Work beyond these is refused: far above any drawn map, reached only by hostile outlines.
constexpr std::size_t MaxCellEntries = 4'000'000, MaxPairChecks = 40'000'000;

double Cross(const QPointF& O, const QPointF& A, const QPointF& B)
{
    return (A.x() - O.x()) * (B.y() - O.y()) - (A.y() - O.y()) * (B.x() - O.x());
}

bool Cross(const QLineF& P, const QLineF& Q)
{
    // Edges that share an end (neighbours in a ring) do not count.
    if (P.p1() == Q.p1() || P.p1() == Q.p2() || P.p2() == Q.p1() || P.p2() == Q.p2()) return false;
    const double d1 = Cross(Q.p1(), Q.p2(), P.p1()), d2 = Cross(Q.p1(), Q.p2(), P.p2());
    const double d3 = Cross(P.p1(), P.p2(), Q.p1()), d4 = Cross(P.p1(), P.p2(), Q.p2());
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

}  // namespace

bool CrossingsWithin(const std::vector<TFilledShape>& Shapes, std::size_t Budget)
{
    std::vector<QLineF> edges;
    QRectF bounds;
    for (const TFilledShape& shape : Shapes)
        for (const auto& ring : shape.Rings)
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const QLineF edge(ring[i], ring[(i + 1) % ring.size()]);
                edges.push_back(edge);
                bounds |= QRectF(edge.p1(), edge.p2()).normalized().adjusted(0, 0, 1e-9, 1e-9);
            }
    if (edges.size() < 4) return true;
    // A uniform grid of about one cell per edge: crossing edges meet in some cell both touch.
    const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(edges.size()))), 1, 1024);
    const double cellWidth = bounds.width() / side, cellHeight = bounds.height() / side;
    std::vector<std::vector<std::size_t>> cells(static_cast<std::size_t>(side) * side);
    std::size_t entries = 0;
    const auto column = [&](double X) { return std::clamp(static_cast<int>((X - bounds.left()) / cellWidth), 0, side - 1); };
    const auto row = [&](double Y) { return std::clamp(static_cast<int>((Y - bounds.top()) / cellHeight), 0, side - 1); };
    for (std::size_t e = 0; e < edges.size(); ++e) {
        const QRectF box = QRectF(edges[e].p1(), edges[e].p2()).normalized();
        for (int y = row(box.top()); y <= row(box.bottom()); ++y)
            for (int x = column(box.left()); x <= column(box.right()); ++x) {
                if (++entries > MaxCellEntries) return false;
                cells[static_cast<std::size_t>(y) * side + x].push_back(e);
            }
    }
    std::size_t checks = 0, crossings = 0;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const auto& cell = cells[c];
        for (std::size_t i = 0; i < cell.size(); ++i)
            for (std::size_t j = i + 1; j < cell.size(); ++j) {
                if (++checks > MaxPairChecks) return false;
                const QLineF& p = edges[cell[i]];
                const QLineF& q = edges[cell[j]];
                if (!Cross(p, q)) continue;
                // A pair whose boxes share several cells is counted in the cell where it meets.
                QPointF at;
                p.intersects(q, &at);
                if (static_cast<std::size_t>(row(at.y())) * side + column(at.x()) == c && ++crossings > Budget)
                    return false;
            }
    }
    return true;
}
