/*
 * Generates a picture and a grid of star outlines by formula, so equal arguments give equal maps.
 * Make sizes the cells from the picture and the count, then places one star in each cell in row
 * order.
 */
#include "BenchMap.h"

#include <QPolygonF>
#include <cmath>

namespace {

// A smooth, varied picture: no two neighbouring hot spots look alike.
QImage Photo(int W, int H)
{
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
    TPoints points;
    const double cx = L + S / 2, cy = T + S / 2;
    for (int i = 0; i < N; ++i) {
        const double a = 2 * M_PI * i / N;
        // The radius swings between 0.55 and 0.95 of half the cell. The star therefore stays
        // inside its cell and always covers the centre, which Inside relies on.
        const double r = S / 2 * (0.75 + 0.2 * std::sin(5 * a));
        points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return points;
}

}  // namespace

TBenchMap TBenchMap::Make(int W, int H, int Count, int Vertices, int Long)
{
    TBenchMap map;
    map.Picture = Photo(W, H);
    // For 400 x 407 and 34 outlines: the root of 33.4 is 5.8, so 6 columns, (34 + 5) / 6 = 6 rows,
    // and a cell of min(66.7, 67.8) = 66.7.
    const int columns = static_cast<int>(std::ceil(std::sqrt(double(Count) * W / H)));
    const int rows = (Count + columns - 1) / columns;
    const double cell = std::min(double(W) / columns, double(H) / rows);
    for (int i = 0; i < Count; ++i)
        map.Outlines.push_back(Star((i % columns) * cell, (i / columns) * cell, cell, Vertices + (i < Long)));
    return map;
}

int TBenchMap::VertexCount() const
{
    int n = 0;
    for (const TPoints& o : Outlines) n += static_cast<int>(o.size());
    return n;
}

QPoint TBenchMap::Inside(int I) const
{
    const TPoints& o = Outlines.at(I);
    return QPolygonF(QList<QPointF>(o.begin(), o.end())).boundingRect().center().toPoint();
}
