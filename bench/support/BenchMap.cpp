/*
 * Builds repeatable test maps: a computed picture plus polygon outlines, either stars on a grid or
 * blobs stretched to a fixed table of boxes. List order is stacking order, so a later outline
 * counts as lying above an earlier one. Both factories therefore add all outlines first and search
 * for the probe points last, since the search for one outline reads those after it. Nothing here
 * is random, so equal arguments give equal maps. Changing Outlines afterwards leaves the stored
 * probe points as they were.
 */
#include "BenchMap.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace {

// A smooth, varied picture: no two neighbouring hot spots look alike.
QImage Photo(int W, int H)
{
    // RGB32 matches the 32-bit QRgb written through the row pointer, and qRgb sets full alpha. The
    // masks wrap each channel: at x = 37 red is 259 & 255 = 3.
    QImage image(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < W; ++x) row[x] = qRgb((x * 7) & 255, (y * 5) & 255, ((x + y) * 3) & 255);
    }
    return image;
}

// A star-like polygon of N vertices inside the cell (L, T, S, S).
TPoints Star(double L, double T, double S, int N)
{
    // The radius runs from 0.55 to 0.95 of half the cell, so a star stays inside its cell and
    // neighbours on the grid do not overlap. With S = 60 it lies between 16.5 and 28.5.
    TPoints points;
    const double cx = L + S / 2, cy = T + S / 2;
    for (int i = 0; i < N; ++i) {
        const double a = 2 * M_PI * i / N;
        const double r = S / 2 * (0.75 + 0.2 * std::sin(5 * a));
        points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return points;
}

// A blob of N vertices whose extents are exactly the box (X, Y, W, H): a wobbling ellipse
// stretched to the box.
TPoints Blob(int X, int Y, int W, int H, int N)
{
    // N also shifts the phase of the wobble, so blobs with different vertex counts differ in shape
    // and not just in detail.
    TPoints points;
    for (int i = 0; i < N; ++i) {
        const double a = 2 * M_PI * i / N;
        const double r = 0.8 + 0.2 * std::sin(3 * a + N);
        points.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    // The raw ellipse's real extents are measured, then mapped linearly so that its left edge
    // lands on X and its right edge on X + W. The division needs some extent both ways; the
    // table's smallest count, 5 vertices, gives that.
    const QRectF from = QPolygonF(QList<QPointF>(points.begin(), points.end())).boundingRect();
    for (QPointF& p : points)
        p = QPointF(X + (p.x() - from.left()) / from.width() * W, Y + (p.y() - from.top()) / from.height() * H);
    return points;
}

QPolygonF PolygonOf(const TPoints& Outline) { return QPolygonF(QList<QPointF>(Outline.begin(), Outline.end())); }

}  // namespace

const std::vector<TBenchMap::TBox>& TBenchMap::QuizTable()
{
    // The quiz's countries in hot-spot order: box (x, y, width, height) and vertex count.
    static const std::vector<TBox> table = {
        {151, 2, 90, 162, 153}, {183, 33, 48, 156, 93}, {207, 13, 71, 112, 73}, {255, 120, 31, 24, 21},
        {249, 140, 46, 28, 36}, {250, 159, 38, 27, 26}, {274, 151, 62, 57, 43}, {282, 177, 117, 86, 85},
        {314, 233, 23, 27, 20}, {274, 238, 74, 56, 54}, {300, 279, 46, 40, 31}, {294, 312, 44, 61, 69},
        {280, 314, 17, 31, 24}, {264, 276, 41, 46, 42}, {243, 291, 32, 24, 24}, {227, 278, 41, 35, 45},
        {175, 280, 104, 92, 86}, {168, 276, 36, 20, 30}, {198, 255, 52, 27, 49}, {165, 201, 63, 78, 70},
        {147, 215, 24, 28, 24}, {141, 237, 26, 20, 15}, {90, 243, 93, 94, 103}, {49, 320, 101, 85, 85},
        {87, 158, 49, 94, 100}, {55, 194, 35, 42, 33}, {12, 56, 48, 39, 54}, {289, 313, 23, 18, 13},
        {248, 239, 35, 24, 27}, {209, 233, 48, 27, 34}, {216, 184, 72, 62, 56}, {42, 338, 31, 55, 41},
        {226, 276, 21, 19, 24}, {164, 252, 4, 5, 5},
    };
    return table;
}

TBenchMap TBenchMap::QuizBlobs()
{
    // The picture holds all the boxes: they reach no further than x = 399 and y = 405.
    TBenchMap map;
    map.Picture = Photo(400, 407);
    for (const TBox& b : QuizTable()) map.Outlines.push_back(Blob(b.X, b.Y, b.Width, b.Height, b.Vertices));
    map.FindInsidePoints();
    return map;
}

TBenchMap TBenchMap::Make(int W, int H, int Count, int Vertices, int Long)
{
    TBenchMap map;
    map.Picture = Photo(W, H);
    // Picks a column count that makes cells nearly square. For 34 outlines on 400 x 407, the root
    // of 33.4 rounds up to 6 columns, 34 outlines then need 6 rows, and the cell is the smaller of
    // 66.7 and 67.8. Count must be at least 1, because columns is a divisor.
    const int columns = static_cast<int>(std::ceil(std::sqrt(double(Count) * W / H)));
    const int rows = (Count + columns - 1) / columns;
    const double cell = std::min(double(W) / columns, double(H) / rows);
    for (int i = 0; i < Count; ++i)
        map.Outlines.push_back(Star((i % columns) * cell, (i / columns) * cell, cell, Vertices + (i < Long)));
    map.FindInsidePoints();
    return map;
}

int TBenchMap::VertexCount() const
{
    int n = 0;
    for (const TPoints& o : Outlines) n += static_cast<int>(o.size());
    return n;
}

QPoint TBenchMap::FindInside(int I) const
{
    // Nearest the box's centre, a point two pixels clear of the outline's edges and of every
    // outline above it (later in the list), so that a hit test there finds I alone.
    const QPolygonF outline = PolygonOf(Outlines.at(I));
    // Rounded outwards to whole pixels; it serves both as the overlap filter and as the limit of
    // the search.
    const QRect box = outline.boundingRect().toAlignedRect();
    // Dropping outlines whose boxes miss this one cannot change the answer: a tested point must
    // first lie in this outline, and so outside theirs.
    std::vector<QPolygonF> above;
    for (std::size_t j = I + 1; j < Outlines.size(); ++j)
        if (QPolygonF a = PolygonOf(Outlines[j]); a.boundingRect().intersects(box)) above.push_back(std::move(a));
    const QPoint centre = outline.boundingRect().center().toPoint();
    auto clear = [&](QPoint p) {
        for (const QPoint d : {QPoint(0, 0), QPoint(2, 0), QPoint(-2, 0), QPoint(0, 2), QPoint(0, -2)}) {
            if (!outline.containsPoint(p + d, Qt::OddEvenFill)) return false;
            for (const QPolygonF& a : above)
                if (a.containsPoint(p + d, Qt::OddEvenFill)) return false;
        }
        return true;
    };
    // Walks square rings outwards from the centre: ring 0 is the centre, ring 1 its eight
    // neighbours. The max test skips the ring's interior, which earlier rounds have tried. Within
    // a ring the topmost, then leftmost, clear point wins.
    for (int ring = 0; ring <= std::max(box.width(), box.height()); ++ring)
        for (int dy = -ring; dy <= ring; ++dy)
            for (int dx = -ring; dx <= ring; ++dx)
                if (std::max(std::abs(dx), std::abs(dy)) == ring && clear(centre + QPoint(dx, dy)))
                    return centre + QPoint(dx, dy);
    // Reached when no point is clear, as for an outline wholly covered by later ones.
    return centre;
}

bool TBenchMap::Covers(int I, QPoint P) const
{
    return PolygonOf(Outlines.at(I)).containsPoint(P, Qt::OddEvenFill);
}

void TBenchMap::FindInsidePoints()
{
    // Rebuilt from empty and in list order, so that entry i belongs to outline i.
    FInside.clear();
    for (std::size_t i = 0; i < Outlines.size(); ++i) FInside.push_back(FindInside(int(i)));
}
