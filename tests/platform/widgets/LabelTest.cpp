// The label: sized to its text, the font it follows, what it paints, its click.
#include <vistrel/widgets/ApplicationFonts.h>
#include <vistrel/widgets/Form.h>
#include <vistrel/widgets/Label.h>

#include <QFontMetrics>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Host {
    Host()
    {
        // Registered before the label is made, so that its text is measured with these fonts.
        RegisterApplicationFonts();
        form.SetClientSize(300, 100);
        label = new TLabel(&form);
        label->SetParent(&form);
        // The 50 x 10 size fits none of the texts, so a test can tell whether the label has
        // resized itself. The position (10, 20) must survive that.
        label->SetBounds(10, 20, 50, 10);
    }
    TForm form{nullptr};
    TLabel* label;
};

// Measures on its own, straight from Qt, and knows nothing of accelerator marks. Callers pass the
// text as it is shown, "A&B" for a caption of "A&&B".
int Advance(const TFont& Font, const QString& Text)
{
    return QFontMetrics(Font.ToQFont()).horizontalAdvance(Text);
}

// The colours of one row of the label as shown, left to right.
QList<QRgb> Row(QWidget& W, int Y)
{
    const QImage image = W.grab().toImage();
    QList<QRgb> row;
    // Drops the alpha byte, so that colours compare by red, green and blue alone.
    for (int x = 0; x < image.width(); ++x) row << (image.pixel(x, Y) & 0xFFFFFF);
    return row;
}

}  // namespace

TEST(Label, AutoSizeTakesTheSizeOfTheText)
{
    Host h;
    // This is the label's own font and not a copy, so changing it later resizes the label without
    // any call to the label.
    TFont& font = *h.label->Font();
    font.SetHeight(-21);
    const int line = font.TextCell().Height;
    struct Case {
        QString caption;
        // What the width is taken from. A caption with nothing to show, be it empty or a lone
        // mark, measures as one space, so the label never shrinks to no width.
        QString measured;
    };
    for (const Case& k : {Case{"Score:", "Score:"}, Case{"", " "}, Case{"&", " "},
                          Case{"Click on country : Lithaunia", "Click on country : Lithaunia"}}) {
        h.label->SetCaption(k.caption);
        EXPECT_EQ(h.label->Width(), Advance(font, k.measured)) << k.caption.toStdString();
        EXPECT_EQ(h.label->Height(), line) << k.caption.toStdString();
        EXPECT_EQ(QPoint(h.label->Left(), h.label->Top()), QPoint(10, 20));
    }
    // A new font resizes too; without AutoSize the size stays.
    h.label->SetCaption("Score:");
    font.SetHeight(-11);
    EXPECT_EQ(h.label->Width(), Advance(font, "Score:"));
    h.label->SetAutoSize(false);
    h.label->SetCaption("A much longer caption");
    // The width still fits the earlier caption, because with AutoSize off the longer one leaves
    // the size alone.
    EXPECT_EQ(h.label->Width(), Advance(font, "Score:"));
}

TEST(Label, TahomaLabelsKeepTheirDesignedSizes)
{
    // The sizes below are exact pixels of this one font, and another font put in its place would
    // give different ones.
    if (!RegisterApplicationFonts().contains("Tahoma")) GTEST_SKIP() << "fonts-wine is not installed";
    Host h;
    h.label->Font()->SetHeight(-21);
    h.label->SetCaption("Score:");
    EXPECT_EQ(QSize(h.label->Width(), h.label->Height()), QSize(59, 25));
    h.label->SetCaption("");
    // No text still leaves the width of a space, 7, and the full line height of 25.
    EXPECT_EQ(QSize(h.label->Width(), h.label->Height()), QSize(7, 25));
    h.label->Font()->SetHeight(-11);
    EXPECT_EQ(h.label->Height(), 13);
}

TEST(Label, RightJustifiedKeepsItsRightEdgeAndAccelMarksMeasureAsShown)
{
    Host h;
    h.label->SetAlignment(taRightJustify);
    h.label->SetCaption("Wide caption");
    const int right = h.label->Left() + h.label->Width();
    h.label->SetCaption("W");
    // The shorter caption makes the label narrower, so its left edge has to move right by the
    // width it lost.
    EXPECT_EQ(h.label->Left() + h.label->Width(), right);

    h.label->SetAlignment(taLeftJustify);
    h.label->SetCaption("A&&B");
    EXPECT_EQ(h.label->Width(), Advance(*h.label->Font(), "A&B"));
    // Without marks both characters are shown. The label must measure again on this change alone,
    // with no new caption.
    h.label->SetShowAccelChar(false);
    EXPECT_EQ(h.label->Width(), Advance(*h.label->Font(), "A&&B"));
}

TEST(Label, WhileTheFormIsReadTheSizeWaitsForLoaded)
{
    Host h;
    h.label->IncludeState(csLoading);
    h.label->SetCaption("Demo for TVistrel by");
    // Still the width given by the host: while csLoading is set, a new caption does not resize the
    // label. Loaded makes up for it.
    EXPECT_EQ(h.label->Width(), 50);
    h.label->Loaded();
    EXPECT_EQ(h.label->Width(), Advance(*h.label->Font(), "Demo for TVistrel by"));
}

TEST(Label, ParentFontFollowsTheWindowUntilTheLabelGetsItsOwn)
{
    Host h;
    EXPECT_TRUE(h.label->ParentFont());
    h.form.Font()->SetName("MS Sans Serif");
    h.form.Font()->SetHeight(-13);
    EXPECT_EQ(h.label->Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(h.label->Font()->Height(), -13);
    // A change that comes down from the window does not count as the label's own, so the label
    // goes on following.
    EXPECT_TRUE(h.label->ParentFont());

    // One change made on the label itself ends the following. The rest of the font stays as it
    // was, so the height is still -13 after the window moves on to -20.
    h.label->Font()->SetColor(clBlue);
    EXPECT_FALSE(h.label->ParentFont());
    h.form.Font()->SetHeight(-20);
    EXPECT_EQ(h.label->Font()->Height(), -13);
    EXPECT_EQ(h.label->Font()->Color(), clBlue);

    // Takes over the window's whole font, so the label's blue is lost along with its height.
    h.label->SetParentFont(true);
    EXPECT_EQ(h.label->Font()->Height(), -20);
    EXPECT_EQ(h.label->Font()->Color(), clWindowText);

    // A label placed in another window takes that window's font.
    TForm other(nullptr);
    other.Font()->SetHeight(-30);
    h.label->SetParent(&other);
    EXPECT_EQ(h.label->Font()->Height(), -30);
}

TEST(Label, ALinkIsBlueAndUnderlinedWithAHandAndAClick)
{
    Host h;
    h.form.SetColor(clWhite);
    h.label->Font()->SetColor(clBlue);
    h.label->Font()->SetStyle(fsUnderline);
    h.label->SetCursor(crHandPoint);
    h.label->SetCaption("corvella.example.org");
    int clicks = 0;
    h.label->OnClick = [&](TComponent*) { ++clicks; };
    h.form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.form));

    EXPECT_EQ(h.label->cursor().shape(), Qt::PointingHandCursor);
    // Somewhere below the letters a row is blue almost from end to end: the underline.
    const QImage shown = h.label->grab().toImage();
    int bestRow = 0;
    // Counts the blue pixels of every row and keeps the highest count, so the test need not know
    // where the font puts its underline.
    for (int y = 0; y < shown.height(); ++y)
        bestRow = std::max<int>(bestRow, Row(*h.label, y).count(ToQColor(clBlue).rgb() & 0xFFFFFF));
    // Letters leave gaps in a row, an underline does not. At a width of 100 more than 80 pixels
    // must be blue, which leaves some room at the ends.
    EXPECT_GT(bestRow, shown.width() * 8 / 10);

    QTest::mouseClick(h.label, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(clicks, 1);
}

TEST(Label, BackgroundIsItsColourTheParentsOrNone)
{
    struct Case {
        const char* what;
        std::function<void(TLabel&)> set;
        TColor expected;
    };
    const std::vector<Case> cases{
        {"own colour", [](TLabel& l) { l.SetColor(clYellow); }, clYellow},
        {"parent colour", [](TLabel& l) { l.SetParentColor(true); }, clWhite},
        {"transparent", [](TLabel& l) { l.SetColor(clYellow); l.SetTransparent(true); }, clWhite},
    };
    for (const Case& k : cases) {
        Host h;
        h.form.SetColor(clWhite);
        h.label->SetCaption("x");
        // Turned off before the bounds are set, or the label could shrink back to the size of its
        // text and miss the point that is read.
        h.label->SetAutoSize(false);
        h.label->SetBounds(0, 0, 60, 30);
        k.set(*h.label);
        // The form is captured and not the label alone, so that a transparent label shows what
        // lies beneath it. The point (55, 25) is well clear of the "x" in the corner.
        const QImage shown = h.form.grab().toImage();
        EXPECT_EQ(FromQColor(shown.pixelColor(55, 25)), k.expected) << k.what;
    }
}
