/*
 * Paints sockets, headers and port openings as layered shapes: a body or shell first, the dark
 * opening over it, then contacts, keys or caps on top. Repeated contacts are spaced by dividing
 * the free width by their number, so the counts passed in must be positive where they act as
 * divisors. Just the card socket adapts to a body standing upright, by drawing its inside along a
 * turned axis; the others are laid out in the photograph's own directions. Each method that sets
 * pens, brushes or transforms directly restores the painter before it returns.
 */
#include "ConnectorPainter.h"

#include "Shading.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace {

const QColor SlitColour(14, 13, 12);
const QColor ContactGold(196, 160, 78);
const QColor Ivory(228, 222, 200);

// Maps a rectangle drawn along x (length) and y (width) onto the body's long axis.
QTransform AlongLongAxis(const QRectF& Body)
{
    QTransform t;
    // For a tall body the origin moves to the top right corner and the axes turn clockwise, so x
    // runs down and y runs left. With a body 10 x 80 at (5, 20), the point (0, 0) lands on (15,
    // 20) and (80, 10) on (5, 100). A square body is not turned.
    if (Body.height() > Body.width()) {
        t.translate(Body.left() + Body.width(), Body.top());
        t.rotate(90);
    } else {
        t.translate(Body.left(), Body.top());
    }
    return t;
}

// A trapezoid whose lower edge is shorter by Slant at both ends; Slant must stay under half the
// width or the sides cross.
QPolygonF DShape(const QRectF& r, double Slant)
{
    return QPolygonF({r.topLeft(), r.topRight(), QPointF(r.right() - Slant, r.bottom()),
                      QPointF(r.left() + Slant, r.bottom())});
}

}  // namespace

void TConnectorPainter::CardSocket(const QRectF& Body, const QColor& Plastic, const std::vector<double>& Keys)
{
    // The block is drawn before the transform is set, so its shading follows the photograph's
    // directions whichever way the socket lies.
    ShadedBlock(P, Body, Plastic, 0.8, 0.35);
    const double length = std::max(Body.width(), Body.height());
    const double width = std::min(Body.width(), Body.height());
    // The slit is 28 percent of the width but at least 1.6: a width of 8 gives 2.24, a width of 5
    // the minimum. That minimum leaves 0.6 free between the two rows of fingers.
    const double slit = std::max(1.6, width * 0.28);
    const double y0 = (width - slit) / 2;
    P.save();
    // From here on x runs along the socket and y across it, for both directions of the body.
    P.setTransform(AlongLongAxis(Body), true);
    P.setPen(Qt::NoPen);
    P.setBrush(SlitColour);
    P.drawRect(QRectF(2.2, y0, length - 4.4, slit));
    // Contact fingers along both walls of the slit, a pitch of about a millimetre.
    P.setBrush(WithAlpha(ContactGold, 170));
    for (double x = 3.0; x < length - 3.0; x += 1.3) {
        P.drawRect(QRectF(x, y0 + 0.05, 0.55, 0.45));
        P.drawRect(QRectF(x, y0 + slit - 0.5, 0.55, 0.45));
    }
    // The wall facing the light shows its top edge.
    P.setPen(QPen(WithAlpha(Mix(Plastic, Qt::white, 0.4), 150), 0.5));
    // This is the lower wall of a lying socket and the left wall of an upright one.
    P.drawLine(QPointF(2.2, y0 + slit + 0.2), QPointF(length - 2.2, y0 + slit + 0.2));
    P.setPen(Qt::NoPen);
    P.setBrush(Plastic);
    // Keys are fractions of the length, counted from the left or, on an upright socket, from the
    // top. At 0.25 of a length of 80 the bridge covers 19.1 to 20.9. They come last because they
    // must hide the slit and the fingers under them; an empty list leaves the slit whole.
    for (double k : Keys) P.drawRect(QRectF(k * length - 0.9, y0 - 0.2, 1.8, slit + 0.4));
    P.restore();
}

void TConnectorPainter::Latch(const QRectF& Body)
{
    ShadedBlock(P, Body, Ivory, 0.6, 0.5);
    P.save();
    P.setPen(QPen(WithAlpha(Mix(Ivory, Qt::black, 0.45), 200), 0.6));
    const double mid = Body.center().x();
    // The line is upright whatever the body's shape, and stops 1.2 short of both ends.
    P.drawLine(QPointF(mid, Body.top() + 1.2), QPointF(mid, Body.bottom() - 1.2));
    P.restore();
}

void TConnectorPainter::RetentionPost(const QRectF& Body)
{
    ShadedBlock(P, Body, QColor(34, 32, 30), 1.2, 0.5);
    P.save();
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(10, 10, 10));
    // The groove takes 30 percent of the width and ends 2 from the top and bottom. The two discs
    // are painted after it and cover its ends.
    const double groove = Body.width() * 0.3;
    P.drawRect(QRectF(Body.center().x() - groove / 2, Body.top() + 2, groove, Body.height() - 4));
    P.setBrush(QColor(70, 68, 64));
    P.drawEllipse(QPointF(Body.center().x(), Body.top() + 2.2), 1.0, 1.0);
    P.drawEllipse(QPointF(Body.center().x(), Body.bottom() - 2.2), 1.0, 1.0);
    P.restore();
}

void TConnectorPainter::ShroudedHeader(const QRectF& Body, int Columns, const QColor& Plastic)
{
    ShadedBlock(P, Body, Plastic, 0.7, 0.35);
    // The inset of 1.7 is the thickness of the walls. The pins are spread inside this cavity, not
    // over the whole body.
    const QRectF cavity = Body.adjusted(1.7, 1.7, -1.7, -1.7);
    P.save();
    P.setPen(Qt::NoPen);
    P.setBrush(SlitColour);
    P.drawRect(cavity);
    // The key notch in the middle of the lower wall.
    P.drawRect(QRectF(Body.center().x() - 2.5, cavity.bottom() - 0.2, 5, 1.9));
    const double pitch = cavity.width() / Columns;
    for (int c = 0; c < Columns; ++c) {
        for (int r = 0; r < 2; ++r) {
            // Pins are centred in their columns, with the two rows at 28 and 72 percent of the
            // cavity's height. A cavity 40 wide with 20 columns has a pitch of 2 and its first pin
            // 1 from the left wall.
            const QPointF pin(cavity.left() + pitch * (c + 0.5), cavity.top() + cavity.height() * (r ? 0.72 : 0.28));
            // Gradient coordinates are absolute here, so each pin needs its own gradient to be lit
            // alike.
            QRadialGradient shine(pin - QPointF(0.2, 0.2), 0.7);
            shine.setColorAt(0, QColor(255, 236, 170));
            shine.setColorAt(1, QColor(150, 118, 50));
            P.setBrush(shine);
            P.drawEllipse(pin, 0.55, 0.55);
        }
    }
    P.restore();
}

void TConnectorPainter::PowerConnector(const QRectF& Body, int Columns, int Rows, const QColor& Plastic)
{
    ShadedBlock(P, Body, Plastic, 0.8, 0.45);
    P.save();
    // A border of 1 is kept all round before the rest is divided. A body 12 x 42 with 2 columns
    // and 10 rows has steps of 5 x 4, and each opening is 4.1 x 3.1 after its 0.45 margins.
    const double w = (Body.width() - 2) / Columns, h = (Body.height() - 2) / Rows;
    for (int c = 0; c < Columns; ++c) {
        for (int r = 0; r < Rows; ++r) {
            const QRectF cell(Body.left() + 1 + c * w + 0.45, Body.top() + 1 + r * h + 0.45, w - 0.9, h - 0.9);
            P.setPen(QPen(Mix(Plastic, Qt::black, 0.3), 0.4));
            P.setBrush(QColor(40, 36, 30));
            P.drawRoundedRect(cell, 0.6, 0.6);
            P.setPen(Qt::NoPen);
            P.setBrush(QColor(150, 140, 120));
            P.drawRect(QRectF(cell.center().x() - 0.5, cell.center().y() - 0.5, 1.0, 1.0));
        }
    }
    // Latch tab on the side facing the board's edge.
    ShadedBlock(P, QRectF(Body.right() - 0.5, Body.center().y() - 3, 2.0, 6), Plastic, 0.4, 0.4);
    P.restore();
}

void TConnectorPainter::PinHeader(QPointF TopLeft, int Columns, int Rows, double Pitch,
                                  const std::vector<int>& CappedColumns)
{
    P.save();
    P.setPen(Qt::NoPen);
    for (int c = 0; c < Columns; ++c) {
        for (int r = 0; r < Rows; ++r) {
            // TopLeft is the corner of the grid, not the first pin: with a pitch of 3 the first
            // pin lies 1.5 right and 1.5 down from it.
            const QPointF centre = TopLeft + QPointF((c + 0.5) * Pitch, (r + 0.5) * Pitch);
            P.setBrush(QColor(22, 22, 22));
            P.drawRect(QRectF(centre.x() - Pitch / 2 + 0.15, centre.y() - Pitch / 2 + 0.15, Pitch - 0.3, Pitch - 0.3));
            P.setBrush(QColor(226, 196, 110));
            P.drawRect(QRectF(centre.x() - 0.45, centre.y() - 0.45, 0.9, 0.9));
        }
    }
    // Caps come after all pins because they cover them. Entries count columns from zero and must
    // be below Columns. A cap spans every row of its column and 0.3 beyond at both ends; even
    // columns get blue caps, odd ones dark caps.
    for (int c : CappedColumns) {
        const QRectF cap(TopLeft.x() + c * Pitch + 0.1, TopLeft.y() - 0.3, Pitch - 0.2, Rows * Pitch + 0.6);
        ShadedBlock(P, cap, c % 2 ? QColor(30, 30, 34) : QColor(30, 60, 150), 0.5, 0.6);
    }
    P.restore();
}

void TConnectorPainter::Shell(const QPolygonF& Outline)
{
    // The sheen runs across the bounding box, so it fits an outline of any shape without knowing
    // its corners.
    const QRectF box = Outline.boundingRect();
    P.save();
    QLinearGradient sheen(box.topLeft(), box.bottomRight());
    sheen.setColorAt(0, QColor(214, 216, 218));
    sheen.setColorAt(0.5, QColor(168, 170, 174));
    sheen.setColorAt(1, QColor(122, 124, 128));
    P.setPen(QPen(QColor(90, 92, 96), 0.7));
    P.setBrush(sheen);
    P.drawPolygon(Outline);
    P.restore();
}

void TConnectorPainter::RoundSocket(QPointF Centre, double Radius, const QColor& Insulator)
{
    P.save();
    QRadialGradient rim(Centre - QPointF(Radius * 0.4, Radius * 0.4), Radius * 1.3);
    rim.setColorAt(0, QColor(235, 236, 238));
    rim.setColorAt(1, QColor(110, 112, 116));
    P.setPen(QPen(QColor(70, 70, 74), 0.5));
    P.setBrush(rim);
    P.drawEllipse(Centre, Radius, Radius);
    // The face covers the inner 76 percent and leaves the metal as a rim.
    const double inner = Radius * 0.76;
    QRadialGradient face(Centre - QPointF(inner * 0.3, inner * 0.3), inner * 1.2);
    face.setColorAt(0, Mix(Insulator, Qt::white, 0.25));
    face.setColorAt(1, Mix(Insulator, Qt::black, 0.35));
    P.setPen(Qt::NoPen);
    P.setBrush(face);
    P.drawEllipse(Centre, inner, inner);
    // Six contact holes round the centre key, as on the mini-DIN face.
    P.setBrush(QColor(8, 8, 8));
    const double holes[6][2] = {{-0.55, -0.15}, {0.55, -0.15}, {-0.62, 0.3}, {0.62, 0.3}, {-0.25, 0.6}, {0.25, 0.6}};
    // Positions are fractions of the face's radius, with y downwards. With Radius 10 the face is
    // 7.6, so the first hole lies 4.18 left of the centre and 1.14 above it. The holes keep a
    // radius of 0.5 at any size.
    for (const auto& h : holes) P.drawEllipse(Centre + QPointF(h[0], h[1]) * inner, 0.5, 0.5);
    P.drawRect(QRectF(Centre.x() - 0.7, Centre.y() - inner * 0.85, 1.4, inner * 0.5));
    P.setBrush(Mix(Insulator, Qt::white, 0.15));
    P.drawRect(QRectF(Centre.x() - 0.8, Centre.y() - 0.2, 1.6, 1.2));
    P.restore();
}

void TConnectorPainter::FlatSocket(const QRectF& Opening)
{
    P.save();
    P.setPen(QPen(QColor(235, 236, 238), 0.6));
    P.setBrush(QColor(12, 12, 14));
    P.drawRoundedRect(Opening, 0.6, 0.6);
    const QRectF tongue(Opening.left() + 1.4, Opening.top() + 1.1, Opening.width() - 2.8, Opening.height() * 0.38);
    ShadedBlock(P, tongue, QColor(226, 226, 220), 0.3, 0.5);
    P.setPen(Qt::NoPen);
    P.setBrush(ContactGold);
    for (int i = 0; i < 4; ++i)
        P.drawRect(QRectF(tongue.left() + tongue.width() * (0.14 + 0.22 * i), tongue.bottom() - 0.2, 1.6, 0.7));
    // The shell's spring tabs on the upper edge.
    P.setBrush(QColor(250, 250, 250));
    P.drawRect(QRectF(Opening.left() + Opening.width() * 0.25, Opening.top() - 0.3, 1.4, 0.7));
    P.drawRect(QRectF(Opening.left() + Opening.width() * 0.7, Opening.top() - 0.3, 1.4, 0.7));
    P.restore();
}

void TConnectorPainter::DSub(const QRectF& Shell, int TopPins, bool Female)
{
    P.save();
    const double slant = Shell.height() * 0.3;
    QLinearGradient sheen(Shell.topLeft(), Shell.bottomLeft());
    sheen.setColorAt(0, QColor(240, 240, 242));
    sheen.setColorAt(1, QColor(130, 132, 136));
    P.setPen(QPen(QColor(70, 72, 76), 0.6));
    P.setBrush(sheen);
    P.drawPolygon(DShape(Shell, slant));
    const QRectF inner = Shell.adjusted(1.3, 1.2, -1.3, -1.2);
    P.setPen(Qt::NoPen);
    P.setBrush(Female ? QColor(28, 26, 30) : QColor(18, 18, 20));
    P.drawPolygon(DShape(inner, slant * 0.85));
    // A margin of 1.25 at each end keeps the pins off the slanted sides. An inner width of 12.5
    // with 5 top pins gives a pitch of 2.
    const double pitch = (inner.width() - 2.5) / TopPins;
    for (int row = 0; row < 2; ++row) {
        // The lower row has one pin less and is shifted by half a pitch, so its pins sit between
        // the upper ones: TopPins 5 makes 5 + 4 = 9 pins, 13 makes 25.
        const int pins = TopPins - row;
        const double y = inner.top() + inner.height() * (row ? 0.7 : 0.32);
        const double x0 = inner.left() + 1.25 + pitch * (0.5 + 0.5 * row);
        for (int i = 0; i < pins; ++i) {
            const QPointF at(x0 + i * pitch, y);
            // A female connector gets holes, each a dark dot in a lighter ring; a male one gets
            // bright pins.
            if (Female) {
                P.setBrush(QColor(90, 86, 92));
                P.drawEllipse(at, 0.7, 0.7);
                P.setBrush(QColor(4, 4, 4));
                P.drawEllipse(at, 0.42, 0.42);
            } else {
                P.setBrush(QColor(250, 226, 150));
                P.drawEllipse(at, 0.55, 0.55);
            }
        }
    }
    P.restore();
}

void TConnectorPainter::HexPost(QPointF Centre, double Radius)
{
    QPolygonF hex;
    for (int i = 0; i < 6; ++i) {
        // Starting at 30 degrees puts corners at the top and bottom and flat sides left and right.
        // Radius reaches the corners, so a post of Radius 3 is about 5.2 wide across the flats.
        const double a = std::numbers::pi / 3 * i + std::numbers::pi / 6;
        hex << Centre + QPointF(std::cos(a), std::sin(a)) * Radius;
    }
    P.save();
    QLinearGradient sheen(Centre - QPointF(Radius, Radius), Centre + QPointF(Radius, Radius));
    sheen.setColorAt(0, QColor(245, 245, 240));
    sheen.setColorAt(1, QColor(105, 104, 100));
    P.setPen(QPen(QColor(60, 60, 60), 0.5));
    P.setBrush(sheen);
    P.drawPolygon(hex);
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(20, 20, 20));
    P.drawEllipse(Centre, Radius * 0.42, Radius * 0.42);
    P.restore();
}
