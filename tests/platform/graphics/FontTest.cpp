// The font: heights in pixels (negative: characters, positive: whole cell), points, styles,
// change notification, and the Qt font it draws with.
#include <vistrel/core/Exceptions.h>
#include <vistrel/graphics/Font.h>

#include <QFontMetricsF>
#include <gtest/gtest.h>

// Sets heights, point sizes, names, styles and colours on a font and checks the values read back,
// the Qt font made from them and the change notices. ToQFont() is called anew after a change, as
// the Qt font already returned is a separate value.
TEST(Font, HeightsAndSizesAsQtFonts)
{
    struct Case {
        int height;
        int pixelSize;  // of the Qt font; -1: a positive height, checked by its cell below
        int points;
    };
    // Points are the height times -72 / 96, rounded: -21 gives 15.75, so 16, and 25 gives -19.
    // Height 0 reports 0 points but draws at 11 pixels.
    for (const Case& k : {Case{-11, 11, 8}, Case{-21, 21, 16}, Case{-13, 13, 10}, Case{0, 11, 0},
                          Case{25, -1, -19}}) {
        TFont font;
        font.SetHeight(k.height);
        EXPECT_EQ(font.Size(), k.points) << k.height;
        const QFont q = font.ToQFont();
        if (k.pixelSize > 0) {
            EXPECT_EQ(q.pixelSize(), k.pixelSize) << k.height;
        } else {
            const QFontMetricsF m(q);
            // The cell is ascent plus descent of the face actually found, so a pixel of difference
            // is allowed.
            EXPECT_NEAR(m.ascent() + m.descent(), k.height, 1.0) << "cell of height " << k.height;
        }
    }
    TFont font;
    font.SetSize(8);
    // The reverse way: 8 * 96 / 72 is 10.67, rounded to 11 and negative because points measure
    // characters.
    EXPECT_EQ(font.Height(), -11);
}

TEST(Font, StylesNameAndColourReachTheQtFont)
{
    TFont font;
    EXPECT_EQ(font.Name(), "Tahoma");
    EXPECT_EQ(font.Color(), clWindowText);
    EXPECT_EQ(font.Style(), TFontStyles());
    font.SetName("MS Sans Serif");
    font.SetStyle(fsBold | fsUnderline);
    QFont q = font.ToQFont();
    EXPECT_EQ(q.family(), "MS Sans Serif");
    EXPECT_TRUE(q.bold());
    EXPECT_TRUE(q.underline());
    EXPECT_FALSE(q.italic());
    EXPECT_FALSE(q.strikeOut());
    // The new set replaces the old one, so bold must be gone.
    font.SetStyle(fsItalic | fsStrikeOut);
    q = font.ToQFont();
    EXPECT_FALSE(q.bold());
    EXPECT_TRUE(q.italic());
    EXPECT_TRUE(q.strikeOut());
    // A family that is not installed still draws, with a sans-serif face.
    EXPECT_EQ(q.styleHint(), QFont::SansSerif);
}

TEST(Font, ChangesNotifyOnceAndOnlyWhenSomethingChanged)
{
    TFont font;
    int changes = 0;
    font.OnChange = [&] { ++changes; };
    // These four calls repeat the values a new font already has.
    font.SetColor(clWindowText);
    font.SetHeight(-11);
    font.SetName("Tahoma");
    font.SetStyle({});
    EXPECT_EQ(changes, 0);
    font.SetColor(clBlue);
    font.SetHeight(-21);
    font.SetName("Other");
    font.SetStyle(fsBold);
    EXPECT_EQ(changes, 4);

    TFont copy;
    copy.OnChange = [&] { ++changes; };
    // Four properties differ, yet the count rises by one; assigning again finds nothing different.
    copy.Assign(&font);
    EXPECT_EQ(changes, 5);  // one notice for the whole copy
    EXPECT_EQ(copy.Color(), clBlue);
    EXPECT_EQ(copy.Height(), -21);
    EXPECT_EQ(copy.Name(), "Other");
    EXPECT_EQ(copy.Style(), TFontStyles(fsBold));
    copy.Assign(&font);
    EXPECT_EQ(changes, 5);
}

TEST(Font, HeightsNoTextCouldUseAreRefused)
{
    TFont font;
    for (int bad : {TFont::MaxHeight + 1, -TFont::MaxHeight - 1, 1 << 30})
        EXPECT_THROW(font.SetHeight(bad), EInvalidOperation) << bad;
    // A refused height leaves the old one in place.
    EXPECT_EQ(font.Height(), TFont::DefaultHeight);
    // The limit itself is still accepted.
    font.SetHeight(-TFont::MaxHeight);
    EXPECT_EQ(font.ToQFont().pixelSize(), TFont::MaxHeight);
}
