/*
 * Converts between HTML image maps and a control's hot spots. Reading parses the page with
 * libxml2, picks one map element and turns its areas into THtmlArea values, with a warning for
 * each one it cannot read; AddHotSpots then appends those values to a control. Writing goes by
 * pixels rather than by stored outlines: a THitMap records which hot spot answers where, and an
 * area is traced from the pixels its hot spot wins. Both directions share one convention,
 * coordinates 0.01 below whole pixel corners, by which reading recognizes an exported polygon.
 */
#include "HtmlImageMap.h"

#include <vistrel/control/Vistrel.h>
#include <vistrel/core/Rounding.h>

#include "HitMap.h"
#include "PixelRings.h"

#include <libxml/HTMLparser.h>

#include <QTextStream>
#include <QUrl>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace {

// --- reading -------------------------------------------------------------------------------

struct TDocumentFree {
    void operator()(xmlDoc* Document) const { xmlFreeDoc(Document); }
};
using TDocument = std::unique_ptr<xmlDoc, TDocumentFree>;

bool IsElement(const xmlNode* Node, const char* Name)
{
    // The HTML parser gives element names in lower case.
    return Node->type == XML_ELEMENT_NODE && xmlStrcmp(Node->name, BAD_CAST Name) == 0;
}

std::optional<QString> Attribute(const xmlNode* Node, const char* Name)
{
    // xmlGetProp returns a copy that the caller must release with xmlFree. An absent attribute
    // gives nullopt, while an empty one gives an empty string, and the fallbacks made with
    // value_or depend on that difference.
    xmlChar* value = xmlGetProp(Node, BAD_CAST Name);
    if (!value) return std::nullopt;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

// Visits Node, its following siblings and all their descendants in document order, so matches
// nested inside other elements are found too. A null Node visits nothing.
template <class Visit>
void ForEachElement(const xmlNode* Node, const char* Name, const Visit& Visitor)
{
    for (const xmlNode* n = Node; n; n = n->next) {
        if (IsElement(n, Name)) Visitor(n);
        ForEachElement(n->children, Name, Visitor);
    }
}

const xmlNode* FindMap(const xmlDoc* Document, const QString& MapName)
{
    const xmlNode* found = nullptr;
    ForEachElement(xmlDocGetRootElement(Document), "map", [&](const xmlNode* map) {
        // The walk cannot be stopped early, so matches after the first are ignored here.
        if (found) return;
        if (MapName.isEmpty() || Attribute(map, "name") == MapName || Attribute(map, "id") == MapName)
            found = map;
    });
    return found;
}

// A coordinate list separated by commas, spaces or both.
std::optional<std::vector<double>> ReadCoordinates(const QString& Text)
{
    std::vector<double> values;
    QString spaced = Text;
    spaced.replace(QLatin1Char(','), QLatin1Char(' '));
    for (const QString& item : spaced.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double v = item.toDouble(&ok);
        // The bound keeps the later conversions to int in range. Text without any items is no
        // failure: it gives an empty list, which ReadOutline then refuses by its count.
        if (!ok || !std::isfinite(v) || std::fabs(v) > 1e7) return std::nullopt;
        values.push_back(v);
    }
    return values;
}

enum class TAreaShape { Rect, Circle, Poly, Unknown };

TAreaShape ReadShape(const std::optional<QString>& Shape)
{
    // An area without a shape attribute is a rect, as HTML has it.
    const QString s = Shape.value_or(QStringLiteral("rect")).trimmed().toLower();
    if (s == QLatin1String("rect") || s == QLatin1String("rectangle")) return TAreaShape::Rect;
    if (s == QLatin1String("circle") || s == QLatin1String("circ")) return TAreaShape::Circle;
    if (s == QLatin1String("poly") || s == QLatin1String("polygon")) return TAreaShape::Poly;
    return TAreaShape::Unknown;
}

// A pixel corner as written a hair up and left of it (WriteHtmlImageMap's coordinates).
std::optional<int> PixelCorner(double V)
{
    // 4.99 rounds to corner 5 and lies 0.01 below it, so it gives 5. A plain 5 also rounds to 5
    // but lies 0.01 away from 4.99, so it gives nullopt.
    const double corner = std::round(V + 0.01);
    if (std::fabs(V - (corner - 0.01)) > 1e-6) return std::nullopt;
    return int(corner);
}

// A poly whose vertices all stand a hair inside pixel corners and whose edges run along pixel
// borders holds whole pixels: it becomes the outline that answers at exactly those. Any other
// keeps its vertices, rounded.
TPoints PolygonOutline(const std::vector<double>& C)
{
    TPixelRing ring;
    for (std::size_t i = 0; i + 1 < C.size(); i += 2) {
        const std::optional<int> x = PixelCorner(C[i]), y = PixelCorner(C[i + 1]);
        if (!x || !y) break;
        ring.emplace_back(*x, *y);
    }
    // A ring cut short by the break above has fewer vertices than C has pairs and fails here, so a
    // single coordinate off the convention sends the whole polygon to plain rounding.
    bool rectilinear = ring.size() * 2 == C.size();
    for (std::size_t i = 0; rectilinear && i < ring.size(); ++i) {
        const QPoint& p = ring[i];
        // The modulo brings in the closing edge from the last vertex to the first, which must run
        // along a pixel border as well.
        const QPoint& next = ring[(i + 1) % ring.size()];
        rectilinear = p.x() == next.x() || p.y() == next.y();
    }
    if (rectilinear) return ControlPolygon(ring);
    TPoints rounded;
    for (std::size_t i = 0; i + 1 < C.size(); i += 2) rounded.emplace_back(RoundHalfEven(C[i]), RoundHalfEven(C[i + 1]));
    return rounded;
}

// The area's outline, or the reason it cannot be read.
std::optional<QString> ReadOutline(TAreaShape Shape, const std::vector<double>& C, THtmlArea& Area)
{
    switch (Shape) {
    case TAreaShape::Rect:
        if (C.size() != 4) return QStringLiteral("a rect takes 4 coordinates");
        // Both take their edges: the whole pixels from the first to the last one inside.
        Area.Shape = stRectangle;
        // The corners may come in either order. Exported columns 10 to 29 are written as 9.99 and
        // 29.99, and rounding inward gives back 10 and 29.
        Area.X1 = int(std::ceil(std::min(C[0], C[2]))), Area.Y1 = int(std::ceil(std::min(C[1], C[3])));
        Area.X2 = int(std::floor(std::max(C[0], C[2]))), Area.Y2 = int(std::floor(std::max(C[1], C[3])));
        // A rect from 3.2 to 3.8 gives 4 and 3, an empty range.
        if (Area.X2 < Area.X1 || Area.Y2 < Area.Y1) return QStringLiteral("the rect holds no whole pixel");
        return std::nullopt;
    case TAreaShape::Circle: {
        if (C.size() != 3) return QStringLiteral("a circle takes 3 coordinates");
        // The radius is tested after rounding, so 0.4 is refused like 0. Centre 50,40 with radius
        // 10 gives the box 40,30 to 60,50.
        const int x = RoundHalfEven(C[0]), y = RoundHalfEven(C[1]), r = RoundHalfEven(C[2]);
        if (r <= 0) return QStringLiteral("a circle needs a radius above 0");
        Area.Shape = stEllipse;
        Area.X1 = x - r, Area.Y1 = y - r, Area.X2 = x + r, Area.Y2 = y + r;
        return std::nullopt;
    }
    case TAreaShape::Poly: {
        if (C.size() < 6 || C.size() % 2) return QStringLiteral("a poly takes 3 or more x,y pairs");
        Area.Shape = stPolygon;
        Area.Points = PolygonOutline(C);
        return std::nullopt;
    }
    case TAreaShape::Unknown: break;
    }
    return QStringLiteral("its shape is not rect, circle or poly");
}

}  // namespace

THtmlImageMap ReadHtmlImageMap(const QByteArray& Html, const QString& MapName)
{
    // htmlReadMemory takes the size as an int, so a longer text must be refused before the cast
    // below.
    if (Html.size() > std::numeric_limits<int>::max()) throw ENoImageMap(QStringLiteral("the HTML is too large to read"));
    // Recovery mode lets malformed pages still yield a tree, and NONET keeps the parser from
    // fetching anything over the network. The tree is freed on every way out, exceptions included.
    const TDocument document(htmlReadMemory(Html.constData(), static_cast<int>(Html.size()), nullptr,
                                            nullptr,
                                            HTML_PARSE_RECOVER | HTML_PARSE_NOERROR |
                                                HTML_PARSE_NOWARNING | HTML_PARSE_NONET));
    const xmlNode* map = document ? FindMap(document.get(), MapName) : nullptr;
    if (!map)
        throw ENoImageMap(MapName.isEmpty() ? QStringLiteral("the HTML has no <map>")
                                            : QStringLiteral("the HTML has no <map> named %1").arg(MapName));
    THtmlImageMap result;
    result.Name = Attribute(map, "name").value_or(Attribute(map, "id").value_or(QString()));
    ForEachElement(map->children, "area", [&](const xmlNode* area) {
        THtmlArea read;
        const std::optional<QString> coords = Attribute(area, "coords");
        const auto values = ReadCoordinates(coords.value_or(QString()));
        // Dereferencing coords in the failing branch relies on a missing attribute being read as
        // an empty list above: values is empty-handed only when coords held text that is not
        // numeric.
        const std::optional<QString> problem =
            values ? ReadOutline(ReadShape(Attribute(area, "shape")), *values, read)
                   : QStringLiteral("its coordinates '%1' are not numbers").arg(*coords);
        if (problem) {
            // The problem text is filled in last because it can quote the page: a percent sign and
            // digit in it would otherwise be taken for a placeholder by a later arg.
            result.Warnings << QStringLiteral("line %1: <area> skipped: %2").arg(xmlGetLineNo(area)).arg(*problem);
            return;
        }
        read.Name = Attribute(area, "alt").value_or(QString());
        // The alt text stands in only when title is absent; an empty title gives an empty hint.
        read.Hint = Attribute(area, "title").value_or(read.Name);
        // A link within the page (an exported map's own "#name") leads nowhere a hot spot could.
        if (const auto href = Attribute(area, "href"); href && !href->startsWith(QLatin1Char('#'))) ++result.DroppedLinks;
        result.Areas << read;
    });
    return result;
}

void AddHotSpots(TVistrel& Control, const QList<THtmlArea>& Areas)
{
    for (const THtmlArea& area : Areas) {
        THotSpot* spot = Control.HotSpots()->Add();
        // The kind goes first because setting it can rebuild the vertices; the points or bounds
        // that follow then replace them.
        spot->SetShapeType(area.Shape);
        if (area.Shape == stPolygon) spot->SetPoints(area.Points);
        else spot->SetBounds(area.X1, area.Y1, area.X2, area.Y2);
        spot->SetName(area.Name);
        spot->SetHint(area.Hint);
    }
}

namespace {

// --- writing -------------------------------------------------------------------------------

QString Attr(const char* Name, const QString& Value)
{
    // Escaping covers the double quote, so a value cannot end its attribute early. Both arguments
    // go into one arg call, which fills the placeholders in a single pass and leaves a "%1" inside
    // Value alone.
    return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(Name), Value.toHtmlEscaped());
}


// Pixel corners a hair up and left: a browser counts a point on an area's edge as inside, so
// the area of pixels x0..x1 runs from x0 - 0.01 to x1 + 0.99 and takes exactly the points of
// those pixels' columns, at any fraction below 0.99.
QString Coordinate(int Corner) { return QString::number(Corner - 0.01, 'f', 2); }

QString PolyCoordinates(const TPixelRing& Outline)
{
    QStringList values;
    for (const QPoint& p : Outline) values << Coordinate(p.x()) << Coordinate(p.y());
    return values.join(QLatin1Char(','));
}

// The area answering at exactly the pixels where the control answers with hot spot Index.
QString AreaOf(const THitMap& Hits, const TVistrel& Control, int Index)
{
    // The traced pixels are those the control answers with this hot spot, so parts covered by
    // another are already cut away. A hot spot that wins no pixel has no rings and gets no area.
    const std::vector<TPixelRing> rings = TracePixelRings(Hits.Answered(Index, SpotReach(Control, Index)));
    if (rings.empty()) return {};
    if (rings.size() == 1 && rings.front().size() == 4) {
        // Vertices 0 and 2 of a four-cornered ring are opposite corners. Corners lie between
        // pixels: columns 10 to 29 have corners 10 and 30, which are written as 9.99 and 29.99.
        const QRect box = QRect(rings.front()[0], rings.front()[2]).normalized();
        return Attr("shape", QStringLiteral("rect")) +
               Attr("coords", QStringList{Coordinate(box.left()), Coordinate(box.top()), Coordinate(box.right()),
                                          Coordinate(box.bottom())}.join(QLatin1Char(',')));
    }
    // An area takes a single coordinate list, so separate pieces and holes have to be joined into
    // one ring first.
    return Attr("shape", QStringLiteral("poly")) + Attr("coords", PolyCoordinates(JoinPixelRings(rings)));
}

// The fragment a page scripts the area by: the hot spot's name, or its place in the list.
QString AreaLink(const THotSpot& Spot, int Index)
{
    // A name made of spaces alone counts as empty here. "Gate 2" becomes "#Gate%202", and an
    // unnamed hot spot at index 2 becomes "#hotspot-3".
    const QString name = Spot.Name().simplified();
    return QLatin1Char('#') + (name.isEmpty() ? QStringLiteral("hotspot-%1").arg(Index + 1)
                                              : QString::fromLatin1(QUrl::toPercentEncoding(name)));
}

}  // namespace

QByteArray WriteHtmlImageMap(TVistrel& Control, const THtmlPageOptions& Options)
{
    // Built once for all areas, and before any output, so a control that is too large throws
    // EMapTooLarge here. As it stores one answer per pixel, no pixel is given to two areas and
    // their order in the map does not matter.
    const THitMap hits(Control);
    const QString name = Control.Name().isEmpty() ? QStringLiteral("map") : Control.Name();
    QString html;
    QTextStream out(&html);
    if (!Options.Fragment)
        out << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>"
            << Options.Title.toHtmlEscaped() << "</title>\n</head>\n<body>\n";
    out << "<img" << Attr("src", Options.PictureSource) << Attr("usemap", QLatin1Char('#') + name)
        << Attr("width", QString::number(hits.Size().width()))
        << Attr("height", QString::number(hits.Size().height())) << Attr("alt", Options.Title)
        << ">\n<map" << Attr("name", name) << ">\n";
    for (int i = 0; i < Control.HotSpots()->Count(); ++i) {
        const THotSpot& spot = *Control.HotSpots()->Items(i);
        const QString area = AreaOf(hits, Control, i);
        // Skipped hot spots still use up their index, so data-index below is the place in the
        // control's list, not the count of areas written.
        if (area.isEmpty()) continue;
        // The accessible name falls back to the hint, as the control's own does.
        const QString alt = spot.Name().isEmpty() ? spot.Hint() : spot.Name();
        out << "  <area" << area << Attr("href", AreaLink(spot, i)) << Attr("alt", alt) << Attr("title", spot.Hint())
            << Attr("data-index", QString::number(i)) << Attr("data-id", QString::number(spot.ID())) << ">\n";
    }
    out << "</map>\n";
    if (!Options.Fragment) out << "</body>\n</html>\n";
    out.flush();
    return html.toUtf8();
}
