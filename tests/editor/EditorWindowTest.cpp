// The editor window driven as a user drives it: tool keys on the window, pointer on the canvas.
#include <vistrel/graphics/ImageBytes.h>
#include <vistrel/core/WholeFile.h>
#include "EditorWindow.h"
#include "HotSpotListPanel.h"
#include "MapCanvas.h"
#include "PropertyPanel.h"

#include <vistrel/authoring/MapDocument.h>
#include <vistrel/control/Vistrel.h>
#include <vistrel/widgets/MessageBox.h>
#include "FailingWrites.h"

#include <QFile>
#include <cmath>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A new map over a 120 x 80 white picture with a red block from (40, 20) to (79, 49).
class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(Qt::white);
        for (int y = 20; y < 50; ++y)
            for (int x = 40; x < 80; ++x) picture.setPixel(x, y, qRgb(220, 0, 0));
        ASSERT_EQ(WriteWholeFile(Path("picture.png"), EncodeImage(picture, "PNG")), QString());
        SetMessageBoxHook([this](const QString&, const QString& Text) { Messages << Text; });
        Window.show();
        Window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
        ASSERT_TRUE(Window.OpenFile(Path("picture.png")));
        ASSERT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    }
    void TearDown() override { SetMessageBoxHook({}); }

    QString Path(const QString& Name) const { return Dir.filePath(Name); }
    TMapCanvas& Canvas() { return *Window.Canvas(); }
    THotSpots& Spots() { return *Window.Document()->Control()->HotSpots(); }
    // The widget point on the middle of that picture pixel.
    QPoint At(QPointF PicturePoint)
    {
        const QPointF p = Canvas().ToWidget(PicturePoint + QPointF(0.5, 0.5));
        return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
    }
    void Key(Qt::Key Key, Qt::KeyboardModifiers Modifiers = {}) { QTest::keyClick(&Window, Key, Modifiers); }
    void Drag(QPointF From, QPointF To)
    {
        QTest::mousePress(&Canvas(), Qt::LeftButton, {}, At(From));
        QTest::mouseMove(&Canvas(), At((From + To) / 2));
        QTest::mouseMove(&Canvas(), At(To));
        QTest::mouseRelease(&Canvas(), Qt::LeftButton, {}, At(To));
    }
    void Click(QPointF Point) { QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, At(Point)); }

    QTemporaryDir Dir;
    TEditorWindow Window;
    QStringList Messages;
};

struct TDrawCase {
    const char* Name;
    Qt::Key Key;
    double Zoom;
    TSpotShapeType Type;
};

class DrawWithKey : public EditorWindowTest, public ::testing::WithParamInterface<TDrawCase> {};

TEST_P(DrawWithKey, DragDrawsWhateverLiesUnderItAndUndoes)
{
    Canvas().SetZoom(GetParam().Zoom, {0, 0});
    Key(GetParam().Key);
    Drag({10, 10}, {46, 30});  // ends on the red block: a draw tool still draws
    ASSERT_EQ(Spots().Count(), 1);
    EXPECT_EQ(Spots().Items(0)->ShapeType(), GetParam().Type);
    EXPECT_EQ(Spots().Items(0)->GetBounds(), QRect(10, 10, 36, 20));
    EXPECT_EQ(Canvas().Selection(), std::vector<int>{0});
    EXPECT_TRUE(Window.isWindowModified());

    Drag({50, 5}, {60, 5});  // no height: nothing
    EXPECT_EQ(Spots().Count(), 1);

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Spots().Count(), 0);
    EXPECT_TRUE(Canvas().Selection().empty());
    Key(Qt::Key_Y, Qt::ControlModifier);
    ASSERT_EQ(Spots().Count(), 1);
    EXPECT_EQ(Spots().Items(0)->GetBounds(), QRect(10, 10, 36, 20));
}

INSTANTIATE_TEST_SUITE_P(Tools, DrawWithKey,
                         ::testing::Values(TDrawCase{"rectangle", Qt::Key_R, 1, stRectangle},
                                           TDrawCase{"rectangle_zoomed", Qt::Key_R, 4, stRectangle},
                                           TDrawCase{"ellipse_zoomed_out", Qt::Key_E, 0.5, stEllipse}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(EditorWindowTest, PolygonClosesWithEnterAndIsAbandonedWithEscape)
{
    Key(Qt::Key_P);
    Click({10, 10});
    Click({30, 10});
    Click({20, 30});
    QTest::keyClick(&Canvas(), Qt::Key_Return);
    ASSERT_EQ(Spots().Count(), 1);
    EXPECT_EQ(Spots().Items(0)->ShapeType(), stPolygon);
    EXPECT_EQ(Spots().Items(0)->GetPoints(), TPoints({{10, 10}, {30, 10}, {20, 30}}));

    Click({60, 60});
    Click({70, 60});
    QTest::keyClick(&Canvas(), Qt::Key_Escape);
    EXPECT_TRUE(Canvas().PolygonInProgress().empty());
    QTest::keyClick(&Canvas(), Qt::Key_Return);
    EXPECT_EQ(Spots().Count(), 1);
}

TEST_F(EditorWindowTest, WandTracesTheClickedRegion)
{
    Key(Qt::Key_W);
    Click({60, 35});
    ASSERT_EQ(Spots().Count(), 1);
    THotSpot& traced = *Spots().Items(0);
    EXPECT_EQ(traced.ShapeType(), stPolygon);
    EXPECT_EQ(traced.Shape().HitTest(60, 35), 1);
    EXPECT_EQ(traced.Shape().HitTest(20, 35), 0);
    EXPECT_EQ(traced.Shape().HitTest(60, 60), 0);
    EXPECT_LE(std::abs(traced.X() - 40), 1);
    EXPECT_LE(std::abs(traced.Right() - 79), 1);
}

TEST_F(EditorWindowTest, SelectMovesAndTurnsThroughTheModelWithOneUndoEach)
{
    Key(Qt::Key_R);
    Drag({10, 10}, {30, 20});
    Key(Qt::Key_V);
    Drag({20, 15}, {30, 40});
    THotSpot& spot = *Spots().Items(0);
    EXPECT_EQ(spot.GetBounds(), QRect(20, 35, 20, 10));

    // The turn handle sits above the box's top centre; dragging it right turns clockwise.
    const QPoint handle = Canvas().ToWidget({30, 35}).toPoint() - QPoint(0, 24);
    const QPoint right = Canvas().ToWidget({70, 40}).toPoint();
    QString notice;
    QObject::connect(&Canvas(), &TMapCanvas::noticed, [&](const QString& Text) { notice = Text; });
    QTest::mousePress(&Canvas(), Qt::LeftButton, {}, handle);
    QTest::mouseMove(&Canvas(), right);
    QTest::mouseRelease(&Canvas(), Qt::LeftButton, {}, right);
    EXPECT_EQ(spot.ShapeType(), stPolygon);
    EXPECT_EQ(spot.GetPoints().size(), 4u);
    EXPECT_NE(spot.Angle(), 0);
    EXPECT_TRUE(notice.contains("polygon")) << notice.toStdString();

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Spots().Items(0)->ShapeType(), stRectangle);
    EXPECT_EQ(Spots().Items(0)->GetBounds(), QRect(20, 35, 20, 10));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Spots().Items(0)->GetBounds(), QRect(10, 10, 20, 10));
}

TEST_F(EditorWindowTest, DeleteAndReorderFromTheList)
{
    Key(Qt::Key_R);
    Drag({10, 10}, {20, 20});
    Drag({30, 10}, {40, 20});
    Window.Properties()->Apply(Window.Properties()->RowOf("Name"), "second", Qt::Unchecked);
    ASSERT_EQ(Spots().Items(1)->Name(), "second");
    Window.HotSpotList()->MoveSelected(-1);
    EXPECT_EQ(Spots().Items(0)->Name(), "second");
    EXPECT_EQ(Canvas().Selection(), std::vector<int>{0});

    Canvas().setFocus();
    QTest::keyClick(&Canvas(), Qt::Key_Delete);
    ASSERT_EQ(Spots().Count(), 1);
    EXPECT_EQ(Spots().Items(0)->Name(), "");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Spots().Items(0)->Name(), "second");
}

TEST_F(EditorWindowTest, PropertyPanelEditsEverySelectedHotSpotAtOnce)
{
    Key(Qt::Key_R);
    Drag({10, 10}, {20, 20});
    Drag({30, 10}, {40, 20});
    Canvas().SetSelection({0, 1});
    TPropertyPanel& panel = *Window.Properties();
    struct TEdit {
        QByteArray Property;
        QString Text;
        Qt::CheckState Check;
        std::function<bool(const THotSpot&)> Holds;
    };
    const TEdit edits[] = {
        {"Hint", "a hint", Qt::Unchecked, [](const THotSpot& s) { return s.Hint() == "a hint"; }},
        {"ID", "12", Qt::Unchecked, [](const THotSpot& s) { return s.ID() == 12; }},
        {"HoverColor", "clBlue", Qt::Unchecked, [](const THotSpot& s) { return s.HoverColor() == clBlue; }},
        {"ClickColor", "$00102030", Qt::Unchecked, [](const THotSpot& s) { return s.ClickColor() == TColor(0x102030); }},
        {"Blink", "", Qt::Checked, [](const THotSpot& s) { return s.Blink(); }},
        {"ShapeType", "stEllipse", Qt::Unchecked, [](const THotSpot& s) { return s.ShapeType() == stEllipse; }},
        {"Angle", "30", Qt::Unchecked, [](const THotSpot& s) { return s.Angle() == 30; }},
    };
    for (const TEdit& edit : edits) {
        SCOPED_TRACE(edit.Property.constData());
        const int row = panel.RowOf(edit.Property);
        ASSERT_GE(row, 0);
        panel.Apply(row, edit.Text, edit.Check);
        EXPECT_TRUE(edit.Holds(*Spots().Items(0)) && edit.Holds(*Spots().Items(1)));
        Window.Stack().undo();
        EXPECT_FALSE(edit.Holds(*Spots().Items(0)) || edit.Holds(*Spots().Items(1)));
    }
    EXPECT_THROW(panel.Apply(panel.RowOf("HoverColor"), "no colour", Qt::Unchecked), std::exception);
    EXPECT_THROW(panel.Apply(panel.RowOf("ShapeType"), "stSquare", Qt::Unchecked), std::exception);
}

TEST_F(EditorWindowTest, CorruptFileIsReportedAndTheMapStays)
{
    Key(Qt::Key_R);
    Drag({10, 10}, {20, 20});
    struct TBad {
        const char* Name;
        QByteArray Bytes;
    };
    const TBad bad[] = {{"broken.txt", "object Form1: TForm\n  object V: TVistrel\n    Left = \n"},
                        {"broken.bin", QByteArray("TPF0\x06TForm1\x05", 12)},
                        {"broken.png", "not a picture"}};
    for (const TBad& file : bad) {
        SCOPED_TRACE(file.Name);
        Messages.clear();
        ASSERT_EQ(WriteWholeFile(Path(file.Name), file.Bytes), QString());
        EXPECT_FALSE(Window.OpenFile(Path(file.Name)));
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_TRUE(Messages.front().contains(file.Name)) << Messages.front().toStdString();
        EXPECT_EQ(Spots().Count(), 1);
        EXPECT_TRUE(Window.Stack().canUndo());
    }
    EXPECT_FALSE(Window.OpenFile(Path("missing.txt")));
    EXPECT_TRUE(Messages.back().contains("missing.txt"));
}

TEST_F(EditorWindowTest, SavedMapReopensWithItsHotSpots)
{
    Key(Qt::Key_R);
    Drag({10, 10}, {30, 20});
    Key(Qt::Key_E);
    Drag({50, 50}, {70, 60});
    ASSERT_TRUE(Window.SaveAs(Path("map.txt")));
    EXPECT_FALSE(Window.isWindowModified());

    TEditorWindow other;
    ASSERT_TRUE(other.OpenFile(Path("map.txt")));
    THotSpots& reopened = *other.Document()->Control()->HotSpots();
    ASSERT_EQ(reopened.Count(), 2);
    EXPECT_EQ(reopened.Items(0)->GetBounds(), QRect(10, 10, 20, 10));
    EXPECT_EQ(reopened.Items(1)->ShapeType(), stEllipse);
    EXPECT_EQ(reopened.Items(1)->GetBounds(), QRect(50, 50, 20, 10));
}

TEST_F(EditorWindowTest, ExportsBothWebPagesOrSaysWhyNot)
{
    Key(Qt::Key_R);
    Drag({10, 10}, {30, 20});
    ASSERT_TRUE(Window.Export(Path("map.html"), false));
    QFile html(Path("map.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QByteArray page = html.readAll();
    EXPECT_TRUE(page.contains("<img src=\"map.png\"")) << page.toStdString();
    EXPECT_TRUE(page.contains("shape=\"rect\" coords=\"9.99,9.99,30.99,20.99\"")) << page.toStdString();
    EXPECT_EQ(QImage(Path("map.png")).size(), QSize(120, 80));
    ASSERT_TRUE(Window.Export(Path("live.html"), true));
    QFile web(Path("live.html"));
    ASSERT_TRUE(web.open(QIODevice::ReadOnly));
    EXPECT_TRUE(web.readAll().contains("<svg class=\"vistrel-overlay\""));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();

    // Into a folder that does not exist: a message naming the file, nothing written.
    EXPECT_FALSE(Window.Export(Path("missing/map.html"), true));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.front().contains("missing/map.html")) << Messages.front().toStdString();
    EXPECT_FALSE(QFile::exists(Path("missing/map.html")));
}

TEST_F(EditorWindowTest, AFailedSaveKeepsTheOldFileAndSaysWhy)
{
    Key(Qt::Key_R);
    Drag({10, 10}, {30, 20});  // the form, with its picture, is some 40 KB
    ASSERT_TRUE(Window.isWindowModified());
    const TFailingWrite ways[] = {
        {"a file size limit", 4096, -1, nullptr, "File too large"},
        {"a disk that fills part way", -1, 8192, nullptr, "No space left on device"},
        {"a full device", -1, -1, "/dev/full", "No space left on device"},
    };
    for (const TFailingWrite& way : ways) {
        SCOPED_TRACE(way.Name);
        const TFailingTarget target(way, Dir.path(), "object Form1: TForm\nend\n");
        if (!target.Skipped().isEmpty()) {
            std::printf("skipped %s: %s\n", way.Name, qPrintable(target.Skipped()));
            continue;
        }
        Messages.clear();
        // Whether it saved, then each message shown (a message has lines of its own).
        const QStringList said = target.Run([&] {
            return (QStringList(Window.SaveAs(target.Path()) ? "saved" : "not saved") + Messages).join(QChar(0x1F));
        }).split(QChar(0x1F));
        ASSERT_EQ(said.size(), 2) << said.join('\n').toStdString();
        EXPECT_EQ(said[0], "not saved");
        EXPECT_TRUE(said[1].contains(target.Path()) && said[1].contains(QLatin1String(way.Cause))) << said[1].toStdString();
        EXPECT_EQ(target.Damage(), QString());
        EXPECT_TRUE(Window.isWindowModified());
    }
}

TEST_F(EditorWindowTest, TestModeShowsTheLiveControlAndLeavesNoEditBehind)
{
    Key(Qt::Key_R);
    Drag({10, 10}, {50, 40});
    TVistrel* control = Window.Document()->Control();
    Key(Qt::Key_V);
    Key(Qt::Key_T);
    ASSERT_TRUE(Window.TestMode());
    ASSERT_TRUE(control->isVisible());
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(30, 25));
    EXPECT_TRUE(Spots().Items(0)->Selected());
    Key(Qt::Key_R);  // tools are off in test mode
    EXPECT_EQ(Canvas().Tool(), TMapCanvas::TTool::Select);
    Key(Qt::Key_T);
    EXPECT_FALSE(Window.TestMode());
    EXPECT_FALSE(control->isVisible());
    EXPECT_FALSE(Spots().Items(0)->Selected());
}

TEST_F(EditorWindowTest, ZoomStopsAt1600Percent)
{
    for (int i = 0; i < 20; ++i) Key(Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(Canvas().Zoom(), 16);
    for (int i = 0; i < 20; ++i) Key(Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(Canvas().Zoom(), 1.0 / 16);
}

}  // namespace
