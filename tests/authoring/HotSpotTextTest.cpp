// Hot spots through form text, as the clipboard carries them: what is written reads back as the
// same hot spots; text from a form file or typed by hand reads too; anything else is refused.
#include "SpotState.h"

#include <vistrel/authoring/EditCommands.h>
#include <vistrel/authoring/HotSpotText.h>
#include <vistrel/graphics/Bitmap.h>
#include <vistrel/graphics/Picture.h>

#include <cstring>
#include <gtest/gtest.h>

namespace {

// The reader hands back loose hot spots, while StateOf is given collections below. This puts them,
// in their order, into a collection of their own so that both sides can be compared.
std::unique_ptr<THotSpots> CopiesOf(const std::vector<std::unique_ptr<THotSpot>>& Spots)
{
    auto copies = std::make_unique<THotSpots>(nullptr);
    for (const auto& spot : Spots) RestoreHotSpot(*copies->Add(), *spot);
    return copies;
}

TEST(HotSpotText, WrittenHotSpotsReadBackTheSame)
{
    THotSpots spots(nullptr);
    THotSpot* a = spots.Add();
    a->SetShapeType(stPolygon);
    // The 10.5 is there because a writer or reader that kept whole numbers only would lose it.
    a->SetPoints({{10.5, 10}, {50, 12}, {30, 40}});
    // The apostrophe is also the quote mark of the form notation, so it has to be written in a way
    // that does not end the string early, and the accented letter has to survive beside it.
    a->SetName(QString::fromUtf8("Côte d'Ivoire"));
    a->SetHint("two\nlines");
    a->SetID(3);
    a->SetClipped(true);
    a->SetHoverColor(clLime);
    TBitmap bitmap;
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    bitmap.MutableImage() = image;
    a->HoverImage()->Assign(&bitmap);
    THotSpot* b = spots.Add();
    b->SetShapeType(stEllipse);
    b->SetBounds(0, 0, 20, 10);
    b->SetAngle(30);
    b->SetSelected(true);
    THotSpot* unwanted = spots.Add();
    unwanted->SetName("not copied");

    // The list picks hot spots by index, so the third one, at index 2, must stay out of the text.
    const QString text = HotSpotsText(spots, {0, 1});
    EXPECT_TRUE(text.startsWith("HotSpots = <\n  item\n")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("end>\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("not copied"));

    const auto read = CopiesOf(ReadHotSpotsText(text));
    // Deleted only after the text is written: this leaves the collection with just the two hot
    // spots that were copied, ready to be compared whole.
    spots.Delete(2);
    b->SetSelected(false);  // a selection is not carried
    EXPECT_EQ(StateOf(*read), StateOf(spots));
}

// Name becomes part of the test's name, so it may hold only letters, digits and underscores. Names
// lists the hot spots in the order the text has them.
struct TReadCase {
    const char* Name;
    const char* Text;
    QStringList Names;
};

class ReadText : public ::testing::TestWithParam<TReadCase> {};

TEST_P(ReadText, GivesTheHotSpotsItHolds)
{
    const auto spots = ReadHotSpotsText(QString::fromUtf8(GetParam().Text));
    QStringList names;
    for (const auto& spot : spots) names << spot->Name();
    EXPECT_EQ(names, GetParam().Names);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadText,
    ::testing::Values(
        TReadCase{"typed_by_hand", "  HotSpots = <\n item\n Name = 'A'\n X = 3\n end\n  item\n Name = 'B'\n end>", {"A", "B"}},
        TReadCase{"empty_collection", "HotSpots = <>\n", {}},
        TReadCase{"form_file",
                  "object Form1: TForm\n  Caption = 'x'\n  object Vistrel1: TVistrel\n    Left = 0\n"
                  "    HotSpots = <\n      item\n        Name = 'Italy'\n        ID = 4\n      end>\n  end\nend\n",
                  {"Italy"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

class RefusedText : public ::testing::TestWithParam<const char*> {};

// A read that throws nothing reaches FAIL, and an exception of another type escapes the catch and
// fails the test too.
TEST_P(RefusedText, IsAnErrorNamingTheFault)
{
    try {
        ReadHotSpotsText(QString::fromUtf8(GetParam()));
        FAIL() << "read: " << GetParam();
    } catch (const std::invalid_argument& e) {
        // Only the presence of a message longer than five characters is checked, not its wording.
        EXPECT_GT(std::strlen(e.what()), 5u);
    }
}

// From first to last: no text, a bare word, a collection never closed, an unknown property, a
// string where a number belongs, a form without the control, and a form cut off in mid-object.
INSTANTIATE_TEST_SUITE_P(Texts, RefusedText,
                         ::testing::Values("", "Trieste", "HotSpots = <\n  item\n    Name = 'A'\n",
                                           "HotSpots = <\n  item\n    NoSuchProperty = 1\n  end>",
                                           "HotSpots = <\n  item\n    ID = 'seven'\n  end>",
                                           "object Form1: TForm\n  Caption = 'no control'\nend\n",
                                           "object Form1: TForm\n  object"));

}  // namespace
