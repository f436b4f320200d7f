// HTML image maps: real-world markup in, malformed areas skipped with their line, and what is
// written read back to the same outlines.
#include <vistrel/authoring/HtmlImageMap.h>
#include <vistrel/control/Vistrel.h>

#include "SpotLayout.h"

#include <gtest/gtest.h>

namespace {

TPoints Points(std::initializer_list<QPointF> List) { return TPoints(List); }

// An empty Map asks for no map by name, and the cases that do so hold one map each. DroppedLinks
// counts the links the reader left behind: the first case has two areas with HREF and expects 2,
// while nohref in the second counts for nothing.
struct TReadCase {
    const char* Name;
    const char* Html;
    const char* Map;
    QList<THtmlArea> Expected;
    int DroppedLinks;
};

// Builds a rectangle or ellipse from two opposite corners. A circle is expected by its enclosing
// box: centre 50,50 with radius 10 gives 40,40 to 60,60.
THtmlArea Box(TSpotShapeType Shape, int X1, int Y1, int X2, int Y2, const char* Name, const char* Hint)
{
    THtmlArea a;
    a.Shape = Shape, a.X1 = X1, a.Y1 = Y1, a.X2 = X2, a.Y2 = Y2;
    a.Name = QString::fromUtf8(Name), a.Hint = QString::fromUtf8(Hint);
    return a;
}

THtmlArea Poly(TPoints P, const char* Name, const char* Hint)
{
    THtmlArea a;
    a.Shape = stPolygon, a.Points = std::move(P);
    a.Name = QString::fromUtf8(Name), a.Hint = QString::fromUtf8(Hint);
    return a;
}

// The size check comes first because the loop indexes both lists. A failed ASSERT leaves only this
// helper, so the calling test goes on with its own checks.
void ExpectSameAreas(const QList<THtmlArea>& Got, const QList<THtmlArea>& Expected)
{
    ASSERT_EQ(Got.size(), Expected.size());
    for (int i = 0; i < Got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Got[i].Shape, Expected[i].Shape);
        // Only the fields that the shape uses are compared: points for a polygon, the two corners
        // for the rest. The corners go through QRect so that all four numbers are checked, and
        // printed, together.
        if (Got[i].Shape == stPolygon) EXPECT_EQ(Got[i].Points, Expected[i].Points);
        else EXPECT_EQ(QRect(QPoint(Got[i].X1, Got[i].Y1), QPoint(Got[i].X2, Got[i].Y2)),
                       QRect(QPoint(Expected[i].X1, Expected[i].Y1), QPoint(Expected[i].X2, Expected[i].Y2)));
        EXPECT_EQ(Got[i].Name, Expected[i].Name);
        EXPECT_EQ(Got[i].Hint, Expected[i].Hint);
    }
}

// The expected values spell out the reader's rules. A missing TITLE takes the ALT text as hint,
// but an empty one stays empty. Corners given backwards are put in order, so 30 40 10 20 becomes
// 10,20 to 30,40. Halves round to the even neighbour: 10.5 gives 10 and 11.5 gives 12.
TEST(HtmlImageMap, ReadsRealWorldMarkup)
{
    const TReadCase cases[] = {
        {"upper case, unquoted, links",
         "<HTML><BODY><IMG SRC=a.png USEMAP=#nav><MAP NAME=nav>\n"
         "<AREA SHAPE=RECT COORDS=\"1,2,30,40\" ALT=Home HREF=/>\n"
         "<AREA SHAPE=Circle COORDS=50,50,10 ALT=Dot TITLE=\"Round dot\" HREF=\"dot.html\">\n"
         "</MAP></BODY></HTML>",
         "",
         {Box(stRectangle, 1, 2, 30, 40, "Home", "Home"), Box(stEllipse, 40, 40, 60, 60, "Dot", "Round dot")},
         2},
        {"unclosed tags, spaces in coordinates, no shape",
         "<p>Map<map name='m'><area shape=\"polygon\" coords=\"10, 10  20,10 , 15 ,30\" alt=\"Tri\">"
         "<area coords=\"30 40 10 20\" nohref alt=B title=''><p>after",
         "",
         {Poly(Points({{10, 10}, {20, 10}, {15, 30}}), "Tri", "Tri"), Box(stRectangle, 10, 20, 30, 40, "B", "")},
         0},
        {"the map asked for, by name or id, areas nested deeper",
         "<map name=first><area shape=rect coords=0,0,1,1></map>\n"
         "<map id=second><div><area shape=rect coords=\"5,6,7,8\" alt=\"Caf&eacute; &amp; bar\"></div></map>",
         "second",
         {Box(stRectangle, 5, 6, 7, 8, "Café & bar", "Café & bar")},
         0},
        {"fractional coordinates round to whole pixels",
         "<map name=f><area shape=poly coords=\"0.4,0.6,10.5,0,11.5,9\"></map>", "",
         {Poly(Points({{0, 1}, {10, 0}, {12, 9}}), "", "")},
         0},
    };
    for (const TReadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const THtmlImageMap map = ReadHtmlImageMap(c.Html, QString::fromUtf8(c.Map));
        ExpectSameAreas(map.Areas, c.Expected);
        EXPECT_EQ(map.DroppedLinks, c.DroppedLinks);
        // Unclosed tags, unquoted values and dropped links are no cause for a warning.
        EXPECT_TRUE(map.Warnings.isEmpty()) << map.Warnings.join('\n').toStdString();
    }
}

// Each bad area fails in its own way: an unknown shape, letters for numbers, three numbers for a
// rectangle, a zero radius, an odd count for a polygon, no coordinates, and a number far beyond
// any pixel. The good area comes last to show that reading goes on after them.
TEST(HtmlImageMap, SkipsAreasItCannotReadNamingTheirLine)
{
    const QByteArray html =
        "<map name=bad>\n"
        "<area shape=star coords=1,2,3,4>\n"          // line 2
        "<area shape=rect coords=\"a,b,c,d\">\n"      // line 3
        "<area shape=rect coords=1,2,3>\n"            // line 4
        "<area shape=circle coords=5,5,0>\n"          // line 5
        "<area shape=poly coords=1,2,3,4,5,6,7>\n"    // line 6
        "<area shape=poly>\n"                         // line 7
        "<area shape=rect coords=1e300,0,1,1>\n"      // line 8
        "<area shape=rect coords=1,2,3,4 alt=kept>\n"
        "</map>";
    const THtmlImageMap map = ReadHtmlImageMap(html);
    ExpectSameAreas(map.Areas, {Box(stRectangle, 1, 2, 3, 4, "kept", "kept")});
    // Stops the test here on a wrong count, since the lines below index the warnings.
    ASSERT_EQ(map.Warnings.size(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(map.Warnings[i].startsWith(QStringLiteral("line %1: ").arg(i + 2))) << map.Warnings[i].toStdString();
    EXPECT_TRUE(map.Warnings[0].contains(QLatin1String("shape")));
    EXPECT_TRUE(map.Warnings[1].contains(QLatin1String("a,b,c,d")));
}

// A map that is not there is an exception of its own type rather than an empty result, also when
// the page has a map but under another name than the one asked for.
TEST(HtmlImageMap, WithoutTheMapItSaysSo)
{
    const struct {
        const char* Html;
        const char* Map;
    } cases[] = {{"", ""}, {"<p>no map here", ""}, {"<map name=a></map>", "b"}, {"\xff\xfe<\0m\0a\0p", ""}};
    for (const auto& c : cases) EXPECT_THROW(ReadHtmlImageMap(c.Html, QString::fromUtf8(c.Map)), ENoImageMap) << c.Html;
}

// Which pixels of a 120 x 100 area hit spot Index of Control.
std::vector<bool> Hits(const TVistrel& Control)
{
    // The grid begins at -5 to take in a margin left of and above the control, which makes 125 x
    // 105 = 13125 entries, row by row. An entry says whether some hot spot is hit there, not which
    // one, so two controls match when the vectors are equal.
    std::vector<bool> hits;
    for (int y = -5; y < 100; ++y)
        for (int x = -5; x < 120; ++x) hits.push_back(Control.HotSpotAt(x, y) >= 0);
    return hits;
}

TEST(HtmlImageMap, WrittenMapsReadBackToTheSameOutlines)
{
    const TSpotLayout spots[] = {
        {"rect", stRectangle, {10, 10, 30, 20}, {}, 0},
        {"turned rect", stRectangle, {40, 10, 30, 20}, {}, 30},
        {"circle", stEllipse, {10, 40, 30, 30}, {}, 0},
        {"ellipse", stEllipse, {50, 40, 41, 20}, {}, 0},
        {"turned circle", stEllipse, {10, 60, 30, 30}, {}, 45},
        {"turned ellipse", stEllipse, {60, 60, 50, 20}, {}, 20},
        {"polygon", stPolygon, {}, Points({{2.4, 3.6}, {50.5, 8}, {30, 37.2}, {8, 30}}), 10},
    };
    for (const TSpotLayout& s : spots) {
        SCOPED_TRACE(s.Name);
        TVistrel original(nullptr);
        original.SetName(QStringLiteral("Map1"));
        original.SetBounds(0, 0, 120, 100);
        THotSpot* spot = AddSpot(original, s, s.Shape == stPolygon ? QStringLiteral("hint") : QString());
        // Quotes, an ampersand and a tag would break the markup if written raw, so they come back
        // only if the writer escapes them and the reader undoes it.
        spot->SetName(QStringLiteral("Name \"quoted\" & <b>"));

        THtmlPageOptions page;
        // The same options serve both writings, so a difference between the two pages can come
        // only from the controls.
        page.PictureSource = QStringLiteral("map.png");
        const QByteArray html = WriteHtmlImageMap(original, page);
        const THtmlImageMap map = ReadHtmlImageMap(html, QStringLiteral("Map1"));
        EXPECT_TRUE(map.Warnings.isEmpty());
        TVistrel back(nullptr);
        // The control's name is the name its map is found by, so the copy needs the same one for
        // its page to come out equal byte for byte.
        back.SetName(QStringLiteral("Map1"));
        back.SetBounds(0, 0, 120, 100);
        AddHotSpots(back, map.Areas);
        // Items(0) is read next, so a wrong count ends the whole test, leaving the remaining
        // layouts untried.
        ASSERT_EQ(back.HotSpots()->Count(), 1);
        EXPECT_EQ(back.HotSpots()->Items(0)->Name(), spot->Name());
        // The reader fills a missing TITLE from ALT, so this also catches a hot spot without a
        // hint that comes back with its name as one.
        EXPECT_EQ(back.HotSpots()->Items(0)->Hint(), spot->Hint());
        // Written again it is the same map, and it is hit where the original is.
        EXPECT_EQ(WriteHtmlImageMap(back, page), html);
        // Ellipses that are not circles come back as polygons hit at the same pixels.
        EXPECT_EQ(Hits(original), Hits(back));
    }
}

}  // namespace
