#pragma once
// One SVG element's own attributes read with SVG++: a group's transform and fill rule, a shape's
// outline flattened to closed rings in picture coordinates.
#include <QPointF>
#include <QString>
#include <QTransform>
#include <cstddef>
#include <vector>

struct _xmlNode;

/** The most vertices a shape, and a hot spot's outline, may have: the control tests every
    vertex on each pointer move, and far beyond this a hot spot is no longer usable. */
constexpr std::size_t MaxOutlineVertices = 100'000;

/** A shape's filled area: closed rings (the last vertex joins the first) and its fill rule. */
struct TFilledShape {
    std::vector<std::vector<QPointF>> Rings;
    bool EvenOdd = false;
};

/** What an element passes on to its children. */
struct TSvgInherited {
    QTransform Transform;  // user space to picture coordinates
    bool EvenOdd = false;
};

/** Reads elements one at a time (their children are the caller's), flattening curves and arcs
    to within MaxError picture pixels. Coordinates beyond 10^7 pixels, a curve flattened past
    the vertex budget or a value SVG++ cannot read raise ESvgError naming the element. */
class TSvgElementReader {
public:
    TSvgElementReader(double MaxError, std::size_t VertexBudget);

    /** The state a container element (svg, g, a) passes to its children. */
    TSvgInherited ReadContainer(_xmlNode* Element, const TSvgInherited& Parent);
    /** The area a shape element (path, rect, circle, ellipse, polygon, polyline) fills; a
        polyline whose last point is not its first fills nothing. */
    TFilledShape ReadShape(_xmlNode* Element, const TSvgInherited& Parent);

    /** Whether the element's local name is one ReadShape reads. */
    static bool IsShape(const _xmlNode* Element);
    /** Whether the element's local name is one ReadContainer reads. */
    static bool IsContainer(const _xmlNode* Element);

private:
    double FMaxError;
    std::size_t FVerticesLeft;
};

/** "<path id="x"> at line 12", for messages. */
QString DescribeElement(const _xmlNode* Element);
