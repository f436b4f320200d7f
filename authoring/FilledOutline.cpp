#include "FilledOutline.h"

#include "EdgeCrossings.h"
#include "OutlineParts.h"
#include "SvgImport.h"

#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace {

// Values this close to a whole number count as whole (transforms leave such noise).
constexpr double Noise = 1e-7;
// Qt's path clipper takes about a second for 30,000 crossings, and its time grows steeply.
constexpr std::size_t MaxCrossings = 10'000;

enum class TVertical { None, Down, Up };

TVertical VerticalEdge(const QPointF& From, const QPointF& To)
{
    if (From.x() != To.x() || From.y() == To.y()) return TVertical::None;
    return To.y() > From.y() ? TVertical::Down : TVertical::Up;
}

// The rings of one path as even-odd rings, without the repeated closing vertex.
std::vector<std::vector<QPointF>> RingsOf(const QPainterPath& Path)
{
    std::vector<std::vector<QPointF>> rings;
    for (const QPolygonF& polygon : Path.toSubpathPolygons()) {
        std::vector<QPointF> ring(polygon.begin(), polygon.end());
        if (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
        if (ring.size() >= 3) rings.push_back(std::move(ring));
    }
    return rings;
}

QPainterPath EvenOddPath(const TFilledShape& Shape)
{
    QPainterPath path;
    path.setFillRule(Shape.EvenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    for (const auto& ring : Shape.Rings) {
        path.addPolygon(QPolygonF(QList<QPointF>(ring.begin(), ring.end())));
        path.closeSubpath();
    }
    // Qt's path clipper resolves the fill rule (and any crossing edges) into rings that do
    // not cross, whose even-odd count answers as the rule did.
    return path.simplified();
}

// Rings whose even-odd count answers as the union of Shapes.
std::vector<std::vector<QPointF>> EvenOddRings(const std::vector<TFilledShape>& Shapes)
{
    // One even-odd shape already answers by parity: its vertices are kept as they are.
    if (Shapes.size() == 1 && Shapes.front().EvenOdd) return Shapes.front().Rings;
    if (!CrossingsWithin(Shapes, MaxCrossings))
        throw ESvgError(QStringLiteral("its edges cross more than %1 times, too often to resolve its fill").arg(MaxCrossings));
    QPainterPath united;
    for (const TFilledShape& shape : Shapes) {
        if (shape.Rings.empty()) continue;
        const QPainterPath path = EvenOddPath(shape);
        united = united.isEmpty() ? path : united.united(path);
    }
    return RingsOf(united);
}

}  // namespace

TPoints SnapRing(const std::vector<QPointF>& Ring)
{
    // Pixel (x, y) is hit-tested at the whole point (x, y); its centre is at (x + .5, y + .5).
    // A horizontal edge at a whole row y counts for the row below it, so rows whose centres lie
    // below an edge at c are those from ceil(c - .5). A vertical edge at a whole column X
    // counts a crossing for the pixels left of it: going down for x < X, going up for x <= X,
    // so down edges go to ceil(c - .5) and up edges one column less, floor(c - .5).
    TPoints snapped;
    const std::size_t n = Ring.size();
    snapped.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF& prev = Ring[(i + n - 1) % n];
        const QPointF& v = Ring[i];
        const QPointF& next = Ring[(i + 1) % n];
        const double x = v.x() - 0.5, y = v.y() - 0.5;
        const bool horizontal = prev.y() == v.y() || next.y() == v.y();
        TVertical vertical = VerticalEdge(prev, v);
        if (vertical == TVertical::None) vertical = VerticalEdge(v, next);
        const double sx = vertical == TVertical::Down ? std::ceil(x - Noise)
                          : vertical == TVertical::Up ? std::floor(x + Noise)
                                                      : std::floor(x + 0.5);
        const double sy = horizontal ? std::ceil(y - Noise) : std::floor(y + 0.5);
        const QPointF p(sx, sy);
        if (snapped.empty() || snapped.back() != p) snapped.push_back(p);
    }
    while (snapped.size() > 1 && snapped.front() == snapped.back()) snapped.pop_back();
    return snapped;
}

TPoints FilledOutline(const std::vector<TFilledShape>& Shapes)
{
    std::vector<TPoints> rings;
    for (const auto& ring : EvenOddRings(Shapes)) {
        TPoints snapped = SnapRing(ring);
        if (snapped.size() >= 3) rings.push_back(std::move(snapped));
    }
    if (rings.empty()) return {};
    if (rings.size() == 1) return rings.front();
    return JoinRings(rings);
}
