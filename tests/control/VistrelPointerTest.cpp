// Pointer interaction driven through real Qt events: the current and the pressed hot spot,
// the order of generic and hot-spot events, selection, hints and the pointer shape.
#include <vistrel/widgets/ExceptionHandler.h>
#include <vistrel/widgets/KeyState.h>
#include "VistrelTesting.h"

#include <QHelpEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

#include <functional>

namespace {

std::string Str(const QStringList& L)
{
    return L.join(" | ").toStdString();
}

// A 200 x 200 control at (0, 0) of a shown window. A (10, 10)-(50, 50) and B (40, 40)-(90, 90)
// overlap in (40..50, 40..50); C is an ellipse in (100, 100)-(160, 140). Every generic and
// hot-spot event is logged; generic ones in brackets.
struct PointerWindow {
    PointerWindow()
    {
        top.resize(300, 300);
        c = new TVistrel(nullptr);
        c->SetParent(&top);
        c->SetTransparent(false);
        c->SetHotSpotCursor(crHandPoint);
        a = vt::AddRect(*c, 10, 10, 50, 50);
        b = vt::AddRect(*c, 40, 40, 90, 90);
        e = vt::AddEllipse(*c, 100, 100, 160, 140);
        a->SetName("A");
        b->SetName("B");
        e->SetName("C");
        c->SetPicture(vt::SolidPicture(200, 200, clWhite).get());
        auto spot = [this](const char* what) {
            return [this, what](TVistrel* Sender, THotSpot* S) {
                EXPECT_EQ(Sender, c);
                log << QStringLiteral("%1(%2)").arg(what, S->Name());
            };
        };
        c->OnHotSpotEnter = spot("Enter");
        c->OnHotSpotExit = spot("Exit");
        c->OnHotSpotClick = spot("Click");
        c->OnHotSpotRightClick = spot("RightClick");
        c->OnHotSpotDblClick = spot("DblClick");
        c->OnMouseMove = [this](TComponent*, TShiftState, int, int) { log << "[Move]"; };
        c->OnMouseDown = [this](TComponent*, TMouseButton, TShiftState, int, int) { log << "[Down]"; };
        c->OnMouseUp = [this](TComponent*, TMouseButton, TShiftState, int, int) { log << "[Up]"; };
        c->OnClick = [this](TComponent*) { log << "[Click]"; };
        c->OnDblClick = [this](TComponent*) { log << "[DblClick]"; };
        top.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&top));
        log.clear();
    }
    ~PointerWindow() { SetCtrlKeyProbe({}); }

    // Moves are sent directly: QTest skips a move to where the pointer already is.
    void Move(int X, int Y)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(X, Y), c->mapToGlobal(QPointF(X, Y)),
                         Qt::NoButton, held, {});
        QApplication::sendEvent(c, &move);
    }
    void Press(int X, int Y, Qt::MouseButton B = Qt::LeftButton)
    {
        held |= B;
        QTest::mousePress(c, B, {}, QPoint(X, Y));
    }
    void Release(int X, int Y, Qt::MouseButton B = Qt::LeftButton)
    {
        held &= ~B;
        QTest::mouseRelease(c, B, {}, QPoint(X, Y));
    }
    void Click(int X, int Y, Qt::MouseButton B = Qt::LeftButton)
    {
        Press(X, Y, B);
        Release(X, Y, B);
    }
    // What Qt delivers to a widget for a double click (the platform tests check it against
    // the window system's path): press, release, double click, release.
    void DoubleClick(int X, int Y)
    {
        QCursor::setPos(c->mapToGlobal(QPoint(X, Y)));
        const QPointF at(X, Y), global = c->mapToGlobal(at);
        const QPointer<TVistrel> alive(c);  // a handler may free the control
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            if (!alive) return;
            const bool down = type != QEvent::MouseButtonRelease;
            QMouseEvent event(type, at, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton, {});
            QApplication::sendEvent(c, &event);
        }
    }
    void Leave()
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(c, &leave);
    }
    bool ShowsTip(const QString& Text)
    {
        QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), c->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(c, &help);
        if (Text.isEmpty()) return QTest::qWaitFor([] { return !QToolTip::isVisible(); });
        return QToolTip::isVisible() && QToolTip::text() == Text;
    }

    QStringList log;  // declared first: the window's teardown may still raise events
    QWidget top;
    Qt::MouseButtons held;
    TVistrel* c;
    THotSpot* a;
    THotSpot* b;
    THotSpot* e;
};

struct Pointer : ::testing::Test, PointerWindow {};

}  // namespace

TEST(PointerGestures, RaiseEventsInTheDocumentedOrder)
{
    struct Case {
        const char* gesture;
        std::function<void(PointerWindow&)> prepare, act;
        QStringList expected;
        int hoverAfter, pressedAfter;
    };
    auto none = [](PointerWindow&) {};
    auto onA = [](PointerWindow& p) { p.Move(20, 20); };
    const std::vector<Case> cases{
        {"onto A", none, onA, {"[Move]", "Enter(A)"}, 0, -1},
        {"from A onto B", onA, [](PointerWindow& p) { p.Move(70, 70); },
         {"[Move]", "Exit(A)", "Enter(B)"}, 1, -1},
        {"A onto the overlap goes to B", onA, [](PointerWindow& p) { p.Move(45, 45); },
         {"[Move]", "Exit(A)", "Enter(B)"}, 1, -1},
        {"click on A", onA, [](PointerWindow& p) { p.Click(20, 20); },
         {"[Down]", "[Click]", "[Up]", "Click(A)"}, 0, -1},
        {"press on A, release off A on the control", onA,
         [](PointerWindow& p) {
             p.Press(20, 20);
             p.Move(150, 20);
             p.Release(150, 20);
         },
         {"[Down]", "[Move]", "[Click]", "[Up]", "Exit(A)"}, -1, -1},
        {"press on A, release outside the control", onA,
         [](PointerWindow& p) {
             p.Press(20, 20);
             p.Release(250, 20);
         },
         {"[Down]", "[Up]", "Exit(A)"}, -1, -1},
        {"press on A, wander off and back", onA,
         [](PointerWindow& p) {
             p.Press(20, 20);
             p.Move(70, 70);
             p.Move(250, 250);
             p.Move(25, 25);
             p.Release(25, 25);
         },
         {"[Down]", "[Move]", "[Move]", "[Move]", "[Click]", "[Up]", "Click(A)"}, 0, -1},
        {"double click on A", onA, [](PointerWindow& p) { p.DoubleClick(20, 20); },
         {"[Down]", "[Click]", "[Up]", "Click(A)", "[DblClick]", "DblClick(A)", "[Down]", "[Up]",
          "Click(A)"},
         0, -1},
        {"double click on the overlap", none, [](PointerWindow& p) { p.DoubleClick(45, 45); },
         {"[Down]", "Enter(B)", "[Click]", "[Up]", "Click(B)", "[DblClick]",
          "DblClick(B)", "[Down]", "[Up]", "Click(B)"},
         1, -1},
        {"secondary click on A", onA, [](PointerWindow& p) { p.Click(20, 20, Qt::RightButton); },
         {"[Down]", "RightClick(A)", "[Up]"}, 0, -1},
        {"middle press with nothing current", none,
         [](PointerWindow& p) { p.Press(20, 20, Qt::MiddleButton); },
         {"[Down]", "Enter(A)"}, 0, -1},
        {"leave from A", onA, [](PointerWindow& p) { p.Leave(); }, {"Exit(A)", "Exit(A)"}, -1, -1},
        {"leave from no hot spot", [](PointerWindow& p) { p.Move(150, 20); },
         [](PointerWindow& p) { p.Leave(); }, {}, -1, -1},
        {"press current A outside its outline", onA,
         [](PointerWindow& p) {
             QMouseEvent press(QEvent::MouseButtonPress, QPointF(150, 20), p.c->mapToGlobal(QPointF(150, 20)),
                               Qt::LeftButton, Qt::LeftButton, {});
             QApplication::sendEvent(p.c, &press);
         },
         {"[Down]"}, 0, 0},
        {"secondary release ends a primary press", onA,
         [](PointerWindow& p) {
             p.Press(20, 20);
             QMouseEvent up(QEvent::MouseButtonRelease, QPointF(20, 20), p.c->mapToGlobal(QPointF(20, 20)),
                            Qt::RightButton, Qt::LeftButton, {});
             QApplication::sendEvent(p.c, &up);
         },
         {"[Down]", "[Up]", "Click(A)"}, 0, -1},
    };
    for (const Case& k : cases) {
        // Each case in a window of its own.
        PointerWindow p;
        k.prepare(p);
        p.log.clear();
        k.act(p);
        EXPECT_EQ(Str(p.log), Str(k.expected)) << k.gesture;
        EXPECT_EQ(p.c->HoverIndex(), k.hoverAfter) << k.gesture;
        EXPECT_EQ(p.c->PressedIndex(), k.pressedAfter) << k.gesture;
        if (p.c->PressedIndex() != -1) p.Release(20, 20);
        QTest::mouseClick(p.c, Qt::LeftButton, {}, QPoint(195, 5));  // clear QTest's click state
    }
}

TEST_F(Pointer, ReleaseOnAnotherHotSpotClearsTheCurrentOne)
{
    Move(20, 20);
    Press(20, 20);
    Move(70, 70);
    log.clear();
    Release(70, 70);
    EXPECT_EQ(Str(log), "[Click] | [Up] | Exit(A)");
    EXPECT_EQ(c->HoverIndex(), -1);
    log.clear();
    Move(71, 71);
    EXPECT_EQ(Str(log), "[Move] | Enter(B)");
}

TEST_F(Pointer, SelectionByModeAndCtrl)
{
    struct Case {
        TSelectionMode mode;
        bool ctrl;
        bool aStaysSelected;
    };
    for (const Case& k : {Case{smSingleSelect, false, false}, Case{smSingleSelect, true, false},
                          Case{smMultiSelectCtrl, false, false}, Case{smMultiSelectCtrl, true, true},
                          Case{smMultiSelect, false, true}}) {
        PointerWindow p;
        p.c->SetSelectionMode(k.mode);
        SetCtrlKeyProbe([&] { return k.ctrl; });
        p.Move(20, 20);
        p.Click(20, 20);
        EXPECT_TRUE(p.a->Selected());
        p.Move(70, 70);
        p.Click(70, 70);
        EXPECT_TRUE(p.b->Selected());
        EXPECT_EQ(p.a->Selected(), k.aStaysSelected) << int(k.mode) << " ctrl " << k.ctrl;
    }
    SetCtrlKeyProbe({});
    // A second click unselects; a double click toggles once.
    c->SetSelectionMode(smSingleSelect);
    Move(70, 70);
    Click(70, 70);
    ASSERT_TRUE(b->Selected());
    Click(70, 70);
    EXPECT_FALSE(b->Selected());
    a->SetSelected(false);
    Move(20, 20);
    log.clear();
    DoubleClick(20, 20);
    EXPECT_TRUE(a->Selected()) << Str(log);
}

TEST(PointerButtons, SecondaryAndMiddlePressesNeitherPressNorSelect)
{
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        PointerWindow p;
        p.Move(20, 20);
        p.Press(20, 20, button);
        EXPECT_EQ(p.c->PressedIndex(), -1) << button;
        EXPECT_FALSE(p.a->Selected()) << button;
        p.Release(20, 20, button);
    }
}

TEST_F(Pointer, HitTestsFromTheTopWithinTheControlAndTheEllipseRim)
{
    EXPECT_EQ(c->HotSpotAt(45, 45), 1);
    EXPECT_EQ(c->HotSpotAt(161, 120), 2);  // just outside the ellipse, on its rim band
    EXPECT_EQ(c->HotSpotAt(170, 120), -1);
    THotSpot* edge = vt::AddRect(*c, 180, 180, 200, 200);
    (void)edge;
    EXPECT_EQ(c->HotSpotAt(200, 200), 3);  // X = Width still counts as on the control
    EXPECT_EQ(c->HotSpotAt(201, 200), -1);
    EXPECT_EQ(c->HotSpotAt(-1, 20), -1);
}

TEST_F(Pointer, CursorFollowsHotSpotsExceptInDesignMode)
{
    Move(20, 20);
    EXPECT_EQ(c->Cursor(), crHandPoint);
    EXPECT_EQ(c->cursor().shape(), Qt::PointingHandCursor);
    Move(150, 20);
    EXPECT_EQ(c->Cursor(), crDefault);
    Move(20, 20);
    Move(250, 20);  // beyond the control: the normal shape, nothing current
    EXPECT_EQ(c->Cursor(), crDefault);
    EXPECT_EQ(c->HoverIndex(), -1);

    c->IncludeState(csDesigning);
    log.clear();
    Move(20, 20);
    EXPECT_EQ(c->HoverIndex(), -1);
    EXPECT_EQ(c->Cursor(), crDefault);
    EXPECT_EQ(Str(log), "[Move]");
}

TEST_F(Pointer, HoverAndPressLooksShowAtOnce)
{
    c->Repaint();
    Move(20, 20);
    EXPECT_EQ(vt::At(*c, 15, 15), clYellow);
    Press(15, 15);  // click look, then the selected look drawn by the selection
    EXPECT_EQ(vt::At(*c, 15, 15), clRed);
    Release(15, 15);
    EXPECT_EQ(vt::At(*c, 15, 15), clRed);  // stays selected; no hover over a selected one
    Move(150, 20);
    EXPECT_EQ(vt::At(*c, 15, 15), clRed);
    Click(150, 20);
    Move(70, 70);
    EXPECT_EQ(vt::At(*c, 80, 80), clYellow);
    Move(150, 20);
    EXPECT_EQ(vt::At(*c, 80, 80), clWhite);  // restored from the background copy
}

TEST_F(Pointer, LeavingADownHotSpotRepaintsTheWholeControl)
{
    a->SetDown(true);
    c->Update();
    Move(20, 20);
    ASSERT_FALSE(c->PaintPending());
    Move(150, 20);
    EXPECT_TRUE(c->PaintPending());
}

TEST_F(Pointer, HintsFollowTheCurrentHotSpot)
{
    c->SetShowHint(true);
    c->SetHint("Map");
    a->SetHint("Alpha");
    b->SetHint("");
    Move(20, 20);
    EXPECT_TRUE(ShowsTip("Alpha"));
    Move(150, 20);  // leaving the hot spot cancels the hint
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    EXPECT_TRUE(ShowsTip("Map"));
    Move(70, 70);
    EXPECT_TRUE(ShowsTip(""));  // empty hint: no window
}

TEST_F(Pointer, NotificationsNestedInAClickHandlerAreBookedCorrectly)
{
    // What a modal box opened from OnHotSpotClick would let through meanwhile.
    c->OnHotSpotClick = [this](TVistrel*, THotSpot* S) {
        log << "Click(" + S->Name() + ")";
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(20, 20), c->mapToGlobal(QPointF(20, 20)),
                       Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(c, &up);
        Move(70, 70);  // silent: the press is still pending
        Leave();
        log << "handler done";
    };
    Move(20, 20);
    log.clear();
    Click(20, 20);
    EXPECT_EQ(Str(log), "[Down] | [Click] | [Up] | Click(A) | [Up] | [Move] | Exit(B) | handler done");
    EXPECT_EQ(c->HoverIndex(), -1);
    EXPECT_EQ(c->PressedIndex(), -1);
}

TEST_F(Pointer, ModalBoxDuringADoubleClickEndsThePress)
{
    bool answered = false;
    c->OnHotSpotDblClick = [&](TVistrel*, THotSpot* S) {
        log << "DblClick(" + S->Name() + ")";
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
    Move(20, 20);
    log.clear();
    DoubleClick(20, 20);
    EXPECT_TRUE(answered);
    // The box takes the pointer: the control is left (an exit, silent otherwise, as the press
    // is pending), then loses the capture, a release off the pressed hot spot (the exit again).
    const QStringList expected{"[Down]", "[Click]", "[Up]", "Click(A)", "[DblClick]",
                               "DblClick(A)", "Exit(A)", "[Up]", "Exit(A)"};
    EXPECT_EQ(Str(log.mid(0, expected.size())), Str(expected));
    // Once the box is gone the pointer may make A current again (Qt re-enters the widget under
    // it); the double click's own press and release come after and click nothing.
    const QStringList rest = log.mid(expected.size());
    EXPECT_EQ(rest.count("[Down]"), 1) << Str(log);
    EXPECT_FALSE(rest.contains("Click(A)")) << Str(log);
    EXPECT_EQ(c->PressedIndex(), -1);
}

TEST_F(Pointer, HandlersSeeTheStateOfTheMomentTheyAreRaised)
{
    QStringList seen;
    auto state = [&](const char* what) {
        return [&, what](TVistrel* C, THotSpot*) {
            seen << QStringLiteral("%1 hover %2 pressed %3").arg(what).arg(C->HoverIndex()).arg(C->PressedIndex());
        };
    };
    c->OnHotSpotEnter = state("enter");
    c->OnHotSpotExit = state("exit");
    c->OnHotSpotClick = state("click");
    Move(20, 20);  // entered before the current hot spot is recorded
    Click(20, 20); // clicked while the press still counts as pending
    Move(70, 70);
    Press(70, 70);
    Release(150, 20);  // released elsewhere: the exit comes before the press is cleared
    EXPECT_EQ(Str(seen), "enter hover -1 pressed -1 | click hover 0 pressed 0 | exit hover 0 pressed -1 | "
                         "enter hover 0 pressed -1 | exit hover 1 pressed 1");
}

TEST_F(Pointer, HandlersThatRemoveHotSpotsLeaveNoStaleIndex)
{
    c->OnHotSpotClick = [](TVistrel*, THotSpot* S) { delete S; };
    c->OnHotSpotRightClick = [](TVistrel* C, THotSpot*) { C->HotSpots()->Clear(); };
    Move(20, 20);
    Click(20, 20);  // A goes while its press is pending
    EXPECT_EQ(c->HotSpots()->Count(), 2);
    EXPECT_EQ(c->PressedIndex(), -1);
    EXPECT_EQ(c->HoverIndex(), -1);
    Move(70, 70);  // B is index 0 now
    EXPECT_EQ(c->HoverIndex(), 0);
    c->OnHotSpotExit = [](TVistrel* C, THotSpot*) { delete C->HotSpots()->Items(C->HotSpots()->Count() - 1); };
    Move(120, 120);  // leaving B removes the ellipse about to be entered
    EXPECT_EQ(c->HotSpots()->Count(), 1);
    EXPECT_EQ(c->HoverIndex(), -1);
    Move(70, 70);
    Click(70, 70, Qt::RightButton);  // the press handler empties the list
    EXPECT_EQ(c->HotSpots()->Count(), 0);
    EXPECT_EQ(c->PressedIndex(), -1);
    EXPECT_EQ(c->HoverIndex(), -1);
    Leave();
    c->Repaint();  // with no hot spot left, only the picture
    EXPECT_EQ(vt::At(*c, 20, 20), clWhite);
    EXPECT_EQ(vt::At(*c, 70, 70), clWhite);
}

TEST_F(Pointer, MirroredHotSpotIsFoundDrawnAndRestoredInItsBox)
{
    // Right and Bottom written left of X and above Y mirror the outline into (100, 20)-(120, 40)
    // and leave Width and Height negative.
    THotSpot* m = vt::AddRect(*c, 120, 40, 160, 80);
    m->SetName("M");
    m->SetRight(100);
    m->SetBottom(20);
    ASSERT_EQ(QRect(m->X(), m->Y(), m->Width(), m->Height()), QRect(120, 40, -20, -20));
    EXPECT_EQ(c->HotSpotAt(110, 30), 3);
    EXPECT_EQ(c->HotSpotAt(121, 30), -1);
    EXPECT_EQ(QSize(m->HoverClippedBitmap()->Width(), m->HoverClippedBitmap()->Height()), QSize(20, 20));
    c->Repaint();
    Move(110, 30);
    EXPECT_EQ(Str(log), "[Move] | Enter(M)");
    for (QPoint p : {QPoint(101, 21), QPoint(110, 30), QPoint(119, 39)})
        EXPECT_EQ(vt::At(*c, p.x(), p.y()), clYellow) << p.x() << "," << p.y();
    Move(150, 20);
    EXPECT_EQ(vt::At(*c, 110, 30), clWhite);
    Click(110, 30);
    EXPECT_TRUE(m->Selected());
    EXPECT_EQ(vt::At(*c, 110, 30), clRed);
}

TEST_F(Pointer, ExceptionsFromAPressOrAHandlerReachTheApplicationHandler)
{
    QStringList reported;
    SetExceptionHandler([&](const std::exception& E) { reported << QString::fromUtf8(E.what()); });
    // Too large for its state pictures: binding the picture on the first hit test fails.
    THotSpot* huge = c->HotSpots()->Add();
    huge->SetBounds(150, 0, 40150, 100);
    Click(170, 20);
    EXPECT_EQ(reported, QStringList{"Picture size 40000 x 100 is too large"});
    EXPECT_EQ(c->PressedIndex(), -1);

    // A handler that throws: reported, and the press is over all the same.
    c->OnHotSpotClick = [](TVistrel*, THotSpot* S) { throw std::runtime_error(("no answer for " + S->Name()).toStdString()); };
    Move(20, 20);
    Click(20, 20);
    EXPECT_EQ(reported.last(), "no answer for A");
    EXPECT_EQ(c->PressedIndex(), -1);

    // The control goes on as before.
    c->OnHotSpotClick = [this](TVistrel*, THotSpot* S) { log << "Click(" + S->Name() + ")"; };
    log.clear();
    Move(70, 70);
    Click(70, 70);
    EXPECT_EQ(Str(log), "[Move] | Exit(A) | Enter(B) | [Down] | [Click] | [Up] | Click(B)");
    EXPECT_TRUE(b->Selected());
    SetExceptionHandler({});
}

TEST_F(Pointer, EnterHandlerRemovingTheEnteredHotSpotLeavesThePressOnNone)
{
    // Nothing current: the press finds B under the pointer and enters it; the handler removes B.
    c->OnHotSpotEnter = [this](TVistrel*, THotSpot* S) {
        log << "Enter(" + S->Name() + ")";
        delete S;
    };
    Press(70, 70);
    Release(70, 70);
    EXPECT_EQ(Str(log), "[Down] | Enter(B) | [Click] | [Up]");
    EXPECT_EQ(c->HotSpots()->Count(), 2);
    EXPECT_EQ(c->PressedIndex(), -1);
    EXPECT_EQ(c->HoverIndex(), -1);
    EXPECT_FALSE(e->Selected());  // the ellipse took B's place in the list, not its press
    EXPECT_FALSE(a->Selected());
}

TEST_F(Pointer, ExitHandlerRemovingTheLeftHotSpotEntersTheOneUnderThePointer)
{
    Move(20, 20);
    c->OnHotSpotExit = [this](TVistrel*, THotSpot* S) {
        log << "Exit(" + S->Name() + ")";
        delete S;
    };
    log.clear();
    Move(70, 70);  // from A onto B; A goes, so B moves to index 0
    EXPECT_EQ(Str(log), "[Move] | Exit(A) | Enter(B)");
    ASSERT_EQ(c->HoverIndex(), 0);
    EXPECT_EQ(c->HotSpots()->Items(0), b);
    Click(70, 70);
    EXPECT_TRUE(b->Selected());
    EXPECT_FALSE(e->Selected());
}

TEST_F(Pointer, HandlerInsertingAHotSpotKeepsTheGestureOnItsOwn)
{
    // An enter handler that puts a new hot spot first shifts every index by one.
    c->OnHotSpotEnter = [this](TVistrel* C, THotSpot* S) {
        log << "Enter(" + S->Name() + ")";
        if (C->HotSpots()->Count() == 3) static_cast<THotSpot*>(C->HotSpots()->Insert(0))->SetName("N");
    };
    Press(70, 70);
    Release(70, 70);
    EXPECT_EQ(Str(log), "[Down] | Enter(B) | [Click] | [Up] | Click(B)");
    EXPECT_TRUE(b->Selected());
    EXPECT_EQ(c->HotSpots()->Items(c->HoverIndex()), b);
}

namespace {

// A gesture in steps, each sent only while the control still exists.
struct FreeingCase {
    const char* event;
    std::function<void(PointerWindow&)> bind;  // binds a handler that frees the control
    std::vector<std::function<void(PointerWindow&)>> steps;
};

void FreeSender(TComponent* Sender) { delete dynamic_cast<TVistrel*>(Sender); }

}  // namespace

TEST(PointerHandlers, ThatFreeTheControlEndTheGestureSafely)
{
    auto freeSpot = [](TVistrel* S, THotSpot*) { delete S; };
    auto mouse = [](TComponent* S, TMouseButton, TShiftState, int, int) { FreeSender(S); };
    auto onA = [](PointerWindow& p) { p.Move(20, 20); };
    auto pressA = [](PointerWindow& p) { p.Press(20, 20); };
    auto releaseA = [](PointerWindow& p) { p.Release(20, 20); };
    const std::vector<FreeingCase> cases{
        {"OnHotSpotEnter", [&](PointerWindow& p) { p.c->OnHotSpotEnter = freeSpot; }, {onA}},
        {"OnHotSpotEnter on a press", [&](PointerWindow& p) { p.c->OnHotSpotEnter = freeSpot; }, {pressA, releaseA}},
        {"OnHotSpotExit", [&](PointerWindow& p) { p.c->OnHotSpotExit = freeSpot; }, {onA, [](PointerWindow& p) { p.Move(150, 20); }}},
        {"OnHotSpotExit on leaving", [&](PointerWindow& p) { p.c->OnHotSpotExit = freeSpot; }, {onA, [](PointerWindow& p) { p.Leave(); }}},
        {"OnHotSpotExit on a release elsewhere", [&](PointerWindow& p) { p.c->OnHotSpotExit = freeSpot; },
         {onA, pressA, [](PointerWindow& p) { p.Release(150, 20); }}},
        {"OnHotSpotClick", [&](PointerWindow& p) { p.c->OnHotSpotClick = freeSpot; }, {onA, pressA, releaseA}},
        {"OnHotSpotRightClick", [&](PointerWindow& p) { p.c->OnHotSpotRightClick = freeSpot; },
         {onA, [](PointerWindow& p) { p.Press(20, 20, Qt::RightButton); }}},
        {"OnHotSpotDblClick", [&](PointerWindow& p) { p.c->OnHotSpotDblClick = freeSpot; },
         {onA, [](PointerWindow& p) { p.DoubleClick(20, 20); }}},
        {"OnMouseDown", [&](PointerWindow& p) { p.c->OnMouseDown = mouse; }, {onA, pressA}},
        {"OnMouseUp", [&](PointerWindow& p) { p.c->OnMouseUp = mouse; }, {onA, pressA, releaseA}},
        {"OnMouseMove", [&](PointerWindow& p) { p.c->OnMouseMove = [](TComponent* S, TShiftState, int, int) { FreeSender(S); }; },
         {onA}},
        {"OnClick", [&](PointerWindow& p) { p.c->OnClick = FreeSender; }, {onA, pressA, releaseA}},
        {"OnDblClick", [&](PointerWindow& p) { p.c->OnDblClick = FreeSender; }, {onA, [](PointerWindow& p) { p.DoubleClick(20, 20); }}},
    };
    for (const FreeingCase& k : cases) {
        SCOPED_TRACE(k.event);
        auto p = std::make_unique<PointerWindow>();
        const QPointer<TVistrel> control(p->c);
        k.bind(*p);
        for (const auto& step : k.steps)
            if (control) step(*p);
        EXPECT_TRUE(control.isNull());
    }
}

TEST(PointerHandlers, RebindingTheirOwnEventFinishWithTheirOwnState)
{
    struct Case {
        const char* event;
        THotSpotEvent TVistrel::*member;
        std::function<void(PointerWindow&)> gesture;
    };
    const Case cases[] = {
        {"OnHotSpotEnter", &TVistrel::OnHotSpotEnter, [](PointerWindow& p) { p.Move(20, 20); p.Move(150, 20); }},
        {"OnHotSpotExit", &TVistrel::OnHotSpotExit, [](PointerWindow& p) { p.Move(20, 20); p.Move(150, 20); }},
        {"OnHotSpotClick", &TVistrel::OnHotSpotClick, [](PointerWindow& p) { p.Move(20, 20); p.Click(20, 20); }},
        {"OnHotSpotRightClick", &TVistrel::OnHotSpotRightClick,
         [](PointerWindow& p) { p.Move(20, 20); p.Click(20, 20, Qt::RightButton); }},
        {"OnHotSpotDblClick", &TVistrel::OnHotSpotDblClick, [](PointerWindow& p) { p.Move(20, 20); p.DoubleClick(20, 20); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.event);
        auto p = std::make_unique<PointerWindow>();
        QStringList seen;
        // The first handler's state lives in the std::function that the handler replaces.
        p->c->*k.member = [&, c = p->c, member = k.member, note = QStringLiteral("first handler, state intact")](TVistrel*, THotSpot*) {
            c->*member = [&](TVistrel*, THotSpot*) { seen << "second"; };
            seen << note;
        };
        k.gesture(*p);
        k.gesture(*p);
        ASSERT_GE(seen.size(), 2);
        EXPECT_EQ(seen.first(), "first handler, state intact");
        EXPECT_EQ(seen.at(1), "second");
    }
}
