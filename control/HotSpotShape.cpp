/*
 * Keeps a hot spot's outline as floating-point vertices with integer extents, and moves, scales,
 * turns, hit-tests and draws it. Edits usually change FPoints and then run UpdateExtents, which
 * derives the extents and the anchor box from the vertices. MakeEllipse goes the other way and
 * builds vertices from the extents, so those must be written before it runs. An ellipse is held as
 * a closed Bezier path, the other kinds as plain corner lists. Hit tests use the extents first
 * and, except for a rectangle, go on to the vertices, so the two must agree by then.
 */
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

// Finds the side of the line A to B on which C lies from the sign of a cross product; a point on
// the line gives -1. With A (0,0) and B (1000,0), C (5,3) compares 3000 > 0 and gives 1, while C
// (5,0) compares 0 > 0 and gives -1. With no third answer, a vertex exactly on the pointer's row
// always falls on one definite side in HitTestPolygon.
int Orientation64(const TPoint64& A, const TPoint64& B, const TPoint64& C)
{
    // Coordinates take at most 34 bits, their differences 35, products 70: 128-bit products.
    const __int128 lhs = static_cast<__int128>(B.x - A.x) * (C.y - A.y);
    const __int128 rhs = static_cast<__int128>(B.y - A.y) * (C.x - A.x);
    return lhs > rhs ? 1 : -1;
}
}  // namespace

THotSpotShape::THotSpotShape(TSpotShapeType AShapeType) : FShapeType(AShapeType) {}

std::unique_ptr<THotSpotShape> THotSpotShape::Copy() const
{
    auto copy = std::make_unique<THotSpotShape>(FShapeType);
    copy->FY = FY;
    copy->FX = FX;
    copy->FHeight = FHeight;
    copy->FWidth = FWidth;
    copy->FAngle = FAngle;
    copy->FPoints = FPoints;
    // The anchor box is copied, not recomputed: UpdateExtents would also overwrite the extents,
    // which SetExtents may have set apart from the vertices.
    copy->FAnchorMinX = FAnchorMinX;
    copy->FAnchorMaxX = FAnchorMaxX;
    copy->FAnchorMinY = FAnchorMinY;
    copy->FAnchorMaxY = FAnchorMaxY;
    return copy;
}

// X 2147483640 with Width 100 gives 2147483647 instead of wrapping round to a negative edge.
int32_t THotSpotShape::Right() const { return ClampToInt(int64_t{FX} + FWidth); }

int32_t THotSpotShape::Bottom() const { return ClampToInt(int64_t{FY} + FHeight); }

QRectF THotSpotShape::AnchorBox() const
{
    return QRectF(QPointF(FAnchorMinX, FAnchorMinY), QPointF(FAnchorMaxX, FAnchorMaxY));
}

QPointF THotSpotShape::AnchorCentre() const
{
    return QPointF(FAnchorMinX + (FAnchorMaxX - FAnchorMinX) / 2, FAnchorMinY + (FAnchorMaxY - FAnchorMinY) / 2);
}

QRect THotSpotShape::ExtentsBox() const
{
    // Limited far beyond any picture, so that the box's own width and height stay in range.
    static constexpr int64_t limit = int64_t{1} << 30;
    auto limited = [](int64_t v) { return static_cast<int>(std::clamp(v, -limit, limit)); };
    const auto [left, right] = std::minmax({int64_t{FX}, int64_t{FX} + FWidth});
    const auto [top, bottom] = std::minmax({int64_t{FY}, int64_t{FY} + FHeight});
    // QRect built from two points includes both corners, hence the - 1: X 10 with Width 5 covers
    // columns 10 to 14, and X 10 with Width -5 covers 5 to 9.
    return QRect(QPoint(limited(left), limited(top)), QPoint(limited(right) - 1, limited(bottom) - 1));
}

void THotSpotShape::SetShapeType(TSpotShapeType Value)
{
    FShapeType = Value;
    // The other kinds keep the vertices they find, so an ellipse turned into a polygon has its
    // Bezier control points as corners.
    if (Value == stEllipse) MakeEllipse();
}

void THotSpotShape::SetExtents(int32_t AX, int32_t AY, int32_t AWidth, int32_t AHeight)
{
    FX = AX;
    FY = AY;
    FWidth = AWidth;
    FHeight = AHeight;
}

void THotSpotShape::Restore(int NewAngle, TPoints Source)
{
    FAngle = NewAngle;
    // With no vertices, just the angle changes. One or two vertices are stored, but UpdateExtents
    // then leaves the old extents standing.
    if (Source.empty()) return;
    FPoints = std::move(Source);
    UpdateExtents();
}

void THotSpotShape::MoveAxis(bool Horizontal, int Value)
{
    int32_t& edge = Horizontal ? FX : FY;
    if (Value == edge) return;
    const double d = static_cast<double>(Value) - edge;
    for (QPointF& p : FPoints) (Horizontal ? p.rx() : p.ry()) += d;
    // An ellipse's extents follow its (turned) vertices; other outlines keep the whole edge.
    if (FShapeType == stEllipse) UpdateExtents();
    // Written again because edge refers to FX or FY, which UpdateExtents may have rounded
    // elsewhere: a vertex at 2.5 gives X 2, and moved by 1 to 3.5 it gives 4, although 3 was asked
    // for.
    edge = Value;
}

bool THotSpotShape::ResizeAxis(bool Horizontal, int Value)
{
    // There is no extent to divide by here. SetBounds sorts its corners, so X 10 with Value -4
    // gives a shape from 6 to 10.
    if (FPoints.empty() || (Horizontal ? FWidth : FHeight) == 0) {
        if (Horizontal) SetBounds(FX, FY, ClampToInt(int64_t{FX} + Value), Bottom());
        else SetBounds(FX, FY, Right(), ClampToInt(int64_t{FY} + Value));
        return false;
    }
    const int angle = FAngle;
    const bool ellipse = FShapeType == stEllipse;
    double pivot;
    if (ellipse) {
        // Turned flat first, so that scaling follows the ellipse's own axes and does not skew it.
        // Rotate also renews the extents, which is why extent is read after this step.
        Rotate(0);
        pivot = Horizontal ? AnchorCentre().x() : AnchorCentre().y();
    } else {
        pivot = Horizontal ? FX : FY;
    }
    const int extent = Horizontal ? FWidth : FHeight;
    // An ellipse turned flat along this axis has nothing to scale.
    const double f = extent != 0 ? static_cast<double>(Value) / extent : 1.0;
    for (QPointF& p : FPoints) {
        double& c = Horizontal ? p.rx() : p.ry();
        // Keeps the pivot in place: with pivot 10 and f 2, 10 stays 10 and 15 becomes 20. A
        // negative Value mirrors the outline about the pivot.
        c = c * f + (pivot - pivot * f);
    }
    (Horizontal ? FWidth : FHeight) = Value;
    // Rotate returns at once for angle 0, so the explicit UpdateExtents is what moves X for an
    // unturned ellipse: one from 10 to 20 widened to 20 now runs from 5 to 25.
    if (ellipse) {
        Rotate(angle);
        UpdateExtents();
    }
    return true;
}

void THotSpotShape::SetBounds(int X1, int Y1, int X2, int Y2)
{
    const int l = std::min(X1, X2), t = std::min(Y1, Y2);
    const int r = std::max(X1, X2), b = std::max(Y1, Y2);
    switch (FShapeType) {
    case stRectangle: SetPoints({QPointF(l, t), QPointF(r, t), QPointF(r, b), QPointF(l, b)}); break;
    case stEllipse:
        // The extents go in first because MakeEllipse reads its box from them; a rectangle instead
        // gets its extents from the corners.
        SetExtents(l, t, ClampToInt(int64_t{r} - l), ClampToInt(int64_t{b} - t));
        MakeEllipse();
        break;
    case stPolygon: break;
    }
}

void THotSpotShape::UpdateExtents()
{
    if (FPoints.size() < 3) return;
    double minX = FPoints[0].x(), maxX = minX, minY = FPoints[0].y(), maxY = minY;
    for (const QPointF& p : FPoints) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    FX = RoundHalfEven(minX);
    FY = RoundHalfEven(minY);
    // The width is the difference of the rounded edges, not the rounded difference, so Right lands
    // on the rounded maximum: 0.6 to 3.4 gives X 1 and Width 2.
    FWidth = ClampToInt(int64_t{RoundHalfEven(maxX)} - FX);
    FHeight = ClampToInt(int64_t{RoundHalfEven(maxY)} - FY);

    FAnchorMinX = FAnchorMaxX = FPoints[0].x();
    FAnchorMinY = FAnchorMaxY = FPoints[0].y();
    // Vertices 0, 3, 6 and so on are the on-curve points of a Bezier path; the two between each
    // pair are control points, which count towards the extents above but not here.
    for (std::size_t i = 3; i < FPoints.size(); i += 3) {
        FAnchorMinX = std::min(FAnchorMinX, FPoints[i].x());
        FAnchorMaxX = std::max(FAnchorMaxX, FPoints[i].x());
        FAnchorMinY = std::min(FAnchorMinY, FPoints[i].y());
        FAnchorMaxY = std::max(FAnchorMaxY, FPoints[i].y());
    }
}

void THotSpotShape::SetPoints(const TPoints& Source)
{
    if (Source.size() < 3) return;
    // Points() hands out the own array, so a caller may pass it straight back; then just the
    // extents are renewed.
    if (&Source != &FPoints) FPoints = Source;
    UpdateExtents();
}

// Turns by the difference between the recorded and the new angle, so FAngle must describe the
// vertices as they stand. As y grows downwards, larger angles turn counter-clockwise on screen:
// from 0 to 90, t is -90 degrees and a vertex 10 right of the centre ends 10 above it.
void THotSpotShape::Rotate(int NewAngle)
{
    if (NewAngle == FAngle) return;
    const double t = static_cast<double>(static_cast<int64_t>(FAngle) - NewAngle) *
                     std::numbers::pi / 180.0;
    const double cx = FX + FWidth / 2.0, cy = FY + FHeight / 2.0;
    const double c = std::cos(t), s = std::sin(t);
    for (QPointF& p : FPoints) {
        const double dx = p.x() - cx, dy = p.y() - cy;
        p = QPointF(cx + dx * c - dy * s, cy + dx * s + dy * c);
    }
    FAngle = NewAngle;
    UpdateExtents();
}

void THotSpotShape::MakeEllipse()
{
    const double x = FX, y = FY, w = FWidth, h = FHeight;
    // EllipseK is half the usual constant because it multiplies the full width: for w 100, kw is
    // about 27.6, which is 0.5523 times the radius 50.
    const double cx = x + w / 2.0, cy = y + h / 2.0, kw = w * EllipseK, kh = h * EllipseK;
    // Four Bezier segments run from the left vertex over the top, right and bottom, and the last
    // point repeats the first to close the path.
    FPoints = {{x, cy},          {x, cy - kh},     {cx - kw, y},     {cx, y},     {cx + kw, y},
              {x + w, cy - kh}, {x + w, cy},      {x + w, cy + kh}, {cx + kw, y + h},
              {cx, y + h},      {cx - kw, y + h}, {x, cy + kh},     {x, cy}};
    if (FAngle != 0) {
        const int turned = FAngle;
        // The new vertices are unturned, so the recorded angle must be 0 for Rotate to apply the
        // whole turn; otherwise it would see no change and return.
        FAngle = 0;
        Rotate(turned);
    } else {
        UpdateExtents();
    }
}

// Both edges count as inside, so X 10 with Width 5 accepts 10 to 15, one column more than
// ExtentsBox covers.
bool THotSpotShape::InExtents(int64_t x, int64_t y, int64_t margin) const
{
    // A negative Width or Height (Right written left of X, say) still spans its box.
    const auto [left, right] = std::minmax({int64_t{FX}, int64_t{FX} + FWidth});
    const auto [top, bottom] = std::minmax({int64_t{FY}, int64_t{FY} + FHeight});
    return InRange(x, left - margin, right + margin) && InRange(y, top - margin, bottom + margin);
}

uint8_t THotSpotShape::HitTest(int x, int y) const
{
    switch (FShapeType) {
    case stRectangle: return InExtents(x, y, 0) ? 1 : 0;
    case stEllipse: return HitTestEllipse(x, y);
    case stPolygon: return HitTestPolygon(x, y);
    }
    return 0;
}

uint8_t THotSpotShape::HitTestEllipse(int x, int y) const
{
    if (FWidth == 0 || FHeight == 0) return 0;
    if (!InExtents(x, y, 2)) return 0;
    // The semi-axes come from the on-curve vertices 0, 3, 6 and 9; an outline without them
    // (not made by MakeEllipse) is never hit.
    if (FPoints.size() < 10) return 0;
    // Half the distance between opposite vertices is the semi-axis whatever the angle, since
    // turning keeps lengths.
    const double a = std::hypot(FPoints[6].x() - FPoints[0].x(), FPoints[6].y() - FPoints[0].y()) / 2;
    const double b = std::hypot(FPoints[3].x() - FPoints[9].x(), FPoints[3].y() - FPoints[9].y()) / 2;
    // Written as a negated comparison so that NaN is refused too.
    if (!(a > 0) || !(b > 0)) return 0;
    const QPointF centre = AnchorCentre();
    const double dx = x - centre.x(), dy = y - centre.y(), f = FAngle * std::numbers::pi / 180.0;
    // Undoes the turn made by Rotate: at 90 degrees, a pointer 10 above the centre gives u 10 and
    // w 0.
    const double u = dx * std::cos(f) - dy * std::sin(f);
    const double w = dx * std::sin(f) + dy * std::cos(f);
    const double q = u * u / (a * a) + w * w / (b * b);
    // q is 1 on the curve. With a semi-axis of 50, the rim band runs along that axis from about
    // 46.1 to 53.6, though the extents check above has already cut it off 2 pixels outside the
    // box.
    if (std::fabs(q - 1) < 0.15) return 2;
    return q < 1 ? 1 : 0;
}

uint8_t THotSpotShape::HitTestPolygon(int x, int y) const
{
    if (FPoints.size() < 3) return 0;
    if (!InExtents(x, y, 0)) return 0;
    // The test segment runs along the pointer's row to x = 1000. An outline whose extents span
    // that column would contain the segment's far end and invert the count, so its segment
    // ends just beyond its right edge instead.
    const auto [left, right] = std::minmax({int64_t{FX}, int64_t{FX} + FWidth});
    // The end lies outside the extents and the pointer inside them, so the segment never has zero
    // length. For an outline from 1100 to 1300 it runs leftwards to 1000, which counts crossings
    // just as well.
    const int64_t endX = InRange(PolygonRayEndX, left, right) ? right + 1 : PolygonRayEndX;
    const TPoint64 p{x, y}, q{endX, y};
    // SegmentsIntersect(p, q, from, to) for every edge, with each vertex rounded once per test
    // and its side of the test segment computed once for both of its edges. Nothing is kept
    // between tests.
    const TPoint64 first = Point64(RoundVertex(FPoints[0]));
    const int firstSide = Orientation64(p, q, first);
    TPoint64 from = first;
    int fromSide = firstSide;
    int crossings = 0;
    // Runs one step past the last vertex to take the edge back to the first.
    for (std::size_t i = 1; i <= FPoints.size(); ++i) {
        const bool closing = i == FPoints.size();
        const TPoint64 to = closing ? first : Point64(RoundVertex(FPoints[i]));
        const int toSide = closing ? firstSide : Orientation64(p, q, to);
        // An edge crosses when its ends lie on different sides of the segment and the segment's
        // ends on different sides of the edge. For a square from 0 to 10 and the pointer at (5,5),
        // the right edge alone passes both tests, so the count is 1, inside.
        if (fromSide != toSide && Orientation64(from, to, p) != Orientation64(from, to, q)) ++crossings;
        from = to;
        fromSide = toSide;
    }
    return crossings % 2;
}

void THotSpotShape::Draw(TCanvas& Canvas) const
{
    std::vector<QPoint> v = RoundVertices(FPoints);
    if (FShapeType == stEllipse) {
        // A Bezier path is one start point plus three per segment; extra points are left out.
        if (v.size() < 4) return;
        // For example, 15 points are cut to 1 + 14 / 3 * 3 = 13.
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

// Since a point on the line counts as -1, touching depends on the side: against (0,0)-(10,0), the
// segment (5,0)-(5,5) crosses but (5,0)-(5,-5) does not.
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
