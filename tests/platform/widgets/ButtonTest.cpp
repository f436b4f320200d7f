// The push button: clicks by pointer and keyboard, its pressed look, the tab order.
#include <vistrel/widgets/Button.h>
#include <vistrel/widgets/Form.h>

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A shown form with one button whose clicks are recorded by sender. The form owns the buttons made
// by Add, so nothing here deletes them.
struct Host {
    Host()
    {
        form.SetClientSize(300, 200);
        button = Add(8, 8);
        button->SetCaption("Start new quiz");
        button->OnClick = [this](TComponent* Sender) { Clicks << Sender; };
        form.Show();
        // Focus and input need a window that is really on screen, so construction waits for it.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    TButton* Add(int Left, int Top)
    {
        auto* b = new TButton(&form);
        b->SetParent(&form);
        b->SetBounds(Left, Top, 161, 25);
        return b;
    }
    TForm form{nullptr};
    TButton* button;
    QList<TComponent*> Clicks;
};

}  // namespace

TEST(Button, APrimaryClickOnItRaisesOnClick)
{
    struct Case {
        const char* gesture;
        std::function<void(TButton*)> act;
        int clicks;
    };
    // Buttons are 161 by 25, so (80, 12) is about the middle and x = 200 lies beyond the right
    // edge.
    const std::vector<Case> cases{
        {"click", [](TButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(80, 12)); }, 1},
        {"secondary click", [](TButton* b) { QTest::mouseClick(b, Qt::RightButton, {}, QPoint(80, 12)); }, 0},
        {"released beside it",
         [](TButton* b) {
             QTest::mousePress(b, Qt::LeftButton, {}, QPoint(80, 12));
             QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(200, 12));
         },
         0},
        {"Space", [](TButton* b) { b->setFocus(); QTest::keyClick(b, Qt::Key_Space); }, 1},
        {"Enter", [](TButton* b) { b->setFocus(); QTest::keyClick(b, Qt::Key_Return); }, 1},
        {"another key", [](TButton* b) { b->setFocus(); QTest::keyClick(b, Qt::Key_A); }, 0},
    };
    for (const Case& k : cases) {
        // Each gesture gets its own form, so clicks and focus from one case cannot leak into the
        // next.
        Host h;
        k.act(h.button);
        EXPECT_EQ(h.Clicks.size(), k.clicks) << k.gesture;
        if (!h.Clicks.isEmpty()) {
            EXPECT_EQ(h.Clicks[0], h.button);
        }
        // Holds for the cases without a click too: a release outside must also end the pressed
        // look.
        EXPECT_FALSE(h.button->Pressed()) << k.gesture;
    }
}

TEST(Button, ShowsPressedWhileHeldOverIt)
{
    Host h;
    // Taken before the press, as the picture that the pressed look has to differ from.
    const QImage up = h.button->grab().toImage();
    QTest::mousePress(h.button, Qt::LeftButton, {}, QPoint(80, 12));
    EXPECT_TRUE(h.button->Pressed());
    EXPECT_NE(h.button->grab().toImage(), up);
    // Dragging off the button lifts its look but does not end the press: coming back presses it
    // again, and releasing there still counts as one click.
    QTest::mouseMove(h.button, QPoint(200, 12));
    EXPECT_FALSE(h.button->Pressed());
    QTest::mouseMove(h.button, QPoint(10, 10));
    EXPECT_TRUE(h.button->Pressed());
    QTest::mouseRelease(h.button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(h.button->Pressed());
    EXPECT_EQ(h.Clicks.size(), 1);
}

TEST(Button, TabMovesThroughTheButtonsByTabOrder)
{
    Host h;
    TButton* second = h.Add(8, 40);
    TButton* third = h.Add(8, 80);
    // The orders 2, 0, 1 differ from the order of creation, so the chain second, third, first can
    // only come from the tab order.
    h.button->SetTabOrder(2);
    second->SetTabOrder(0);
    third->SetTabOrder(1);
    EXPECT_EQ(second->nextInFocusChain(), third);
    EXPECT_EQ(third->nextInFocusChain(), h.button);

    // Losing the tab stop takes away focus by Tab but keeps focus by click; StrongFocus accepts
    // both.
    third->SetTabStop(false);
    EXPECT_EQ(third->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(h.button->focusPolicy(), Qt::StrongFocus);
}
