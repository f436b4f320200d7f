#pragma once
// Shading: the few lighting rules every drawn part shares. Light falls from the top left, so
// faces brighten towards that corner and edges facing it catch a highlight.
#include <QColor>
#include <QFont>
#include <QRectF>

class QPainter;

/** A + (B - A) * T, channel by channel, alpha included. */
QColor Mix(const QColor& A, const QColor& B, double T);
/** The same colour with another alpha (0 to 255). */
QColor WithAlpha(QColor Colour, int Alpha);
/** A flat-topped body (plastic or metal): graded top face, light top-left and dark
    bottom-right bevel. Gloss (0 to 1) is how strongly the face catches the light. */
void ShadedBlock(QPainter& P, const QRectF& Body, const QColor& Colour, double Radius = 0.8,
                 double Gloss = 0.3);
/** A polished metal face: a strong diagonal sheen over the colour. */
void MetalFace(QPainter& P, const QRectF& Body, const QColor& Colour, double Radius = 0.6);
/** The small sans-serif face of printed markings, PixelSize pixels high. */
QFont MarkingFont(double PixelSize, bool Bold = false);
