// SVG drawings read into hot spots, judged by the control's own hit test against the pixels Qt
// SVG paints for each element; malformed and hostile drawings refused with the element named.
#include <vistrel/authoring/SvgImport.h>
#include <vistrel/control/HotSpotShape.h>

#include <gtest/gtest.h>


namespace {

// Feeds small SVG drawings to ReadSvgDrawing and checks the hot spots, names, warnings or errors
// that come out. For shapes the reference is Qt's own painting of the same drawing: a pixel
// painted black must be hit and a white one missed, with pixels near a smoothed border left
// undecided. Drawing wraps a body in a root element, 64 by 48 unless told otherwise, and puts no
// line break before the body, so line numbers in messages count from the body's own first line.
QByteArray Drawing(const char* Body, const char* Root = "width=\"64\" height=\"48\"")
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" ") + Root + ">" + Body + "</svg>";
}

// What Qt SVG paints of the drawing (black shapes on white) at the drawing's placement.
QImage Painted(const QByteArray& Svg, const TSvgDrawing& Read)
{
    // In this format each pixel is opaque, so Kind can compare it with qRgb values directly.
    return RenderSvgDrawing(Svg, Read).convertToFormat(QImage::Format_RGB32);
}

enum class TPixel { Empty, Edge, Full };

// Only pure black and pure white are decided. A pixel the shape covers in part is painted grey and
// counts as Edge.
TPixel Kind(const QImage& Picture, int X, int Y)
{
    const QRgb c = Picture.pixel(X, Y);
    if (c == qRgb(0, 0, 0)) return TPixel::Full;
    if (c == qRgb(255, 255, 255)) return TPixel::Empty;
    return TPixel::Edge;
}

// A pixel whose whole neighbourhood Qt paints alike; anti-aliasing decides the rest.
std::optional<bool> Settled(const QImage& Picture, int X, int Y)
{
    const TPixel kind = Kind(Picture, X, Y);
    if (kind == TPixel::Edge) return std::nullopt;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = X + dx, y = Y + dy;
            // Neighbours outside the picture are skipped rather than counted as empty, so a pixel
            // at the picture's rim can still be judged.
            if (x < 0 || y < 0 || x >= Picture.width() || y >= Picture.height()) continue;
            // For the rectangle covering pixels 10 to 30 across and 6 to 18 down, the corner (10,
            // 6) has the empty neighbour (9, 5) and stays undecided, while (11, 7) has only full
            // ones and must be hit.
            if (Kind(Picture, x, y) != kind) return std::nullopt;
        }
    return kind == TPixel::Full;
}

struct TCase {
    const char* Name;
    QByteArray Svg;
    // Edges on pixel boundaries: Qt paints no partial pixel, and every pixel must agree.
    bool Exact = false;
    // Handed to the importer as the size to fit the drawing to. Left at its default, the drawing
    // keeps its own size.
    QSize PictureSize = {};
};

// Reads Case, which holds one hot spot (every shape black), and compares its hit test at every
// pixel with the paint.
void ExpectAnswersAsPainted(const TCase& Case)
{
    SCOPED_TRACE(Case.Name);
    TSvgImportOptions options;
    options.PictureSize = Case.PictureSize;
    const TSvgDrawing read = ReadSvgDrawing(Case.Svg, options);
    // A failed ASSERT returns from this helper only, so the caller's loop goes on to the next
    // case. The warnings are printed because they tell why an element gave no hot spot.
    ASSERT_EQ(read.HotSpots.size(), 1) << read.Warnings.join(QLatin1Char('\n')).toStdString();
    // The imported outline goes into a bare shape, so its hit test runs without a control or other
    // hot spots in the way.
    THotSpotShape shape(stPolygon);
    shape.SetPoints(read.HotSpots.front().Outline);
    const QImage painted = Painted(Case.Svg, read);
    int full = 0, wrong = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x) {
            const bool hit = shape.HitTest(x, y) != 0;
            full += Kind(painted, x, y) == TPixel::Full;
            const std::optional<bool> expected =
                Case.Exact ? std::optional<bool>(Kind(painted, x, y) == TPixel::Full) : Settled(painted, x, y);
            // The order of the conditions matters: wrong grows only for a decided pixel that
            // disagrees. Reports stop after five, by which time the test has failed anyway.
            if (expected && *expected != hit && ++wrong <= 5) {
                ADD_FAILURE() << "pixel " << x << "," << y << (hit ? " hit" : " missed");
            }
            if (Case.Exact) {
                // Checks the fixture, not the importer: a grey pixel means an edge is off the
                // pixel grid and the case should not be marked Exact.
                EXPECT_NE(Kind(painted, x, y), TPixel::Edge) << x << "," << y;
            }
        }
    // Without this, a drawing that paints nothing would pass together with an outline that hits
    // nothing.
    EXPECT_GT(full, 20) << "the fixture paints too little to judge";
}

TEST(SvgImport, AnswersWherePainted)
{
    // The viewBox cases differ in scale and placement. With meet, 10 x 10 units in 64 x 48 pixels
    // take the smaller scale, 4.8, and xMax moves the 48 pixel wide result right by 16. With slice
    // they take the larger, 6.4, and yMax cuts 16 pixels off the top. With none, 20 x 20 units
    // scale by 3.2 across and 2.4 down, so the circle turns into an ellipse. In the star cases the
    // edges wind twice round the middle, which nonzero fills and evenodd leaves empty.
    const TCase cases[] = {
        {"rect on pixel edges", Drawing("<rect id=\"a\" x=\"10\" y=\"6\" width=\"21\" height=\"13\"/>"), true},
        {"polygon on pixel edges, both ways round",
         Drawing("<g id=\"a\"><polygon points=\"4,4 40,4 40,20 20,20 20,40 4,40\"/>"
                 "<polygon points=\"44,4 44,40 60,40 60,4\"/></g>"),
         true},
        {"rect between pixels", Drawing("<rect id=\"a\" x=\"10.3\" y=\"5.7\" width=\"20.5\" height=\"13.2\"/>")},
        {"turned rect", Drawing("<rect id=\"a\" x=\"20\" y=\"8\" width=\"24\" height=\"14\" transform=\"rotate(30 32 15)\"/>")},
        {"skewed and scaled group",
         Drawing("<g transform=\"translate(4 2) scale(1.5)\"><path id=\"a\" transform=\"skewX(20)\" d=\"M2 2h20v16h-20z\"/></g>")},
        {"circle", Drawing("<circle id=\"a\" cx=\"30\" cy=\"24\" r=\"17.3\"/>")},
        {"turned ellipse", Drawing("<ellipse id=\"a\" cx=\"32\" cy=\"24\" rx=\"25\" ry=\"9\" transform=\"rotate(-25 32 24)\"/>")},
        {"rounded rect", Drawing("<rect id=\"a\" x=\"6\" y=\"6\" width=\"50\" height=\"34\" rx=\"12\"/>")},
        {"arcs", Drawing("<path id=\"a\" d=\"M10 40 A 22 22 0 0 1 54 40 A 30 12 20 1 0 10 40 Z\"/>")},
        {"cubic and quadratic curves",
         Drawing("<path id=\"a\" d=\"M4 44 C 4 0, 60 0, 60 44 S 30 20, 20 30 Q 12 46 4 44 Z\"/>")},
        {"viewBox scaled up",
         Drawing("<path id=\"a\" d=\"M2 2 L 14 3 L 9 11 Z\"/>", "width=\"64\" height=\"48\" viewBox=\"0 0 16 12\"")},
        {"viewBox with an offset, stretched",
         Drawing("<circle id=\"a\" cx=\"110\" cy=\"60\" r=\"9\"/>",
                 "width=\"64\" height=\"48\" viewBox=\"100 50 20 20\" preserveAspectRatio=\"none\"")},
        {"aspect kept: xMaxYMid meet",
         Drawing("<rect id=\"a\" x=\"1\" y=\"1\" width=\"8\" height=\"7\"/>",
                 "width=\"64\" height=\"48\" viewBox=\"0 0 10 10\" preserveAspectRatio=\"xMaxYMid meet\"")},
        {"aspect kept: xMinYMax slice",
         Drawing("<path id=\"a\" d=\"M1 1 L 9 2 L 5 9 Z\"/>",
                 "width=\"64\" height=\"48\" viewBox=\"0 0 10 10\" preserveAspectRatio=\"xMinYMax slice\"")},
        {"picture size given: viewBox fitted to it",
         Drawing("<path id=\"a\" d=\"M2 2 L 60 10 L 20 44 Z\"/>"), false, QSize(128, 96)},
        {"sub-paths: islands", Drawing("<path id=\"a\" d=\"M4 4h14v14h-14z M30 10h20v30h-20z M8 30l8 12h-12z\"/>")},
        {"nonzero: a ring wound the other way is a hole",
         Drawing("<path id=\"a\" d=\"M4 4H60V44H4Z M16 12V36H48V12Z\"/>")},
        {"nonzero: a ring wound the same way is no hole",
         Drawing("<path id=\"a\" d=\"M4 4H60V44H4Z M16 12H48V36H16Z\"/>")},
        {"evenodd: a ring wound the same way is a hole",
         Drawing("<path id=\"a\" fill-rule=\"evenodd\" d=\"M4 4H60V44H4Z M16 12H48V36H16Z M24 18H40V30H24Z\"/>")},
        {"evenodd inherited from the group, in style",
         Drawing("<g style=\"fill-rule:evenodd;-inkscape-stroke:none;stroke-width:2px\" class=\"layer\" data-name=\"x\">"
                 "<path id=\"a\" inkscape:label=\"A\" xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\""
                 " d=\"M4 4H60V44H4Z M16 12H48V36H16Z\"/></g>")},
        {"crossing star, nonzero fills its middle",
         Drawing("<polygon id=\"a\" points=\"32,2 45,44 10,17 54,17 19,44\"/>")},
        {"crossing star, evenodd leaves its middle",
         Drawing("<polygon id=\"a\" fill-rule=\"evenodd\" points=\"32,2 45,44 10,17 54,17 19,44\"/>")},
        {"group: its shapes one hot spot, overlapping and nested",
         Drawing("<g id=\"a\" transform=\"translate(2 1)\"><rect x=\"4\" y=\"4\" width=\"20\" height=\"20\"/>"
                 "<circle cx=\"24\" cy=\"24\" r=\"10\"/><g transform=\"rotate(15 45 30)\">"
                 "<rect id=\"inner\" x=\"38\" y=\"20\" width=\"16\" height=\"20\"/></g></g>")},
        {"closed polyline", Drawing("<polyline id=\"a\" points=\"6,6 50,10 30,40 6,6\"/>")},
    };
    for (const TCase& c : cases) ExpectAnswersAsPainted(c);
}

TEST(SvgImport, NamesHintsAndWhatIsLeftOut)
{
    const QByteArray svg = Drawing(
        "<rect id=\"first\" x=\"2\" y=\"2\" width=\"10\" height=\"10\"><title> The  first\tbox </title></rect>"
        "<rect x=\"20\" y=\"2\" width=\"10\" height=\"10\"/>"
        "<polyline id=\"open\" points=\"2,20 20,20 20,40\"/>"
        "<line id=\"line\" x1=\"0\" y1=\"0\" x2=\"9\" y2=\"9\"/>"
        "<defs><rect id=\"unused\" width=\"5\" height=\"5\"/></defs>"
        "<g id=\"group\"><title>Two</title><rect id=\"part\" x=\"40\" y=\"2\" width=\"5\" height=\"5\"/>"
        "<rect x=\"50\" y=\"2\" width=\"5\" height=\"5\"/></g>"
        "<svg id=\"nested\"><rect id=\"inside\" width=\"3\" height=\"3\"/></svg>"
        "<use id=\"copy\" href=\"#first\" x=\"30\"/>"
        "<path id=\"flat\" d=\"M0 30 L 10 30\"/>");
    const TSvgDrawing read = ReadSvgDrawing(svg);
    // Only two remain: the rectangle without an id gives no hot spot, and the shapes inside the
    // group belong to the group's hot spot, even the one with its own id.
    ASSERT_EQ(read.HotSpots.size(), 2);
    EXPECT_EQ(read.HotSpots[0].Name, QStringLiteral("first"));
    // White space is trimmed at the ends of a title but kept inside it, here two spaces and a tab.
    EXPECT_EQ(read.HotSpots[0].Hint, QStringLiteral("The  first\tbox"));
    EXPECT_EQ(read.HotSpots[1].Name, QStringLiteral("group"));
    EXPECT_EQ(read.HotSpots[1].Hint, QStringLiteral("Two"));
    EXPECT_EQ(read.Size, QSize(64, 48));
    const QString warnings = read.Warnings.join(QLatin1Char('\n'));
    EXPECT_TRUE(warnings.contains(QStringLiteral("<polyline id=\"open\"> at line 1: encloses no area")));
    EXPECT_TRUE(warnings.contains(QStringLiteral("<svg id=\"nested\"> at line 1: a nested drawing is not read")));
    EXPECT_TRUE(warnings.contains(QStringLiteral("<path id=\"flat\"> at line 1: encloses no area")));
    EXPECT_TRUE(warnings.contains(QStringLiteral("<use id=\"copy\"> at line 1: a reference is not read")));
}

TEST(SvgImport, RefusesBadDrawingsNamingWhere)
{
    // The tags are balanced, so only the depth of 300 groups can cause the refusal, although its
    // message is the one for malformed XML.
    QByteArray deep = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">";
    for (int i = 0; i < 300; ++i) deep += "<g>";
    for (int i = 0; i < 300; ++i) deep += "</g>";
    deep += "</svg>";
    QByteArray million = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><path id=\"long\" d=\"M0 0";
    // Steps alternate down and right, so each vertex is a real corner that can't be merged into a
    // straight run. The path ends at 500000, 500000, below the 10^7 pixel limit, so the vertex
    // count is what gets refused.
    for (int i = 0; i < 1'000'000; ++i) million += (i % 2) ? " l1 0" : " l0 1";
    million += "z\"/></svg>";
    // 600 vertices scattered at random: some 35,000 crossings, which Qt's clipper would take
    // minutes to resolve.
    QByteArray tangle = "<polygon id=\"tangle\" points=\"";
    // A fixed seed and unsigned arithmetic that wraps at 32 bits give the same tangle on each run
    // and platform.
    uint32_t seed = 7;
    for (int i = 0; i < 600; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The remainders keep the vertices inside the 64 x 48 drawing. The first seed computed is
        // 1025555898, which gives the vertex 58,45.
        tangle += QByteArray::number(seed % 64) + ',' + QByteArray::number((seed >> 8) % 48) + ' ';
    }
    tangle += "\"/>";
    const struct {
        const char* Name;
        QByteArray Svg;
        const char* Message;
    } cases[] = {
        {"malformed XML", "<svg xmlns=\"http://www.w3.org/2000/svg\">\n<rect id=\"a\">\n</svg>", "line 3: not well-formed XML"},
        {"not SVG", "<html/>", "not an SVG drawing"},
        {"unreadable path data", Drawing("\n<path id=\"p\" d=\"M 0 0 L x 3\"/>"), "<path id=\"p\"> at line 2: "},
        {"unreadable transform", Drawing("<g transform=\"rotate(\"><rect id=\"r\" width=\"2\" height=\"2\"/></g>"), "<g> at line 1: "},
        {"a number beyond doubles", Drawing("<rect id=\"r\" width=\"1e400\" height=\"2\"/>"), "<rect id=\"r\"> at line 1: "},
        {"not a number", Drawing("<path id=\"p\" d=\"M0 0 L nan 5 L 0 5 Z\"/>"), "<path id=\"p\"> at line 1: "},
        {"an arc beyond 10^15", Drawing("<path id=\"p\" d=\"M0 0 A 1e300 1e300 0 0 1 10 10 Z\"/>"), "an arc's numbers lie beyond 10^15"},
        {"a huge coordinate", Drawing("<path id=\"p\" d=\"M0 0 L 1e300 5 L 0 5 Z\"/>"), "beyond 10^7 pixels"},
        {"a huge scale", Drawing("<g transform=\"scale(1e200)\"><rect id=\"r\" width=\"2\" height=\"2\"/></g>"), "beyond 10^7 pixels"},
        {"a zero-size viewBox", Drawing("", "width=\"10\" height=\"10\" viewBox=\"0 0 0 10\""), "the viewBox has zero size"},
        {"a drawing too large", Drawing("", "width=\"100000\" height=\"10\""), "not from 1 to 16384 a side"},
        {"bad preserveAspectRatio", Drawing("", "width=\"10\" height=\"10\" viewBox=\"0 0 5 5\" preserveAspectRatio=\"middle\""),
         "preserveAspectRatio 'middle' cannot be read"},
        {"deep nesting", deep, "not well-formed XML"},
        {"entities", "<!DOCTYPE svg [<!ENTITY a \"aaaa\">]><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"9\"/>",
         "declares entities"},
        {"a path of a million segments", million, "<path id=\"long\"> at line 1: the outline has too many vertices"},
        {"edges crossing too often", Drawing(tangle.constData()), "<polygon id=\"tangle\"> at line 1: its edges cross more than 10000 times"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            ReadSvgDrawing(c.Svg);
            // Reached only if the drawing was accepted, since a refusal leaves the try block by
            // exception.
            ADD_FAILURE() << "read";
        } catch (const ESvgError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Message))) << e.Message().toStdString();
        }
    }
}

TEST(SvgImport, ArcsOfExtremeRadii)
{
    // An arc whose radii dwarf its chord is all but a straight line; the outline stays small.
    const TSvgDrawing huge =
        ReadSvgDrawing(Drawing("<path id=\"a\" d=\"M4 4 A 1e12 1e12 0 0 1 60 4 L 60 40 L 4 40 Z\"/>"));
    ASSERT_EQ(huge.HotSpots.size(), 1);
    // Far fewer vertices than a subdivision based on the radius of 1e12 would give.
    EXPECT_LT(huge.HotSpots.front().Outline.size(), 200u);
    // On a large picture, curves still keep within E: the vertices of a circle and of two arcs
    // of radius 8000 pixels lie within E and the half pixel of snapping of the true circle.
    TSvgImportOptions large;
    // 16384 is the largest side the importer accepts, so errors in flattening show at their
    // greatest here.
    large.PictureSize = QSize(16384, 16384);
    // The viewBox is 30.72 units wide, so one unit is 16384 / 30.72 = 533.33 pixels. The radius of
    // 15 becomes 8000, and the centre, 15.36 units from the viewBox's corner, lands at 8192.
    const TSvgDrawing round = ReadSvgDrawing(
        Drawing("<circle id=\"c\" cx=\"32\" cy=\"24\" r=\"15\"/>"
                "<path id=\"a\" d=\"M17 24 A 15 15 0 0 1 47 24 A 15 15 0 0 1 17 24 Z\"/>",
                "width=\"64\" height=\"48\" viewBox=\"16.64 8.64 30.72 30.72\""),
        large);
    ASSERT_EQ(round.HotSpots.size(), 2);
    for (const TSvgHotSpot& spot : round.HotSpots) {
        double worst = 0;
        // Adding 0.5 takes a vertex from the outline's coordinates, where whole numbers are pixel
        // centres, back to the drawing's. The distance from the centre less 8000 is then its
        // error.
        for (const QPointF& v : spot.Outline)
            worst = std::max(worst, std::fabs(std::hypot(v.x() + 0.5 - 8192, v.y() + 0.5 - 8192) - 8000));
        // The first term is E. The second is about half a pixel's diagonal, 0.707, the farthest a
        // point moves when both its coordinates are rounded to whole pixels.
        EXPECT_LT(worst, 0.5 + 0.71) << spot.Name.toStdString();
    }
    // A zero radius makes the arc a straight line (Qt SVG 6.4 ends the path there instead).
    const TSvgDrawing zero =
        ReadSvgDrawing(Drawing("<path id=\"a\" d=\"M4 4 L 60 4 A 0 5 0 0 1 60 44 L 4 44 Z\"/>"));
    ASSERT_EQ(zero.HotSpots.size(), 1);
    THotSpotShape shape(stPolygon);
    shape.SetPoints(zero.HotSpots.front().Outline);
    // The straightened shape spans 4 to 60 across and 4 to 44 down, so its corner pixels are 4 and
    // 59 by 4 and 43.
    for (const QPoint p : {QPoint(4, 4), QPoint(59, 4), QPoint(59, 43), QPoint(4, 43)}) EXPECT_TRUE(shape.HitTest(p.x(), p.y()));
    // One pixel beyond the right, bottom and left sides. The first would be hit if the zero-radius
    // arc still bulged outward.
    for (const QPoint p : {QPoint(60, 20), QPoint(30, 44), QPoint(3, 20)}) EXPECT_FALSE(shape.HitTest(p.x(), p.y()));
}

}  // namespace
