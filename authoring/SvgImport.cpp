/*
 * Turns SVG bytes into polygon outlines in picture pixels, and draws the same bytes as the
 * matching picture. libxml2 supplies the element tree that TDrawingReader walks, while Qt SVG
 * supplies the viewBox and the default size. ReadSvgDrawing joins the two in one transform, which
 * the walk hands down from parent to child. RenderSvgDrawing needs the result of ReadSvgDrawing
 * for the same bytes, since it takes size and placement from it. A value that cannot be read ends
 * the import with ESvgError, while some elements left out only add a warning.
 */
#include "SvgImport.h"

#include "FilledOutline.h"
#include "SvgElementReader.h"

#include <vistrel/control/Vistrel.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <svgpp/parser/grammar/preserveAspectRatio.hpp>

#include <QPainter>
#include <QSvgRenderer>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// A drawing, a hot spot and a picture beyond these are refused rather than read.
constexpr int MaxPictureSide = 16384;
// One budget for a whole drawing, as its reader has a single TSvgElementReader; MaxOutlineVertices
// limits each finished outline.
constexpr std::size_t MaxVertices = 2'000'000;

// Frees the tree on every way out, including a throw. The tree is separate from the parser
// context, so it outlives ParseXml.
struct TDocumentFree {
    void operator()(xmlDoc* Document) const { xmlFreeDoc(Document); }
};
struct TParserFree {
    void operator()(xmlParserCtxt* Parser) const { xmlFreeParserCtxt(Parser); }
};

void IgnoreGenericError(void*, const char*, ...) {}

std::unique_ptr<xmlDoc, TDocumentFree> ParseXml(const QByteArray& Svg)
{
    // libxml2 takes the length as an int, so a larger size would not survive the cast below.
    if (Svg.size() > std::numeric_limits<int>::max()) throw ESvgError(QStringLiteral("the file is too large to read"));
    // Encoding errors reach libxml2's generic handler, which prints them; the error is
    // reported from the parser's own record instead.
    xmlSetGenericErrorFunc(nullptr, IgnoreGenericError);
    const std::unique_ptr<xmlParserCtxt, TParserFree> parser(xmlNewParserCtxt());
    if (!parser) throw std::bad_alloc();
    // No network, and entities are never substituted (an entity declaration is refused below).
    std::unique_ptr<xmlDoc, TDocumentFree> document(
        xmlCtxtReadMemory(parser.get(), Svg.constData(), static_cast<int>(Svg.size()), nullptr, nullptr,
                          XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!document) {
        // The error record belongs to the parser context, so its text is copied into the exception
        // while the context still exists.
        const xmlError* error = xmlCtxtGetLastError(parser.get());
        throw ESvgError(error ? QStringLiteral("line %1: not well-formed XML: %2")
                                    .arg(error->line)
                                    .arg(QString::fromUtf8(error->message).trimmed())
                              : QStringLiteral("not well-formed XML"));
    }
    // A doctype alone is accepted; only one whose internal subset declares general entities is
    // refused.
    const xmlDtd* dtd = document->intSubset;
    if (dtd && dtd->entities && xmlHashSize(static_cast<xmlHashTablePtr>(dtd->entities)) > 0)
        throw ESvgError(QStringLiteral("the document declares entities, which are not read"));
    return document;
}

// An element without a namespace counts as SVG, so a drawing lacking the xmlns declaration can be
// read. Elements of other namespaces are skipped with all their children.
bool InSvgNamespace(const xmlNode* Element)
{
    return !Element->ns || xmlStrcmp(Element->ns->href, BAD_CAST "http://www.w3.org/2000/svg") == 0;
}

bool IsElement(const xmlNode* Node, const char* Name)
{
    // The type is tested first, so the namespace and name are looked at only on elements.
    return Node->type == XML_ELEMENT_NODE && InSvgNamespace(Node) &&
           std::strcmp(reinterpret_cast<const char*>(Node->name), Name) == 0;
}

// xmlGetProp returns a copy that must be freed here. A missing attribute and an empty one both
// give an empty string, so callers treat them alike.
QString Attribute(const xmlNode* Element, const char* Name)
{
    xmlChar* value = xmlGetProp(Element, BAD_CAST Name);
    if (!value) return {};
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

QString TitleOf(const xmlNode* Element)
{
    // Only direct children count, and the first title wins; a title deeper down belongs to another
    // element.
    for (const xmlNode* child = Element->children; child; child = child->next) {
        if (!IsElement(child, "title")) continue;
        xmlChar* text = xmlNodeGetContent(child);
        const QString title = QString::fromUtf8(reinterpret_cast<const char*>(text)).trimmed();
        xmlFree(text);
        return title;
    }
    return {};
}

// Where the viewBox lands in a viewport of Size, as preserveAspectRatio says.
QRectF ViewBoxTarget(const QRectF& ViewBox, const QSize& Size, const QString& PreserveAspectRatio)
{
    // Without the attribute the drawing is centred and scaled to fit whole (xMidYMid, not slice).
    svgpp::preserveAspectRatio_value value{false, svgpp::preserveAspectRatio_value::xMidYMid, false};
    if (!PreserveAspectRatio.isEmpty()) {
        const std::string text = PreserveAspectRatio.trimmed().toStdString();
        const svgpp::preserveAspectRatio_grammar<std::string::const_iterator> grammar;
        std::string::const_iterator first = text.begin();
        // The parser may stop early and still succeed, so text left over is an error too.
        if (!boost::spirit::qi::parse(first, text.cend(), grammar, value) || first != text.cend())
            throw ESvgError(QStringLiteral("<svg>: preserveAspectRatio '%1' cannot be read").arg(PreserveAspectRatio));
    }
    const QRectF whole(QPointF(0, 0), QSizeF(Size));
    if (value.align == svgpp::preserveAspectRatio_value::none) return whole;
    const double sx = Size.width() / ViewBox.width(), sy = Size.height() / ViewBox.height();
    // A 100 x 50 viewBox in a 200 x 200 picture has sx 2 and sy 4: fitting takes 2 and gives 200 x
    // 100, slicing takes 4 and gives 400 x 200.
    const double s = value.slice ? std::max(sx, sy) : std::min(sx, sy);
    const QSizeF size(ViewBox.width() * s, ViewBox.height() * s);
    using A = svgpp::preserveAspectRatio_value;
    // Relies on the nine alignments being consecutive, x varying fastest. xMidYMid is 4 past
    // xMinYMin, so column and row are 1 and half the spare room goes before the box: 200 x 100 in
    // 200 x 200 starts at (0, 50). When slicing the offset can be negative.
    const int column = (value.align - A::xMinYMin) % 3, row = (value.align - A::xMinYMin) / 3;
    return {QPointF((Size.width() - size.width()) * column / 2, (Size.height() - size.height()) * row / 2), size};
}

// Walks the document, one hot spot per shape or group with an id.
class TDrawingReader {
public:
    TDrawingReader(TSvgDrawing& Drawing, double MaxError) : FDrawing(Drawing), FElements(MaxError, MaxVertices) {}

    void Read(xmlNode* Root, const TSvgInherited& State) { Children(Root, FElements.ReadContainer(Root, State), nullptr); }

private:
    // Group is null outside a named group; otherwise it collects the shapes of the one hot spot
    // being built. The nested svg test must precede IsContainer, which accepts svg as well. A use
    // element is reported only where it would have added to a hot spot.
    void Children(xmlNode* Parent, const TSvgInherited& State, std::vector<TFilledShape>* Group)
    {
        for (xmlNode* child = Parent->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE || !InSvgNamespace(child)) continue;
            if (TSvgElementReader::IsShape(child)) Shape(child, State, Group);
            else if (IsElement(child, "svg"))
                FDrawing.Warnings << QStringLiteral("%1: a nested drawing is not read").arg(DescribeElement(child));
            else if (IsElement(child, "use") && (Group || !Attribute(child, "id").isEmpty()))
                FDrawing.Warnings << QStringLiteral("%1: a reference is not read").arg(DescribeElement(child));
            else if (TSvgElementReader::IsContainer(child)) Container(child, State, Group);
        }
    }

    void Shape(xmlNode* Element, const TSvgInherited& State, std::vector<TFilledShape>* Group)
    {
        const QString id = Attribute(Element, "id");
        // Returning before ReadShape means a bad value in an unnamed shape outside a group raises
        // nothing.
        if (!Group && id.isEmpty()) return;
        TFilledShape shape = FElements.ReadShape(Element, State);
        if (Group) Group->push_back(std::move(shape));
        else Finish(Element, id, {std::move(shape)});
    }

    void Container(xmlNode* Element, const TSvgInherited& State, std::vector<TFilledShape>* Group)
    {
        const TSvgInherited inner = FElements.ReadContainer(Element, State);
        const QString id = Attribute(Element, "id");
        // Only the outermost g with an id starts a hot spot. Inside it, ids on nested groups and
        // shapes are ignored and their areas join the outer one; an a element just passes its
        // state on.
        if (Group || id.isEmpty() || !IsElement(Element, "g")) return Children(Element, inner, Group);
        std::vector<TFilledShape> shapes;
        Children(Element, inner, &shapes);
        Finish(Element, id, shapes);
    }

    void Finish(const xmlNode* Element, const QString& Id, const std::vector<TFilledShape>& Shapes)
    {
        TSvgHotSpot spot{Id, TitleOf(Element), {}};
        // FilledOutline receives only shapes and cannot name the element, so the name is put in
        // front of its message here.
        try {
            spot.Outline = FilledOutline(Shapes);
        } catch (const ESvgError& e) {
            throw ESvgError(QStringLiteral("%1: %2").arg(DescribeElement(Element), e.Message()));
        }
        if (spot.Outline.size() > MaxOutlineVertices)
            throw ESvgError(QStringLiteral("%1: the outline has too many vertices").arg(DescribeElement(Element)));
        if (spot.Outline.empty()) {
            FDrawing.Warnings << QStringLiteral("%1: encloses no area, left out").arg(DescribeElement(Element));
            return;
        }
        FDrawing.HotSpots << spot;
    }

    // Held by reference, so the drawing must outlive the reader.
    TSvgDrawing& FDrawing;
    TSvgElementReader FElements;
};

}  // namespace

TSvgDrawing ReadSvgDrawing(const QByteArray& Svg, const TSvgImportOptions& Options)
{
    // Kept for the whole function, because root and every node visited point into this tree.
    const auto document = ParseXml(Svg);
    xmlNode* root = xmlDocGetRootElement(document.get());
    if (!root || !IsElement(root, "svg"))
        throw ESvgError(QStringLiteral("the document is not an SVG drawing (its root is not <svg>)"));
    QSvgRenderer renderer(Svg);
    if (!renderer.isValid()) throw ESvgError(QStringLiteral("Qt SVG cannot draw the document"));
    const QRectF viewBox = renderer.viewBoxF();
    // Written as a negated test so that a NaN size is refused too.
    if (!(viewBox.width() > 0 && viewBox.height() > 0))
        throw ESvgError(QStringLiteral("%1: the viewBox has zero size").arg(DescribeElement(root)));
    TSvgDrawing drawing;
    // QSize counts as empty when either side is below 1, so a half-given PictureSize falls back to
    // the drawing's own size.
    drawing.Size = Options.PictureSize.isEmpty() ? renderer.defaultSize() : Options.PictureSize;
    if (drawing.Size.width() < 1 || drawing.Size.height() < 1 || drawing.Size.width() > MaxPictureSide ||
        drawing.Size.height() > MaxPictureSide)
        throw ESvgError(QStringLiteral("%1: the drawing is %2 x %3 pixels, not from 1 to %4 a side")
                            .arg(DescribeElement(root))
                            .arg(drawing.Size.width())
                            .arg(drawing.Size.height())
                            .arg(MaxPictureSide));
    drawing.ViewBoxTarget = ViewBoxTarget(viewBox, drawing.Size, Attribute(root, "preserveAspectRatio"));
    const QRectF& target = drawing.ViewBoxTarget;
    TSvgInherited state;
    // The leftmost factor applies first: move the viewBox corner to the origin, scale, then move
    // to the target. With viewBox "10 20 100 50" and target (0, 50) sized 200 x 100, the point
    // (60, 45) becomes (50, 25), then (100, 50), then (100, 100).
    state.Transform = QTransform::fromTranslate(-viewBox.x(), -viewBox.y()) *
                      QTransform::fromScale(target.width() / viewBox.width(), target.height() / viewBox.height()) *
                      QTransform::fromTranslate(target.x(), target.y());
    TDrawingReader reader(drawing, Options.MaxError);
    reader.Read(root, state);
    return drawing;
}

QImage RenderSvgDrawing(const QByteArray& Svg, const TSvgDrawing& Drawing)
{
    QImage picture(Drawing.Size, QImage::Format_RGB32);
    if (picture.isNull()) throw ESvgError(QStringLiteral("no memory for a %1 x %2 picture").arg(Drawing.Size.width()).arg(Drawing.Size.height()));
    // A new QImage holds undefined pixels, and the drawing may leave parts uncovered or
    // transparent.
    picture.fill(Qt::white);
    QSvgRenderer renderer(Svg);
    QPainter painter(&picture);
    renderer.render(&painter, Drawing.ViewBoxTarget);
    return picture;
}

// The outlines are in pixels of a picture of the drawing's Size, so they fit a control showing a
// picture of that size.
void AddHotSpots(TVistrel& Control, const QList<TSvgHotSpot>& HotSpots)
{
    for (const TSvgHotSpot& hotSpot : HotSpots) {
        THotSpot* spot = Control.HotSpots()->Add();
        spot->SetShapeType(stPolygon);
        spot->SetPoints(hotSpot.Outline);
        spot->SetName(hotSpot.Name);
        spot->SetHint(hotSpot.Hint);
    }
}
