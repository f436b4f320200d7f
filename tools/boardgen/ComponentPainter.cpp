/*
 * Paints each component as a stack of opaque shapes, from the lowest to the highest, so the order
 * of the drawing calls decides what stays visible. Chips share one scheme: legs first, then the
 * shaded body, then the marks. Highlights sit towards the upper left and dark tones towards the
 * lower right, which keeps the round parts under one light. Methods that change the painter's
 * state themselves save and restore it, so components can be drawn in any order on the same
 * painter. Many details have fixed pixel sizes and do not grow with the body.
 */
#include "ComponentPainter.h"

#include "Shading.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace {

const QColor ChipBlack(38, 38, 41);
const QColor Tin(200, 200, 196);
const QColor MarkingInk(178, 178, 172);

}  // namespace

// Draws PerSide legs outside the top and bottom edges, and outside the left and right ones too if
// AllSides is set. Each edge is cut into PerSide equal cells with a leg centred in each. A body 20
// wide with 10 legs has a pitch of 2, and its first leg starts 0.725 from the left. A body that is
// not square gets a different pitch on its upright sides, since the count is the same.
void TComponentPainter::Legs(const QRectF& Body, int PerSide, bool AllSides, double Length)
{
    P.save();
    P.setPen(Qt::NoPen);
    P.setBrush(Tin);
    const double across = 0.55;
    auto row = [&](QPointF from, QPointF step, QSizeF leg) {
        for (int i = 0; i < PerSide; ++i) P.drawRect(QRectF(from + step * i, leg));
    };
    const double px = Body.width() / PerSide, py = Body.height() / PerSide;
    const double x0 = Body.left() + px / 2 - across / 2, y0 = Body.top() + py / 2 - across / 2;
    row({x0, Body.top() - Length}, {px, 0}, {across, Length});
    row({x0, Body.bottom()}, {px, 0}, {across, Length});
    if (AllSides) {
        row({Body.left() - Length, y0}, {0, py}, {Length, across});
        row({Body.right(), y0}, {0, py}, {Length, across});
    }
    P.restore();
}

void TComponentPainter::Marks(const QRectF& Area, const QStringList& Lines, const QColor& Ink, double PixelSize)
{
    P.save();
    P.setFont(MarkingFont(PixelSize));
    P.setPen(Ink);
    // An empty list would otherwise divide by zero. Lines share the height evenly, so three lines
    // in a height of 12 get 4 each.
    const double line = Area.height() / std::max<qsizetype>(1, Lines.size());
    for (qsizetype i = 0; i < Lines.size(); ++i)
        P.drawText(QRectF(Area.left(), Area.top() + line * i, Area.width(), line), Qt::AlignCenter, Lines[i]);
    P.restore();
}

// The marks take the middle 55 percent of the height, which keeps them clear of most of the corner
// with the dot. Their size is a seventh of the height held between 3 and 5: a body 28 high gets 4,
// one 14 high gets 3.
void TComponentPainter::FlatPack(const QRectF& Body, int LegsPerSide, const QStringList& Lines)
{
    Legs(Body, LegsPerSide, true, 1.8);
    ShadedBlock(P, Body, ChipBlack, 0.6, 0.2);
    P.save();
    P.setPen(QPen(QColor(70, 70, 74), 0.5));
    P.setBrush(QColor(30, 30, 32));
    P.drawEllipse(Body.topLeft() + QPointF(2.6, 2.6), 1.2, 1.2);
    P.restore();
    Marks(Body.adjusted(2, Body.height() * 0.25, -2, -Body.height() * 0.2), Lines, MarkingInk,
          std::clamp(Body.height() / 7, 3.0, 5.0));
}

void TComponentPainter::SmallOutline(const QRectF& Body, int LegsPerSide, const QString& Mark)
{
    // Legs come out of the long sides; the helper draws top and bottom, so turn tall chips.
    if (Body.height() > Body.width()) {
        P.save();
        P.translate(Body.center());
        P.rotate(90);
        // The turned body is centred on the new origin with its sides swapped, so 8 x 20 becomes
        // (-10, -4, 20, 8). It is no longer taller than wide, so the call recurses just once.
        // After the clockwise turn the dot on the left end appears at the top and the mark reads
        // downwards.
        SmallOutline(QRectF(-Body.height() / 2, -Body.width() / 2, Body.height(), Body.width()), LegsPerSide, Mark);
        P.restore();
        return;
    }
    Legs(Body, LegsPerSide, false, 1.3);
    ShadedBlock(P, Body, ChipBlack, 0.4, 0.2);
    P.save();
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(24, 24, 26));
    P.drawEllipse(QPointF(Body.left() + 1.3, Body.center().y()), 0.7, 0.7);
    P.restore();
    // The left margin is wider than the right one because the dot sits there. A body 5 high gets
    // marks of size 3.
    if (!Mark.isEmpty()) Marks(Body.adjusted(2, 0.5, -1, -0.5), {Mark}, MarkingInk, std::min(4.0, Body.height() * 0.6));
}

void TComponentPainter::LabelledCarrier(const QRectF& Body, const QStringList& Label)
{
    // The leg count follows from a pitch of at least 2.2: a width of 24 gives 10 legs. The upright
    // sides use the same count, which suits a nearly square body.
    Legs(Body, int(Body.width() / 2.2), true, 0.9);
    ShadedBlock(P, Body, ChipBlack, 0.8, 0.2);
    const QRectF paper = Body.adjusted(1.6, 1.6, -1.6, -1.6);
    ShadedBlock(P, paper, QColor(226, 224, 214), 0.3, 0.2);
    Marks(paper.adjusted(0.5, 0.5, -0.5, -paper.height() * 0.3), Label, QColor(40, 40, 90), 3.6);
    P.save();
    P.setPen(QPen(QColor(30, 30, 30), 0.45));
    // Bar gaps vary from 0.9 to just under 1.7 and depend on the position alone, so no random draw
    // is used up and the label repeats exactly. At x = 10, fmod(73, 0.8) is 0.2 and the next bar
    // comes 1.1 further on.
    for (double x = paper.left() + 1.5; x < paper.right() - 1.5; x += 0.9 + std::fmod(x * 7.3, 0.8))
        P.drawLine(QPointF(x, paper.bottom() - 3.2), QPointF(x, paper.bottom() - 1.0));
    P.restore();
}

void TComponentPainter::GridArrayChip(const QPolygonF& Corners, const QStringList& Lines)
{
    // The chip is drawn in a square of side 100, so coordinates read as percentages of its sides.
    // Corners must follow the same order as these points, or the chip comes out turned or
    // mirrored.
    const QPolygonF square({QPointF(0, 0), QPointF(100, 0), QPointF(100, 100), QPointF(0, 100)});
    QTransform onBoard;
    // No mapping exists for corners that do not span a proper quadrilateral; nothing is drawn
    // then, and the painter has not been touched yet.
    if (!QTransform::quadToQuad(square, Corners, onBoard)) return;
    P.save();
    // Combining with the current transform keeps whatever the caller has set. Pen widths and font
    // sizes are scaled as well: on a chip 40 pixels wide, a pen of 1.2 is about half a pixel.
    P.setTransform(onBoard, true);
    // Substrate, a laminate like the board's own but browner, with its capacitors.
    ShadedBlock(P, QRectF(0, 0, 100, 100), QColor(58, 66, 40), 3, 0.3);
    P.setPen(Qt::NoPen);
    // The capacitors lie between 3 and 6.5 from the top edge, above the cap that starts at 10, so
    // the cap does not hide them. The last one ends at 86.
    for (int i = 0; i < 6; ++i) {
        P.setBrush(QColor(150, 110, 70));
        P.drawRect(QRectF(10 + i * 14, 3, 6, 3.5));
        P.setBrush(Tin);
        P.drawRect(QRectF(10 + i * 14, 3, 1.5, 3.5));
        P.drawRect(QRectF(14.5 + i * 14, 3, 1.5, 3.5));
    }
    // Moulded cap with a pin-one triangle and the printed marks.
    QLinearGradient cap(QPointF(9, 9), QPointF(91, 91));
    cap.setColorAt(0, QColor(62, 62, 66));
    cap.setColorAt(0.5, QColor(36, 36, 39));
    cap.setColorAt(1, QColor(24, 24, 26));
    P.setBrush(cap);
    P.setPen(QPen(QColor(80, 80, 84), 1.2));
    P.drawRoundedRect(QRectF(9, 10, 82, 82), 4, 4);
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(190, 160, 80));
    P.drawPolygon(QPolygonF({QPointF(1.5, 1.5), QPointF(8, 1.5), QPointF(1.5, 8)}));
    P.setBrush(QColor(28, 28, 30));
    P.drawEllipse(QPointF(18, 20), 3.2, 3.2);
    P.restore();
    P.save();
    P.setTransform(onBoard, true);
    P.setFont(MarkingFont(10, true));
    P.setPen(QColor(190, 190, 184));
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        // The first line keeps the larger font, and the switch holds for all later lines. Rows are
        // 17 apart from 28 down; a fourth would span 79 to 95, past the cap's lower edge at 92.
        if (i == 1) P.setFont(MarkingFont(8.5));
        P.drawText(QRectF(12, 28 + 17 * i, 76, 16), Qt::AlignCenter, Lines[i]);
    }
    P.restore();
}

// The sleeve is painted as a full disc and the top as a smaller disc over it, which leaves the
// sleeve visible as a rim. With Radius 5 the top reaches 3.2.
void TComponentPainter::Capacitor(QPointF Centre, double Radius, const QColor& Sleeve)
{
    P.save();
    QRadialGradient sleeve(Centre - QPointF(Radius * 0.45, Radius * 0.45), Radius * 1.6);
    sleeve.setColorAt(0, Mix(Sleeve, Qt::white, 0.35));
    sleeve.setColorAt(0.6, Sleeve);
    sleeve.setColorAt(1, Mix(Sleeve, Qt::black, 0.4));
    P.setPen(QPen(Mix(Sleeve, Qt::black, 0.55), 0.5));
    P.setBrush(sleeve);
    P.drawEllipse(Centre, Radius, Radius);
    // Polarity stripe, seen on the rolled rim.
    P.setPen(Qt::NoPen);
    P.setBrush(Mix(Sleeve, QColor(220, 220, 215), 0.6));
    const QRectF rim(Centre.x() - Radius, Centre.y() - Radius, 2 * Radius, 2 * Radius);
    // Angles are in sixteenths of a degree, anticlockwise from three o'clock, so the wedge covers
    // 200 to 255 degrees at the lower left. The top drawn later hides its inner part and leaves
    // just a band on the rim.
    P.drawPie(rim.adjusted(0.3, 0.3, -0.3, -0.3), 200 * 16, 55 * 16);
    // Aluminium top with the scored vent.
    const double top = Radius * 0.64;
    QRadialGradient alu(Centre - QPointF(top * 0.4, top * 0.5), top * 1.5);
    alu.setColorAt(0, QColor(226, 228, 232));
    alu.setColorAt(0.5, QColor(168, 170, 176));
    alu.setColorAt(1, QColor(104, 106, 112));
    P.setPen(QPen(Mix(Sleeve, Qt::black, 0.6), 0.6));
    P.setBrush(alu);
    P.drawEllipse(Centre, top, top);
    // Small capacitors go without the vent lines, which would run together at that size.
    if (Radius > 3.5) {
        P.setPen(QPen(QColor(84, 86, 92, 220), 0.5));
        for (int i = 0; i < 3; ++i) {
            const double a = std::numbers::pi * (0.5 + 2.0 * i / 3);
            // The three lines point to 90, 210 and 330 degrees. The sine is negated because y
            // grows downwards, which makes the first line point up.
            P.drawLine(Centre, Centre + QPointF(std::cos(a), -std::sin(a)) * top * 0.7);
        }
    }
    // The rolled rim catches the light on its upper left.
    P.setPen(QPen(WithAlpha(Mix(Sleeve, Qt::white, 0.6), 170), 0.7));
    P.setBrush(Qt::NoBrush);
    P.drawArc(rim.adjusted(0.6, 0.6, -0.6, -0.6), 100 * 16, 80 * 16);
    P.restore();
}

void TComponentPainter::SurfaceMount(QPointF Centre, bool Vertical, bool IsCapacitor)
{
    // Two ends of 0.55 leave 1.3 of the 2.4 length in the body colour.
    const QSizeF size = Vertical ? QSizeF(1.3, 2.4) : QSizeF(2.4, 1.3);
    const QRectF body(Centre - QPointF(size.width() / 2, size.height() / 2), size);
    P.save();
    P.setPen(Qt::NoPen);
    P.setBrush(IsCapacitor ? QColor(164, 124, 78) : QColor(26, 26, 26));
    P.drawRect(body);
    P.setBrush(Tin);
    if (Vertical) {
        P.drawRect(QRectF(body.left(), body.top(), body.width(), 0.55));
        P.drawRect(QRectF(body.left(), body.bottom() - 0.55, body.width(), 0.55));
    } else {
        P.drawRect(QRectF(body.left(), body.top(), 0.55, body.height()));
        P.drawRect(QRectF(body.right() - 0.55, body.top(), 0.55, body.height()));
    }
    P.restore();
}

void TComponentPainter::Crystal(const QRectF& Body)
{
    // Half the shorter side as the radius makes the ends full half circles. The inner line is
    // inset by 1 and uses r - 1 to stay parallel, so the shorter side must be over 2.
    const double r = std::min(Body.width(), Body.height()) / 2;
    MetalFace(P, Body, QColor(188, 190, 194), r);
    P.save();
    P.setPen(QPen(QColor(120, 122, 126), 0.5));
    P.setBrush(Qt::NoBrush);
    P.drawRoundedRect(Body.adjusted(1, 1, -1, -1), r - 1, r - 1);
    P.restore();
}

void TComponentPainter::Toroid(QPointF Centre, double Radius)
{
    P.save();
    const double band = Radius * 0.45;
    // The ring is one thick pen stroke, centred so that its outer edge lands on Radius. With
    // Radius 10 the band is 4.5 and mid is 7.75, so copper covers 5.5 to 10. The brush stays empty
    // to leave the hole open.
    const double mid = Radius - band / 2;
    QRadialGradient copper(Centre - QPointF(Radius * 0.4, Radius * 0.4), Radius * 1.6);
    copper.setColorAt(0, QColor(236, 170, 100));
    copper.setColorAt(0.6, QColor(176, 102, 44));
    copper.setColorAt(1, QColor(100, 52, 20));
    P.setPen(QPen(QBrush(copper), band));
    P.setBrush(Qt::NoBrush);
    P.drawEllipse(Centre, mid, mid);
    // The winding: one turn every few degrees, dark gaps between shiny wire.
    P.setPen(QPen(QColor(70, 34, 12, 170), 0.45));
    for (int i = 0; i < 40; ++i) {
        const double a = 2 * std::numbers::pi * i / 40;
        const QPointF dir(std::cos(a), std::sin(a));
        P.drawLine(Centre + dir * (mid - band / 2), Centre + dir * (mid + band / 2));
    }
    P.restore();
}

void TComponentPainter::HeatSink(const QRectF& Body, int Fins)
{
    // The transistor's black body and legs show below the sink bolted to its tab.
    const QRectF transistor(Body.center().x() - 4, Body.bottom() - 1, 8, 4.5);
    P.save();
    P.setPen(Qt::NoPen);
    P.setBrush(Tin);
    for (int i = -1; i <= 1; ++i) P.drawRect(QRectF(Body.center().x() + i * 2.6 - 0.4, transistor.bottom(), 0.8, 2.2));
    P.restore();
    ShadedBlock(P, transistor, ChipBlack, 0.4, 0.3);
    ShadedBlock(P, Body, QColor(170, 172, 176), 0.6, 0.6);
    P.save();
    const double step = Body.width() / Fins;
    for (int i = 0; i < Fins; ++i) {
        // Each fin is a bright line at 30 percent of its step and a dark one at 75 percent. With a
        // width of 20 and 5 fins the first pair lies at 1.2 and 3.0. Fins must not be zero.
        const double x = Body.left() + step * (i + 0.5);
        P.setPen(QPen(QColor(236, 238, 240), 0.7));
        P.drawLine(QPointF(x - step * 0.2, Body.top() + 0.8), QPointF(x - step * 0.2, Body.bottom() - 0.8));
        P.setPen(QPen(QColor(80, 82, 86), 0.7));
        P.drawLine(QPointF(x + step * 0.25, Body.top() + 0.8), QPointF(x + step * 0.25, Body.bottom() - 0.8));
    }
    P.restore();
}

void TComponentPainter::CoinCell(QPointF Centre, double Radius)
{
    P.save();
    // Holder: a black ring with two feet, then the cell's polished face.
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(26, 26, 28));
    P.drawEllipse(Centre, Radius + 1.6, Radius + 1.6);
    QRadialGradient face(Centre - QPointF(Radius * 0.45, Radius * 0.5), Radius * 1.7);
    face.setColorAt(0, QColor(250, 250, 252));
    face.setColorAt(0.35, QColor(206, 208, 212));
    face.setColorAt(0.7, QColor(158, 160, 166));
    face.setColorAt(1, QColor(110, 112, 118));
    P.setPen(QPen(QColor(90, 92, 96), 0.5));
    P.setBrush(face);
    P.drawEllipse(Centre, Radius, Radius);
    P.setPen(QPen(QColor(240, 240, 244, 160), 0.5));
    P.setBrush(Qt::NoBrush);
    P.drawEllipse(Centre, Radius - 1.0, Radius - 1.0);
    P.setFont(MarkingFont(4.2, true));
    P.setPen(QColor(96, 98, 104));
    // The three text rows sit at fixed distances from the centre, the lowest ending 7.1 below it,
    // so the cell needs a radius larger than that to hold them.
    P.drawText(QRectF(Centre.x() - Radius, Centre.y() - 5.2, 2 * Radius, 5), Qt::AlignCenter, QStringLiteral("+"));
    P.setFont(MarkingFont(3.6));
    P.drawText(QRectF(Centre.x() - Radius, Centre.y() - 1.2, 2 * Radius, 4.5), Qt::AlignCenter, QStringLiteral("CR2032"));
    P.drawText(QRectF(Centre.x() - Radius, Centre.y() + 2.6, 2 * Radius, 4.5), Qt::AlignCenter, QStringLiteral("3V"));
    // Spring clip reaching in from the right.
    QLinearGradient clip(QPointF(0, Centre.y() - 2.4), QPointF(0, Centre.y() + 2.4));
    clip.setColorAt(0, QColor(236, 236, 238));
    clip.setColorAt(1, QColor(120, 122, 126));
    P.setPen(QPen(QColor(80, 80, 84), 0.4));
    P.setBrush(clip);
    // Drawn last to lie over cell and holder. With Radius 10 it runs from 6.2 to 13.1 right of the
    // centre, past the holder's edge at 11.6.
    P.drawRoundedRect(QRectF(Centre.x() + Radius * 0.62, Centre.y() - 2.4, Radius * 0.55 + 1.4, 4.8), 1, 1);
    P.restore();
}

void TComponentPainter::DipSwitch(const QRectF& Body, int Switches, unsigned On)
{
    ShadedBlock(P, Body, QColor(178, 38, 36), 0.6, 0.5);
    P.save();
    const double step = Body.width() / Switches;
    for (int i = 0; i < Switches; ++i) {
        const QRectF slot(Body.left() + step * i + step * 0.22, Body.top() + 1.2, step * 0.56, Body.height() - 2.4);
        // Pen and brush are set again for each slot, so the drawing of the previous lever cannot
        // affect it.
        P.setPen(Qt::NoPen);
        P.setBrush(QColor(40, 12, 12));
        P.drawRect(slot);
        // On = 5 sets switches 0 and 2, counted from the left. The lever fills the upper half of
        // its slot when on and the lower half when off. Switches must not exceed the number of
        // bits in On.
        const bool on = (On >> i) & 1u;
        const QRectF lever(slot.left(), on ? slot.top() : slot.center().y(), slot.width(), slot.height() / 2);
        ShadedBlock(P, lever, QColor(236, 236, 230), 0.2, 0.6);
    }
    P.restore();
}

void TComponentPainter::MountingHole(QPointF Centre, double Radius)
{
    P.save();
    P.setPen(QPen(QColor(230, 230, 220, 200), 0.6));
    P.setBrush(Qt::NoBrush);
    P.drawEllipse(Centre, Radius + 1.3, Radius + 1.3);
    QRadialGradient ring(Centre - QPointF(Radius * 0.5, Radius * 0.5), Radius * 1.6);
    ring.setColorAt(0, QColor(236, 232, 210));
    ring.setColorAt(1, QColor(140, 134, 112));
    P.setPen(Qt::NoPen);
    P.setBrush(ring);
    P.drawEllipse(Centre, Radius, Radius);
    // The hole is a dark disc painted on the plating, not a gap in the image. With Radius 4 it is
    // 2.2 wide from the centre, and the printed ring lies at 5.3.
    P.setBrush(QColor(16, 16, 16));
    P.drawEllipse(Centre, Radius * 0.55, Radius * 0.55);
    P.restore();
}
