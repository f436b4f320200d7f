#include "BorderSimplifier.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

int64_t Cross(QPoint A, QPoint B, QPoint C)
{
    return int64_t(B.x() - A.x()) * (C.y() - A.y()) - int64_t(B.y() - A.y()) * (C.x() - A.x());
}

// The side of the line A -> B the hit test puts P on: 1 right (on the screen), -1 left, 0 on it
// (a slanted or upright line); a point on a level line counts as below it.
int Side(QPoint A, QPoint B, QPoint P)
{
    int64_t c = Cross(A, B, P);
    if (c == 0 && A.y() == B.y()) c = Cross(A, B, P + QPoint(0, 1));
    return (c > 0) - (c < 0);
}

// How far a stretch's end may move: none first, then a pixel each way.
const QPoint Moves[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {-1, 0}, {0, -1}, {1, -1}, {-1, 1}, {-1, -1}};

class TSimplifier {
public:
    TSimplifier(const std::vector<QPoint>& Corners, double MaxError) : FCorners(Corners), FMaxError(std::max(MaxError, 0.5)) {}

    std::vector<QPoint> Run()
    {
        const std::size_t last = FCorners.size() - 1;
        std::vector<QPoint> out{FCorners[0]};
        std::size_t i = 0;
        QPoint start = FCorners[0];  // where the stretch from corner i begins
        while (i < last) {
            // The farthest corner a stretch from here can reach: doubling, then halving.
            std::size_t good = 0, bad = last + 1;
            QPoint goodEnd;
            for (std::size_t step = 1; i + step <= last; step *= 2) {
                if (auto end = Reach(i, start, i + step)) good = i + step, goodEnd = *end;
                else { bad = i + step; break; }
                if (i + step == last) break;
            }
            if (good != 0 && bad == last + 1 && good != last) {
                if (auto end = Reach(i, start, last)) good = last, goodEnd = *end;
                else bad = last;
            }
            while (good != 0 && bad > good + 1) {
                const std::size_t mid = good + (bad - good) / 2;
                if (auto end = Reach(i, start, mid)) good = mid, goodEnd = *end;
                else bad = mid;
            }
            if (good == 0) {
                // Not even the next corner from a moved start: step back onto the corner; from
                // the corner itself, the next pixel edge as it is.
                if (start != FCorners[i]) {
                    out.push_back(FCorners[i]);
                    start = FCorners[i];
                    continue;
                }
                good = i + 1, goodEnd = FCorners[i + 1];
            }
            out.push_back(goodEnd);
            i = good;
            start = goodEnd;
        }
        if (out.back() != FCorners[last]) out.push_back(FCorners[last]);
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

private:
    // Where a stretch from Start (corner I, maybe moved) to corner J may end, or none.
    std::optional<QPoint> Reach(std::size_t I, QPoint Start, std::size_t J) const
    {
        const bool last = J + 1 == FCorners.size();
        for (const QPoint& m : Moves) {
            const QPoint end = FCorners[J] - m;
            if (end == Start || (last && m != QPoint(0, 0))) continue;
            if (Near(I, J, Start, end) && Parts(I, J, Start, end)) return end;
        }
        return std::nullopt;
    }

    // Whether the middles of the pixel edges I..J lie within the maximum error of the line the
    // hit test sees from A to B: it asks about a pixel at its top left corner, so against the
    // pixels' centres the line stands half a pixel right and down.
    bool Near(std::size_t I, std::size_t J, QPoint A, QPoint B) const
    {
        const QPoint a2 = A * 2 + QPoint(1, 1), b2 = B * 2 + QPoint(1, 1);  // twice, in whole numbers
        const double length4 = 4 * std::hypot(double(B.x() - A.x()), double(B.y() - A.y()));
        for (std::size_t i = I; i < J; ++i)
            if (std::fabs(double(Cross(a2, b2, FCorners[i] + FCorners[i + 1]))) / length4 > FMaxError) return false;
        return true;
    }

    // Whether every pixel beside the corners I..J lies strictly on its own side of A -> B and
    // alongside it, not beyond its ends, where the next stretch decides (the pixels at its ends
    // aside).
    bool Parts(std::size_t I, std::size_t J, QPoint A, QPoint B) const
    {
        const QPoint d = B - A;
        const int64_t length2 = int64_t(d.x()) * d.x() + int64_t(d.y()) * d.y();
        auto on = [&](QPoint P, int Want) {
            if (P == A || P == B) return true;
            const int64_t along = int64_t(P.x() - A.x()) * d.x() + int64_t(P.y() - A.y()) * d.y();
            return along >= 0 && along <= length2 && Side(A, B, P) == Want;
        };
        for (std::size_t i = I; i < J; ++i) {
            QPoint right, left;
            PixelsBeside(FCorners[i], FCorners[i + 1], right, left);
            if (!on(right, 1) || !on(left, -1)) return false;
        }
        return true;
    }

    const std::vector<QPoint>& FCorners;
    double FMaxError;
};

}  // namespace

void PixelsBeside(QPoint From, QPoint To, QPoint& Right, QPoint& Left)
{
    if (To.x() > From.x()) Right = {From.x(), From.y()}, Left = {From.x(), From.y() - 1};
    else if (To.x() < From.x()) Right = {To.x(), To.y() - 1}, Left = {To.x(), To.y()};
    else if (To.y() > From.y()) Right = {From.x() - 1, From.y()}, Left = {From.x(), From.y()};
    else Right = {To.x(), To.y()}, Left = {To.x() - 1, To.y()};
}

std::vector<QPoint> SimplifyBorder(const std::vector<QPoint>& Corners, double MaxError)
{
    if (Corners.size() < 2) return Corners;
    return TSimplifier(Corners, MaxError).Run();
}
