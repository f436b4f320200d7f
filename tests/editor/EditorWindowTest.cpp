// The editor window driven as a user drives it: tool keys on the window, pointer on the canvas.
#include <vistrel/graphics/ImageBytes.h>
#include <vistrel/core/WholeFile.h>
#include "EditorWindow.h"
#include "HotSpotListModel.h"
#include "HotSpotListPanel.h"
#include "MapCanvas.h"
#include "PropertyPanel.h"
#include "TestModeView.h"

#include <vistrel/authoring/MapDocument.h>
#include <vistrel/control/Vistrel.h>
#include <vistrel/widgets/MessageBox.h>
#include "FailingWrites.h"

#include <vistrel/graphics/Picture.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

// Failures show texts as texts.
void PrintTo(const QString& Text, std::ostream* Out) { *Out << '"' << Text.toStdString() << '"'; }

namespace {

// The data folder of one test (its recovery copies), in its own folder: never the user's, and
// never shared with a test running beside it. Made before the window that takes its place.
struct TOwnDataFolder {
    // Setting the variable here works for the whole process, and it stays set after this object is
    // gone. The next fixture then overwrites it with its own folder.
    explicit TOwnDataFolder(const QTemporaryDir& Dir)
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(Dir.filePath("data")));
    }
};

// A new map over a 120 x 80 white picture with a red block from (40, 20) to (79, 49).
class EditorWindowTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves this function at once. GoogleTest then skips the test body but still
    // runs TearDown, so the message hook is cleared either way.
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // Both loops stop before their upper bound, so the block is 40 pixels wide and 30 high,
        // and pixels (80, y) and (x, 50) stay white. The wand and SVG tests rely on these edges.
        for (int y = 20; y < 50; ++y)
            for (int x = 40; x < 80; ++x) picture.setPixel(x, y, qRgb(220, 0, 0));
        // WriteWholeFile answers with an error text that is empty on success, so comparing with an
        // empty string also prints the reason when it fails.
        ASSERT_EQ(WriteWholeFile(Path("picture.png"), EncodeImage(picture, "PNG")), QString());
        // Messages are collected instead of shown, so no box waits for a user. The lambda keeps a
        // pointer to this fixture and must not outlive it.
        SetMessageBoxHook([this](const QString&, const QString& Text) { Messages << Text; });
        // Room for the whole picture at actual size beside the panels, whatever the screen.
        Window.resize(1000, 700);
        Window.show();
        // The key presses below are sent to the window as shortcuts, and Qt matches those in an
        // active window, so the test waits for activation before sending any.
        Window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
        ASSERT_TRUE(Window.OpenFile(Path("picture.png")));
        ASSERT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    }
    // The hook points into this fixture. GoogleTest calls TearDown before it destroys the members,
    // so no message can reach a list that is already gone.
    void TearDown() override { SetMessageBoxHook({}); }

    QString Path(const QString& Name) const { return Dir.filePath(Name); }
    TMapCanvas& Canvas() { return *Window.Canvas(); }
    // The list is looked up through the current document at each call. A reference kept from it is
    // good only as long as that document and its control are.
    THotSpots& Spots() { return *Window.Document()->Control()->HotSpots(); }
    // The widget point on the middle of that picture pixel.
    QPoint At(QPointF PicturePoint)
    {
        // Half a pixel is added before scaling, so the result lies inside the pixel at any zoom.
        // Leaving a canvas offset aside, pixel 10 gives 42 at zoom 4 and 5.25, floored to 5, at
        // zoom 0.5. Floor rounds negative positions the same way as positive ones, which a plain
        // cast would not.
        const QPointF p = Canvas().ToWidget(PicturePoint + QPointF(0.5, 0.5));
        return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
    }
    // Keys go to the window, where they act as shortcuts. Return, Escape and Delete are sent
    // straight to the canvas by the tests that need them, because the canvas takes those itself.
    void Key(Qt::Key Key, Qt::KeyboardModifiers Modifiers = {}) { QTest::keyClick(&Window, Key, Modifiers); }
    // Plays one complete gesture: press, a move half way, a move to the end and a release there.
    // The points are picture pixels, so the same call describes the same shape at any zoom.
    void Drag(QPointF From, QPointF To)
    {
        QTest::mousePress(&Canvas(), Qt::LeftButton, {}, At(From));
        QTest::mouseMove(&Canvas(), At((From + To) / 2));
        QTest::mouseMove(&Canvas(), At(To));
        QTest::mouseRelease(&Canvas(), Qt::LeftButton, {}, At(To));
    }
    void Click(QPointF Point) { QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, At(Point)); }
    // Two rectangles, "first" (10, 10)-(20, 20) and "second" (30, 10)-(40, 20), with IDs 1 and 2.
    void DrawTwo()
    {
        // The rectangle tool stays chosen after a drag, so one key serves both. A new hot spot
        // becomes the selection, which is why each name can be applied right after its drag
        // without selecting anything. The select tool at the end lets callers go on without
        // drawing by accident.
        Key(Qt::Key_R);
        Drag({10, 10}, {20, 20});
        Window.Properties()->Apply(Window.Properties()->RowOf("Name"), "first", Qt::Unchecked);
        Drag({30, 10}, {40, 20});
        Window.Properties()->Apply(Window.Properties()->RowOf("Name"), "second", Qt::Unchecked);
        Key(Qt::Key_V);
    }
    // Gives the names in list order, so one comparison checks the number of hot spots, their order
    // and which ones they are.
    QStringList Names()
    {
        QStringList names;
        for (int i = 0; i < Spots().Count(); ++i) names << Spots().Items(i)->Name();
        return names;
    }
    QString Status() { return Window.statusBar()->currentMessage(); }

    // The order of these members matters. Data needs the path of Dir, and Window must find the
    // variable that Data sets. They are destroyed in reverse, so the window is gone before the
    // folder is deleted.
    QTemporaryDir Dir;
    TOwnDataFolder Data{Dir};
    TEditorWindow Window;
    QStringList Messages;
};

// One run of the drawing test. Name becomes part of the test's name, so it must be unique and made
// of letters, digits and underscores. Zoom is a factor, with 1 for actual size.
struct TDrawCase {
    const char* Name;
    Qt::Key Key;
    double Zoom;
    TSpotShapeType Type;
};

class DrawWithKey : public EditorWindowTest, public ::testing::WithParamInterface<TDrawCase> {};

TEST_P(DrawWithKey, DragDrawsWhateverLiesUnderItAndUndoes)
{
    // The zoom is set before the drag because At converts through it. The coordinates below are
    // even, so they survive half size: 46.5 * 0.5 = 23.25 floors to 23, which stands for 46 again.
    // An odd number could come back one pixel off.
    Canvas().SetZoom(GetParam().Zoom, {0, 0});
    Key(GetParam().Key);
    Drag({10, 10}, {46, 30});  // ends on the red block: a draw tool still draws
    ASSERT_EQ(Spots().Count(), 1);
    EXPECT_EQ(Spots().Items(0)->ShapeType(), GetParam().Type);
    // The size is the difference of the two ends, 46 - 10 = 36 and 30 - 10 = 20, and must come out
    // the same at each zoom.
    EXPECT_EQ(Spots().Items(0)->GetBounds(), QRect(10, 10, 36, 20));
    EXPECT_EQ(Canvas().Selection(), std::vector<int>{0});
    EXPECT_TRUE(Window.isWindowModified());

    Drag({50, 5}, {60, 5});  // no height: nothing
    EXPECT_EQ(Spots().Count(), 1);

    // One undo has to empty the map. It would not if the flat drag above had left a step of its
    // own on the stack.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Spots().Count(), 0);
    // Index 0 no longer names a hot spot, so the selection must be emptied together with the list.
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
    // Return goes to the canvas, which closes the outline from the three clicks. The vertices must
    // be exactly the clicked pixels, with the first one not repeated at the end.
    QTest::keyClick(&Canvas(), Qt::Key_Return);
    ASSERT_EQ(Spots().Count(), 1);
    EXPECT_EQ(Spots().Items(0)->ShapeType(), stPolygon);
    EXPECT_EQ(Spots().Items(0)->GetPoints(), TPoints({{10, 10}, {30, 10}, {20, 30}}));

    // The polygon tool is still active after closing, so these clicks begin a second outline.
    Click({60, 60});
    Click({70, 60});
    QTest::keyClick(&Canvas(), Qt::Key_Escape);
    EXPECT_TRUE(Canvas().PolygonInProgress().empty());
    // With the outline abandoned, Return has nothing to close. The count would rise to 2 if Escape
    // had left the two points behind.
    QTest::keyClick(&Canvas(), Qt::Key_Return);
    EXPECT_EQ(Spots().Count(), 1);
}

TEST_F(EditorWindowTest, WandTracesTheClickedRegion)
{
    Key(Qt::Key_W);
    // The click lies inside the red block. The points tested below are the clicked one, one in the
    // white to the left and one in the white underneath.
    Click({60, 35});
    ASSERT_EQ(Spots().Count(), 1);
    THotSpot& traced = *Spots().Items(0);
    EXPECT_EQ(traced.ShapeType(), stPolygon);
    EXPECT_EQ(traced.Shape().HitTest(60, 35), 1);
    EXPECT_EQ(traced.Shape().HitTest(20, 35), 0);
    EXPECT_EQ(traced.Shape().HitTest(60, 60), 0);
    // One pixel of slack on each side: the traced outline may start at 39 to 41 and end at 78 to
    // 80.
    EXPECT_LE(std::abs(traced.X() - 40), 1);
    EXPECT_LE(std::abs(traced.Right() - 79), 1);
}

TEST_F(EditorWindowTest, SelectMovesAndTurnsThroughTheModelWithOneUndoEach)
{
    Key(Qt::Key_R);
    Drag({10, 10}, {30, 20});
    Key(Qt::Key_V);
    // The drag starts at the middle of the box and moves it by (10, 25), which takes (10, 10) to
    // (20, 35) and leaves the size alone.
    Drag({20, 15}, {30, 40});
    THotSpot& spot = *Spots().Items(0);
    EXPECT_EQ(spot.GetBounds(), QRect(20, 35, 20, 10));

    // The turn handle sits above the box's top centre; dragging it right turns clockwise.
    const QPoint handle = Canvas().ToWidget({30, 35}).toPoint() - QPoint(0, 24);
    // The box (20, 35, 20, 10) has its centre at (30, 40). The handle lies straight above that,
    // and this point straight to its right, so the drag makes about a quarter turn. The 24 above
    // is taken off after the conversion, in widget pixels, so it does not grow with the zoom.
    const QPoint right = Canvas().ToWidget({70, 40}).toPoint();
    QString notice;
    QObject::connect(&Canvas(), &TMapCanvas::noticed, [&](const QString& Text) { notice = Text; });
    QTest::mousePress(&Canvas(), Qt::LeftButton, {}, handle);
    QTest::mouseMove(&Canvas(), right);
    QTest::mouseRelease(&Canvas(), Qt::LeftButton, {}, right);
    // A turned rectangle no longer fits its shape type, so it is kept as a polygon of its four
    // corners. The canvas tells the user about that change through the notice.
    EXPECT_EQ(spot.ShapeType(), stPolygon);
    EXPECT_EQ(spot.GetPoints().size(), 4u);
    EXPECT_NE(spot.Angle(), 0);
    EXPECT_TRUE(notice.contains("polygon")) << notice.toStdString();

    // The first undo takes back the turn, including the change to a polygon, and the second one
    // the move. The hot spot is fetched anew each time, so the checks do not depend on undo
    // keeping the same object.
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
    // The hot spot drawn last is the selected one, so this names index 1 and leaves index 0 with
    // an empty name. That is how the two are told apart below.
    Window.Properties()->Apply(Window.Properties()->RowOf("Name"), "second", Qt::Unchecked);
    ASSERT_EQ(Spots().Items(1)->Name(), "second");
    // A step of -1 moves towards the start of the list. The selection has to follow the hot spot
    // from index 1 to index 0, or the Delete below would remove the wrong one.
    Window.HotSpotList()->MoveSelected(-1);
    EXPECT_EQ(Spots().Items(0)->Name(), "second");
    EXPECT_EQ(Canvas().Selection(), std::vector<int>{0});

    Canvas().setFocus();
    QTest::keyClick(&Canvas(), Qt::Key_Delete);
    ASSERT_EQ(Spots().Count(), 1);
    EXPECT_EQ(Spots().Items(0)->Name(), "");
    // Undo must put the hot spot back at its old index, not at the end of the list.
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
    // One edit of a panel row. Text rows take Text, and the check box row takes Check with an
    // empty Text. Holds tells whether a hot spot has the new value.
    struct TEdit {
        QByteArray Property;
        QString Text;
        Qt::CheckState Check;
        std::function<bool(const THotSpot&)> Holds;
    };
    // Each new value must differ from what a freshly drawn hot spot has. Otherwise Holds would
    // still be true after the undo and the last check in the loop would fail.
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
        // Both hot spots must have the value after a single Apply, and neither may have it after a
        // single undo. An edit that made one step per hot spot would leave one of them changed.
        EXPECT_TRUE(edit.Holds(*Spots().Items(0)) && edit.Holds(*Spots().Items(1)));
        Window.Stack().undo();
        EXPECT_FALSE(edit.Holds(*Spots().Items(0)) || edit.Holds(*Spots().Items(1)));
    }
    // A value that cannot be read is refused with an exception from Apply itself, for colours as
    // well as for the names of shape types.
    EXPECT_THROW(panel.Apply(panel.RowOf("HoverColor"), "no colour", Qt::Unchecked), std::exception);
    EXPECT_THROW(panel.Apply(panel.RowOf("ShapeType"), "stSquare", Qt::Unchecked), std::exception);
}

TEST_F(EditorWindowTest, CorruptFileIsReportedAndTheMapStays)
{
    Key(Qt::Key_R);
    // Gives the map something to lose, a hot spot and an undo step, so the loop can see whether a
    // failed open touched either.
    Drag({10, 10}, {20, 20});
    struct TBad {
        const char* Name;
        QByteArray Bytes;
    };
    // These fail in three different readers: a form text that stops where a value is due, a binary
    // form cut short after 12 bytes, and a file that has a picture's extension but no picture in
    // it.
    const TBad bad[] = {{"broken.txt", "object Form1: TForm\n  object V: TVistrel\n    Left = \n"},
                        {"broken.bin", QByteArray("TPF0\x06TForm1\x05", 12)},
                        {"broken.png", "not a picture"}};
    for (const TBad& file : bad) {
        SCOPED_TRACE(file.Name);
        Messages.clear();
        ASSERT_EQ(WriteWholeFile(Path(file.Name), file.Bytes), QString());
        EXPECT_FALSE(Window.OpenFile(Path(file.Name)));
        ASSERT_EQ(Messages.size(), 1);
        // The name must appear exactly once. The reader's own error text must not bring it in
        // again after the "Cannot open" part.
        EXPECT_EQ(Messages.front().count(file.Name), 1) << Messages.front().toStdString();
        EXPECT_TRUE(Messages.front().startsWith("Cannot open " + Path(file.Name) + ": ")) << Messages.front().toStdString();
        // The new file has to be read completely before it replaces the document, because a
        // failure must leave both the hot spots and the undo history as they were.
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

    // A second window has no memory of the first, so whatever it shows must have come from the
    // file.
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
    // With false the page holds a plain image map and refers to a picture file written beside it,
    // named after the page. With true it holds an SVG overlay.
    ASSERT_TRUE(Window.Export(Path("map.html"), false));
    QFile html(Path("map.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QByteArray page = html.readAll();
    EXPECT_TRUE(page.contains("<img src=\"map.png\"")) << page.toStdString();
    // The rectangle runs from (10, 10) to (30, 20). The left and top edges are written 0.01 lower
    // and the right and bottom ones 0.99 higher, so the whole pixels 10 to 30 and 10 to 20 lie
    // inside.
    EXPECT_TRUE(page.contains("shape=\"rect\" coords=\"9.99,9.99,30.99,20.99\"")) << page.toStdString();
    EXPECT_EQ(QImage(Path("map.png")).size(), QSize(120, 80));
    ASSERT_TRUE(Window.Export(Path("live.html"), true));
    QFile web(Path("live.html"));
    ASSERT_TRUE(web.open(QIODevice::ReadOnly));
    EXPECT_TRUE(web.readAll().contains("<svg class=\"vistrel-overlay\""));
    // No message so far also makes the count of one below belong to the failed export alone.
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
    // Each row uses one way to fail and leaves the other fields at -1 or nullptr. The limits of
    // 4096 and 8192 bytes lie well below the size of the form, so the write breaks off in the
    // middle. The last field is the reason the message must contain.
    const TFailingWrite ways[] = {
        {"a file size limit", 4096, -1, nullptr, "File too large"},
        {"a disk that fills part way", -1, 8192, nullptr, "No space left on device"},
        {"a full device", -1, -1, "/dev/full", "No space left on device"},
    };
    for (const TFailingWrite& way : ways) {
        SCOPED_TRACE(way.Name);
        const TFailingTarget target(way, Dir.path(), "object Form1: TForm\nend\n");
        // Not every system lets a test set up each of these failures. Such a case is printed with
        // its reason and passed over, and the test goes on with the next.
        if (!target.Skipped().isEmpty()) {
            std::printf("skipped %s: %s\n", way.Name, qPrintable(target.Skipped()));
            continue;
        }
        Messages.clear();
        // Whether it saved, then each message shown (a message has lines of its own).
        const QStringList said = target.Run([&] {
            // Outcome and messages travel back as the one string that Run returns. The unit
            // separator 0x1F parts them, since a line break may occur inside a message.
            return (QStringList(Window.SaveAs(target.Path()) ? "saved" : "not saved") + Messages).join(QChar(0x1F));
        }).split(QChar(0x1F));
        // Two entries mean the outcome and exactly one message. A save that failed silently would
        // give one, and a save that reported twice would give three.
        ASSERT_EQ(said.size(), 2) << said.join('\n').toStdString();
        EXPECT_EQ(said[0], "not saved");
        EXPECT_TRUE(said[1].contains(target.Path()) && said[1].contains(QLatin1String(way.Cause))) << said[1].toStdString();
        EXPECT_EQ(target.Damage(), QString());
        // The edits are still not on disk, so the window must go on counting as modified. Were the
        // flag cleared, the user could close the map without being asked.
        EXPECT_TRUE(Window.isWindowModified());
    }
}

TEST_F(EditorWindowTest, TestModeShowsTheLiveControlAndLeavesNoEditBehind)
{
    Key(Qt::Key_R);
    Drag({10, 10}, {50, 40});
    // Test mode shows this very control, not a copy, so what the test does to it reaches the
    // document's own hot spots. Leaving the mode has to take that back.
    TVistrel* control = Window.Document()->Control();
    Key(Qt::Key_V);
    Key(Qt::Key_T);
    ASSERT_TRUE(Window.TestMode());
    ASSERT_TRUE(control->isVisible());
    // The point is in the control's own coordinates and lies in the middle of the hot spot, which
    // runs from (10, 10) to (50, 40).
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(30, 25));
    EXPECT_TRUE(Spots().Items(0)->Selected());
    Key(Qt::Key_R);  // tools are off in test mode
    EXPECT_EQ(Canvas().Tool(), TMapCanvas::TTool::Select);
    EXPECT_FALSE(Window.Properties()->isEnabled());
    EXPECT_FALSE(Window.HotSpotList()->isEnabled());
    Key(Qt::Key_T);
    EXPECT_FALSE(Window.TestMode());
    EXPECT_TRUE(Window.Properties()->isEnabled());
    EXPECT_FALSE(control->isVisible());
    EXPECT_FALSE(Spots().Items(0)->Selected());
    // Back where the document keeps it, painting nothing.
    EXPECT_TRUE(control->SurfaceRect().isEmpty());
}

TEST_F(EditorWindowTest, ZoomStopsAt1600Percent)
{
    // Twenty presses are more than the way up needs. The way down covers a factor of 256, which
    // twenty equal steps reach only if each changes the zoom by at least about 1.32 times, so a
    // finer step would need more presses here.
    for (int i = 0; i < 20; ++i) Key(Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(Canvas().Zoom(), 16);
    for (int i = 0; i < 20; ++i) Key(Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(Canvas().Zoom(), 1.0 / 16);
}

TEST_F(EditorWindowTest, SvgImportIsOneUndoableStepAndExportReadsBack)
{
    // The drawing's viewBox is half the picture's size: the block covers the red one.
    const struct {
        const char* Name;
        QByteArray Svg;
    } files[] = {
        {"drawing.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 60 40\">"
                        "<rect id=\"block\" x=\"20\" y=\"10\" width=\"20\" height=\"15\"><title>Red</title></rect></svg>"},
        {"broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\">\n<rect id=\"r\"></svg>"},
    };
    for (const auto& f : files) {
        // The file is closed when out goes out of scope at the end of each round, so its bytes are
        // on disk before the import reads them.
        QFile out(Path(f.Name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f.Svg);
    }
    ASSERT_TRUE(Window.ImportSvg(Path("drawing.svg")));
    ASSERT_EQ(Spots().Count(), 1);
    EXPECT_EQ(Spots().Items(0)->Name(), QStringLiteral("block"));
    EXPECT_EQ(Spots().Items(0)->Hint(), QStringLiteral("Red"));
    // These are the first and the last pixel of the block. The points in the next line lie one
    // pixel outside its left, right and bottom edges, so a scale or offset that is wrong by one
    // pixel shows up.
    for (const QPoint p : {QPoint(40, 20), QPoint(79, 49)}) EXPECT_TRUE(Spots().Items(0)->HitTest(p.x(), p.y()));
    for (const QPoint p : {QPoint(39, 20), QPoint(80, 49), QPoint(40, 50)}) EXPECT_FALSE(Spots().Items(0)->HitTest(p.x(), p.y()));
    // One undo must take away the whole import, and redo must bring it back with the name that
    // came from the element's id.
    Window.Stack().undo();
    EXPECT_EQ(Spots().Count(), 0);
    Window.Stack().redo();
    ASSERT_EQ(Spots().Count(), 1);
    EXPECT_EQ(Spots().Items(0)->Name(), QStringLiteral("block"));

    ASSERT_TRUE(Window.ExportSvg(Path("exported.svg")));
    QFile exported(Path("exported.svg"));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_TRUE(exported.readAll().contains("<path id=\"block\""));

    // The broken drawing must be refused as a whole: one message with the file's name and the
    // reason, and the hot spot from before still alone in the map.
    EXPECT_FALSE(Window.ImportSvg(Path("broken.svg")));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.front().contains("broken.svg") && Messages.front().contains("not well-formed XML"))
        << Messages.front().toStdString();
    EXPECT_EQ(Spots().Count(), 1);
}

TEST_F(EditorWindowTest, TheWindowTakesMostOfItsScreen)
{
    // A new window is needed because SetUp gave the fixture's window a fixed size of 1000 x 700.
    // This one still has the size from its constructor. The slack of 2 allows for rounding 80
    // percent to whole pixels.
    const TEditorWindow fresh;
    const QSize available = fresh.screen()->availableGeometry().size();
    EXPECT_NEAR(fresh.width(), available.width() * 0.8, 2);
    EXPECT_NEAR(fresh.height(), available.height() * 0.8, 2);
}

TEST_F(EditorWindowTest, ClipboardCarriesHotSpotsAsFormTextBetweenEditors)
{
    DrawTwo();
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Canvas().Selection(), std::vector<int>({0, 1}));
    Key(Qt::Key_C, Qt::ControlModifier);
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(text.startsWith("HotSpots = <\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Name = 'second'")) << text.toStdString();

    // Another editor, another map: the hot spots arrive as they were, IDs and all.
    TEditorWindow other;
    ASSERT_TRUE(other.OpenFile(Path("picture.png")));
    // Paste is called directly because this window is never shown, so a shortcut would not reach
    // it.
    ASSERT_TRUE(other.Paste());
    THotSpots& pasted = *other.Document()->Control()->HotSpots();
    ASSERT_EQ(pasted.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(pasted.Items(i)->Name(), Spots().Items(i)->Name());
        // IDs 1 and 2 are free in the empty map, so they are kept. Pasting into the first map
        // below finds them taken and has to give out 3 and 4.
        EXPECT_EQ(pasted.Items(i)->ID(), Spots().Items(i)->ID());
        EXPECT_EQ(pasted.Items(i)->GetBounds(), Spots().Items(i)->GetBounds());
    }
    EXPECT_EQ(other.Canvas()->Selection(), std::vector<int>({0, 1}));

    // Into the same map: new IDs, the copies selected; one undo takes them away.
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Names(), QStringList({"first", "second", "first", "second"}));
    EXPECT_EQ(Spots().Items(2)->ID(), 3);
    EXPECT_EQ(Spots().Items(3)->ID(), 4);
    EXPECT_EQ(Canvas().Selection(), std::vector<int>({2, 3}));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Spots().Count(), 2);

    // Cut, then paste back: the same hot spots at the end.
    Canvas().SetSelection({0});
    // The cut removes "first" and with it ID 1. Pasting puts it at the end of the list, not back
    // at its old place.
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Names(), QStringList({"second"}));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Names(), QStringList({"second", "first"}));
    EXPECT_EQ(Spots().Items(1)->ID(), 1);  // free again after the cut

    // Plain text on the clipboard is no error. Nothing is pasted, and the status bar says so
    // instead of a message box.
    QGuiApplication::clipboard()->setText("Trieste");
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Spots().Count(), 2);
    EXPECT_TRUE(Status().contains("no hot spots")) << Status().toStdString();
}

TEST_F(EditorWindowTest, DuplicateMakesShiftedCopiesWithNewIDs)
{
    DrawTwo();
    Canvas().SetSelection({1});
    Key(Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(Names(), QStringList({"first", "second", "second"}));
    // The copy is shifted by 10 to the right and 10 down: (30, 10) becomes (40, 20) with the same
    // size. It goes to the end of the list, gets the next free ID and becomes the selection.
    EXPECT_EQ(Spots().Items(2)->GetBounds(), QRect(40, 20, 10, 10));
    EXPECT_EQ(Spots().Items(2)->ID(), 3);
    EXPECT_EQ(Canvas().Selection(), std::vector<int>{2});
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Spots().Count(), 2);
}

TEST_F(EditorWindowTest, PartsMenuJoinsSplitsAndCutsOutWithOneUndoEach)
{
    DrawTwo();
    Key(Qt::Key_A, Qt::ControlModifier);
    // Joining keeps the first of the selected hot spots, with its name, and gives it both
    // outlines. The gap between them stays outside, so this is no bounding box around the two.
    Key(Qt::Key_J, Qt::ControlModifier);
    ASSERT_EQ(Names(), QStringList({"first"}));
    THotSpot& joined = *Spots().Items(0);
    EXPECT_EQ(joined.ShapeType(), stPolygon);
    EXPECT_TRUE(joined.HitTest(15, 15) && joined.HitTest(35, 15));
    EXPECT_FALSE(joined.HitTest(25, 15));  // between the parts
    EXPECT_EQ(Canvas().Selection(), std::vector<int>{0});

    // Splitting makes one hot spot of each part, and both inherit the joined name. The original
    // "second" comes back only by undoing the split and then the join.
    Key(Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(Names(), QStringList({"first", "first"}));
    EXPECT_EQ(Canvas().Selection(), std::vector<int>({0, 1}));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Spots().Count(), 1);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Names(), QStringList({"first", "second"}));

    // A hole: a small rectangle inside a large one.
    Key(Qt::Key_R);
    // The two new hot spots get indices 2 and 3. The second drag begins inside the first rectangle
    // and still draws, because a draw tool does not pick up what lies under it.
    Drag({60, 30}, {110, 70});
    Drag({70, 40}, {80, 50});
    Canvas().SetSelection({2, 3});
    // The smaller shape is cut out of the larger one and stays in the list. The point (75, 45)
    // then belongs to index 3 alone, while (100, 60) still hits index 2.
    Key(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(Spots().Items(2)->HitTest(75, 45));
    EXPECT_TRUE(Spots().Items(2)->HitTest(100, 60));
    EXPECT_TRUE(Spots().Items(3)->HitTest(75, 45));

    Canvas().SetSelection({0});
    Key(Qt::Key_J, Qt::ControlModifier);  // one hot spot: nothing to join
    // The count is still four, the first pair and the two drawn for the hole, so the refused join
    // changed nothing.
    EXPECT_EQ(Spots().Count(), 4);
    EXPECT_TRUE(Status().contains("two hot spots")) << Status().toStdString();
}

TEST_F(EditorWindowTest, ANameTypedIntoThePropertyPanelFiresNoShortcut)
{
    DrawTwo();
    Canvas().SetSelection({0});
    TPropertyPanel& panel = *Window.Properties();
    const int row = panel.RowOf("Name");
    // Focus and current cell have to be set first. The first letter then opens a line editor that
    // takes the focus, which is why the loop asks for the focus widget again at each key.
    panel.setFocus();
    panel.setCurrentCell(row, 1);
    // Typing on the row opens its editor, as a user types a name: each key goes where the focus is.
    for (const char letter : std::string("Trieste")) QTest::keyClick(QApplication::focusWidget(), letter);
    QWidget* editor = QApplication::focusWidget();
    // If the first letter had been taken as a shortcut, no line editor would have the focus here.
    ASSERT_NE(qobject_cast<QLineEdit*>(editor), nullptr);

    QTest::keyClick(editor, Qt::Key_Return);  // the editor hands its text over from the event loop
    EXPECT_TRUE(QTest::qWaitFor([&] { return Spots().Items(0)->Name() == "Trieste"; }, 2000)) << Names().join(',').toStdString();
    // The typed name contains T, R and E, which are the keys for test mode, rectangle and ellipse.
    // An unchanged mode and tool show that none of them got through.
    EXPECT_FALSE(Window.TestMode());
    EXPECT_EQ(Canvas().Tool(), TMapCanvas::TTool::Select);
    EXPECT_EQ(Spots().Count(), 2);

    // The filter box too: its letters and Delete are text.
    QLineEdit& filter = *Window.HotSpotList()->Filter();
    filter.setFocus();
    QTest::keyClicks(&filter, "rect");
    // A hot spot is still selected at this point, so a Delete that slipped through to the map
    // would lower the count to 1.
    QTest::keyClick(&filter, Qt::Key_Delete);
    EXPECT_FALSE(Window.TestMode());
    EXPECT_EQ(Canvas().Tool(), TMapCanvas::TTool::Select);
    EXPECT_EQ(Spots().Count(), 2);

    // On the map the same keys are tools again.
    Canvas().setFocus();
    Key(Qt::Key_E);
    EXPECT_EQ(Canvas().Tool(), TMapCanvas::TTool::Ellipse);
}

TEST_F(EditorWindowTest, FilterBoxShowsWhatNameOrHintContainsAndSelectsInIt)
{
    DrawTwo();
    Canvas().SetSelection({0});
    // The hint is written in capitals so that the filter for "second" also proves that case does
    // not matter.
    Window.Properties()->Apply(Window.Properties()->RowOf("Hint"), "the SECOND's neighbour", Qt::Unchecked);
    THotSpotListPanel& list = *Window.HotSpotList();
    QListView& view = *list.List();
    list.Filter()->setText("second");
    EXPECT_EQ(view.model()->rowCount(), 2);  // the hint of the first matches too
    list.Filter()->setText("neighbour");
    ASSERT_EQ(view.model()->rowCount(), 1);
    EXPECT_TRUE(view.model()->index(0, 0).data().toString().contains("first"));
    // Selecting everything in the view must reach only the row that is shown, translated to the
    // hot spot's index in the map and not to its position in the view.
    view.selectAll();
    EXPECT_EQ(Canvas().Selection(), std::vector<int>{0});
    list.Filter()->setText("nothing like it");
    EXPECT_EQ(view.model()->rowCount(), 0);
    list.Filter()->clear();
    EXPECT_EQ(view.model()->rowCount(), 2);
    // The hot spot was hidden by the filter for a while, yet it is still selected once the filter
    // is cleared.
    EXPECT_EQ(list.Selection(), std::vector<int>{0});
}

TEST_F(EditorWindowTest, DropInTheListReordersWithOneUndoAndTheSelectionFollows)
{
    DrawTwo();
    Key(Qt::Key_R);
    Drag({50, 10}, {60, 20});
    Window.Properties()->Apply(Window.Properties()->RowOf("Name"), "third", Qt::Unchecked);
    THotSpotListModel& model = *Window.HotSpotList()->Model();
    // One drop, given in the terms Qt's dropMimeData uses, with the order of the names and the
    // selected rows expected after it.
    struct TDrop {
        const char* Name;
        std::vector<int> Rows;
        int Row;     // between rows (-1: on a row or below the last)
        int OnRow;   // the row dropped on (-1: none)
        QStringList Names;
        std::vector<int> Selected;
    };
    // Dropping row 2 at position 1 puts "third" between the others. Dropping rows 1 and 2 on row 0
    // puts both in front of it in their old order, so they end up at 0 and 1.
    const TDrop drops[] = {
        {"first below the last", {0}, -1, -1, {"second", "third", "first"}, {2}},
        {"last between the first two", {2}, 1, -1, {"first", "third", "second"}, {1}},
        {"two on the first", {1, 2}, -1, 0, {"second", "third", "first"}, {0, 1}},
    };
    for (const TDrop& drop : drops) {
        SCOPED_TRACE(drop.Name);
        const int steps = Window.Stack().index();
        QModelIndexList dragged;
        for (int row : drop.Rows) dragged << model.index(row);
        // The caller owns the object that mimeData returns, so it is held here and deleted at the
        // end of each round.
        std::unique_ptr<QMimeData> data(model.mimeData(dragged));
        model.dropMimeData(data.get(), Qt::MoveAction, drop.Row, 0, drop.OnRow >= 0 ? model.index(drop.OnRow) : QModelIndex());
        EXPECT_EQ(Names(), drop.Names);
        // The drop must add exactly one step, however many rows it moves. The undo below then
        // restores the starting order that the next case counts on.
        EXPECT_EQ(Window.Stack().index(), steps + 1);
        EXPECT_EQ(Canvas().Selection(), drop.Selected);
        EXPECT_EQ(Window.HotSpotList()->Selection(), drop.Selected);
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Names(), QStringList({"first", "second", "third"}));
    }
    Canvas().SetSelection({0});
    // With true the selection goes to the end of the list, with false to its start. The second
    // call finds "first" again because the selection moved along with it.
    Window.HotSpotList()->MoveSelectedToEnd(true);
    EXPECT_EQ(Names(), QStringList({"second", "third", "first"}));
    Window.HotSpotList()->MoveSelectedToEnd(false);
    EXPECT_EQ(Names(), QStringList({"first", "second", "third"}));

    // Raise and Lower move a selection of several one step, together.
    Canvas().SetSelection({1, 2});
    Window.HotSpotList()->MoveSelected(-1);
    EXPECT_EQ(Names(), QStringList({"second", "third", "first"}));
    EXPECT_EQ(Canvas().Selection(), std::vector<int>({0, 1}));
    // At the start there is no room, so the pair stays as it is. The two must not swap places or
    // wrap round to the end.
    Window.HotSpotList()->MoveSelected(-1);  // at the start already
    EXPECT_EQ(Names(), QStringList({"second", "third", "first"}));
    Window.HotSpotList()->MoveSelected(1);
    EXPECT_EQ(Names(), QStringList({"first", "second", "third"}));
    EXPECT_EQ(Canvas().Selection(), std::vector<int>({1, 2}));
}

TEST_F(EditorWindowTest, WithNothingSelectedThePanelEditsTheControlsOwnProperties)
{
    TVistrel& control = *Window.Document()->Control();
    TPropertyPanel& panel = *Window.Properties();
    ASSERT_TRUE(panel.ShowsControl());
    // RowOf answers -1 for a property the panel does not list. Some of these belong to the form
    // and the hot spot list, others to Qt's own widget class.
    for (const char* hidden : {"Name", "Left", "Top", "HotSpots", "objectName", "geometry", "enabled"}) EXPECT_EQ(panel.RowOf(hidden), -1) << hidden;
    struct TEdit {
        QByteArray Property;
        QString Text;
        Qt::CheckState Check;
        std::function<bool()> Holds;
    };
    // The lambdas read the live control through a reference, so they see its state after each
    // Apply, undo and redo. As with the hot spots above, each new value must differ from the one
    // before it.
    const TEdit edits[] = {
        {"ShowHint", "", Qt::Checked, [&] { return control.ShowHint(); }},
        {"Stretch", "", Qt::Checked, [&] { return control.Stretch(); }},
        {"BlinkInterval", "250", Qt::Unchecked, [&] { return control.BlinkInterval() == 250; }},
        {"Color", "clNavy", Qt::Unchecked, [&] { return control.Color() == clNavy; }},
        {"HotSpotCursor", "crHandPoint", Qt::Unchecked, [&] { return CursorToIdent(control.HotSpotCursor()) == "crHandPoint"; }},
        {"SelectionMode", "smMultiSelect", Qt::Unchecked, [&] { return control.SelectionMode() == smMultiSelect; }},
    };
    for (const TEdit& edit : edits) {
        SCOPED_TRACE(edit.Property.constData());
        const int row = panel.RowOf(edit.Property);
        ASSERT_GE(row, 0);
        panel.Apply(row, edit.Text, edit.Check);
        EXPECT_TRUE(edit.Holds());
        EXPECT_TRUE(Window.isWindowModified());
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_FALSE(edit.Holds());
        Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_TRUE(edit.Holds());
        // Redo has just set the value again, so a last undo returns the control to its start
        // before the next edit is tried.
        Key(Qt::Key_Z, Qt::ControlModifier);
    }

    // The picture from a PNG (any format Qt reads), stored as a bitmap as the control stores it.
    QImage png(30, 20, QImage::Format_RGB32);
    png.fill(qRgb(0, 0, 255));
    ASSERT_EQ(WriteWholeFile(Path("new.png"), EncodeImage(png, "PNG")), QString());
    panel.ApplyPicture(panel.RowOf("Picture"), Path("new.png"));
    ASSERT_NE(control.Picture()->Graphic(), nullptr);
    EXPECT_STREQ(control.Picture()->Graphic()->ClassName(), "TBitmap");
    EXPECT_EQ(control.Picture()->Width(), 30);
    EXPECT_EQ(control.Picture()->Graphic()->Image().pixel(5, 5), qRgb(0, 0, 255));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(control.Picture()->Width(), 120);
    // The picture has to be read before anything is changed, since a missing file must throw and
    // leave the old picture with its width of 120.
    EXPECT_THROW(panel.ApplyPicture(panel.RowOf("Picture"), Path("missing.png")), std::exception);
    EXPECT_EQ(control.Picture()->Width(), 120);
    EXPECT_THROW(panel.Apply(panel.RowOf("HotSpotCursor"), "crNoSuchCursor", Qt::Unchecked), std::exception);

    // Selecting a hot spot shows its properties; selecting none, the control's again.
    Key(Qt::Key_R);
    Drag({10, 10}, {20, 20});
    EXPECT_FALSE(panel.ShowsControl());
    EXPECT_GE(panel.RowOf("ShapeType"), 0);
    // An empty selection switches the panel back to the control, without the canvas or the tool
    // being touched.
    Canvas().SetSelection({});
    EXPECT_TRUE(panel.ShowsControl());
}

TEST_F(EditorWindowTest, SaveAsAddsTheNotationsExtensionWhenTheNameHasNone)
{
    // Given is the name the user typed, Document the path the map came from, Binary the notation
    // to be written, and Written the path that must result.
    struct TName {
        const char* Given;
        const char* Document;
        bool Binary;
        const char* Written;
    };
    // A name with an extension keeps it. Otherwise the document's own extension is used if it is
    // one for forms, as with .dfm, and if not, .txt or .bin according to the notation. A picture's
    // .png is therefore not taken over, and the dot in the folder "maps.d" does not count as an
    // extension.
    const TName names[] = {
        {"/maps/europe", "", false, "/maps/europe.txt"},
        {"/maps/europe", "/old/picture.png", false, "/maps/europe.txt"},
        {"/maps/europe", "/old/form.bin", true, "/maps/europe.bin"},
        {"/maps/europe", "/old/form.dfm", false, "/maps/europe.dfm"},
        {"/maps/europe", "/old/form", true, "/maps/europe.bin"},
        {"/maps/europe.frm", "/old/form.txt", false, "/maps/europe.frm"},
        {"/maps.d/europe", "", false, "/maps.d/europe.txt"},
        {"/dev/null", "", false, "/dev/null"},  // there: written as named
    };
    for (const TName& name : names)
        EXPECT_EQ(TEditorWindow::WithFormExtension(name.Given, name.Document, name.Binary), name.Written) << name.Given;

    Key(Qt::Key_R);
    Drag({10, 10}, {20, 20});
    // The same rule seen through a real save: the file appears under the longer name alone, and
    // the document remembers that name for the next save.
    ASSERT_TRUE(Window.SaveAs(Path("map")));
    EXPECT_TRUE(QFile::exists(Path("map.txt")));
    EXPECT_FALSE(QFile::exists(Path("map")));
    EXPECT_EQ(Window.Document()->Path(), Path("map.txt"));
}

TEST_F(EditorWindowTest, TestModeShowsTheMapAtTheCanvasZoomAndSaysWhatHappened)
{
    Key(Qt::Key_R);
    Drag({40, 20}, {80, 50});
    Window.Properties()->Apply(Window.Properties()->RowOf("Name"), "Italy", Qt::Unchecked);
    Window.Properties()->Apply(Window.Properties()->RowOf("Hint"), "the boot", Qt::Unchecked);
    TVistrel& control = *Window.Document()->Control();
    ASSERT_FALSE(control.ShowHint());
    Canvas().SetZoom(2, {0, 0});
    // Taken while the canvas is still showing. The same spot of the window is used again in test
    // mode, so a different zoom or scroll position there would make it miss the hot spot.
    const QPoint onCanvas = At({60, 35});
    const int steps = Window.Stack().index();
    Key(Qt::Key_T);
    ASSERT_TRUE(Window.TestMode());
    // The map itself has hints off, as asserted above. Test mode turns them on for as long as it
    // lasts and must put the old value back without an undo step.
    EXPECT_TRUE(control.ShowHint());
    TTestModeView& view = *Window.TestView();
    QWidget* viewport = view.viewport();
    // The pixel under the same point of the window as on the canvas is the same picture pixel.
    const QPoint onView = viewport->mapFrom(&Window, Canvas().mapTo(&Window, onCanvas));
    // Sent as the window system sends them: QTest's own moves go by the cursor, which a widget
    // in a scene never sees.
    const auto send = [viewport](QEvent::Type Type, QPoint At, Qt::MouseButton Button = Qt::NoButton) {
        // In Qt a press event lists its own button among those held, while a release no longer
        // does. Moves here are made with no button down.
        const Qt::MouseButtons held = Type == QEvent::MouseButtonPress ? Qt::MouseButtons(Button) : Qt::NoButton;
        QMouseEvent event(Type, At, viewport->mapToGlobal(At), Button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseMove, onView);
    EXPECT_EQ(Status(), "Enter: Italy");
    send(QEvent::MouseButtonPress, onView, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, onView, Qt::LeftButton);
    EXPECT_EQ(Status(), "Click: Italy");
    // The pixel (20, 70) is left of and below the hot spot, which covers (40, 20) to (80, 50), so
    // the pointer leaves it.
    send(QEvent::MouseMove, viewport->mapFrom(&Window, Canvas().mapTo(&Window, At({20, 70}))));
    EXPECT_EQ(Status(), "Exit: Italy");

    Key(Qt::Key_T);
    EXPECT_FALSE(Window.TestMode());
    EXPECT_FALSE(control.ShowHint());
    EXPECT_EQ(Window.Stack().index(), steps);  // hints on for the test are no edit

    // Saved from test mode, the map is saved as edited, not as the test left it.
    Key(Qt::Key_T);
    // This click leaves the hot spot selected, a state of the test that could end up in the file
    // if saving did not leave test mode first.
    send(QEvent::MouseButtonPress, onView, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, onView, Qt::LeftButton);
    ASSERT_TRUE(Spots().Items(0)->Selected());
    ASSERT_TRUE(Window.SaveAs(Path("tested.txt")));
    EXPECT_FALSE(Window.TestMode());
    QFile saved(Path("tested.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    EXPECT_FALSE(text.contains("ShowHint = True"));
    EXPECT_FALSE(text.contains("Selected = True"));
    EXPECT_TRUE(text.contains("Name = 'Italy'"));
}

TEST_F(EditorWindowTest, AnUnsavedMapIsRecoveredFromItsCopyAndTheCopyGoesWhenSaved)
{
    // The counts of copies below are exact only if the folder starts out empty.
    for (const auto& leftover : TRecoveryCopy::Leftovers()) TRecoveryCopy::Remove(leftover);
    Key(Qt::Key_R);
    Drag({10, 10}, {20, 20});
    ASSERT_TRUE(Window.SaveAs(Path("map.txt")));
    EXPECT_FALSE(Window.Recovery().Exists());
    Drag({30, 10}, {40, 20});
    Window.Properties()->Apply(Window.Properties()->RowOf("Name"), "unsaved", Qt::Unchecked);
    ASSERT_TRUE(Window.WriteRecoveryCopy());
    EXPECT_TRUE(Window.Recovery().Exists());

    {
        // The copy of a window that goes away without discarding it, as in a crash.
        auto crashed = std::make_unique<TEditorWindow>();
        ASSERT_TRUE(crashed->OpenFile(Path("map.txt")));
        crashed->Canvas()->SetSelection({0});
        crashed->Properties()->Apply(crashed->Properties()->RowOf("Hint"), "from the crash", Qt::Unchecked);
        ASSERT_TRUE(crashed->WriteRecoveryCopy());
        // A copy counts as left over only when no running window holds its lock. Both windows are
        // alive here, so the list is empty although both copies exist.
        const auto leftover = TRecoveryCopy::Leftovers();
        EXPECT_TRUE(leftover.empty());  // both editors run
        // A crash leaves the copy but frees the lock: copy its files aside and put them back.
        const QString copy = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/recovery";
        const QStringList files = QDir(copy).entryList({"*.map", "*.origin"}, QDir::Files);
        // Two files for each of the two windows: a .map with the form and an .origin beside it.
        ASSERT_EQ(files.size(), 4);
        QTemporaryDir aside;
        const auto copyFile = [](const QString& From, const QString& To) {
            QFile in(From);
            return in.open(QIODevice::ReadOnly) && WriteWholeFile(To, in.readAll()).isEmpty();
        };
        for (const QString& file : files) ASSERT_TRUE(copyFile(copy + "/" + file, aside.filePath(file)));
        // Closing the window properly removes its copy and frees its lock. Putting the files back
        // afterwards gives the state after a crash: a copy with no owner.
        crashed.reset();
        for (const QString& file : files) {
            // Files that are still there belong to the window that is still running, and they are
            // left as they are.
            if (QFile::exists(copy + "/" + file)) continue;
            ASSERT_TRUE(copyFile(aside.filePath(file), copy + "/" + file));
        }
    }
    const auto leftovers = TRecoveryCopy::Leftovers();
    ASSERT_EQ(leftovers.size(), 1u);  // this window's own copy is not offered
    EXPECT_EQ(leftovers.front().OriginalPath, Path("map.txt"));

    TEditorWindow next;
    // Recovering hands the copy to this window, so it is no longer offered. The document gets the
    // path of the original file and counts as modified, because that file does not have the
    // recovered edit yet.
    ASSERT_TRUE(next.Recover(leftovers.front()));
    EXPECT_TRUE(TRecoveryCopy::Leftovers().empty());
    EXPECT_EQ(next.Document()->Path(), Path("map.txt"));
    EXPECT_TRUE(next.isWindowModified());
    THotSpots& recovered = *next.Document()->Control()->HotSpots();
    // The saved file held one hot spot. The one named "unsaved" is only in the other window's
    // copy, and finding it here would mean the two copies were mixed up.
    ASSERT_EQ(recovered.Count(), 1);
    EXPECT_EQ(recovered.Items(0)->Hint(), "from the crash");
    EXPECT_TRUE(next.Recovery().Exists());
    ASSERT_TRUE(next.Save());
    EXPECT_FALSE(next.Recovery().Exists());

    // This window's copy goes when its map is closed.
    Window.Stack().setClean();
    // A clean undo stack means there is nothing left to recover, and that alone must remove the
    // copy.
    EXPECT_FALSE(Window.Recovery().Exists());
}

TEST_F(EditorWindowTest, TheTimersCopyIsMadeAsideAndNotWrittenWhenTheMapWasSavedMeanwhile)
{
    Key(Qt::Key_R);
    Drag({10, 10}, {20, 20});
    ASSERT_TRUE(Window.SaveAs(Path("map.txt")));
    Drag({30, 10}, {40, 20});
    const auto done = [this] { return !Window.RecoveryCopyRunning(); };

    Window.StartRecoveryCopy();
    // The wait runs the event loop, so whatever the copy reports back from the side can arrive
    // while the test is waiting.
    ASSERT_TRUE(QTest::qWaitFor(done, 10000));
    ASSERT_TRUE(Window.Recovery().Exists());
    TMapDocument copy;
    copy.Open(TRecoveryCopy::DefaultFolder() + "/" +
              QDir(TRecoveryCopy::DefaultFolder()).entryList({"*.map"}, QDir::Files).value(0));
    // Two hot spots, although the saved file has one: the copy holds the edit made after the save.
    EXPECT_EQ(copy.Control()->HotSpots()->Count(), 2);

    Drag({50, 10}, {60, 20});
    Window.StartRecoveryCopy();
    // The save makes the copy under way out of date. When that work finishes it has to notice this
    // and write nothing, or an old state would later be offered for recovery.
    ASSERT_TRUE(Window.Save());  // before the copy being made is done
    ASSERT_TRUE(QTest::qWaitFor(done, 10000));
    // Lets events that are already queued run once more, so a copy written late would exist by the
    // time of the check.
    QTest::qWait(0);
    EXPECT_FALSE(Window.Recovery().Exists());
}

}  // namespace
