/*
 * Builds the SVG text in one pass: the root with its size, the picture if there is one, then a
 * path for each hot spot that has an outline. HitPolygon yields that outline in whole pixels and
 * PathData turns it into path text. The viewBox has the same numbers as width and height, so one
 * user unit is one pixel and the coordinates need no scaling.
 */
#include "SvgExport.h"

#include "HitOutline.h"

#include <vistrel/control/Vistrel.h>

#include <QBuffer>
#include <QXmlStreamWriter>

namespace {

// The polygon the control hit-tests for Spot, in whole pixels.
std::vector<QPoint> HitPolygon(THotSpot& Spot)
{
    // A polygon's own points need only rounding, while other shapes are traced. An empty result
    // means no outline, and the caller skips it.
    if (Spot.ShapeType() == stPolygon) {
        if (Spot.GetPoints().size() < 3) return {};
        return RoundVertices(Spot.GetPoints());
    }
    if (Spot.ShapeType() == stEllipse && Spot.GetPoints().size() < 10) return {};  // never hit
    return TraceHitOutline(Spot);
}

// Pixel (x, y) is hit-tested at the whole point (x, y) and drawn around its centre
// (x + .5, y + .5): a vertex moves half a pixel, which the reader takes back exactly.
QString PathData(const std::vector<QPoint>& Vertices)
{
    QString d;
    // Vertices (2, 3), (5, 3), (5, 7) give "M2.5 3.5 L5.5 3.5 L5.5 7.5 Z", where Z joins the last
    // to the first.
    for (std::size_t i = 0; i < Vertices.size(); ++i)
        d += QStringLiteral("%1%2 %3 ").arg(i == 0 ? QLatin1Char('M') : QLatin1Char('L'))
                 .arg(Vertices[i].x() + 0.5)
                 .arg(Vertices[i].y() + 0.5);
    return d + QLatin1Char('Z');
}

QString PngDataUri(const QImage& Image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file extension to tell it by.
    Image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

}  // namespace

QByteArray WriteSvgDrawing(const TVistrel& Control)
{
    const TGraphic* picture = Control.Picture()->Graphic();
    const bool hasPicture = picture && !picture->Image().isNull();
    const int width = hasPicture ? picture->Width() : Control.Width();
    const int height = hasPicture ? picture->Height() : Control.Height();
    QByteArray svg;
    QXmlStreamWriter out(&svg);
    out.setAutoFormatting(true);
    out.writeStartDocument();
    out.writeStartElement(QStringLiteral("svg"));
    out.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    // Declared on the root so that the image's href gets this prefix instead of a generated one.
    out.writeNamespace(QStringLiteral("http://www.w3.org/1999/xlink"), QStringLiteral("xlink"));
    out.writeAttribute(QStringLiteral("width"), QString::number(width));
    out.writeAttribute(QStringLiteral("height"), QString::number(height));
    out.writeAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 %1 %2").arg(width).arg(height));
    if (hasPicture) {
        out.writeStartElement(QStringLiteral("image"));
        out.writeAttribute(QStringLiteral("width"), QString::number(width));
        out.writeAttribute(QStringLiteral("height"), QString::number(height));
        out.writeAttribute(QStringLiteral("http://www.w3.org/1999/xlink"), QStringLiteral("href"),
                           PngDataUri(picture->Image()));
        out.writeEndElement();
    }
    for (int i = 0; i < Control.HotSpots()->Count(); ++i) {
        THotSpot& spot = *Control.HotSpots()->Items(i);
        const std::vector<QPoint> outline = HitPolygon(spot);
        // Skipping does not renumber: with the second hot spot left out, an unnamed third is still
        // "hotspot3".
        if (outline.size() < 3) continue;
        out.writeStartElement(QStringLiteral("path"));
        out.writeAttribute(QStringLiteral("id"), spot.Name().isEmpty() ? QStringLiteral("hotspot%1").arg(i + 1) : spot.Name());
        out.writeAttribute(QStringLiteral("fill"), QStringLiteral("#000"));
        out.writeAttribute(QStringLiteral("fill-opacity"), QStringLiteral("0"));
        out.writeAttribute(QStringLiteral("fill-rule"), QStringLiteral("evenodd"));
        out.writeAttribute(QStringLiteral("d"), PathData(outline));
        // The title is a child element, so it has to follow the attributes, which belong to the
        // start tag.
        if (!spot.Hint().isEmpty()) out.writeTextElement(QStringLiteral("title"), spot.Hint());
        out.writeEndElement();
    }
    out.writeEndDocument();
    return svg;
}
