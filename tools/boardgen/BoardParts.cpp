/*
 * Builds the table of pointed-out parts and turns their outlines into painter paths. Each entry
 * passes through a THotSpotShape, so Outline and Box are the control's own figures rather than a
 * second calculation. BoardLayout.cpp finds entries by position, so the list must keep the order
 * of its TPart.
 */
#include "BoardParts.h"

#include <vistrel/control/HotSpotShape.h>

#include <QPainterPath>

namespace {

TBoardPart Polygon(const char* Hint, const char* Name, std::initializer_list<QPointF> Vertices)
{
    THotSpotShape shape(stPolygon);
    shape.SetPoints(TPoints(Vertices));
    return {QString::fromLatin1(Hint), QString::fromLatin1(Name), stPolygon, shape.Points(),
            QRect(shape.X(), shape.Y(), shape.Width(), shape.Height())};
}

// The battery's outline is the control's own 13-vertex ellipse inscribed in its box.
TBoardPart Ellipse(const char* Hint, const QRect& Box)
{
    THotSpotShape shape(stEllipse);
    shape.SetExtents(Box.x(), Box.y(), Box.width(), Box.height());
    // The extents must be set first, as the ellipse is made to fit them.
    shape.MakeEllipse();
    return {QString::fromLatin1(Hint), QString(), stEllipse, shape.Points(),
            QRect(shape.X(), shape.Y(), shape.Width(), shape.Height())};
}

}  // namespace

QPainterPath TBoardPart::OutlinePath() const
{
    // Outline must hold at least one point, since front() on an empty one is undefined.
    QPainterPath path(Outline.front());
    if (ShapeType == stEllipse) {
        // After the start point, each curve takes two control points and an end point: 13 vertices
        // give four curves, from i = 1, 4, 7 and 10. The bound leaves out an incomplete last
        // group.
        for (std::size_t i = 1; i + 2 < Outline.size(); i += 3)
            path.cubicTo(Outline[i], Outline[i + 1], Outline[i + 2]);
    } else {
        for (std::size_t i = 1; i < Outline.size(); ++i) path.lineTo(Outline[i]);
    }
    path.closeSubpath();
    return path;
}

std::vector<TBoardPart> BoardParts()
{
    std::vector<TBoardPart> parts{
        Polygon("PS/2 keyboard and mouse connector", "PS2",
                {{374, 4}, {377, 35}, {399, 36}, {398, 9}, {395, 4}}),
        Polygon("USB connectors", "USB", {{346, 7}, {347, 36}, {376, 36}, {373, 6}, {346, 7}}),
        Polygon("Parallel and serial port", "", {{255, 1}, {341, 1}, {341, 44}, {255, 44}}),
        Polygon("Memory slots", "", {{200, 178}, {402, 178}, {402, 220}, {200, 220}}),
        Polygon("PCI slots", "", {{74, 61}, {168, 61}, {168, 176}, {74, 176}}),
        Polygon("ISA slots", "", {{1, 37}, {74, 37}, {74, 226}, {1, 226}}),
        Polygon("BX Chipset", "", {{266, 125}, {317, 121}, {317, 174}, {264, 174}}),
        Polygon("SLOT 1 CPU connector", "", {{205, 87}, {390, 87}, {390, 108}, {205, 108}}),
        Polygon("HD and floppy connectors", "", {{196, 224}, {277, 224}, {277, 262}, {196, 262}}),
        Ellipse("Battery", QRect(136, 189, 30, 28)),
    };
    // Index 1 is the USB entry; reordering the list means changing it.
    parts[1].EmptyClickImage = true;
    return parts;
}
