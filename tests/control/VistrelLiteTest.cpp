// The demo's control variant beside the full control, driven through real Qt events: two states
// shown only through pictures, no selection, the release order, no blinking, and what it
// publishes and stores.
#include <vistrel/core/ClassRegistry.h>
#include <vistrel/widgets/Control.h>
#include <vistrel/core/Exceptions.h>
#include <vistrel/stream/FormText.h>
#include <vistrel/forms/PublishedProperty.h>
#include <vistrel/forms/Reader.h>
#include <vistrel/control/VistrelLite.h>
#include "VistrelTesting.h"
#include "VistrelProbe.h"
#include <vistrel/forms/Writer.h>

#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <set>

using vt::At;

namespace {

// A 100 x 100 white picture on a shown window; P at (10, 10)-(40, 40) has a lime hover picture,
// N at (60, 60)-(90, 90) has no picture at all. Built as the variant (parameter true) or as the
// full control, whose default state colours then show.
struct Variant : ::testing::TestWithParam<bool> {
    Variant()
    {
        top.resize(150, 150);
        c = GetParam() ? new TVistrelLite(nullptr) : new TVistrel(nullptr);
        c->SetParent(&top);
        c->SetTransparent(false);
        c->SetBounds(0, 0, 100, 100);
        c->SetPicture(vt::SolidPicture(100, 100, clWhite).get());
        p = AddSpot(10, 10, 40, 40);
        p->SetHoverImage(vt::SolidPicture(30, 30, clLime).get());
        n = AddSpot(60, 60, 90, 90);
        c->OnHotSpotEnter = [this](TVistrel*, THotSpot* S) { log << "Enter(" + S->Name() + ")"; };
        c->OnHotSpotExit = [this](TVistrel*, THotSpot* S) { log << "Exit(" + S->Name() + ")"; };
        c->OnHotSpotClick = [this](TVistrel*, THotSpot* S) {
            log << "Click(" + S->Name() + ")";
            if (InClick) InClick();
        };
        top.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&top));
    }
    THotSpot* AddSpot(int L, int T, int R, int B)
    {
        THotSpot* s = c->HotSpots()->Add();
        s->SetBounds(L, T, R, B);
        s->SetName(L == 10 ? "P" : "N");
        s->SetClipped(true);
        s->BindBackground();
        return s;
    }
    void Move(int X, int Y)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(X, Y), c->mapToGlobal(QPointF(X, Y)),
                         Qt::NoButton, held, {});
        QApplication::sendEvent(c, &move);
    }
    void Press(int X, int Y)
    {
        held = Qt::LeftButton;
        QTest::mousePress(c, Qt::LeftButton, {}, QPoint(X, Y));
    }
    void Release(int X, int Y)
    {
        held = {};
        QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(X, Y));
    }
    bool Lite() const { return GetParam(); }

    QStringList log;
    std::function<void()> InClick;
    QWidget top;
    Qt::MouseButtons held;
    TVistrel* c;
    THotSpot* p;
    THotSpot* n;
};

std::string VariantName(const ::testing::TestParamInfo<bool>& Info)
{
    return Info.param ? "Lite" : "Full";
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Controls, Variant, ::testing::Bool(), VariantName);

TEST_P(Variant, StatesShowOnlyThroughPicturesAndAPressSelectsNothing)
{
    struct Case {
        const char* gesture;
        std::function<void(Variant&)> act;
        QPoint at;
        TColor lite, full;
        bool selectedLite, selectedFull;
    };
    const std::vector<Case> cases{
        {"hover P", [](Variant& v) { v.Move(20, 20); }, {20, 20}, clLime, clLime, false, false},
        {"hover N", [](Variant& v) { v.Move(70, 70); }, {70, 70}, clWhite, clYellow, false, false},
        {"press P held", [](Variant& v) { v.Move(20, 20), v.Press(20, 20); }, {20, 20}, clLime, clRed, false, true},
        {"press N held", [](Variant& v) { v.Move(70, 70), v.Press(70, 70); }, {70, 70}, clWhite, clRed, false, true},
        {"click P", [](Variant& v) { v.Move(20, 20), v.Press(20, 20), v.Release(20, 20); }, {20, 20},
         clLime, clRed, false, true},
        {"click N", [](Variant& v) { v.Move(70, 70), v.Press(70, 70), v.Release(70, 70); }, {70, 70},
         clWhite, clRed, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.gesture);
        Variant& v = *this;
        k.act(v);
        const TColor expected = Lite() ? k.lite : k.full;
        THotSpot* spot = k.at.x() < 50 ? p : n;
        EXPECT_EQ(At(*c, k.at.x(), k.at.y()), expected) << "at once";
        EXPECT_EQ(spot->Selected(), Lite() ? k.selectedLite : k.selectedFull);
        c->Repaint();  // a full paint shows the same
        EXPECT_EQ(At(*c, k.at.x(), k.at.y()), expected) << "full paint";
        // Back to idle for the next case.
        if (held) Release(k.at.x(), k.at.y());
        spot->SetSelected(false);
        Move(120, 120);
        c->Repaint();
        ASSERT_EQ(At(*c, k.at.x(), k.at.y()), clWhite);
    }
}

TEST_P(Variant, ClippedPicturesOfStatesWithoutTheirOwnPictureAreEmptyInTheVariant)
{
    TPicture emptyBitmap;
    emptyBitmap.Bitmap();  // a graphic assigned, 0 x 0
    p->SetClickImage(&emptyBitmap);
    for (THotSpot* s : {p, n}) {
        for (TBitmap* b : {s->ClickClippedBitmap(), s->SelectClippedBitmap(), s->BlinkClippedBitmap()})
            EXPECT_EQ(b->Empty(), Lite()) << s->Name().toStdString();
    }
    EXPECT_EQ(n->HoverClippedBitmap()->Empty(), Lite());
    EXPECT_EQ(p->HoverClippedBitmap()->Width(), 30);
    EXPECT_EQ(p->HoverClippedBitmap()->Canvas().Pixels(15, 15), clLime);
}

TEST_P(Variant, AClickPictureShowsWhileTheButtonIsHeld)
{
    p->SetClickImage(vt::SolidPicture(30, 30, clBlue).get());
    Move(20, 20);
    Press(20, 20);
    EXPECT_EQ(At(*c, 20, 20), Lite() ? clBlue : clRed);
    c->Repaint();
    EXPECT_EQ(At(*c, 20, 20), Lite() ? clBlue : clRed);
    Release(20, 20);
    EXPECT_EQ(At(*c, 20, 20), Lite() ? clLime : clRed);
}

TEST_P(Variant, ReleaseShowsThePartPlainDuringItsClickHandlerAndItsHoverLookAfter)
{
    if (!Lite()) p->SetSelected(true);  // a second click unselects: the full control's own order
    Move(20, 20);
    Press(20, 20);
    TColor during = clNone, duringFullPaint = clNone;
    int pressedDuring = -2;
    InClick = [&] {
        during = At(*c, 20, 20);
        pressedDuring = c->PressedIndex();
        c->Repaint();
        duringFullPaint = At(*c, 20, 20);
    };
    Release(20, 20);
    // The variant restores, raises the click, clears the press and then draws the hover look;
    // the full control draws the hover look before the click.
    EXPECT_EQ(during, Lite() ? clWhite : clLime);
    EXPECT_EQ(pressedDuring, 0);
    // A full paint while the press is pending: no hover look; the full control's click fill.
    EXPECT_EQ(duringFullPaint, Lite() ? clWhite : clGray);
    // Only the variant draws the hover look after the handler, so it is back even when the
    // handler repainted; the full control drew it before and keeps what that paint left.
    EXPECT_EQ(At(*c, 20, 20), Lite() ? clLime : clGray);
    EXPECT_EQ(c->PressedIndex(), -1);
    EXPECT_EQ(log, QStringList({"Enter(P)", "Click(P)"}));
}

TEST_P(Variant, PressReleasedElsewhereRaisesExitAndNoClick)
{
    Move(20, 20);
    Press(20, 20);
    Move(70, 70);
    EXPECT_EQ(At(*c, 20, 20), Lite() ? clLime : clRed);  // the pressed part keeps its look
    Release(70, 70);
    EXPECT_EQ(log, QStringList({"Enter(P)", "Exit(P)"}));
    EXPECT_EQ(c->HoverIndex(), -1);
    EXPECT_EQ(At(*c, 20, 20), Lite() ? clWhite : clRed);
    EXPECT_EQ(At(*c, 70, 70), clWhite);
}

TEST(VistrelLite, NeverBlinks)
{
    TVistrelLite c(nullptr);
    c.SetPicture(vt::SolidPicture(50, 50, clWhite).get());
    c.Loaded();
    EXPECT_FALSE(TVistrelProbe(c).BlinkTimer()->Running());
    THotSpot* s = vt::AddRect(c, 5, 5, 20, 20);
    s->SetBlink(true);  // reachable through the base class only
    EXPECT_FALSE(TVistrelProbe(c).BlinkTimer()->Running());
    EXPECT_TRUE(s->BlinkClippedBitmap()->Empty());
}

namespace {

QStringList Names(TPersistent* Instance, bool StoredOnly)
{
    QStringList names;
    for (const auto& p : TPublishedProperty::List(Instance))
        if (!StoredOnly || p.IsStored()) names << p.Name();
    return names;
}

std::set<QString> Minus(const QStringList& A, const QStringList& B)
{
    std::set<QString> result(A.begin(), A.end());
    for (const QString& b : B) result.erase(b);
    return result;
}

}  // namespace

TEST(VistrelLite, PublishesOnlyWhatTheVariantHas)
{
    TVistrel full(nullptr);
    TVistrelLite lite(nullptr);
    EXPECT_EQ(Minus(Names(&full, false), Names(&lite, false)),
              (std::set<QString>{"BlinkInterval", "Images", "SelectionMode", "Version"}));
    EXPECT_TRUE(Minus(Names(&lite, false), Names(&full, false)).empty());
    QStringList events = full.EventNames();
    events.removeAll("OnPaint");
    EXPECT_EQ(lite.EventNames(), events);
    EXPECT_FALSE(lite.SetEventHandler("OnPaint", &lite, "Anything"));

    THotSpot* s = lite.HotSpots()->Add();
    EXPECT_NE(dynamic_cast<THotSpotLite*>(s), nullptr);
    EXPECT_EQ(Names(s, false).join(' '),
              "ShapeType Hint Name ID X Y Width Height HoverImage ClickImage HoverClippedBitmap "
              "ClickClippedBitmap Angle Clipped Down ShowClick");
    // Everything a program can set, set away from its default: still only the listed ones.
    s->SetHint("h");
    s->SetName("n");
    s->SetHoverColor(clRed);
    s->SetOffsetX(9);
    s->SetBlink(true);
    s->SetSelectedImage(vt::SolidPicture(4, 4, clRed).get());
    s->SetHoverImage(vt::SolidPicture(4, 4, clRed).get());
    EXPECT_EQ(Names(s, true).join(' '), "ShapeType Hint Name ID X Y Width Height HoverImage Clipped Down ShowClick");
}

namespace {

// A variant control in a window, as form text; Item and Control lines go into its first hot spot
// and into the control.
QByteArray LiteForm(const QByteArray& Item, const QByteArray& Control)
{
    return "object Form: TControl\n"
           "  object Vistrel1: TVistrelLite\n"
           "    HotSpots = <\n"
           "      item\n"
           "        ShapeType = stPolygon\n"
           "        ShowClick = False\n" + Item +
           "      end>\n" + Control +
           "  end\n"
           "end\n";
}

}  // namespace

TEST(VistrelLite, FormDataOfTheFullControlIsRefused)
{
    RegisterClass<TVistrelLite>();
    {
        TControl form(nullptr);
        TReader(TFormText::TextToBinary(LiteForm("", ""))).ReadRootComponent(&form);
        auto* c = dynamic_cast<TVistrelLite*>(form.FindComponent("Vistrel1"));
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->HotSpots()->Count(), 1);
        EXPECT_FALSE(TVistrelProbe(*c).BlinkTimer()->Running());
    }
    struct Case {
        QByteArray item, control, unknown;
    };
    for (const Case& k : {Case{"", "    SelectionMode = smMultiSelect\n", "SelectionMode"},
                          Case{"", "    BlinkInterval = 100\n", "BlinkInterval"},
                          Case{"", "    Version = '1.5.0.0'\n", "Version"},
                          Case{"", "    Images = nil\n", "Images"},
                          Case{"", "    OnPaint = nil\n", "OnPaint"},
                          Case{"        HoverColor = clRed\n", "", "HoverColor"},
                          Case{"        Selected = True\n", "", "Selected"},
                          Case{"        OffsetX = 3\n", "", "OffsetX"},
                          Case{"        SelectedImage.Data = {0754426974}\n", "", "SelectedImage"}}) {
        TControl form(nullptr);
        try {
            TReader(TFormText::TextToBinary(LiteForm(k.item, k.control))).ReadRootComponent(&form);
            ADD_FAILURE() << "read " << k.unknown.toStdString();
        } catch (const EReadError& e) {
            EXPECT_TRUE(e.Message().contains("Unknown property " + k.unknown)) << e.Message().toStdString();
        }
    }
}
