#include "SharedBorders.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace {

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

uint64_t Pack(QPoint P) { return (uint64_t(uint32_t(P.x())) << 32) | uint32_t(P.y()); }

bool Before(QPoint A, QPoint B) { return A.y() != B.y() ? A.y() < B.y() : A.x() < B.x(); }

// Only the corners where a border turns: the simplification's work grows with its input.
std::vector<cv::Point> Turns(const std::vector<QPoint>& Corners)
{
    std::vector<cv::Point> turns;
    for (std::size_t i = 0; i < Corners.size(); ++i) {
        const bool end = i == 0 || i + 1 == Corners.size();
        if (!end) {
            const QPoint a = Corners[i] - Corners[i - 1], b = Corners[i + 1] - Corners[i];
            if (a == b) continue;
        }
        turns.emplace_back(Corners[i].x(), Corners[i].y());
    }
    return turns;
}

void AppendSimplified(const std::vector<QPoint>& Corners, double MaxError, std::vector<cv::Point>& Out)
{
    const std::vector<cv::Point> turns = Turns(Corners);
    std::vector<cv::Point> simplified;
    if (turns.size() > 2 && MaxError > 0) cv::approxPolyDP(turns, simplified, MaxError, false);
    else simplified = turns;
    Out.insert(Out.end(), simplified.begin(), simplified.end());
}

// How far left a stretch of border moves for the hit test, which asks about pixel (x, y) at the
// point (x, y), its square's top left corner, counting a point on a slanted or upright edge as
// outside (and one on a top edge as inside). An upright stretch is exact where it stands when the
// region lies to its left, and one pixel further left when the region lies to its right; a
// slanted stretch is the same line for both sides, placed so that it stands where the line
// through the pixels' centres would: as it is when it falls to the right, one pixel left when it
// rises. A level stretch follows its neighbours.
int LeftShift(QPoint From, QPoint To)
{
    const int dx = To.x() - From.x(), dy = To.y() - From.y();
    if (dx == 0) return dy < 0 ? 1 : 0;
    return (dx > 0) == (dy > 0) ? 0 : 1;
}

// Ring (pixel corners, clockwise around its region) moved stretch by stretch for the hit test;
// where two stretches meet at different places, a level step of one pixel joins them.
TPoints ForHitTest(const std::vector<QPoint>& Ring)
{
    const std::size_t n = Ring.size();
    std::vector<int> shift(n, -1);  // per stretch from Ring[i] to Ring[i + 1]
    for (std::size_t i = 0; i < n; ++i)
        if (Ring[i].y() != Ring[(i + 1) % n].y()) shift[i] = LeftShift(Ring[i], Ring[(i + 1) % n]);
    if (std::all_of(shift.begin(), shift.end(), [](int s) { return s < 0; })) return {};
    // A level stretch takes the shift of the stretch after it.
    for (std::size_t k = 0, i = n - 1; k < 2 * n; ++k, i = (i + n - 1) % n)
        if (shift[i] < 0 && shift[(i + 1) % n] >= 0) shift[i] = shift[(i + 1) % n];
    TPoints out;
    out.reserve(n * 2);
    auto add = [&](QPoint P) {
        const QPointF p(P);
        if (out.empty() || out.back() != p) out.push_back(p);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const int before = shift[(i + n - 1) % n], after = shift[i];
        add(Ring[i] - QPoint(before, 0));
        add(Ring[i] - QPoint(after, 0));
    }
    while (out.size() > 1 && out.back() == out.front()) out.pop_back();
    return out;
}

}  // namespace

TSharedBorders::TSharedBorders(const TRegionRaster& Raster, double MaxError)
    : FRaster(Raster), FMaxError(std::max(0.0, MaxError))
{
}

int32_t TSharedBorders::Beyond(int32_t Label, QPoint From, QPoint To) const
{
    QPoint a, b;  // the pixels on either side of the step
    if (To.x() > From.x()) a = {From.x(), From.y() - 1}, b = {From.x(), From.y()};
    else if (To.x() < From.x()) a = {To.x(), To.y() - 1}, b = {To.x(), To.y()};
    else if (To.y() > From.y()) a = {From.x() - 1, From.y()}, b = {From.x(), From.y()};
    else a = {To.x() - 1, To.y()}, b = {To.x(), To.y()};
    const int32_t la = FRaster.At(a.x(), a.y());
    return la != Label ? la : FRaster.At(b.x(), b.y());
}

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
            if (border.Corners.size() > 1 && i == to) break;
        }
        borders.push_back(std::move(border));
    }
    return borders;
}

std::vector<QPoint> TSharedBorders::Simplified(const std::vector<QPoint>& Corners, bool Closed) const
{
    std::vector<cv::Point> out;
    if (Closed) {
        // Two halves, split at the first corner and the one farthest from it, keep a closed
        // border's shape where one line through its ends would not.
        std::vector<QPoint> ring = Corners;
        ring.push_back(Corners.front());
        std::size_t far = 0;
        int64_t farthest = -1;
        for (std::size_t i = 0; i < Corners.size(); ++i) {
            const QPoint d = Corners[i] - Corners[0];
            const int64_t dd = int64_t(d.x()) * d.x() + int64_t(d.y()) * d.y();
            if (dd > farthest) farthest = dd, far = i;
        }
        AppendSimplified({ring.begin(), ring.begin() + std::ptrdiff_t(far) + 1}, FMaxError, out);
        out.pop_back();
        AppendSimplified({ring.begin() + std::ptrdiff_t(far), ring.end()}, FMaxError, out);
        out.pop_back();
    } else {
        AppendSimplified(Corners, FMaxError, out);
    }
    std::vector<QPoint> corners;
    corners.reserve(out.size());
    for (const cv::Point& p : out) corners.emplace_back(p.x, p.y);
    return corners;
}

std::vector<QPoint> TSharedBorders::Shared(int32_t Label, TBorder Border)
{
    const bool reversed = Border.Neighbour != 0 && Border.Neighbour < Label;
    if (reversed) std::reverse(Border.Corners.begin(), Border.Corners.end());
    if (Border.Closed) {
        const auto first = std::min_element(Border.Corners.begin(), Border.Corners.end(), Before);
        std::rotate(Border.Corners.begin(), first, Border.Corners.end());
    }
    if (Border.Neighbour == 0) return Simplified(Border.Corners, Border.Closed);
    const TStepKey key{Pack(Border.Corners[0]), Pack(Border.Corners[1])};
    auto done = FDone.find(key);
    if (done == FDone.end()) done = FDone.emplace(key, Simplified(Border.Corners, Border.Closed)).first;
    std::vector<QPoint> vertices = done->second;
    if (reversed) std::reverse(vertices.begin(), vertices.end());
    return vertices;
}

TPoints TSharedBorders::Outline(int32_t Label, const std::vector<QPoint>& Ring)
{
    std::vector<QPoint> unit = UnitSteps(Ring);
    if (unit.size() < 4) return {};
    // The region on the right of the way round: outer rings clockwise, holes the other way.
    const QPoint from = unit[0], to = unit[1 % unit.size()];
    if (to.x() != from.x() && (FRaster.At(from.x(), from.y()) == Label) != (to.x() > from.x()))
        std::reverse(unit.begin(), unit.end());
    else if (to.y() != from.y() && (FRaster.At(from.x() - 1, from.y()) == Label) != (to.y() > from.y()))
        std::reverse(unit.begin(), unit.end());
    std::vector<QPoint> corners;
    for (TBorder& border : Borders(Label, unit)) {
        const bool closed = border.Closed;
        std::vector<QPoint> vertices = Shared(Label, std::move(border));
        // The next border starts where this one ends.
        if (!closed && !vertices.empty()) vertices.pop_back();
        corners.insert(corners.end(), vertices.begin(), vertices.end());
    }
    return ForHitTest(corners);
}
