#include "HtmlImageMap.h"

#include <vistrel/control/Vistrel.h>
#include <vistrel/core/Rounding.h>

#include "HitOutline.h"

#include <libxml/HTMLparser.h>

#include <QImage>
#include <QTextStream>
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
    xmlChar* value = xmlGetProp(Node, BAD_CAST Name);
    if (!value) return std::nullopt;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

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
        if (found) return;
        if (MapName.isEmpty() || Attribute(map, "name") == MapName || Attribute(map, "id") == MapName)
            found = map;
    });
    return found;
}

// Whole pixels from a coordinate list separated by commas, spaces or both.
std::optional<std::vector<int>> ReadCoordinates(const QString& Text)
{
    std::vector<int> values;
    QString spaced = Text;
    spaced.replace(QLatin1Char(','), QLatin1Char(' '));
    for (const QString& item : spaced.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double v = item.toDouble(&ok);
        if (!ok || !std::isfinite(v) || std::fabs(v) > 1e7) return std::nullopt;
        values.push_back(RoundHalfEven(v));
    }
    return values;
}

enum class TAreaShape { Rect, Circle, Poly, Unknown };

TAreaShape ReadShape(const std::optional<QString>& Shape)
{
    const QString s = Shape.value_or(QStringLiteral("rect")).trimmed().toLower();
    if (s == QLatin1String("rect") || s == QLatin1String("rectangle")) return TAreaShape::Rect;
    if (s == QLatin1String("circle") || s == QLatin1String("circ")) return TAreaShape::Circle;
    if (s == QLatin1String("poly") || s == QLatin1String("polygon")) return TAreaShape::Poly;
    return TAreaShape::Unknown;
}

// The area's outline, or the reason it cannot be read.
std::optional<QString> ReadOutline(TAreaShape Shape, const std::vector<int>& C, THtmlArea& Area)
{
    switch (Shape) {
    case TAreaShape::Rect:
        if (C.size() != 4) return QStringLiteral("a rect takes 4 coordinates");
        Area.Shape = stRectangle;
        Area.X1 = std::min(C[0], C[2]), Area.Y1 = std::min(C[1], C[3]);
        Area.X2 = std::max(C[0], C[2]), Area.Y2 = std::max(C[1], C[3]);
        return std::nullopt;
    case TAreaShape::Circle:
        if (C.size() != 3) return QStringLiteral("a circle takes 3 coordinates");
        if (C[2] <= 0) return QStringLiteral("a circle needs a radius above 0");
        Area.Shape = stEllipse;
        Area.X1 = C[0] - C[2], Area.Y1 = C[1] - C[2], Area.X2 = C[0] + C[2], Area.Y2 = C[1] + C[2];
        return std::nullopt;
    case TAreaShape::Poly:
        if (C.size() < 6 || C.size() % 2) return QStringLiteral("a poly takes 3 or more x,y pairs");
        Area.Shape = stPolygon;
        for (std::size_t i = 0; i < C.size(); i += 2) Area.Points.emplace_back(C[i], C[i + 1]);
        return std::nullopt;
    case TAreaShape::Unknown: break;
    }
    return QStringLiteral("its shape is not rect, circle or poly");
}

}  // namespace

THtmlImageMap ReadHtmlImageMap(const QByteArray& Html, const QString& MapName)
{
    if (Html.size() > std::numeric_limits<int>::max()) throw ENoImageMap(QStringLiteral("the HTML is too large to read"));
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
        const std::optional<QString> problem =
            values ? ReadOutline(ReadShape(Attribute(area, "shape")), *values, read)
                   : QStringLiteral("its coordinates '%1' are not numbers").arg(*coords);
        if (problem) {
            result.Warnings << QStringLiteral("line %1: <area> skipped: %2").arg(xmlGetLineNo(area)).arg(*problem);
            return;
        }
        read.Name = Attribute(area, "alt").value_or(QString());
        read.Hint = Attribute(area, "title").value_or(read.Name);
        if (Attribute(area, "href")) ++result.DroppedLinks;
        result.Areas << read;
    });
    return result;
}

void AddHotSpots(TVistrel& Control, const QList<THtmlArea>& Areas)
{
    for (const THtmlArea& area : Areas) {
        THotSpot* spot = Control.HotSpots()->Add();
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
    return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(Name), Value.toHtmlEscaped());
}

QString Join(const std::vector<QPoint>& Points)
{
    QStringList values;
    for (const QPoint& p : Points) values << QString::number(p.x()) << QString::number(p.y());
    return values.join(QLatin1Char(','));
}

QString PolyArea(const std::vector<QPoint>& Vertices)
{
    if (Vertices.size() < 3) return {};
    return Attr("shape", QStringLiteral("poly")) + Attr("coords", Join(Vertices));
}

QString AreaOf(THotSpot& Spot)
{
    const QRect box = Spot.ExtentsBox();
    switch (Spot.ShapeType()) {
    case stRectangle:
        return Attr("shape", QStringLiteral("rect")) +
               Attr("coords", QStringLiteral("%1,%2,%3,%4").arg(box.left()).arg(box.top())
                                  .arg(box.left() + box.width()).arg(box.top() + box.height()));
    case stEllipse:
        if (Spot.GetPoints().size() < 10) return {};  // never hit
        if (Spot.Angle() == 0 && box.width() == box.height() && box.width() % 2 == 0)
            return Attr("shape", QStringLiteral("circle")) +
                   Attr("coords", QStringLiteral("%1,%2,%3").arg(box.left() + box.width() / 2)
                                      .arg(box.top() + box.height() / 2).arg(box.width() / 2));
        return PolyArea(HitOutline(Spot));
    case stPolygon:
        if (Spot.GetPoints().size() < 3) return {};
        return PolyArea(RoundVertices(Spot.GetPoints()));
    }
    return {};
}

}  // namespace

QByteArray WriteHtmlImageMap(const TVistrel& Control, const QString& PictureSource)
{
    const QString name = Control.Name().isEmpty() ? QStringLiteral("map") : Control.Name();
    QString html;
    QTextStream out(&html);
    out << "<img" << Attr("src", PictureSource) << Attr("usemap", QLatin1Char('#') + name)
        << Attr("width", QString::number(Control.Picture()->Width()))
        << Attr("height", QString::number(Control.Picture()->Height())) << Attr("alt", QString())
        << ">\n<map" << Attr("name", name) << ">\n";
    for (int i = 0; i < Control.HotSpots()->Count(); ++i) {
        THotSpot& spot = *Control.HotSpots()->Items(i);
        const QString area = AreaOf(spot);
        if (area.isEmpty()) continue;
        out << "  <area" << area << Attr("alt", spot.Name()) << Attr("title", spot.Hint()) << ">\n";
    }
    out << "</map>\n";
    out.flush();
    return html.toUtf8();
}
