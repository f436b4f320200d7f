// The control and the keyboard, driven by real Qt key events: focus, moving the current hot
// spot, Enter and Space as a primary click, Escape, the focus outline, and how the pointer
// and the keyboard share the current hot spot.
#include "VistrelTesting.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

std::string Str(const QStringList& L)
{
    return L.join(" | ").toStdString();
}

// A window with a button, the control and another button, in that tab order. The control is
// 200 x 200 on a blue picture with A (10, 10)-(50, 50), B (60, 10)-(100, 50) and an ellipse
// C in (110, 10)-(170, 50). Generic events are logged in brackets.
struct Keyboard : ::testing::Test {
    Keyboard()
    {
        top.resize(300, 300);
        before = new QPushButton("before", &top);
        before->setGeometry(0, 250, 80, 30);
        c = new TVistrel(nullptr);
        c->SetParent(&top);
        c->SetTransparent(false);
        after = new QPushButton("after", &top);
        after->setGeometry(100, 250, 80, 30);
        QWidget::setTabOrder(before, c);
        QWidget::setTabOrder(c, after);
        a = vt::AddRect(*c, 10, 10, 50, 50);
        b = vt::AddRect(*c, 60, 10, 100, 50);
        e = vt::AddEllipse(*c, 110, 10, 170, 50);
        e->SetHoverColor(clYellow);
        a->SetName("A");
        b->SetName("B");
        e->SetName("C");
        c->SetPicture(vt::SolidPicture(200, 200, clBlue).get());
        auto spot = [this](const char* what) {
            return [this, what](TVistrel*, THotSpot* S) { log << QStringLiteral("%1(%2)").arg(what, S->Name()); };
        };
        c->OnHotSpotEnter = spot("Enter");
        c->OnHotSpotExit = spot("Exit");
        c->OnHotSpotClick = spot("Click");
        c->OnHotSpotRightClick = spot("RightClick");
        c->OnHotSpotDblClick = spot("DblClick");
        c->OnMouseDown = [this](TComponent*, TMouseButton, TShiftState, int, int) { log << "[Down]"; };
        c->OnMouseUp = [this](TComponent*, TMouseButton, TShiftState, int, int) { log << "[Up]"; };
        c->OnClick = [this](TComponent*) { log << "[Click]"; };
        top.show();
        top.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&top));
        before->setFocus(Qt::OtherFocusReason);
        log.clear();
    }

    // A key sent to whichever widget has the focus, as the window system would.
    void Key(Qt::Key K, Qt::KeyboardModifiers M = {})
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, K, M);
    }
    // The control's surface after pending repaints.
    TColor Shown(int X, int Y)
    {
        QApplication::processEvents();
        c->Update();
        return vt::At(*c, X, Y);
    }
    void Move(int X, int Y)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(X, Y), c->mapToGlobal(QPointF(X, Y)), Qt::NoButton, {}, {});
        QApplication::sendEvent(c, &move);
    }

    QStringList log;  // declared first: the window's teardown may still raise events
    QWidget top;
    QPushButton* before;
    QPushButton* after;
    TVistrel* c;
    THotSpot* a;
    THotSpot* b;
    THotSpot* e;
};

// Whether (X, Y) of the surface shows the focus outline's white or black.
bool OnOutline(TColor Colour)
{
    return Colour == clWhite || Colour == clBlack;
}

}  // namespace

TEST(VistrelFocus, FocusableExactlyWhileThereAreHotSpots)
{
    TVistrel c(nullptr);
    EXPECT_EQ(c.focusPolicy(), Qt::NoFocus);
    THotSpot* s = c.HotSpots()->Add();
    EXPECT_EQ(c.focusPolicy(), Qt::StrongFocus);
    delete s;
    EXPECT_EQ(c.focusPolicy(), Qt::NoFocus);
    THotSpots others(nullptr);
    others.Add();
    c.SetHotSpots(&others);
    EXPECT_EQ(c.focusPolicy(), Qt::StrongFocus);
    c.HotSpots()->Clear();
    EXPECT_EQ(c.focusPolicy(), Qt::NoFocus);
}

TEST_F(Keyboard, TabWalksTheHotSpotsInListOrderThenLeaves)
{
    struct Step {
        Qt::Key key;
        QWidget* focus;
        int current;
        QStringList events;
    };
    const std::vector<Step> steps{
        {Qt::Key_Tab, c, 0, {"Enter(A)"}},
        {Qt::Key_Tab, c, 1, {"Exit(A)", "Enter(B)"}},
        {Qt::Key_Tab, c, 2, {"Exit(B)", "Enter(C)"}},
        {Qt::Key_Tab, after, -1, {"Exit(C)"}},
        {Qt::Key_Backtab, c, 2, {"Enter(C)"}},
        {Qt::Key_Backtab, c, 1, {"Exit(C)", "Enter(B)"}},
        {Qt::Key_Backtab, c, 0, {"Exit(B)", "Enter(A)"}},
        {Qt::Key_Backtab, before, -1, {"Exit(A)"}},
    };
    for (const Step& s : steps) {
        log.clear();
        Key(s.key);
        const std::string at = std::to_string(&s - steps.data());
        EXPECT_EQ(QApplication::focusWidget(), s.focus) << at;
        EXPECT_EQ(c->HoverIndex(), s.current) << at;
        EXPECT_EQ(c->KeyboardCurrent(), s.current != -1) << at;
        EXPECT_EQ(Str(log), Str(s.events)) << at;
    }
}

TEST_F(Keyboard, ArrowsHomeAndEndMoveInListOrderAndStopAtTheEnds)
{
    c->setFocus(Qt::OtherFocusReason);  // focus given by the program: nothing current yet
    ASSERT_EQ(c->HoverIndex(), -1);
    struct Step {
        Qt::Key key;
        int current;
        QStringList events;
    };
    const std::vector<Step> steps{
        {Qt::Key_Right, 0, {"Enter(A)"}},
        {Qt::Key_Down, 1, {"Exit(A)", "Enter(B)"}},
        {Qt::Key_Right, 2, {"Exit(B)", "Enter(C)"}},
        {Qt::Key_Right, 2, {}},  // the last stays
        {Qt::Key_Up, 1, {"Exit(C)", "Enter(B)"}},
        {Qt::Key_Left, 0, {"Exit(B)", "Enter(A)"}},
        {Qt::Key_Left, 0, {}},
        {Qt::Key_End, 2, {"Exit(A)", "Enter(C)"}},
        {Qt::Key_Home, 0, {"Exit(C)", "Enter(A)"}},
        {Qt::Key_Escape, -1, {"Exit(A)"}},
        {Qt::Key_Left, 2, {"Enter(C)"}},  // from nothing, backwards starts at the last
    };
    for (const Step& s : steps) {
        log.clear();
        Key(s.key);
        const std::string at = std::to_string(&s - steps.data());
        EXPECT_EQ(c->HoverIndex(), s.current) << at;
        EXPECT_EQ(Str(log), Str(s.events)) << at;
        EXPECT_EQ(QApplication::focusWidget(), c) << at;  // Escape leaves the hot spot, not the control
    }
}

TEST_F(Keyboard, EnterAndSpaceClickAsThePointerDoes)
{
    // The pointer's click on B, as the reference.
    Move(70, 20);
    log.clear();
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(70, 20));
    const QStringList pointer = log;
    ASSERT_TRUE(b->Selected());
    b->SetSelected(false);
    Move(190, 190);
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(195, 195));  // clears QTest's click state

    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        b->SetSelected(false);
        c->setFocus(Qt::OtherFocusReason);
        Key(Qt::Key_Home);
        Key(Qt::Key_Right);
        ASSERT_EQ(c->HoverIndex(), 1);
        log.clear();
        Key(key);
        EXPECT_EQ(Str(log), Str(pointer)) << key;
        EXPECT_TRUE(b->Selected()) << key;
        EXPECT_EQ(Shown(80, 30), clRed) << key;  // the selected look
        EXPECT_TRUE(OnOutline(Shown(60, 30))) << key;  // the focus outline over it
        EXPECT_EQ(c->PressedIndex(), -1);
        EXPECT_EQ(c->HoverIndex(), 1);
        EXPECT_TRUE(c->KeyboardCurrent());
        // Again: unselected, back to the hover look; a held key's repeats click nothing.
        log.clear();
        Key(key);
        EXPECT_FALSE(b->Selected()) << key;
        EXPECT_EQ(Shown(80, 30), clYellow) << key;
        EXPECT_TRUE(OnOutline(Shown(60, 30))) << key;
        QTest::sendKeyEvent(QTest::KeyAction::Press, c, key, 0, {}, -1);
        QKeyEvent repeat(QEvent::KeyPress, key, {}, QString(), true);
        QApplication::sendEvent(c, &repeat);
        EXPECT_EQ(log.count("Click(B)"), 2) << Str(log);
        QTest::sendKeyEvent(QTest::KeyAction::Release, c, key, 0, {}, -1);
        Key(Qt::Key_Escape);
    }
}

TEST_F(Keyboard, EnterWithoutAKeyboardHotSpotGoesToTheParent)
{
    // Focused by a click: the pointer's hot spot is current, but Enter is not the control's.
    Move(20, 20);
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_EQ(QApplication::focusWidget(), c);
    log.clear();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, {});
    QApplication::sendEvent(c, &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_EQ(Str(log), "");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, {});
    QApplication::sendEvent(c, &escape);
    EXPECT_FALSE(escape.isAccepted());
    EXPECT_EQ(c->HoverIndex(), 0);
    // A click leaves no focus outline: pointer users see what they always saw.
    EXPECT_FALSE(c->KeyboardCurrent());
    EXPECT_EQ(Shown(10, 30), clRed);  // A is selected: its edge shows the selected look
}

TEST_F(Keyboard, FocusOutlineFollowsTheKeyboardHotSpot)
{
    EXPECT_EQ(Shown(10, 30), clBlue);
    Key(Qt::Key_Tab);
    EXPECT_TRUE(OnOutline(Shown(10, 30))) << std::hex << Shown(10, 30);  // A's left edge
    EXPECT_TRUE(OnOutline(Shown(30, 10))) << std::hex << Shown(30, 10);  // its top edge
    EXPECT_EQ(Shown(30, 30), clYellow);                                   // hover look inside
    EXPECT_EQ(Shown(5, 30), clBlue);                                      // the picture beyond
    Key(Qt::Key_Tab);
    EXPECT_EQ(Shown(10, 30), clBlue);  // A plain again
    EXPECT_TRUE(OnOutline(Shown(60, 30)));
    Key(Qt::Key_Tab);
    // The ellipse's outline follows its curve: the left end of its middle row, not its box's corner.
    EXPECT_TRUE(OnOutline(Shown(110, 30)));
    EXPECT_EQ(Shown(111, 12), clBlue);
    EXPECT_EQ(Shown(140, 30), clYellow);
    Key(Qt::Key_Escape);
    EXPECT_EQ(Shown(110, 30), clBlue);
    EXPECT_EQ(Shown(140, 30), clBlue);
}

TEST_F(Keyboard, OutlineStaysOffWhileAnotherWindowHasTheFocus)
{
    Key(Qt::Key_Tab);
    ASSERT_TRUE(OnOutline(Shown(10, 30)));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(Shown(10, 30), clYellow);  // the hover look stays, without the outline
    EXPECT_TRUE(c->KeyboardCurrent());
    top.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
    EXPECT_TRUE(OnOutline(Shown(10, 30)));
    EXPECT_EQ(Str(log), "Enter(A)");
}

TEST_F(Keyboard, ThePointerTakesTheCurrentHotSpotOver)
{
    struct Case {
        const char* what;
        std::function<void(Keyboard&)> act;
        QStringList events;
        int current;
    };
    const std::vector<Case> cases{
        {"move onto another hot spot", [](Keyboard& k) { k.Move(70, 20); }, {"Exit(A)", "Enter(B)"}, 1},
        {"move within the keyboard's hot spot", [](Keyboard& k) { k.Move(20, 20); }, {}, 0},
        {"move off the hot spots", [](Keyboard& k) { k.Move(190, 100); }, {"Exit(A)"}, -1},
        {"press without a move, on another hot spot",
         [](Keyboard& k) { QTest::mouseClick(k.c, Qt::LeftButton, {}, QPoint(70, 20)); },
         {"Exit(A)", "Enter(B)", "[Down]", "[Click]", "[Up]", "Click(B)"}, 1},
        {"the pointer leaves the control", [](Keyboard& k) {
             QEvent leave(QEvent::Leave);
             QApplication::sendEvent(k.c, &leave);
         }, {}, 0},
    };
    for (const Case& k : cases) {
        c->setFocus(Qt::OtherFocusReason);
        Key(Qt::Key_Home);
        ASSERT_TRUE(c->KeyboardCurrent());
        log.clear();
        k.act(*this);
        EXPECT_EQ(Str(log), Str(k.events)) << k.what;
        EXPECT_EQ(c->HoverIndex(), k.current) << k.what;
        const bool pointerTook = k.current != 0;
        EXPECT_EQ(c->KeyboardCurrent(), !pointerTook) << k.what;
        EXPECT_EQ(OnOutline(Shown(10, 30)), !pointerTook) << k.what;
        Key(Qt::Key_Escape);
        b->SetSelected(false);
        Move(190, 190);
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(195, 195));
    }
}

TEST_F(Keyboard, FocusLeavingByClickRaisesTheExit)
{
    Key(Qt::Key_Tab);
    log.clear();
    QTest::mouseClick(after, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_EQ(Str(log), "Exit(A)");
    EXPECT_EQ(c->HoverIndex(), -1);
    EXPECT_EQ(Shown(10, 30), clBlue);
}

TEST_F(Keyboard, AModalBoxFromTheClickHandlerKeepsTheKeyboardHotSpot)
{
    // When the box goes, the control looks where the pointer rests, as for pointer users: off
    // the control the keyboard's hot spot stays current; on another hot spot that one takes
    // over, silently, as the click's press is still pending then.
    struct Case {
        const char* where;
        QPoint rest;  // in the control
        int current;
        bool keyboard;
    };
    const Case cases[] = {{"pointer off the control", QPoint(250, 100), 0, true},
                          {"pointer resting on B", QPoint(70, 20), 1, false}};
    for (const Case& k : cases) {
        bool answered = false;
        c->OnHotSpotClick = [&](TVistrel*, THotSpot* S) {
            log << "Click(" + S->Name() + ")";
            QTimer::singleShot(0, [&] {
                if (QWidget* box = QApplication::activeModalWidget()) {
                    answered = true;
                    box->close();
                }
            });
            QMessageBox box(QMessageBox::Information, "Vistrel", "text", QMessageBox::Ok, &top);
            box.exec();
        };
        a->SetSelected(false);
        before->setFocus(Qt::OtherFocusReason);
        QCursor::setPos(c->mapToGlobal(k.rest));
        Key(Qt::Key_Tab);
        log.clear();
        Key(Qt::Key_Space);
        EXPECT_TRUE(answered) << k.where;
        EXPECT_EQ(c->PressedIndex(), -1) << k.where;
        top.activateWindow();  // what the window system does once the box has gone
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == c; })) << k.where;
        QApplication::processEvents();  // the look where the pointer rests, queued by the control
        EXPECT_EQ(Str(log), "[Down] | [Click] | [Up] | Click(A)") << k.where;
        EXPECT_EQ(c->HoverIndex(), k.current) << k.where;
        EXPECT_EQ(c->KeyboardCurrent(), k.keyboard) << k.where;
        EXPECT_EQ(OnOutline(Shown(10, 30)), k.keyboard) << k.where;
        // The keys go on from the current hot spot either way.
        log.clear();
        Key(Qt::Key_Right);
        EXPECT_EQ(Str(log), Str(QStringList{QStringLiteral("Exit(%1)").arg(k.keyboard ? "A" : "B"),
                                            QStringLiteral("Enter(%1)").arg(k.keyboard ? "B" : "C")}))
            << k.where;
    }
}

TEST_F(Keyboard, HandlersThatRemoveHotSpotsLeaveNothingStale)
{
    c->OnHotSpotClick = [](TVistrel* C, THotSpot*) { C->HotSpots()->Clear(); };
    Key(Qt::Key_Tab);
    Key(Qt::Key_Return);
    EXPECT_EQ(c->HotSpots()->Count(), 0);
    EXPECT_EQ(c->HoverIndex(), -1);
    EXPECT_FALSE(c->KeyboardCurrent());
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Home, Qt::Key_End, Qt::Key_Return, Qt::Key_Escape})
        QTest::keyClick(c, k);
    EXPECT_EQ(c->HoverIndex(), -1);
    c->Repaint();
}
