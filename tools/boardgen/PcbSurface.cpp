/*
 * Paints a bare circuit board over an image in three layers: mottled green mask, bundles of
 * parallel traces, then scattered vias. Each layer draws its random values from the shared R, so
 * the order of the layers and of the draws inside them shapes the resulting board. Traces are
 * built as a centre line of 45-degree steps, and OffsetPolyline derives the neighbours from it.
 */
#include "PcbSurface.h"

#include "BoardRandom.h"
#include "Shading.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

const QColor MaskGreen(26, 86, 46);
const QColor TraceGreen(70, 150, 82);
const QColor ViaRing(78, 146, 86);

QPointF Direction(int Eighths)
{
    // Heading 0 points right and 2 points down, as y grows downwards. Rounding to nine decimals
    // turns residues such as cos(90°) = 6e-17 into 0, so straight runs stay exactly on the axis.
    const double a = Eighths * std::numbers::pi / 4;
    return {std::round(std::cos(a) * 1e9) / 1e9, std::round(std::sin(a) * 1e9) / 1e9};
}

QPointF Normal(QPointF From, QPointF To)
{
    const QPointF d = To - From;
    const double length = std::hypot(d.x(), d.y());
    // The direction turned by a quarter: (1, 0) gives (0, 1). Coincident points give a zero vector
    // instead of a division by zero.
    return length > 0 ? QPointF(-d.y() / length, d.x() / length) : QPointF();
}

// The polyline moved sideways by Offset, mitred at the bends so parallel traces stay parallel.
QPolygonF OffsetPolyline(const std::vector<QPointF>& Line, double Offset)
{
    // Line needs at least two points, because the first one looks ahead to its successor.
    QPolygonF out;
    for (std::size_t i = 0; i < Line.size(); ++i) {
        const QPointF before = i > 0 ? Normal(Line[i - 1], Line[i]) : Normal(Line[i], Line[i + 1]);
        const QPointF after = i + 1 < Line.size() ? Normal(Line[i], Line[i + 1]) : before;
        QPointF mitre = before + after;
        const double length = std::hypot(mitre.x(), mitre.y());
        mitre /= length;
        // The cosine of half the bend. Dividing by it lengthens the shift at corners: for a
        // 45-degree bend it is about 0.924, so an offset of 2 becomes 2.165 and the distance
        // between traces holds.
        const double along = QPointF::dotProduct(mitre, before);
        out << Line[i] + mitre * (Offset / along);
    }
    return out;
}

}  // namespace

void TPcbSurface::Paint(QImage& Board)
{
    // The mask fills the whole image, so it has to come first.
    PaintMask(Board);
    QPainter p(&Board);
    p.setRenderHint(QPainter::Antialiasing);
    PaintTraces(p);
    PaintVias(p, 260);
}

void TPcbSurface::PaintMask(QImage& Board)
{
    Board.fill(MaskGreen);
    // The mask lies unevenly: a coarse random field blown up smoothly gives its mottling.
    QImage coarse(28, 19, QImage::Format_ARGB32);
    for (int y = 0; y < coarse.height(); ++y)
        for (int x = 0; x < coarse.width(); ++x)
            coarse.setPixelColor(x, y, Mix(QColor(18, 70, 36), QColor(56, 124, 70), R.Uniform(0, 1)));
    QPainter p(&Board);
    p.setOpacity(0.3);
    p.drawImage(Board.rect(), coarse.scaled(Board.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void TPcbSurface::PaintTraces(QPainter& P)
{
    // Bundles of parallel traces: mostly horizontal or vertical runs with 45-degree bends.
    for (int bundle = 0; bundle < 130; ++bundle) {
        const int traces = R.Chance(0.3) ? 1 : R.Int(2, 9);
        const double pitch = R.Chance(0.5) ? 1.6 : 2.0;
        // Only a lone trace can be a wide one; for bundles the second chance is not even drawn.
        const bool power = traces == 1 && R.Chance(0.35);
        // Even headings are horizontal or vertical; the added 1 starts about one bundle in eight
        // on a diagonal.
        int heading = R.Int(0, 3) * 2 + (R.Chance(0.12) ? 1 : 0);
        std::vector<QPointF> line{{R.Uniform(-10, P.device()->width() + 10), R.Uniform(-10, P.device()->height() + 10)}};
        for (int segment = R.Int(1, 4); segment > 0; --segment) {
            line.push_back(line.back() + Direction(heading) * R.Uniform(12, 95));
            // Adding 7 modulo 8 is one step back, so heading 0 turns to 7 or 1. Bends therefore
            // never exceed 45 degrees.
            heading = (heading + (R.Chance(0.5) ? 1 : 7)) % 8;
        }
        P.setPen(QPen(WithAlpha(TraceGreen, power ? 170 : 150), power ? 2.4 : 0.9, Qt::SolidLine,
                      Qt::RoundCap, Qt::MiterJoin));
        P.setBrush(Qt::NoBrush);
        for (int t = 0; t < traces; ++t) {
            // Centres the bundle on the line: four traces at pitch 2 lie at -3, -1, 1 and 3.
            const QPolygonF trace = OffsetPolyline(line, (t - (traces - 1) / 2.0) * pitch);
            P.drawPolyline(trace);
            if (R.Chance(0.5)) {
                // The pad's pen and brush must not leak into the next trace of the bundle.
                P.save();
                P.setPen(QPen(ViaRing, 0.55));
                P.setBrush(QColor(20, 52, 30));
                P.drawEllipse(trace.back(), 0.95, 0.95);
                P.restore();
            }
        }
    }
}

void TPcbSurface::PaintVias(QPainter& P, int Count)
{
    P.setPen(QPen(ViaRing, 0.55));
    P.setBrush(QColor(20, 52, 30));
    const double w = P.device()->width(), h = P.device()->height();
    for (int i = 0; i < Count; ++i) P.drawEllipse(QPointF(R.Uniform(0, w), R.Uniform(0, h)), 0.9, 0.9);
}
