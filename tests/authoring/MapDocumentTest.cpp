// TMapDocument: form files of real programs open and save back unchanged but for the edits;
// new maps from pictures; errors that leave the document and the old file as they were.
#include <vistrel/graphics/ImageBytes.h>
#include <vistrel/core/WholeFile.h>
#include <vistrel/authoring/MapDocument.h>
#include <vistrel/control/Vistrel.h>
#include <vistrel/forms/FormResource.h>
#include <vistrel/stream/FormText.h>
#include <vistrel/widgets/Form.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

// The path is joined at compile time from the TEST_DATA_DIR macro. The tests that save work on a
// copy of this form in their temporary directory; those that only read it open it in place.
const QString QuizForm = QStringLiteral(TEST_DATA_DIR "/../../quiz/Unit2.txt");

// If the file does not open, the test is marked failed but goes on with empty bytes. The file is
// opened without text translation, so line ends are compared as they are on disk.
QByteArray ReadAll(const QString& Path)
{
    QFile file(Path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << Path.toStdString();
    return file.readAll();
}

// WriteWholeFile returns the error as text, and an empty string means success. The function
// returns void because ASSERT needs that, and a failure here does not stop the caller.
void WriteAll(const QString& Path, const QByteArray& Bytes)
{
    ASSERT_EQ(WriteWholeFile(Path, Bytes), QString());
}

// Two maps in panels of one window, one bound to the window's methods and image list.
const char* TwoMapsForm = R"(object MainForm: TMainForm
  Caption = 'Two maps'
  object ImageList1: TImageList
  end
  object Vistrel1: TVistrel
    Left = 4
    Top = 5
    Width = 20
    Height = 10
    HotSpots = <
      item
        Name = 'Left'
        X = 1
        Y = 1
        Width = 5
        Height = 5
        PolyPoints = (
          4
          0
          1.0
          1.0
          6.0
          1.0
          6.0
          6.0
          1.0
          6.0)
      end>
    OnHotSpotClick = MapClick
  end
  object Panel1: TPanel
    object Second: TVistrel
      Left = 30
      Top = 40
      Width = 20
      Height = 10
      Images = ImageList1
      Transparent = False
      OnClick = SecondClick
      OnHotSpotEnter = SecondEnter
    end
  end
end
)";

class MapDocumentTest : public ::testing::Test {
protected:
    // Only builds a path: the file need not exist, which the missing-file case relies on.
    QString Temp(const QString& Name) const { return Dir.filePath(Name); }
    // Writes over a file of the same name, so a loop that saves to its fixture begins each pass
    // with the original bytes again.
    QString Fixture(const QString& Name, const QByteArray& Bytes) const
    {
        WriteAll(Temp(Name), Bytes);
        return Temp(Name);
    }
    // Removed with its contents when the fixture object goes. Each test has its own fixture object
    // and so starts with an empty directory.
    QTemporaryDir Dir;
};

// The quiz form is opened once in each notation. Saving it unedited must give back the file's own
// bytes, and saving it in the other notation must give exactly what TFormText makes of it.
TEST_F(MapDocumentTest, RealFormSavesBackByteForByteInBothNotations)
{
    const QByteArray text = ReadAll(QuizForm);
    const QByteArray binary = TFormText::TextToBinary(text);
    struct Case {
        const char* Name;
        QByteArray Original;
        bool Binary;
    } cases[] = {{"Unit2.txt", text, false}, {"Unit2.dfm", binary, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TMapDocument document;
        document.Open(Fixture(c.Name, c.Original));
        ASSERT_NE(document.Control(), nullptr);
        EXPECT_EQ(document.Control()->HotSpots()->Count(), 34);
        // Edited, never shown: no surface of the control's size is painted.
        EXPECT_TRUE(document.Control()->SurfaceRect().isEmpty()) << document.Control()->SurfaceRect().width();
        EXPECT_EQ(document.IsBinary(), c.Binary);
        document.Save();
        EXPECT_EQ(ReadAll(Temp(c.Name)), c.Original);
        // The second argument chooses the notation, true for binary. The name given here has no
        // extension, so the choice cannot come from it.
        document.SaveAs(Temp("other"), !c.Binary);
        EXPECT_EQ(ReadAll(Temp("other")), c.Binary ? text : binary);
        // After a successful SaveAs the document belongs to the new file: both its path and its
        // notation have changed over.
        EXPECT_EQ(document.Path(), Temp("other"));
        EXPECT_EQ(document.IsBinary(), !c.Binary);
    }
}

TEST_F(MapDocumentTest, AnEditToARealFormChangesOnlyItsOwnLine)
{
    const QByteArray original = ReadAll(QuizForm);
    TMapDocument document;
    document.Open(Fixture("Unit2.txt", original));
    document.Control()->HotSpots()->Items(3)->SetHint(QStringLiteral("Changed"));
    document.Save();
    const QList<QByteArray> before = original.split('\n');
    QList<QByteArray> after = ReadAll(Temp("Unit2.txt")).split('\n');
    // The 4-bit map picture, the bindings and the other components keep their text.
    const qsizetype at = after.indexOf("        Hint = 'Changed'");
    // The search is for a whole line, indentation included, so a hint written at another depth
    // would not be found.
    ASSERT_GE(at, 0);
    // With the one new line taken out, the rest must equal the old file line by line. This works
    // because hot spot 3 has no Hint line in the form; had there been one, it would now be missing
    // from the comparison.
    after.removeAt(at);
    EXPECT_EQ(after, before);
}

TEST_F(MapDocumentTest, EditsReachTheFileAndEverythingElseStays)
{
    TMapDocument document;
    // Asked for as "second" though the form says Second: the name is found whatever its case.
    document.Open(Fixture("two.txt", TwoMapsForm), QStringLiteral("second"));
    TVistrel* control = document.Control();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Name(), QStringLiteral("Second"));
    THotSpot* added = control->HotSpots()->Add();
    added->SetName(QStringLiteral("New"));
    // The last two numbers are the right and bottom edges, not a size: 2,3,8,9 reads back below as
    // 6 wide (8 - 2) and 6 high (9 - 3).
    added->SetBounds(2, 3, 8, 9);
    document.Save();

    const QString saved = QString::fromUtf8(ReadAll(Temp("two.txt")));
    // The other map, the window, the place in the panel, the bindings and the image list's
    // reference stay as they were, in the writer's order.
    const QString original = QString::fromUtf8(TFormText::BinaryToText(TFormText::TextToBinary(TwoMapsForm)));
    // Everything up to this point, the window's header and the first map included, lies outside
    // the edited control and must be the same text.
    const qsizetype secondAt = original.indexOf(QLatin1String("    object Second"));
    EXPECT_TRUE(saved.startsWith(original.left(secondAt)));
    EXPECT_TRUE(saved.contains(QLatin1String("      Left = 30\n      Top = 40\n")));
    EXPECT_TRUE(saved.contains(QLatin1String("      Images = ImageList1\n      Transparent = False\n")));
    // The form has no Version line for this map; it comes in when the edited control is written.
    // The event bindings must follow the control's own properties, and both parents must still be
    // closed after it.
    EXPECT_TRUE(saved.contains(QLatin1String(
        "      Version = '1.5.0.0'\n      OnClick = SecondClick\n      OnHotSpotEnter = SecondEnter\n    end\n  end\nend")))
        << saved.toStdString();

    TMapDocument again;
    again.Open(Temp("two.txt"), QStringLiteral("Second"));
    ASSERT_EQ(again.Control()->HotSpots()->Count(), 1);
    EXPECT_EQ(again.Control()->HotSpots()->Items(0)->Name(), QStringLiteral("New"));
    EXPECT_EQ(again.Control()->HotSpots()->Items(0)->GetBounds(), QRect(2, 3, 6, 6));
    // Saving what was just saved must change nothing, or a file would drift a little with every
    // open and save.
    again.Save();
    EXPECT_EQ(ReadAll(Temp("two.txt")), saved.toUtf8());
}

// The two-map form in binary with every Width stored as a 32-bit integer, as other writers
// may store it (ours takes the smallest kind): bytes only a document that keeps the file's
// own can give back.
QByteArray WideWidthsBinary()
{
    QByteArray binary = TFormText::TextToBinary(TwoMapsForm);
    // Each pattern is the name's length, the name, a kind byte and the value 20 (0x14), in one
    // byte or in four. The lengths 8 and 11 are given outright because the wide pattern holds zero
    // bytes, at which a plain C string would end.
    const QByteArray narrow("\x05Width\x02\x14", 8), wide("\x05Width\x04\x14\x00\x00\x00", 11);
    // Just the two maps have a Width of 20; the hot spot's own Width of 5 does not match and stays
    // narrow. The count of two wide values in the test below rests on this.
    EXPECT_EQ(binary.count(narrow), 2);
    return binary.replace(narrow, wide);
}

TEST_F(MapDocumentTest, ABinaryFileKeepsItsOwnBytesWhereverTheEditorDidNotWrite)
{
    const QByteArray original = WideWidthsBinary();
    struct Case {
        // Each map is tried with and without an edit, as the first lies directly in the window and
        // the second inside a panel.
        const char* Map;
        bool Edit;
    } cases[] = {{"Vistrel1", false}, {"Second", false}, {"Vistrel1", true}, {"Second", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Map) + (c.Edit ? " edited" : " unedited"));
        // Written anew for each pass, because the previous pass has saved over it.
        const QString path = Fixture("wide.dfm", original);
        TMapDocument document;
        document.Open(path, QLatin1String(c.Map));
        ASSERT_TRUE(document.IsBinary());
        if (c.Edit) document.Control()->HotSpots()->Add()->SetName(QStringLiteral("Added"));
        document.Save();
        const QByteArray saved = ReadAll(path);
        if (!c.Edit) {
            EXPECT_EQ(saved, original);
            continue;
        }
        // The other map's and the edited map's own Width keep the file's 32-bit integers.
        EXPECT_EQ(saved.count(QByteArray("\x05Width\x04\x14\x00\x00\x00", 11)), 2);
        TMapDocument again;
        again.Open(path, QLatin1String(c.Map));
        const THotSpots& spots = *again.Control()->HotSpots();
        // Guards the index below, which would be -1 for an empty collection.
        ASSERT_GE(spots.Count(), 1);
        // The added hot spot comes last: at index 1 in Vistrel1, which already holds one, and at
        // index 0 in Second.
        EXPECT_EQ(spots.Items(spots.Count() - 1)->Name(), QStringLiteral("Added"));
        EXPECT_EQ(again.Control()->Width(), 20);
        // The edited file is now an original like any other, so an unedited save must give it back
        // byte for byte.
        again.Save();
        EXPECT_EQ(ReadAll(path), saved);
    }
}

TEST_F(MapDocumentTest, AMapWithNothingSetAsideIsReadWhereItLiesAndTheFileStaysWhole)
{
    // No bindings, no place in the window: nothing of the maps is set aside.
    const QByteArray original = TFormText::TextToBinary("object Form1: TForm\n"
                                                        "  object First: TVistrel\n    Width = 1\n  end\n"
                                                        "  object Middle: TVistrel\n    Width = 20\n    Height = 10\n  end\n"
                                                        "  object Last: TVistrel\n    Width = 5\n    Height = 6\n  end\n"
                                                        "end\n");
    // Map is the one edited and Other the one checked afterwards. The three widths differ, so
    // reading the wrong map's bytes would show at once.
    struct Case {
        const char* Map;  // right after the window's header, between two maps, before its parent's end
        const char* Other;
        int Width;
    } cases[] = {{"First", "Last", 1}, {"Middle", "Last", 20}, {"Last", "Middle", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Map);
        const QString path = Fixture("plain.dfm", original);
        TMapDocument document;
        document.Open(path, QLatin1String(c.Map));
        EXPECT_EQ(document.Control()->Width(), c.Width);
        // Contents gives the form in the document's own notation without touching the file, so
        // before the edit it must equal what was read.
        EXPECT_EQ(document.Contents(), original);
        document.Control()->HotSpots()->Add()->SetName(QStringLiteral("Added"));
        document.Save();
        TMapDocument again;
        again.Open(path, QLatin1String(c.Map));
        ASSERT_EQ(again.Control()->HotSpots()->Count(), 1);
        EXPECT_EQ(again.Control()->HotSpots()->Items(0)->Name(), QStringLiteral("Added"));
        // Opening a neighbour from the saved file shows that the edit went into the chosen map
        // alone and that the objects around it can still be read.
        TMapDocument other;
        other.Open(path, QLatin1String(c.Other));
        EXPECT_EQ(other.Control()->HotSpots()->Count(), 0);
        EXPECT_EQ(other.Contents(), ReadAll(path));
    }
}

TEST_F(MapDocumentTest, ASnapshotKeepsTheFormAsItWasWhenTaken)
{
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        const QByteArray original = binary ? WideWidthsBinary() : QByteArray(TwoMapsForm);
        TMapDocument document;
        // No map is named, so the first one, Vistrel1, is opened. It has the hot spot that the
        // edits below change.
        document.Open(Fixture(binary ? "snap.dfm" : "snap.txt", original));
        const TMapDocument::TSnapshot unedited = document.Snapshot();
        document.Control()->HotSpots()->Items(0)->SetHint(QStringLiteral("First"));
        const QByteArray firstEdit = document.Contents();
        const TMapDocument::TSnapshot edited = document.Snapshot();
        // This second edit comes after both snapshots. A snapshot that looked at the live control
        // when asked for its bytes would show "Second" instead.
        document.Control()->HotSpots()->Items(0)->SetHint(QStringLiteral("Second"));
        EXPECT_NE(document.Contents(), firstEdit);
        // Made on another thread, as the recovery copy is.
        QByteArray uneditedBytes, editedBytes;
        std::thread worker([&] {
            uneditedBytes = unedited.Bytes();
            editedBytes = edited.Bytes();
        });
        // The two byte arrays are filled by the worker through references, so they may be read
        // only once it has been joined.
        worker.join();
        // An unedited binary form must keep the file's own bytes. The text one is compared with
        // the form taken through binary and back, which is the writer's layout of it.
        EXPECT_EQ(uneditedBytes, binary ? original : TFormText::BinaryToText(TFormText::TextToBinary(original)));
        EXPECT_EQ(editedBytes, firstEdit);
        EXPECT_TRUE(editedBytes.contains("First"));
    }
    // A document that has opened nothing has no form to take, and a snapshot made by its default
    // constructor has no bytes to give; both throw.
    EXPECT_THROW(TMapDocument().Snapshot(), std::exception);
    EXPECT_THROW(TMapDocument::TSnapshot().Bytes(), std::exception);
}

TEST_F(MapDocumentTest, NamesTheMapsOfAForm)
{
    const QString text = Fixture("two.txt", TwoMapsForm);
    const QString binary = Fixture("two.dfm", TFormText::TextToBinary(TwoMapsForm));
    // The names come in file order, and a map nested in a panel is found as well as one directly
    // in the window.
    EXPECT_EQ(TMapDocument::VistrelNames(text), (QStringList{"Vistrel1", "Second"}));
    EXPECT_EQ(TMapDocument::VistrelNames(binary), (QStringList{"Vistrel1", "Second"}));
    EXPECT_EQ(TMapDocument::VistrelNames(QuizForm), QStringList{"Vistrel1"});
    TMapDocument document;
    document.Open(binary);
    EXPECT_EQ(document.Control()->Name(), QStringLiteral("Vistrel1"));

    // Read once, asking which map: the chosen one is read; giving up leaves the document.
    QStringList offered;
    EXPECT_TRUE(document.Open(text, [&](const QStringList& Names) { offered = Names; return QStringLiteral("Second"); }));
    EXPECT_EQ(offered, (QStringList{"Vistrel1", "Second"}));
    EXPECT_EQ(document.Control()->Name(), QStringLiteral("Second"));
    // An empty name from the chooser means giving up: Open returns false without an exception, and
    // the control and path of the earlier file stay.
    EXPECT_FALSE(document.Open(binary, [](const QStringList&) { return QString(); }));
    EXPECT_EQ(document.Control()->Name(), QStringLiteral("Second"));
    EXPECT_EQ(document.Path(), text);
    // The chooser below would give up if it were called, so the true result also depends on its
    // not being asked.
    bool asked = false;
    EXPECT_TRUE(document.Open(QuizForm, [&](const QStringList&) { asked = true; return QString(); }));
    EXPECT_FALSE(asked);  // one map: nothing to choose
}

TEST_F(MapDocumentTest, AFailedOpenNamesTheFileAndLeavesTheDocumentAsItWas)
{
    const QString good = Fixture("good.txt", TwoMapsForm);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_EQ(WriteWholeFile(Temp("picture.png"), EncodeImage(picture, "PNG")), QString());
    // Null bytes and empty bytes differ here: {} stands for a file that is never made, while ""
    // belongs to the picture, whose file is already written. Says is a part of the message to look
    // for, in any case.
    struct Case {
        const char* Name;
        QByteArray Bytes;  // null: no such file
        const char* Map;
        const char* Says;
    } cases[] = {
        {"missing.txt", {}, "", "No such file"},
        {"syntax.txt", "object Form1: TForm1\n  Left = \nend\n", "", "line"},
        {"noise.dfm", QByteArray("TPF0\x05Form1\xff\xff", 12), "", "form data"},
        {"nomap.txt", "object Form1: TForm1\n  Left = 1\nend\n", "", "holds no TVistrel"},
        {"unknown.txt", TwoMapsForm, "Third", "no TVistrel named Third"},
        {"badvalue.txt",
         "object F: TF\n  object V: TVistrel\n    HotSpots = <\n      item\n        Nope = 1\n"
         "      end>\n  end\nend\n",
         "", "Nope"},
        {"picture.png", "", "", "picture.png"},
    };
    // Opened once, outside the loop, so each failure has to leave it intact for the next case as
    // well.
    TMapDocument document;
    document.Open(good, QStringLiteral("Vistrel1"));
    // Kept to check that a failed open leaves the very same control in place, not an equal one
    // built again, so pointers held by a caller stay good.
    TVistrel* before = document.Control();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The missing file gets a path only, and the picture keeps the PNG written above; Fixture
        // would replace it with empty bytes.
        const QString path = c.Bytes.isNull() ? Temp(c.Name)
                             : QLatin1String(c.Name) == QLatin1String("picture.png")
                                 ? Temp(c.Name)
                                 : Fixture(c.Name, c.Bytes);
        try {
            document.Open(path, QLatin1String(c.Map));
            // ADD_FAILURE rather than FAIL, so that the checks after the catch and the remaining
            // cases still run.
            ADD_FAILURE() << "opened";
        } catch (const std::exception& e) {
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.contains(path)) << e.what();
            EXPECT_TRUE(message.contains(QLatin1String(c.Says), Qt::CaseInsensitive)) << e.what();
        }
        EXPECT_EQ(document.Control(), before);
        EXPECT_EQ(document.Path(), good);
        EXPECT_EQ(document.Control()->HotSpots()->Count(), 1);
    }
}

TEST_F(MapDocumentTest, AFailedSaveSaysWhyAndLeavesTheOldFileWhole)
{
    const QString path = Fixture("map.txt", TwoMapsForm);
    const QByteArray old = ReadAll(path);
    TMapDocument document;
    document.Open(path);
    // A name the text notation cannot hold fails before anything is written.
    document.Control()->SetName(QStringLiteral("not a name"));
    EXPECT_THROW(document.Save(), std::exception);
    EXPECT_EQ(ReadAll(path), old);
    // The name is made valid again so that the next failure can come only from the path.
    document.Control()->SetName(QStringLiteral("Vistrel1"));
    // A file inside a file cannot be made.
    try {
        document.SaveAs(path + QLatin1String("/inner.txt"), false);
        ADD_FAILURE() << "saved";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(path + QLatin1String("/inner.txt"))) << e.what();
    }
    EXPECT_EQ(ReadAll(path), old);
    // A failed SaveAs must not take over the new path, or the next Save would go to a file that
    // was never made.
    EXPECT_EQ(document.Path(), path);
    // A document that was never opened has no file to save to.
    EXPECT_THROW(TMapDocument().Save(), std::exception);
}

TEST_F(MapDocumentTest, AHotSpotNoLookCanTakeIsNamedAndNotWritten)
{
    // The reader refuses a form holding such a hot spot once its control is read, so a save
    // that would write one is refused: whether its box was set at once, or a polygon's vertex
    // was dragged far out after it had been shown (an outline write alone asks for no look).
    QImage png(30, 20, QImage::Format_RGB32);
    png.fill(Qt::white);
    ASSERT_EQ(WriteWholeFile(Temp("map.png"), EncodeImage(png, "PNG")), QString());
    // 90000 by 90000 is 8100 million pixels, far more than a look can be made for. The first
    // change sets such a box in one step, the second reaches it by way of a small polygon.
    const std::function<void(THotSpot&)> growths[] = {
        [](THotSpot& Spot) { Spot.SetBounds(0, 0, 90000, 90000); },
        [](THotSpot& Spot) {
            Spot.SetShapeType(stPolygon);
            Spot.SetPoints({{0, 0}, {20, 0}, {20, 20}});
            // The hit test has to stand between the two outlines: it puts the small one to use, so
            // the large one replaces a shape that has already been worked out.
            Spot.HitTest(1, 1);
            Spot.SetPoints({{0, 0}, {90000, 0}, {90000, 90000}});
        },
    };
    for (const auto& grow : growths) {
        TMapDocument document;
        document.NewFromPicture(Temp("map.png"));
        THotSpot* huge = document.Control()->HotSpots()->Add();
        huge->SetName(QStringLiteral("huge"));
        grow(*huge);
        try {
            document.SaveAs(Temp("map.txt"), false);
            ADD_FAILURE() << "saved";
        } catch (const std::exception& e) {
            const QString message = QString::fromUtf8(e.what());
            // Among many hot spots the user has to find the right one, so the message must give
            // the file, the reason and, in brackets, the hot spot's name.
            EXPECT_TRUE(message.contains(Temp("map.txt")) && message.contains("too large") && message.contains("(huge)"))
                << e.what();
        }
        // The hot spot is checked before the file is made, so not even an empty or partial one is
        // left behind.
        EXPECT_FALSE(QFile::exists(Temp("map.txt")));
    }
}

TEST_F(MapDocumentTest, ANewMapIsAWindowFormThatLoadFormReads)
{
    QImage png(30, 20, QImage::Format_RGB32);
    png.fill(QColor(10, 20, 30));
    // One pixel of another colour in the last corner shows whether the picture arrives whole and
    // the right way round; a plain fill would look the same cut or flipped.
    png.setPixel(29, 19, qRgb(200, 100, 50));
    ASSERT_EQ(WriteWholeFile(Temp("map.png"), EncodeImage(png, "PNG")), QString());
    QImage jpegSource(16, 8, QImage::Format_RGB32);
    jpegSource.fill(Qt::gray);
    ASSERT_EQ(WriteWholeFile(Temp("map.jpg"), EncodeImage(jpegSource, "JPG")), QString());

    for (const char* name : {"map.png", "map.jpg"}) {
        SCOPED_TRACE(name);
        TMapDocument document;
        document.NewFromPicture(Temp(name));
        EXPECT_TRUE(document.Path().isEmpty());
        // A new map has a control but no path yet, so the first save has to be SaveAs.
        EXPECT_THROW(document.Save(), std::exception);
        THotSpot* spot = document.Control()->HotSpots()->Add();
        spot->SetBounds(1, 2, 5, 6);
        document.SaveAs(Temp("new.txt"), false);
        const QByteArray text = ReadAll(Temp("new.txt"));
        // The text must already be as the writer lays it out, so that going through binary and
        // back changes nothing.
        EXPECT_EQ(TFormText::BinaryToText(TFormText::TextToBinary(text)), text);

        // Read from the picture file itself, not from the image it was encoded from, because JPEG
        // does not keep exact colours.
        const QImage expected(Temp(name));
        QFile::remove(Temp("new.dfm"));
        // The form is turned to binary here, so LoadForm gets the saved map as a program's
        // compiled form would hold it.
        WriteAll(Temp("new.dfm"), TFormText::TextToBinary(text));
        TForm form(nullptr);
        LoadForm(&form, Temp("new.dfm"));
        auto* control = dynamic_cast<TVistrel*>(form.FindComponent(QStringLiteral("Vistrel1")));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->HotSpots()->Count(), 1);
        // The right and bottom edges 5 and 6 less the left and top 1 and 2 give a box 4 by 4.
        EXPECT_EQ(control->HotSpots()->Items(0)->GetBounds(), QRect(1, 2, 4, 4));
        const QImage shown = control->Picture()->Graphic()->Image().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown.size(), expected.size());
        // The remainders keep the position inside both pictures: 29,19 is the odd pixel of the 30
        // x 20 PNG, and for the 16 x 8 JPEG it becomes 13,3.
        EXPECT_EQ(shown.pixel(29 % shown.width(), 19 % shown.height()),
                  expected.convertToFormat(QImage::Format_RGB32)
                      .pixel(29 % shown.width(), 19 % shown.height()));
        // The new window's client area takes the picture's width, so the map fits it from side to
        // side.
        EXPECT_EQ(form.ClientWidth(), expected.width());
    }
}

}  // namespace
