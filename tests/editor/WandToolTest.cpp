// The wand on the canvas: a part added with Shift, every region of a colour at once, the
// preview before the click and its settings, judged through the control's own hit test.
#include "CanvasFixture.h"
#include "WandSettingsBar.h"
#include "WandTool.h"

#include <vistrel/control/Vistrel.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>

namespace {

const QRect Mainland(10, 10, 30, 30), Island(100, 60, 30, 30), Other(60, 10, 20, 20), Lake(20, 20, 10, 10),
    Shore(40, 10, 10, 30);

// Two red parts and a blue block over white; a white lake in the first part, and a dark red
// shore touching its right side.
class WandTool : public CanvasFixture {
protected:
    QImage Paint() const override
    {
        QImage picture(160, 120, QImage::Format_RGB32);
        picture.fill(Qt::white);
        for (const QRect& r : {Mainland, Island})
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) picture.setPixel(x, y, qRgb(220, 0, 0));
        for (int y = Other.top(); y <= Other.bottom(); ++y)
            for (int x = Other.left(); x <= Other.right(); ++x) picture.setPixel(x, y, qRgb(0, 0, 200));
        for (int y = Lake.top(); y <= Lake.bottom(); ++y)
            for (int x = Lake.left(); x <= Lake.right(); ++x) picture.setPixel(x, y, qRgb(255, 255, 255));
        for (int y = Shore.top(); y <= Shore.bottom(); ++y)
            for (int x = Shore.left(); x <= Shore.right(); ++x) picture.setPixel(x, y, qRgb(120, 0, 0));
        return picture;
    }
    void SetUp() override
    {
        CanvasFixture::SetUp();
        Canvas().SetTool(TMapCanvas::TTool::Wand);
        Canvas().Wand().SetOptions({0, 0.5});
    }
    // The hot spot the control answers at every pixel of the picture, -1 for none, wherever it
    // differs from what Expected says.
    std::vector<QString> Mismatches(const std::function<int(QPoint)>& Expected) const
    {
        std::vector<QString> wrong;
        TVistrel& control = *FDocument.Control();
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                if (control.HotSpotAt(x, y) != Expected({x, y}))
                    wrong.push_back(QStringLiteral("%1, %2: %3").arg(x).arg(y).arg(control.HotSpotAt(x, y)));
        return wrong;
    }
    static int Parts(QPoint P, bool Mainlands, bool Islands, bool Shores = false)
    {
        return (Mainlands && Mainland.contains(P)) || (Islands && Island.contains(P)) || (Shores && Shore.contains(P)) ? 0 : -1;
    }
};

TEST_F(WandTool, ShiftAddsTheTracedRegionAsAPartOfTheSelectedHotSpot)
{
    Click({12, 12});
    ASSERT_EQ(Spots().Count(), 1);
    ASSERT_EQ(Canvas().Selection(), std::vector<int>{0});
    const int commands = Stack().count();
    Click({110, 70}, Qt::ShiftModifier);
    ASSERT_EQ(Spots().Count(), 1);
    EXPECT_EQ(Stack().count(), commands + 1);
    // Every pixel of both parts answers, and nothing along the bridge between them.
    EXPECT_TRUE(Mismatches([](QPoint P) { return Parts(P, true, true); }).empty())
        << Mismatches([](QPoint P) { return Parts(P, true, true); }).front().toStdString();

    Stack().undo();
    EXPECT_TRUE(Mismatches([](QPoint P) { return Parts(P, true, false); }).empty());
    Stack().redo();
    EXPECT_TRUE(Mismatches([](QPoint P) { return Parts(P, true, true); }).empty());

    // A neighbour touching it is added whole: no pixel between the two is lost.
    Click({45, 20}, Qt::ShiftModifier);
    EXPECT_TRUE(Mismatches([](QPoint P) { return Parts(P, true, true, true); }).empty())
        << Mismatches([](QPoint P) { return Parts(P, true, true, true); }).front().toStdString();
    // The lake answers as the part around it already (holes are not traced): adding it would
    // cut it out instead, so nothing is done.
    const int before = Stack().count();
    Click({25, 25}, Qt::ShiftModifier);
    EXPECT_EQ(Stack().count(), before);
    EXPECT_EQ(FDocument.Control()->HotSpotAt(25, 25), 0);

    // Without a selection Shift traces a hot spot of its own.
    Canvas().SetSelection({});
    Click({65, 15}, Qt::ShiftModifier);
    EXPECT_EQ(Spots().Count(), 2);
}

TEST_F(WandTool, AllOfColourTakesEveryPartIntoOneHotSpot)
{
    Canvas().Wand().SetAllOfColour(true);
    Click({115, 75});
    ASSERT_EQ(Spots().Count(), 1);
    EXPECT_EQ(Stack().count(), 1);
    EXPECT_TRUE(Mismatches([](QPoint P) { return Parts(P, true, true); }).empty())
        << Mismatches([](QPoint P) { return Parts(P, true, true); }).front().toStdString();
    Stack().undo();
    EXPECT_EQ(Spots().Count(), 0);
}

TEST_F(WandTool, OutlineIsPreviewedWhileThePointerRests)
{
    MoveTo({12, 12}, {}, Qt::NoButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Canvas().Wand().Preview().isEmpty(); }));
    EXPECT_TRUE(Canvas().Wand().Preview().contains(QPointF(25, 25)));
    EXPECT_FALSE(Canvas().Wand().Preview().contains(QPointF(70, 15)));

    MoveTo({70, 15}, {}, Qt::NoButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Canvas().Wand().Preview().contains(QPointF(70, 15)); }));
    EXPECT_FALSE(Canvas().Wand().Preview().contains(QPointF(25, 25)));

    Canvas().Wand().SetAllOfColour(true);
    MoveTo({12, 12}, {}, Qt::NoButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Canvas().Wand().Preview().contains(QPointF(115, 75)); }));
    EXPECT_EQ(Stack().count(), 0);  // a preview is no edit
}

TEST_F(WandTool, SettingsAreUsedAndRememberedBetweenRuns)
{
    QStandardPaths::setTestModeEnabled(true);  // a settings file of the tests' own
    QSettings().clear();
    {
        TWandSettingsBar bar(Canvas().Wand());
        bar.Tolerance()->setValue(7);
        bar.MaxError()->setValue(2.5);
        bar.AllOfColour()->setChecked(true);
        EXPECT_EQ(Canvas().Wand().Options().Tolerance, 7);
        EXPECT_DOUBLE_EQ(Canvas().Wand().Options().MaxError, 2.5);
        EXPECT_TRUE(Canvas().Wand().AllOfColour());
    }
    Canvas().Wand().SetOptions({});
    Canvas().Wand().SetAllOfColour(false);
    TWandSettingsBar again(Canvas().Wand());
    EXPECT_EQ(again.Tolerance()->value(), 7);
    EXPECT_EQ(Canvas().Wand().Options().Tolerance, 7);
    EXPECT_DOUBLE_EQ(Canvas().Wand().Options().MaxError, 2.5);
    EXPECT_TRUE(Canvas().Wand().AllOfColour());
    again.Tolerance()->setValue(300);  // beyond the range: held at its end
    EXPECT_EQ(Canvas().Wand().Options().Tolerance, 255);
}

}  // namespace
