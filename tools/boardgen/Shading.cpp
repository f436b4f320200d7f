/*
 * Supplies the colour mixing, shaded faces and marking font that the drawing code shares.
 * ShadedBlock and MetalFace both derive their tones from one base colour through Mix, along a
 * gradient from top left to bottom right, and leave the painter's state as they found it.
 */
#include "Shading.h"

#include <QLinearGradient>
#include <QPainter>

QColor Mix(const QColor& A, const QColor& B, double T)
{
    // Adding 0.5 makes the cast round: 10 to 20 at T = 0.25 is 12.5, giving 13. T should lie in 0
    // to 1 to keep channels in range.
    auto channel = [T](int a, int b) { return int(a + (b - a) * T + 0.5); };
    return QColor(channel(A.red(), B.red()), channel(A.green(), B.green()),
                  channel(A.blue(), B.blue()), channel(A.alpha(), B.alpha()));
}

QColor WithAlpha(QColor Colour, int Alpha)
{
    Colour.setAlpha(Alpha);
    return Colour;
}

void ShadedBlock(QPainter& P, const QRectF& Body, const QColor& Colour, double Radius, double Gloss)
{
    P.save();
    QLinearGradient face(Body.topLeft(), Body.bottomRight());
    // The default gloss of 0.3 mixes in 0.12 + 0.075 = 0.195 of white.
    face.setColorAt(0, Mix(Colour, Qt::white, 0.12 + 0.25 * Gloss));
    face.setColorAt(0.45, Colour);
    face.setColorAt(1, Mix(Colour, Qt::black, 0.25));
    P.setPen(Qt::NoPen);
    P.setBrush(face);
    P.drawRoundedRect(Body, Radius, Radius);

    // Edges: the two facing the light shine, the two away from it fall into shade.
    const QRectF edge = Body.adjusted(0.45, 0.45, -0.45, -0.45);
    // The edge lines sit 0.45 inside the body, so half of the 0.8 stroke, 0.4, does not spill over
    // its sides.
    P.setBrush(Qt::NoBrush);
    P.setPen(QPen(WithAlpha(Mix(Colour, Qt::white, 0.3 + 0.3 * Gloss), 200), 0.8, Qt::SolidLine, Qt::FlatCap));
    // Stops short of the bottom by Radius, leaving the rounded corner where light meets shade
    // free.
    P.drawLine(QPointF(edge.left(), edge.bottom() - Radius), QPointF(edge.left(), edge.top()));
    P.drawLine(QPointF(edge.left(), edge.top()), QPointF(edge.right() - Radius, edge.top()));
    P.setPen(QPen(WithAlpha(Mix(Colour, Qt::black, 0.5), 220), 0.8, Qt::SolidLine, Qt::FlatCap));
    P.drawLine(QPointF(edge.right(), edge.top() + Radius), QPointF(edge.right(), edge.bottom()));
    P.drawLine(QPointF(edge.right(), edge.bottom()), QPointF(edge.left() + Radius, edge.bottom()));
    P.restore();
}

void MetalFace(QPainter& P, const QRectF& Body, const QColor& Colour, double Radius)
{
    P.save();
    QLinearGradient sheen(Body.topLeft(), Body.bottomRight());
    sheen.setColorAt(0, Mix(Colour, Qt::white, 0.55));
    sheen.setColorAt(0.35, Colour);
    // A second, weaker bright band after the pure colour gives the look of polished metal.
    sheen.setColorAt(0.55, Mix(Colour, Qt::white, 0.25));
    sheen.setColorAt(1, Mix(Colour, Qt::black, 0.35));
    P.setPen(QPen(Mix(Colour, Qt::black, 0.45), 0.6));
    P.setBrush(sheen);
    P.drawRoundedRect(Body, Radius, Radius);
    P.restore();
}

QFont MarkingFont(double PixelSize, bool Bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // Qt wants a pixel size above zero, so 0.4 becomes 1 instead of rounding to 0.
    font.setPixelSize(qMax(1, qRound(PixelSize)));
    font.setStretch(QFont::SemiCondensed);
    font.setBold(Bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
