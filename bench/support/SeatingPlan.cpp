/*
 * Computes a seating plan from seat numbers alone. SeatBox turns a number into a position,
 * MakeSeats adds the shape type and any polygon outline, and Make paints floor, stage and seats in
 * that order, so later layers cover earlier ones. The picture and the seat list therefore agree.
 */
#include "SeatingPlan.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace {

// 10 x 5 blocks of 20 x 20 seats on an 18-pixel pitch, aisles between the blocks.
constexpr int Pitch = 18, SeatSide = 16, BlockSeats = 20, BlocksAcross = 10, BlocksDown = 5;
// The full plan fits: the last column ends at 20 + 199 x 18 + 9 x 40 + 16 = 3978 of 4000, and the
// last row at 2078, above the stage at 2500. Recheck both sums when changing a spacing.
constexpr int AisleX = 40, AisleY = 60, Left = 20, Top = 40;
constexpr int MaxSeats = BlockSeats * BlockSeats * BlocksAcross * BlocksDown;

// A floor whose every pixel differs from its neighbours', so a scrolled view cannot match by
// chance.
void PaintFloor(QImage& Picture)
{
    for (int y = 0; y < Picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(Picture.scanLine(y));
        // The mask of 127 keeps the floor's red below that of the seats, which starts at 150.
        for (int x = 0; x < Picture.width(); ++x) row[x] = qRgb((x * 7) & 127, (y * 5) & 127, ((x + y) * 3) & 127);
    }
}

QRect SeatBox(int I)
{
    // Rows run across all blocks, 200 seats each. Seat 4225 is row 21, column 25, past one aisle
    // each way: x = 20 + 450 + 40 = 510, y = 40 + 378 + 60 = 478.
    const int row = I / (BlockSeats * BlocksAcross), column = I % (BlockSeats * BlocksAcross);
    const int x = Left + column * Pitch + (column / BlockSeats) * AisleX;
    const int y = Top + row * Pitch + (row / BlockSeats) * AisleY;
    return QRect(x, y, SeatSide, SeatSide);
}

TPoints Polygon(const QRect& Box, int Vertices)
{
    TPoints points;
    const QPointF c = QRectF(Box).center();
    for (int v = 0; v < Vertices; ++v) {
        const double a = 2 * M_PI * v / Vertices;
        points.emplace_back(c.x() + 7.5 * std::cos(a), c.y() + 7.5 * std::sin(a));
    }
    return points;
}

}  // namespace

std::vector<TSeatingPlan::TSeat> TSeatingPlan::MakeSeats(int Count)
{
    std::vector<TSeat> seats;
    for (int i = 0; i < std::min(Count, MaxSeats); ++i) {
        const QRect box = SeatBox(i);
        const auto type = TSpotShapeType(i % 3);
        // Vertex counts cycle from 6 to 12: i / 3 = 6 gives 12, and 7 starts again at 6.
        seats.push_back({type, box, type == stPolygon ? Polygon(box, 6 + (i / 3) % 7) : TPoints()});
    }
    return seats;
}

TSeatingPlan TSeatingPlan::Make(int Count)
{
    TSeatingPlan plan;
    plan.Seats = MakeSeats(Count);
    plan.Picture = QImage(Width, Height, QImage::Format_RGB32);
    PaintFloor(plan.Picture);
    QPainter painter(&plan.Picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 200, 210));
    painter.drawRect(Width / 2 - 800, Height - 500, 1600, 400);  // the stage
    for (std::size_t i = 0; i < plan.Seats.size(); ++i) {
        const TSeat& seat = plan.Seats[i];
        // Red rises by one every 400 seats, from 150 to 199 for a full plan.
        painter.setBrush(QColor(150 + int(i / 400) % 100, 40, 60));
        // Seats of the other two types are both painted as the box less 2 pixels on each side, 12
        // x 12.
        if (seat.Type == stPolygon)
            painter.drawPolygon(QPolygonF(QList<QPointF>(seat.Outline.begin(), seat.Outline.end())));
        else
            painter.drawRect(seat.Box.adjusted(2, 2, -2, -2));
    }
    return plan;
}
