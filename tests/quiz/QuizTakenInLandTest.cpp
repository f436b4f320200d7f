// Land inside a country's box that its outline takes in besides the mainland: Sardinia, joined
// to Italy's outline along a bridge (two coincident edges, out and back), and Crimea, joined
// to Ukraine's by land. Played through the real window and map control, offscreen.
#include <vistrel/graphics/Bitmap.h>
#include "QuizWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>

using quiz::TQuizWindow;

namespace {

QRgb At(const QImage& Picture, const QPoint& P)
{
    return Picture.pixel(P) & 0xFFFFFF;
}

// The pixels of the colour at Seed joined to it (side by side) within Area.
std::vector<QPoint> Blob(const QImage& Picture, const QPoint& Seed, const QRect& Area)
{
    const QRgb colour = At(Picture, Seed);
    std::vector<QPoint> blob, stack{Seed};
    std::vector<bool> seen(static_cast<size_t>(Picture.width()) * Picture.height());
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        if (!Area.contains(p)) continue;
        const size_t key = static_cast<size_t>(p.y()) * Picture.width() + p.x();
        if (seen[key] || At(Picture, p) != colour) continue;
        seen[key] = true;
        blob.push_back(p);
        for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) stack.push_back(p + d);
    }
    return blob;
}

// The first bridge of the outline: edges a-b and b-a. None when the outline has none.
std::optional<std::pair<QPointF, QPointF>> FirstBridge(const TPoints& Points)
{
    const size_t n = Points.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            if (j != i && Points[i] == Points[(j + 1) % n] && Points[(i + 1) % n] == Points[j])
                return std::make_pair(Points[i], Points[(i + 1) % n]);
    return std::nullopt;
}

QImage MapPicture(const TQuizWindow& W)
{
    return dynamic_cast<const TBitmap&>(*W.Map()->Picture()->Graphic()).Image();
}

// What the map shows once the pointer is at P and pending paints have run.
QImage ShownWithPointerAt(TQuizWindow& W, const QPoint& P)
{
    QTest::mouseMove(W.Map(), P);
    QCoreApplication::processEvents();
    W.Map()->Update();
    return W.Map()->Surface().convertToFormat(QImage::Format_RGB32);
}

struct TakenIn {
    const char* country;
    QPoint land;  // a point of the land taken in, away from its coast
    QRect area;   // where that land lies (Crimea: south of the isthmus)
    bool bridged;
};
const TakenIn Cases[] = {{"Italia", QPoint(200, 356), QRect(QPoint(185, 340), QPoint(215, 375)), true},
                         {"Ukraine", QPoint(383, 245), QRect(QPoint(366, 240), QPoint(399, 263)), false}};

// The land taken in, as the picture draws it in the country's colour.
std::vector<QPoint> LandTakenIn(const TQuizWindow& W, const TakenIn& Case)
{
    return Blob(MapPicture(W), Case.land, Case.area);
}

}  // namespace

TEST(QuizTakenInLand, AnswersAClickAndShowsTheHoverLookAllOver)
{
    TQuizWindow w;
    ASSERT_TRUE(w.Form && w.Exposed);
    for (const TakenIn& c : Cases) {
        SCOPED_TRACE(c.country);
        int index = -1;
        for (int i = 0; i < w.Count(); ++i)
            if (w.Spot(i)->Name() == c.country) index = i;
        ASSERT_GE(index, 0);
        const QImage picture = MapPicture(w);
        // The point lies on land drawn in the country's colour (that of its mainland).
        ASSERT_EQ(At(picture, c.land), At(picture, w.PointIn(index)));
        EXPECT_EQ(FirstBridge(w.Spot(index)->GetPoints()).has_value(), c.bridged);

        const auto land = LandTakenIn(w, c);
        ASSERT_GT(land.size(), 30u);  // a piece a player aims at
        const QImage shown = ShownWithPointerAt(w, c.land);
        int answered = 0, yellow = 0;
        for (const QPoint& p : land) {
            answered += w.Map()->HotSpotAt(p.x(), p.y()) == index;
            yellow += FromQColor(QColor(shown.pixel(p))) == clYellow;
        }
        // At most a pixel or two of its coast goes to the sea; the rest answers and lights up.
        EXPECT_GE(answered, static_cast<int>(land.size()) - 2) << land.size() << " pixels";
        EXPECT_GE(yellow, static_cast<int>(land.size()) - 2) << land.size() << " pixels";
        w.LeaveMap();
    }
}

TEST(QuizTakenInLand, TheSeaUnderABridgeAnswersNothingAndStaysSea)
{
    TQuizWindow w;
    ASSERT_TRUE(w.Form && w.Exposed);
    const int italy = w.IndexOfId(16);
    const auto bridge = FirstBridge(w.Spot(italy)->GetPoints());
    ASSERT_TRUE(bridge);
    const auto [from, to] = *bridge;
    const QImage picture = MapPicture(w);
    const QRgb sea = At(picture, QPoint(0, 200));
    const QImage shown = ShownWithPointerAt(w, Cases[0].land);
    ASSERT_EQ(FromQColor(QColor(shown.pixel(Cases[0].land))), clYellow);
    // Every sea pixel within a pixel of the bridge, from a third of the way to two thirds.
    int checked = 0;
    const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
    for (double t = length / 3; t <= 2 * length / 3; t += 0.25) {
        const QPointF on = from + (to - from) * (t / length);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint p(static_cast<int>(std::floor(on.x())) + dx, static_cast<int>(std::floor(on.y())) + dy);
                if (At(picture, p) != sea) continue;
                ++checked;
                EXPECT_EQ(w.Map()->HotSpotAt(p.x(), p.y()), -1) << p.x() << ", " << p.y();
                EXPECT_EQ(shown.pixel(p) & 0xFFFFFF, sea) << p.x() << ", " << p.y();
            }
    }
    EXPECT_GT(checked, 20);
}

TEST(QuizTakenInLand, DesignModeShowsTheBridgeAsADottedLine)
{
    TQuizWindow w;
    ASSERT_TRUE(w.Form && w.Exposed);
    const auto bridge = FirstBridge(w.Spot(w.IndexOfId(16))->GetPoints());
    ASSERT_TRUE(bridge);
    const auto [from, to] = *bridge;
    const QImage picture = MapPicture(w);
    w.Map()->IncludeState(csDesigning);
    w.Map()->Repaint();
    const QImage shown = w.Map()->Surface().convertToFormat(QImage::Format_RGB32);
    // The out and back edges are stroked as one outline: their dots do not cancel each other
    // under the inverting pen, so the join is seen. Along the middle third of the bridge, some
    // pixels are inverted and some left as they are.
    int inverted = 0, plain = 0;
    for (int k = 1; k <= 3; ++k) {
        const QPoint p = (from + (to - from) * (k / 4.0)).toPoint();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint q = p + QPoint(dx, dy);
                ((shown.pixel(q) & 0xFFFFFF) != At(picture, q) ? inverted : plain) += 1;
            }
    }
    EXPECT_GT(inverted, 0);
    EXPECT_GT(plain, 0);
}
