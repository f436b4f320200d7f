// The "Trace all..." dialog: its preview of the outlines before anything is applied, a table
// fault shown in it with nothing to apply, and applying as one undoable command.
#include "EditorWindow.h"
#include "TraceAllDialog.h"

#include <vistrel/authoring/AddTracedRegionsCommand.h>
#include <vistrel/authoring/MapDocument.h>
#include <vistrel/control/Vistrel.h>
#include <vistrel/core/WholeFile.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDialogButtonBox>
#include <QTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

// Red on the left, green on the right of a 60 x 40 picture, a blue lake in the red.
QImage TwoRegions()
{
    QImage picture(60, 40, QImage::Format_RGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            picture.setPixel(x, y, x >= 10 && x < 16 && y >= 10 && y < 16 ? qRgb(0, 0, 255) : x < 30 ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
    return picture;
}

bool ApplyEnabled(const TTraceAllDialog& Dialog)
{
    return Dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
}

class TraceAllDialogTest : public ::testing::Test {
protected:
    QString Table(const QByteArray& Csv)
    {
        const QString path = Dir.filePath(QStringLiteral("table.csv"));
        EXPECT_TRUE(WriteWholeFile(path, Csv).isEmpty());
        return path;
    }
    QTemporaryDir Dir;
};

TEST_F(TraceAllDialogTest, PreviewShowsTheOutlinesOfTheTableRowsBeforeApplying)
{
    TTraceAllDialog dialog(TwoRegions());
    dialog.SetTablePath(Table("name,colour\nWest,#ff0000\nEast,#00ff00\nNone,#010101\n"));
    dialog.Refresh();
    ASSERT_EQ(dialog.Traced().Regions.size(), 2u);
    EXPECT_EQ(dialog.Traced().Regions[0].Region.Name, QStringLiteral("West"));
    EXPECT_TRUE(dialog.Status().startsWith(QStringLiteral("2 region"))) << dialog.Status().toStdString();
    EXPECT_TRUE(dialog.Status().contains(QStringLiteral("line 4: \"None\" (#010101) is not in the picture")));
    EXPECT_TRUE(ApplyEnabled(dialog));
    // The border between the two is drawn over the picture; the middle of a region is not.
    const QImage preview = dialog.Preview();
    const QImage picture = TwoRegions();
    int changed = 0;
    for (int y = 0; y < 40; ++y) changed += preview.pixel(30, y) != picture.pixel(30, y) || preview.pixel(29, y) != picture.pixel(29, y);
    EXPECT_GT(changed, 30);
    EXPECT_EQ(preview.pixel(45, 20), picture.pixel(45, 20));
}

TEST_F(TraceAllDialogTest, ATableFaultIsShownAndNothingCanBeApplied)
{
    TTraceAllDialog dialog(TwoRegions());
    dialog.SetTablePath(Table("name,colour\nWest,red\n"));
    dialog.Refresh();
    EXPECT_TRUE(dialog.Traced().Regions.empty());
    EXPECT_TRUE(dialog.Status().contains(QStringLiteral("line 2: bad colour \"red\" (not #rrggbb)"))) << dialog.Status().toStdString();
    EXPECT_FALSE(ApplyEnabled(dialog));
    dialog.SetTablePath(Dir.filePath(QStringLiteral("missing.csv")));
    dialog.Refresh();
    EXPECT_TRUE(dialog.Status().contains(QStringLiteral("missing.csv"))) << dialog.Status().toStdString();
    EXPECT_FALSE(ApplyEnabled(dialog));
}

TEST_F(TraceAllDialogTest, ApplyingIsOneCommandThatUndoesAndRedoesWhole)
{
    TTraceAllDialog dialog(TwoRegions());
    dialog.SetTablePath(Table("name,colour,id,hint\nWest,#ff0000,4,The west\nEast,#00ff00,,\n"));
    dialog.Refresh();
    TVistrel control(nullptr);
    control.SetBounds(0, 0, 60, 40);
    control.HotSpots()->Add()->SetName(QStringLiteral("Before"));
    QUndoStack stack;
    stack.push(new TAddTracedRegionsCommand(*control.HotSpots(), dialog.Traced()));
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.undoText(), QStringLiteral("Trace all (2 regions)"));
    ASSERT_EQ(control.HotSpots()->Count(), 3);
    EXPECT_EQ(control.HotSpots()->Items(1)->Name(), QStringLiteral("West"));
    EXPECT_EQ(control.HotSpots()->Items(1)->Hint(), QStringLiteral("The west"));
    EXPECT_EQ(control.HotSpots()->Items(1)->ID(), 4);
    EXPECT_EQ(control.HotSpots()->Items(2)->Hint(), QStringLiteral("East"));
    EXPECT_EQ(control.HotSpotAt(5, 5), 1);
    EXPECT_EQ(control.HotSpotAt(12, 12), -1);  // the lake
    EXPECT_EQ(control.HotSpotAt(40, 20), 2);
    stack.undo();
    ASSERT_EQ(control.HotSpots()->Count(), 1);
    EXPECT_EQ(control.HotSpots()->Items(0)->Name(), QStringLiteral("Before"));
    stack.redo();
    ASSERT_EQ(control.HotSpots()->Count(), 3);
    EXPECT_EQ(control.HotSpotAt(40, 20), 2);
}

// The menu entry in the editor: the dialog over the map's picture, applied as one step of the
// undo stack.
TEST_F(TraceAllDialogTest, TheEditorsMenuEntryAppliesTheTraceAsOneUndoableStep)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(TwoRegions().save(&buffer, "PNG"));
    const QString picture = Dir.filePath(QStringLiteral("map.png"));
    ASSERT_TRUE(WriteWholeFile(picture, png).isEmpty());
    TEditorWindow window;
    ASSERT_TRUE(window.OpenFile(picture));
    QAction* traceAll = nullptr;
    for (QAction* a : window.findChildren<QAction*>())
        if (a->text() == QStringLiteral("Trace all...")) traceAll = a;
    ASSERT_NE(traceAll, nullptr);
    // Without a table: red and green are the regions (the lake is under the minimum area), but
    // the border colour is one of them, so one region; applied with the dialog's Apply.
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TTraceAllDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        shown = true;
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    traceAll->trigger();
    ASSERT_TRUE(shown);
    THotSpots& spots = *window.Document()->Control()->HotSpots();
    ASSERT_EQ(spots.Count(), 1);
    EXPECT_TRUE(spots.Items(0)->Name().startsWith(QLatin1Char('#')));
    EXPECT_EQ(window.Stack().count(), 1);
    window.Stack().undo();
    EXPECT_EQ(spots.Count(), 0);
}

}  // namespace
