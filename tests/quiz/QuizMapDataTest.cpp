// The map's data as the program reads it: the 34 hot spots against the quiz's table, their
// outlines against their boxes and against the countries drawn on the picture.
#include <vistrel/graphics/Bitmap.h>
#include "QuizWindow.h"

#include <QHash>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using quiz::TQuizWindow;

namespace {

// The table the quiz's map is made to: position order, with vertex counts.
struct Row {
    int id;
    const char* name;
    int x, y, width, height, vertices;
};
const Row Table[] = {
    {0, "Norway", 151, 2, 90, 162, 153},        {1, "Sweden", 183, 33, 48, 156, 93},
    {2, "Finland", 207, 13, 71, 112, 73},       {3, "Estonia", 255, 120, 31, 24, 21},
    {4, "Latvia", 249, 140, 46, 28, 36},        {5, "Lithuania", 250, 159, 38, 27, 26},
    {6, "Belarus", 274, 151, 62, 57, 43},       {7, "Ukraine", 282, 177, 117, 86, 85},
    {8, "Moldava", 314, 233, 23, 27, 20},       {9, "Romania", 274, 238, 74, 56, 54},
    {10, "Bulgaria", 300, 279, 46, 40, 31},     {11, "Greece", 294, 312, 44, 61, 69},
    {12, "Albania", 280, 314, 17, 31, 24},      {13, "Serbia", 264, 276, 41, 46, 42},
    {14, "Bosnia", 243, 291, 32, 24, 24},       {15, "Croatia", 227, 278, 41, 35, 45},
    {16, "Italia", 175, 280, 104, 92, 86},      {17, "Swiss", 168, 276, 36, 20, 30},
    {18, "Austria", 198, 255, 52, 27, 49},      {19, "Germany", 165, 201, 63, 78, 70},
    {20, "Netherlands", 147, 215, 24, 28, 24},  {22, "Belgium", 141, 237, 26, 20, 15},
    {23, "France", 90, 243, 93, 94, 103},       {24, "Spain", 49, 320, 101, 85, 85},
    {25, "United Kingdom", 87, 158, 49, 94, 100}, {26, "Ireland", 55, 194, 35, 42, 33},
    {27, "Iceland", 12, 56, 48, 39, 54},        {28, "Macedonia", 289, 313, 23, 18, 13},
    {29, "Slovakia", 248, 239, 35, 24, 27},     {30, "Czech Republic", 209, 233, 48, 27, 34},
    {31, "Poland", 216, 184, 72, 62, 56},       {32, "Portugal", 42, 338, 31, 55, 41},
    {33, "Slovenia", 226, 276, 21, 19, 24},     {21, "Luxemburg", 164, 252, 4, 5, 5},
};

QRgb At(const QImage& Picture, int X, int Y)
{
    return Picture.pixel(X, Y) & 0xFFFFFF;
}

// The points of the hot spot's box (right and bottom edges included, as its hit test takes
// them) that lie on the picture.
std::vector<QPoint> BoxPoints(const THotSpot& Spot, const QImage& Picture)
{
    std::vector<QPoint> points;
    for (int y = Spot.Y(); y <= Spot.Y() + Spot.Height(); ++y)
        for (int x = Spot.X(); x <= Spot.X() + Spot.Width(); ++x)
            if (Picture.rect().contains(x, y)) points.emplace_back(x, y);
    return points;
}

// Islets, and the odd pixel where a border is rounded to whole pixels, may be left out; a piece
// of land the player can see and aim at may not.
constexpr int MaxLeftOut = 32;

}  // namespace

TEST(QuizMapData, HotSpotsFollowTheQuizTable)
{
    TQuizWindow w(nullptr, false);
    ASSERT_TRUE(w.Form);
    ASSERT_EQ(w.Count(), 34);
    int vertices = 0;
    for (int i = 0; i < 34; ++i) {
        const Row& row = Table[i];
        THotSpot* s = w.Spot(i);
        SCOPED_TRACE(row.name);
        EXPECT_EQ(s->ID(), row.id);
        EXPECT_EQ(s->Name(), row.name);
        EXPECT_EQ(QRect(s->X(), s->Y(), s->Width(), s->Height()), QRect(row.x, row.y, row.width, row.height));
        EXPECT_EQ(s->ShapeType(), stPolygon);
        EXPECT_TRUE(s->Clipped());
        EXPECT_FALSE(s->Down());
        EXPECT_EQ(s->HoverColor(), clYellow);
        EXPECT_EQ(s->ClickColor(), clGray);
        EXPECT_EQ(s->SelectedColor(), clRed);
        const TPoints& points = s->GetPoints();
        EXPECT_EQ(static_cast<int>(points.size()), row.vertices);
        vertices += static_cast<int>(points.size());
        // The box is the extent of the vertices; all but Luxemburg's lie on whole pixels.
        double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
        bool whole = true;
        for (const auto& p : points) {
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
            whole = whole && p.x() == std::floor(p.x()) && p.y() == std::floor(p.y());
        }
        const double slack = row.id == 21 ? 1.0 : 0.0;
        EXPECT_NEAR(minX, row.x, slack);
        EXPECT_NEAR(minY, row.y, slack);
        EXPECT_NEAR(maxX, row.x + row.width, slack);
        EXPECT_NEAR(maxY, row.y + row.height, slack);
        EXPECT_EQ(whole, row.id != 21);
        // The hot spot with ID n answers question n: its name is the country the question asks.
        EXPECT_EQ(s->Name(), w.Form->CountryNames[row.id]);
    }
    EXPECT_EQ(vertices, 1688);
    // The point the end-to-end test clicks lies in France.
    EXPECT_EQ(w.Map()->HotSpotAt(136, 300), w.IndexOfId(23));
}

TEST(QuizMapData, EachOutlineTracesOneCountryOnThePicture)
{
    TQuizWindow w(nullptr, false);
    ASSERT_TRUE(w.Form);
    const auto* bitmap = dynamic_cast<const TBitmap*>(w.Map()->Picture()->Graphic());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->PixelFormat(), pf4bit);
    const QImage picture = bitmap->Image();
    ASSERT_EQ(picture.size(), QSize(400, 407));
    // The sea: the commonest colour down the picture's left edge (the Atlantic).
    QHash<QRgb, int> edge;
    for (int y = 0; y < picture.height(); ++y) ++edge[At(picture, 0, y)];
    const QRgb sea = std::max_element(edge.begin(), edge.end()).key();

    // Each country's colour: the commonest one under its outline.
    std::vector<QRgb> colour(w.Count());
    for (int i = 0; i < w.Count(); ++i) {
        THotSpot* s = w.Spot(i);
        QHash<QRgb, int> inside;
        int total = 0;
        for (const QPoint& p : BoxPoints(*s, picture))
            if (s->HitTest(p.x(), p.y())) {
                ++inside[At(picture, p.x(), p.y())];
                ++total;
            }
        const auto land = std::max_element(inside.begin(), inside.end());
        colour[i] = land.key();
        SCOPED_TRACE(s->Name().toStdString());
        EXPECT_NE(land.key(), sea);
        // Luxemburg's 9 interior pixels are half border line.
        EXPECT_GE(double(land.value()) / total, s->ID() == 21 ? 0.5 : 0.7);
        EXPECT_LE(double(inside.value(sea)) / total, 0.1);
    }
    // The land drawn in a country's colour inside its box answers a click: a pixel of that
    // colour is left out when no outline of a country of that colour takes it in (countries far
    // apart share colours, and their boxes overlap).
    for (int i = 0; i < w.Count(); ++i) {
        THotSpot* s = w.Spot(i);
        std::vector<QPoint> leftOut;
        for (const QPoint& p : BoxPoints(*s, picture)) {
            if (At(picture, p.x(), p.y()) != colour[i]) continue;
            bool taken = false;
            for (int j = 0; j < w.Count() && !taken; ++j)
                taken = colour[j] == colour[i] && w.Spot(j)->HitTest(p.x(), p.y()) != 0;
            if (!taken) leftOut.push_back(p);
        }
        const QPoint first = leftOut.empty() ? QPoint(-1, -1) : leftOut.front();
        EXPECT_LE(static_cast<int>(leftOut.size()), MaxLeftOut)
            << s->Name().toStdString() << ": " << leftOut.size() << " pixels of its colour left out, the first at ("
            << first.x() << ", " << first.y() << ")";
    }
}


TEST(QuizMapData, NoCountryAnswersOnAnotherCountrysLand)
{
    TQuizWindow w(nullptr, false);
    ASSERT_TRUE(w.Form);
    const auto* bitmap = dynamic_cast<const TBitmap*>(w.Map()->Picture()->Graphic());
    ASSERT_NE(bitmap, nullptr);
    const QImage picture = bitmap->Image();
    // Each country's tint: the commonest colour its outline answers on. The land of countries
    // the quiz does not ask about is the commonest colour left once the sea (the commonest of
    // all) and the tints are taken away; the coast and border lines are thin.
    std::vector<QRgb> tint(w.Count());
    QHash<QRgb, int> all;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) ++all[At(picture, x, y)];
    for (int i = 0; i < w.Count(); ++i) {
        QHash<QRgb, int> inside;
        for (const QPoint& p : BoxPoints(*w.Spot(i), picture))
            if (w.Spot(i)->HitTest(p.x(), p.y())) ++inside[At(picture, p.x(), p.y())];
        tint[i] = std::max_element(inside.begin(), inside.end()).key();
    }
    all.remove(std::max_element(all.begin(), all.end()).key());
    for (QRgb t : tint) all.remove(t);
    const QRgb otherLand = std::max_element(all.begin(), all.end()).key();

    // Only the lines between countries may answer either way: a pixel of a land fill answers
    // for a country of that fill or for none.
    std::map<std::pair<int, QRgb>, std::vector<QPoint>> strays;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = At(picture, x, y);
            const int answer = w.Map()->HotSpotAt(x, y);
            const bool fill = c == otherLand || std::find(tint.begin(), tint.end(), c) != tint.end();
            if (answer >= 0 && fill && c != tint[answer]) strays[{answer, c}].emplace_back(x, y);
        }
    for (const auto& [key, points] : strays)
        ADD_FAILURE() << w.Spot(key.first)->Name().toStdString() << " answers on " << points.size()
                      << " pixels of land coloured " << std::hex << key.second << std::dec << ", the first at ("
                      << points.front().x() << ", " << points.front().y() << ")";
}
