// Qt's pointer, size, cursor and tooltip events as the platform's notifications.
#include <vistrel/widgets/Control.h>
#include <vistrel/core/Exceptions.h>

#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QCursor>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Records every notification as text, in arrival order.
class TRecorder : public TControl {
public:
    // Has no owner; the parent widget frees it. The 40 by 40 size at (10, 10) is what the
    // coordinates in the tests are measured against.
    explicit TRecorder(QWidget* Parent) : TControl(nullptr)
    {
        SetParent(Parent);
        SetBounds(10, 10, 40, 40);
        OnClick = [this](TComponent*) { Log << "Click"; };
        OnDblClick = [this](TComponent*) { Log << "DblClick"; };
    }
    QStringList Log;
    QString HintOverride;
    int Resizes = 0;

protected:
    // Whatever is neither left nor right is written as "M".
    static QString Name(TMouseButton B) { return B == mbLeft ? "L" : B == mbRight ? "R" : "M"; }
    void MouseDown(TMouseButton B, TShiftState S, int X, int Y) override
    {
        TControl::MouseDown(B, S, X, Y);
        // Written after the base call, so entries made by handlers that the base runs would come
        // first. The " double" suffix marks the second press of a double click.
        Log << QStringLiteral("Down %1 %2,%3%4").arg(Name(B)).arg(X).arg(Y).arg(S & ssDouble ? " double" : "");
    }
    void MouseUp(TMouseButton B, TShiftState S, int X, int Y) override
    {
        TControl::MouseUp(B, S, X, Y);
        Log << QStringLiteral("Up %1 %2,%3").arg(Name(B)).arg(X).arg(Y);
    }
    void MouseMove(TShiftState S, int X, int Y) override
    {
        TControl::MouseMove(S, X, Y);
        Log << QStringLiteral("Move %1,%2").arg(X).arg(Y);
    }
    // Enter and leave are only logged; the base versions are not called.
    void CMMouseEnter() override { Log << "Enter"; }
    void CMMouseLeave() override { Log << "Leave"; }
    void CMHintShow(THintInfo& Info) override
    {
        // A null override keeps the control's own hint, while a non-null one replaces it, so null
        // and empty are different settings here.
        if (!HintOverride.isNull()) Info.HintStr = HintOverride;
    }
    void Resize() override
    {
        ++Resizes;
        TControl::Resize();
    }
};

// Joins a log into one string, so that a failed comparison prints both sequences in readable form.
std::string Str(const QStringList& L)
{
    return L.join(" | ").toStdString();
}

// A visible 100 by 100 window holding one recorder. The window is the recorder's parent and frees
// it.
struct Window {
    Window()
    {
        top.resize(100, 100);
        control = new TRecorder(&top);
        top.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&top));
        // Showing the window can itself produce notifications, for instance when the pointer
        // happens to be over it, so each test starts from an empty log.
        control->Log.clear();
    }
    // Events sent to the native window are routed to the control by Qt itself, which is why the
    // double click case also sees "Enter" and "Move". InWindow supplies the matching position: (3,
    // 4) in the control is (13, 14) in the window.
    QWindow* Handle() { return top.windowHandle(); }
    QPoint InWindow(int X, int Y) const { return control->mapTo(&top, QPoint(X, Y)); }
    QWidget top;
    TRecorder* control;
};

}  // namespace

TEST(Control, PointerGesturesArriveInThePlatformOrder)
{
    struct Case {
        const char* gesture;
        std::function<void(Window&)> act;
        QStringList expected;
    };
    // The expected order is the rule under test: "Click" comes before its "Up", and "DblClick"
    // before the second "Down". The second press of a double click yields no further "Click".
    const std::vector<Case> cases{
        {"click", [](Window& w) { QTest::mouseClick(w.control, Qt::LeftButton, {}, QPoint(5, 6)); },
         {"Down L 5,6", "Click", "Up L 5,6"}},
        {"release outside: no click",
         [](Window& w) {
             QTest::mousePress(w.control, Qt::LeftButton, {}, QPoint(5, 5));
             // The point is right of and above the 40 by 40 control. The control still gets the
             // release, in its own coordinates, because it received the press.
             QTest::mouseRelease(w.control, Qt::LeftButton, {}, QPoint(45, -3));
         },
         {"Down L 5,5", "Up L 45,-3"}},
        {"secondary click: no click event",
         [](Window& w) { QTest::mouseClick(w.control, Qt::RightButton, {}, QPoint(7, 8)); },
         {"Down R 7,8", "Up R 7,8"}},
        {"double click",
         [](Window& w) { QTest::mouseDClick(w.Handle(), Qt::LeftButton, {}, w.InWindow(3, 4)); },
         {"Enter", "Move 3,4", "Down L 3,4", "Click", "Up L 3,4", "DblClick", "Down L 3,4 double",
          "Up L 3,4"}},
        {"capture taken by a modal window",
         [](Window& w) {
             QTest::mousePress(w.control, Qt::LeftButton, {}, QPoint(5, 5));
             // Qt sends this event to a window that a modal one blocks; sending it by hand avoids
             // opening a real dialog. The held press must then end with an "Up" at -1,-1 and no
             // "Click", since the real release will not arrive.
             QEvent blocked(QEvent::WindowBlocked);
             QApplication::sendEvent(&w.top, &blocked);
         },
         {"Down L 5,5", "Up L -1,-1"}},
        {"control hidden during a press",
         [](Window& w) {
             QTest::mousePress(w.control, Qt::LeftButton, {}, QPoint(5, 5));
             // Hiding the control loses the release in the same way, so the press is closed with
             // the same made-up position.
             w.control->SetVisible(false);
         },
         {"Down L 5,5", "Up L -1,-1"}},
        {"secondary press is not a capture",
         [](Window& w) {
             // Only the primary button is treated as a capture, so hiding the control adds no "Up"
             // after this press.
             QTest::mousePress(w.control, Qt::RightButton, {}, QPoint(5, 5));
             w.control->SetVisible(false);
         },
         {"Down R 5,5"}},
    };
    for (const Case& c : cases) {
        Window w;
        c.act(w);
        EXPECT_EQ(Str(w.control->Log), Str(c.expected)) << c.gesture;
    }
}

TEST(Control, PointerRestingOnTheControlMovesOnceAModalWindowOverOursHasGone)
{
    // The second round is the counterpart: a pointer that rests elsewhere must not cause a move.
    for (const bool inside : {true, false}) {
        Window w;
        // The outside point, (-30, 5) in the control, is (-20, 15) in the window, so it misses the
        // window as well. Events caused by moving the pointer are processed and cleared before the
        // actual test.
        QCursor::setPos(w.control->mapToGlobal(inside ? QPoint(6, 7) : QPoint(-30, 5)));
        QCoreApplication::processEvents();
        w.control->Log.clear();
        QEvent unblocked(QEvent::WindowUnblocked);
        QApplication::sendEvent(&w.top, &unblocked);
        // The move is deferred to the event loop instead of being sent from within the unblock
        // event; it appears only after the processing below.
        EXPECT_TRUE(w.control->Log.isEmpty()) << "not before the modal window's own code ends";
        QCoreApplication::processEvents();
        EXPECT_EQ(Str(w.control->Log), inside ? "Move 6,7" : "") << inside;
    }
}

TEST(Control, EnterAndLeaveAreNotifications)
{
    Window w;
    // The local point (1, 1) and the window point (11, 11) agree with the control's place at (10,
    // 10).
    QEnterEvent enter(QPointF(1, 1), QPointF(11, 11), QPointF(11, 11));
    QApplication::sendEvent(w.control, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w.control, &leave);
    EXPECT_EQ(Str(w.control->Log), "Enter | Leave");
}

TEST(Control, ResizeFollowsEachSizeChangeOnce)
{
    Window w;
    // Building the window has already set a size, so counting starts afresh here.
    w.control->Resizes = 0;
    w.control->SetBounds(10, 10, 40, 40);  // unchanged
    w.control->SetLeft(20);                // a move only
    EXPECT_EQ(w.control->Resizes, 0);
    w.control->SetWidth(60);
    EXPECT_EQ(w.control->Resizes, 1);
    // Goes round the platform's setters, yet must be noticed too. Width and height both change,
    // from 60 by 40 to 70 by 70, and that counts as one resize.
    w.control->resize(70, 70);  // through Qt
    QApplication::processEvents();
    EXPECT_EQ(w.control->Resizes, 2);
    EXPECT_EQ(w.control->Width(), 70);
}

TEST(Control, SizesAreClampedOrRefused)
{
    struct Case {
        int w, h;
        bool refused;
        int expectW, expectH;
    };
    // Negative sides become 0. A square of 8192 (67,108,864 pixels) passes and one of 10000
    // (100,000,000 pixels) is refused. The case of 40000 by 1 has few pixels, so it is refused for
    // the length of its side.
    for (const Case& c : {Case{-5, -1, false, 0, 0}, Case{8192, 8192, false, 8192, 8192},
                          Case{40000, 1, true, 0, 0}, Case{10000, 10000, true, 0, 0}}) {
        TControl control(nullptr);
        if (c.refused) {
            EXPECT_THROW(control.SetBounds(0, 0, c.w, c.h), EInvalidOperation) << c.w << "x" << c.h;
            // After a refusal the control must not be left with the oversized width.
            EXPECT_LE(control.Width(), TControl::MaxSide);
        } else {
            control.SetBounds(0, 0, c.w, c.h);
            EXPECT_EQ(control.Width(), c.expectW);
            EXPECT_EQ(control.Height(), c.expectH);
        }
    }
}

TEST(Control, CursorNumbersMapToQtShapesAndNames)
{
    struct Case {
        TCursor cursor;
        Qt::CursorShape shape;
        const char* name;
    };
    for (const Case& c : {Case{crHandPoint, Qt::PointingHandCursor, "crHandPoint"},
                          Case{crCross, Qt::CrossCursor, "crCross"},
                          Case{crHourGlass, Qt::WaitCursor, "crHourGlass"},
                          Case{crSizeAll, Qt::SizeAllCursor, "crSizeAll"},
                          Case{crNone, Qt::BlankCursor, "crNone"}}) {
        TControl control(nullptr);
        control.SetCursor(c.cursor);
        EXPECT_EQ(control.cursor().shape(), c.shape) << c.name;
        // The "?" stands in for a missing name, so the comparison fails with a message instead of
        // throwing.
        EXPECT_EQ(CursorToIdent(c.cursor).value_or("?").toStdString(), c.name);
        // The name is looked up in lower case to show that letter case does not matter.
        EXPECT_EQ(IdentToCursor(QString::fromLatin1(c.name).toLower()), c.cursor);
    }
    // A second name for the same number: reading accepts "crSize", but writing crSizeAll gives
    // "crSizeAll", as the table above expects.
    EXPECT_EQ(IdentToCursor("crSize"), crSizeAll);
    EXPECT_FALSE(IdentToCursor("crNowhere").has_value());
    // A number without a name has no text form, but it still gets a usable shape, the arrow.
    EXPECT_FALSE(CursorToIdent(TCursor(-300)).has_value());
    EXPECT_EQ(ToQtCursorShape(TCursor(-300)), Qt::ArrowCursor);

    // crDefault shows the parent's shape.
    QWidget parent;
    TControl control(nullptr);
    control.SetParent(&parent);
    control.SetCursor(crCross);
    // The cross is set first so that crDefault has something to undo. With WA_SetCursor cleared,
    // Qt takes the shape from the parent.
    control.SetCursor(crDefault);
    EXPECT_FALSE(control.testAttribute(Qt::WA_SetCursor));
}

TEST(Control, TooltipAsksTheControlForItsHint)
{
    struct Case {
        bool showHint;
        QString hint, override_;
        QString shown;  // empty: no tooltip
    };
    // With ShowHint off, the hint "own" stays unseen. The "changed" case proves that the displayed
    // text is the one CMHintShow leaves in the info, not the stored hint.
    for (const Case& c : {Case{false, "own", {}, {}}, Case{true, "own", {}, "own"},
                          Case{true, "own", "changed", "changed"}, Case{true, "own", "", {}}}) {
        Window w;
        QToolTip::hideText();
        // Qt may hide a tooltip with a delay, so the one from the previous case has to be gone
        // before its successor is judged.
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        w.control->SetShowHint(c.showHint);
        w.control->SetHint(c.hint);
        w.control->HintOverride = c.override_;
        // Sent directly, so the test need not hover and wait for Qt's tooltip delay.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), w.control->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w.control, &help);
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); })) << c.hint.toStdString();
        } else {
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text().toStdString(), c.shown.toStdString());
        }
    }
    CancelHint();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
}

TEST(Control, OwnerFreesTheControlAndTheParentShowsIt)
{
    // The parent is not the owner: ownership decides who frees the control by name and list,
    // parenthood where it is shown, and either one's end must detach it from the other.
    QWidget parent;
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* control = new TControl(owner.get());
    control->SetName("Child");
    control->SetParent(&parent);
    EXPECT_EQ(control->Parent(), &parent);
    // Stored as "Child" and found as "child": the search ignores case.
    EXPECT_EQ(owner->FindComponent("child"), control);
    owner.reset();  // frees the control, which leaves its parent
    EXPECT_TRUE(parent.findChildren<TControl*>().isEmpty());

    // And the other way round: a parent freeing its child takes it out of its owner.
    auto owner2 = std::make_unique<TComponent>(nullptr);
    {
        // Declared inside the block so that it dies before owner2. The child it deletes must leave
        // the owner's list, or the owner would later free it a second time.
        QWidget parent2;
        (new TControl(owner2.get()))->SetParent(&parent2);
        EXPECT_EQ(owner2->ComponentCount(), 1);
    }
    EXPECT_EQ(owner2->ComponentCount(), 0);
}
