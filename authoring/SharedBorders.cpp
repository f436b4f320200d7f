/*
 * Cuts a ring of pixel corners into borders, simplifies each and joins the results into one
 * outline. Outline expands the ring to unit steps, Borders cuts them, and Shared simplifies a
 * piece or takes it from FDone. FDone lasts as long as the object, so two neighbours share a line
 * only when one TSharedBorders outlines both. Which of them comes first makes no difference, since
 * both look the border up in the same direction.
 */
#include "SharedBorders.h"

#include "BorderSimplifier.h"

#include <algorithm>

namespace {

// Each edge must be horizontal, vertical or exactly diagonal, or the walk misses its end. Corners
// (0,0), (2,0), (2,1), (0,1) become six points; a repeated corner adds none.
std::vector<QPoint> UnitSteps(const std::vector<QPoint>& Ring)
{
    std::vector<QPoint> unit;
    for (std::size_t i = 0; i < Ring.size(); ++i) {
        const QPoint from = Ring[i], to = Ring[(i + 1) % Ring.size()];
        const QPoint step((to.x() > from.x()) - (to.x() < from.x()), (to.y() > from.y()) - (to.y() < from.y()));
        for (QPoint p = from; p != to; p += step) unit.push_back(p);
    }
    return unit;
}

// Going through uint32_t keeps a negative y from spreading its sign bits into x's half.
uint64_t Pack(QPoint P) { return (uint64_t(uint32_t(P.x())) << 32) | uint32_t(P.y()); }

bool Before(QPoint A, QPoint B) { return A.y() != B.y() ? A.y() < B.y() : A.x() < B.x(); }

}  // namespace

// Raster is kept by reference, so it must outlive this object, and stay unchanged because FDone
// holds results drawn from it.
TSharedBorders::TSharedBorders(const TRegionRaster& Raster, double MaxError)
    : FRaster(Raster), FMaxError(std::max(0.0, MaxError))
{
}

int32_t TSharedBorders::Beyond(int32_t Label, QPoint From, QPoint To) const
{
    QPoint right, left;
    PixelsBeside(From, To, right, left);
    const int32_t l = FRaster.At(left.x(), left.y());
    return l != Label ? l : FRaster.At(right.x(), right.y());
}

// Labels 1, 1 above 2, 3 differ across three of the four pixel edges at C, a junction; 1, 1 above
// 2, 2 differ across two, a plain border. The test does not depend on whose ring is walked, so
// both sides cut at the same corners.
bool TSharedBorders::Junction(QPoint C) const
{
    const int32_t a = FRaster.At(C.x() - 1, C.y() - 1), b = FRaster.At(C.x(), C.y() - 1);
    const int32_t c = FRaster.At(C.x() - 1, C.y()), d = FRaster.At(C.x(), C.y());
    return (a != b) + (c != d) + (a != c) + (b != d) >= 3;
}

std::vector<TSharedBorders::TBorder> TSharedBorders::Borders(int32_t Label, const std::vector<QPoint>& Unit) const
{
    const std::size_t n = Unit.size();
    std::vector<int32_t> beyond(n);
    for (std::size_t i = 0; i < n; ++i) beyond[i] = Beyond(Label, Unit[i], Unit[(i + 1) % n]);
    std::vector<std::size_t> breaks;
    for (std::size_t i = 0; i < n; ++i)
        if (beyond[(i + n - 1) % n] != beyond[i] || Junction(Unit[i])) breaks.push_back(i);
    // With no break the ring has one neighbour all round, as an island has. Unit must not be empty
    // here.
    if (breaks.empty()) {
        TBorder whole{beyond[0], Unit, true};
        return {whole};
    }
    std::vector<TBorder> borders;
    for (std::size_t k = 0; k < breaks.size(); ++k) {
        const std::size_t from = breaks[k], to = breaks[(k + 1) % breaks.size()];
        TBorder border{beyond[from], {}, false};
        for (std::size_t i = from;; i = (i + 1) % n) {
            border.Corners.push_back(Unit[i]);
            // With a single break, from equals to; the size test lets the walk go once round
            // instead of stopping at its first corner.
            if (border.Corners.size() > 1 && i == to) break;
        }
        borders.push_back(std::move(border));
    }
    return borders;
}

std::vector<QPoint> TSharedBorders::Simplified(const std::vector<QPoint>& Corners, bool Closed) const
{
    if (!Closed) return SimplifyBorder(Corners, FMaxError);
    // In four quarters, so even the smallest closed border (a pixel's four corners) keeps a
    // shape with an inside.
    std::vector<QPoint> ring = Corners;
    ring.push_back(Corners.front());
    std::vector<QPoint> out;
    const std::size_t n = Corners.size();
    for (std::size_t q = 0; q < 4; ++q) {
        // Ten corners are cut at 0, 2, 5, 7 and 10. Each part's last point is dropped below
        // because the next part starts on it.
        const std::size_t from = q * n / 4, to = (q + 1) * n / 4;
        if (to <= from) continue;
        const std::vector<QPoint> part = SimplifyBorder({ring.begin() + std::ptrdiff_t(from), ring.begin() + std::ptrdiff_t(to) + 1}, FMaxError);
        out.insert(out.end(), part.begin(), part.end() - 1);
    }
    return out;
}

std::vector<QPoint> TSharedBorders::Shared(int32_t Label, TBorder Border)
{
    // The side with the larger label turns its corners round, so regions 2 and 5 both use the way
    // region 2 walks.
    const bool reversed = Border.Neighbour != 0 && Border.Neighbour < Label;
    if (reversed) std::reverse(Border.Corners.begin(), Border.Corners.end());
    if (Border.Closed) {
        // A closed border may start anywhere on either side's ring; starting at the topmost, then
        // leftmost corner gives both the same key and the same quarters.
        const auto first = std::min_element(Border.Corners.begin(), Border.Corners.end(), Before);
        std::rotate(Border.Corners.begin(), first, Border.Corners.end());
    }
    if (Border.Neighbour == 0) return Simplified(Border.Corners, Border.Closed);
    const TStepKey key{Pack(Border.Corners[0]), Pack(Border.Corners[1])};
    auto done = FDone.find(key);
    if (done == FDone.end()) done = FDone.emplace(key, Simplified(Border.Corners, Border.Closed)).first;
    std::vector<QPoint> vertices = done->second;
    // Back to the caller's own direction; done->second stays as stored for the other side.
    if (reversed) std::reverse(vertices.begin(), vertices.end());
    return vertices;
}

TPoints TSharedBorders::Outline(int32_t Label, const std::vector<QPoint>& Ring)
{
    std::vector<QPoint> unit = UnitSteps(Ring);
    // Even a single pixel has four corners, so a shorter ring encloses nothing.
    if (unit.size() < 4) return {};
    // The region on the right of the way round: outer rings clockwise, holes the other way.
    const QPoint from = unit[0], to = unit[1 % unit.size()];
    if (to.x() != from.x() && (FRaster.At(from.x(), from.y()) == Label) != (to.x() > from.x()))
        std::reverse(unit.begin(), unit.end());
    else if (to.y() != from.y() && (FRaster.At(from.x() - 1, from.y()) == Label) != (to.y() > from.y()))
        std::reverse(unit.begin(), unit.end());
    TPoints outline;
    for (TBorder& border : Borders(Label, unit)) {
        // Read before border is moved from. A closed border keeps its last vertex, as its ring
        // does not repeat the first.
        const bool closed = border.Closed;
        std::vector<QPoint> vertices = Shared(Label, std::move(border));
        // The next border starts where this one ends.
        if (!closed && !vertices.empty()) vertices.pop_back();
        for (const QPoint& v : vertices) outline.emplace_back(v);
    }
    return outline;
}
