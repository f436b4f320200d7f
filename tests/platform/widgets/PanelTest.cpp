// The panel: bevels, border, caption placement and its colour.
#include <vistrel/core/Exceptions.h>
#include <vistrel/widgets/Form.h>
#include <vistrel/widgets/Panel.h>

#include <gtest/gtest.h>

namespace {

struct Host {
    Host()
    {
        form.SetClientSize(300, 100);
        // White differs from the panel's own face colour, so a panel that takes its parent's
        // colour can be told apart.
        form.SetColor(clWhite);
        panel = new TPanel(&form);
        panel->SetParent(&form);
        panel->SetBounds(0, 0, 200, 40);
    }
    // Renders the panel by itself, so positions count from its own corner: the last column is 199
    // and the last row 39.
    TColor At(int X, int Y) const { return FromQColor(panel->grab().toImage().pixelColor(X, Y)); }
    TForm form{nullptr};
    TPanel* panel;
};

// Columns of the panel where the caption drew (pixels neither the panel colour nor a bevel).
std::pair<int, int> CaptionColumns(TPanel& P)
{
    const QImage image = P.grab().toImage();
    // Leaves the bevels out, since their pixels differ from the panel's colour as well and would
    // be taken for text.
    const QRect inner = P.InnerRect();
    // Stays at -1 when nothing was drawn, which is how a test recognises an empty caption.
    int first = -1, last = -1;
    for (int x = inner.left(); x <= inner.right(); ++x)
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            if (FromQColor(image.pixelColor(x, y)) != ColorToRGB(P.Color())) {
                // Columns are visited from left to right, so the first hit is the left end and the
                // latest one the right end.
                if (first < 0) first = x;
                last = x;
            }
    return {first, last};
}

}  // namespace

TEST(Panel, BevelsAreLightAboveAndDarkBelowWhenRaised)
{
    // Rendered pixels hold plain RGB values, so the system colours are converted before they are
    // compared.
    const TColor light = ColorToRGB(clBtnHighlight), dark = ColorToRGB(clBtnShadow),
                 face = ColorToRGB(clBtnFace);
    struct Case {
        const char* what;
        std::function<void(TPanel&)> set;
        std::vector<std::tuple<int, int, TColor>> pixels;
    };
    const std::vector<Case> cases{
        {"raised", [](TPanel&) {}, {{0, 0, light}, {0, 39, dark}, {199, 39, dark}, {199, 5, dark}, {1, 1, face}}},
        {"lowered", [](TPanel& p) { p.SetBevelOuter(bvLowered); }, {{0, 0, dark}, {199, 39, light}, {1, 1, face}}},
        {"none", [](TPanel& p) { p.SetBevelOuter(bvNone); }, {{0, 0, face}, {199, 39, face}}},
        {"two pixels", [](TPanel& p) { p.SetBevelWidth(2); }, {{1, 1, light}, {198, 38, dark}, {2, 2, face}}},
        {"inner bevel past the border",
         [](TPanel& p) {
             // The outer bevel takes pixel 0, the border 1 to 3 and the inner bevel pixel 4, so
             // the inside starts at 5. From the far corner the inner bevel is at 199 - 4 = 195 and
             // 39 - 4 = 35.
             p.SetBorderWidth(3);
             p.SetBevelInner(bvLowered);
         },
         {{0, 0, light}, {1, 1, face}, {4, 4, dark}, {195, 35, light}, {5, 5, face}}},
        {"own colour", [](TPanel& p) { p.SetColor(clYellow); }, {{0, 0, light}, {5, 5, clYellow}}},
        {"parent colour", [](TPanel& p) { p.SetParentColor(true); }, {{0, 0, light}, {5, 5, clWhite}}},
    };
    for (const Case& k : cases) {
        // A new panel for each case, so that bevels and colours set by one do not show in the
        // next.
        Host h;
        k.set(*h.panel);
        for (const auto& [x, y, colour] : k.pixels)
            EXPECT_EQ(h.At(x, y), colour) << k.what << " at " << x << "," << y;
    }
}

TEST(Panel, CaptionSitsWhereAlignmentSays)
{
    Host h;
    h.panel->SetCaption("Motherboard");
    const auto [first, last] = CaptionColumns(*h.panel);
    // Without this check a caption that drew nothing would give -1 for both ends and make the
    // position below meaningless.
    ASSERT_GE(first, 0);
    // The middle of 200 columns, with some slack because letters do not fill their cells evenly on
    // both sides.
    EXPECT_NEAR((first + last) / 2.0, 100, 3);  // centred by default
    h.panel->SetAlignment(taLeftJustify);
    EXPECT_LE(CaptionColumns(*h.panel).first, 4);
    h.panel->SetAlignment(taRightJustify);
    EXPECT_GE(CaptionColumns(*h.panel).second, 195);
    h.panel->SetCaption("");
    EXPECT_EQ(CaptionColumns(*h.panel).first, -1);
}

TEST(Panel, EdgesBeyondReasonAreRefused)
{
    Host h;
    EXPECT_THROW(h.panel->SetBevelWidth(0), EInvalidOperation);
    EXPECT_THROW(h.panel->SetBevelWidth(TPanel::MaxEdge + 1), EInvalidOperation);
    EXPECT_THROW(h.panel->SetBorderWidth(-1), EInvalidOperation);
    EXPECT_THROW(h.panel->SetBorderWidth(TPanel::MaxEdge + 1), EInvalidOperation);
    // A refused value leaves the earlier one in place, here the defaults of 1 and 0.
    EXPECT_EQ(h.panel->BevelWidth(), 1);
    EXPECT_EQ(h.panel->BorderWidth(), 0);
    // Bevels wider than the panel draw what fits.
    h.panel->SetBevelWidth(TPanel::MaxEdge);
    EXPECT_EQ(h.At(0, 0), ColorToRGB(clBtnHighlight));
}
