#include "HotSpotShape.h"

#include <vistrel/graphics/Canvas.h>
#include <vistrel/graphics/Graphic.h>
#include <vistrel/graphics/Picture.h>
#include <vistrel/core/Rounding.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Half the cubic Bezier circle constant: the control points' distance per unit of extent.
constexpr double EllipseK = 0.2761423749154;
constexpr int PolygonRayEndX = 1000;

// A point with room for a test segment's end one past a 32-bit extent.
struct TPoint64 {
    int64_t x, y;
};

TPoint64 Point64(const QPoint& P) { return {P.x(), P.y()}; }

int Orientation64(const TPoint64& A, const TPoint64& B, const TPoint64& C)
{
    // Coordinates take at most 34 bits, their differences 35, products 70: 128-bit products.
    const __int128 lhs = static_cast<__int128>(B.x - A.x) * (C.y - A.y);
    const __int128 rhs = static_cast<__int128>(B.y - A.y) * (C.x - A.x);
    return lhs > rhs ? 1 : -1;
}
}  // namespace

THotSpotShape::THotSpotShape(TSpotShapeType AShapeType) : ShapeType(AShapeType) {}

void THotSpotShape::UpdateExtents()
{
    if (Points.size() < 3) return;
    double minX = Points[0].x(), maxX = minX, minY = Points[0].y(), maxY = minY;
    for (const QPointF& p : Points) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    X = RoundHalfEven(minX);
    Y = RoundHalfEven(minY);
    Width = ClampToInt(int64_t{RoundHalfEven(maxX)} - X);
    Height = ClampToInt(int64_t{RoundHalfEven(maxY)} - Y);

    AnchorMinX = AnchorMaxX = Points[0].x();
    AnchorMinY = AnchorMaxY = Points[0].y();
    for (std::size_t i = 3; i < Points.size(); i += 3) {
        AnchorMinX = std::min(AnchorMinX, Points[i].x());
        AnchorMaxX = std::max(AnchorMaxX, Points[i].x());
        AnchorMinY = std::min(AnchorMinY, Points[i].y());
        AnchorMaxY = std::max(AnchorMaxY, Points[i].y());
    }
}

void THotSpotShape::SetPoints(const TPoints& Source)
{
    if (Source.size() < 3) return;
    if (&Source != &Points) Points = Source;
    UpdateExtents();
}

void THotSpotShape::Rotate(int NewAngle)
{
    if (NewAngle == Angle) return;
    const double t = static_cast<double>(static_cast<int64_t>(Angle) - NewAngle) *
                     std::numbers::pi / 180.0;
    const double cx = X + Width / 2.0, cy = Y + Height / 2.0;
    const double c = std::cos(t), s = std::sin(t);
    for (QPointF& p : Points) {
        const double dx = p.x() - cx, dy = p.y() - cy;
        p = QPointF(cx + dx * c - dy * s, cy + dx * s + dy * c);
    }
    Angle = NewAngle;
    UpdateExtents();
}

void THotSpotShape::MakeEllipse()
{
    const double x = X, y = Y, w = Width, h = Height;
    const double cx = x + w / 2.0, cy = y + h / 2.0, kw = w * EllipseK, kh = h * EllipseK;
    Points = {{x, cy},          {x, cy - kh},     {cx - kw, y},     {cx, y},     {cx + kw, y},
              {x + w, cy - kh}, {x + w, cy},      {x + w, cy + kh}, {cx + kw, y + h},
              {cx, y + h},      {cx - kw, y + h}, {x, cy + kh},     {x, cy}};
    if (Angle != 0) {
        const int turned = Angle;
        Angle = 0;
        Rotate(turned);
    } else {
        UpdateExtents();
    }
}

bool THotSpotShape::InExtents(int64_t x, int64_t y, int64_t margin) const
{
    // A negative Width or Height (Right written left of X, say) still spans its box.
    const auto [left, right] = std::minmax({int64_t{X}, int64_t{X} + Width});
    const auto [top, bottom] = std::minmax({int64_t{Y}, int64_t{Y} + Height});
    return InRange(x, left - margin, right + margin) && InRange(y, top - margin, bottom + margin);
}

uint8_t THotSpotShape::HitTest(int x, int y) const
{
    switch (ShapeType) {
    case stRectangle: return InExtents(x, y, 0) ? 1 : 0;
    case stEllipse: return HitTestEllipse(x, y);
    case stPolygon: return HitTestPolygon(x, y);
    }
    return 0;
}

uint8_t THotSpotShape::HitTestEllipse(int x, int y) const
{
    if (Width == 0 || Height == 0) return 0;
    if (!InExtents(x, y, 2)) return 0;
    // The semi-axes come from the on-curve vertices 0, 3, 6 and 9; an outline without them
    // (not made by MakeEllipse) is never hit.
    if (Points.size() < 10) return 0;
    const double a = std::hypot(Points[6].x() - Points[0].x(), Points[6].y() - Points[0].y()) / 2;
    const double b = std::hypot(Points[3].x() - Points[9].x(), Points[3].y() - Points[9].y()) / 2;
    if (!(a > 0) || !(b > 0)) return 0;
    const double cx = AnchorMinX + (AnchorMaxX - AnchorMinX) / 2;
    const double cy = AnchorMinY + (AnchorMaxY - AnchorMinY) / 2;
    const double dx = x - cx, dy = y - cy, f = Angle * std::numbers::pi / 180.0;
    const double u = dx * std::cos(f) - dy * std::sin(f);
    const double w = dx * std::sin(f) + dy * std::cos(f);
    const double q = u * u / (a * a) + w * w / (b * b);
    if (std::fabs(q - 1) < 0.15) return 2;
    return q < 1 ? 1 : 0;
}

uint8_t THotSpotShape::HitTestPolygon(int x, int y) const
{
    if (Points.size() < 3) return 0;
    if (!InExtents(x, y, 0)) return 0;
    // The test segment runs along the pointer's row to x = 1000. An outline whose extents span
    // that column would contain the segment's far end and invert the count, so its segment
    // ends just beyond its right edge instead.
    const auto [left, right] = std::minmax({int64_t{X}, int64_t{X} + Width});
    const int64_t endX = InRange(PolygonRayEndX, left, right) ? right + 1 : PolygonRayEndX;
    const TPoint64 p{x, y}, q{endX, y};
    // SegmentsIntersect(p, q, from, to) for every edge, with each vertex rounded once per test
    // and its side of the test segment computed once for both of its edges. Nothing is kept
    // between tests.
    const TPoint64 first = Point64(RoundVertex(Points[0]));
    const int firstSide = Orientation64(p, q, first);
    TPoint64 from = first;
    int fromSide = firstSide;
    int crossings = 0;
    for (std::size_t i = 1; i <= Points.size(); ++i) {
        const bool closing = i == Points.size();
        const TPoint64 to = closing ? first : Point64(RoundVertex(Points[i]));
        const int toSide = closing ? firstSide : Orientation64(p, q, to);
        if (fromSide != toSide && Orientation64(from, to, p) != Orientation64(from, to, q)) ++crossings;
        from = to;
        fromSide = toSide;
    }
    return crossings % 2;
}

void THotSpotShape::Draw(TCanvas& Canvas) const
{
    std::vector<QPoint> v = RoundVertices(Points);
    if (ShapeType == stEllipse) {
        // A Bezier path is one start point plus three per segment; extra points are left out.
        if (v.size() < 4) return;
        v.resize(1 + (v.size() - 1) / 3 * 3);
        Canvas.PolyBezier(v);
    } else if (!v.empty()) {
        Canvas.Polygon(v);
    }
}

QPoint RoundVertex(const QPointF& Vertex)
{
    return QPoint(RoundHalfEven(Vertex.x()), RoundHalfEven(Vertex.y()));
}

std::vector<QPoint> RoundVertices(const TPoints& Points)
{
    std::vector<QPoint> out;
    out.reserve(Points.size());
    for (const QPointF& p : Points) out.push_back(RoundVertex(p));
    return out;
}

int Orientation(const QPoint& A, const QPoint& B, const QPoint& C)
{
    return Orientation64(Point64(A), Point64(B), Point64(C));
}

bool SegmentsIntersect(const QPoint& P1, const QPoint& P2, const QPoint& P3, const QPoint& P4)
{
    return Orientation(P1, P2, P3) != Orientation(P1, P2, P4) &&
           Orientation(P3, P4, P1) != Orientation(P3, P4, P2);
}

bool IsEmptyPicture(const TPicture* Picture)
{
    return !Picture || (Picture->Width() == 0 && Picture->Height() == 0);
}

bool IsEmptyGraphic(const TGraphic* Graphic)
{
    return !Graphic || (Graphic->Width() == 0 && Graphic->Height() == 0);
}
