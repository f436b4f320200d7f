// The application-wide exception handler, and every entry point from Qt handing it what a
// control or a handler throws, so that nothing crosses the event loop.
#include <vistrel/widgets/CustomControl.h>
#include <vistrel/widgets/ExceptionHandler.h>
#include <vistrel/widgets/MessageBox.h>
#include <vistrel/widgets/Timer.h>

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// Records what reaches the handler; restores the defaults when done.
struct Reported {
    // The handler keeps a pointer to this object, so it may stay installed only as long as the
    // object lives. The destructor sees to that.
    Reported()
    {
        SetExceptionHandler([this](const std::exception& e) { Messages << QString::fromUtf8(e.what()); });
    }
    ~Reported()
    {
        // The handler and the hook belong to the whole process. Both are reset, whichever of them
        // a test replaced, since a lambda left behind would refer to locals that are gone.
        SetExceptionHandler({});
        SetMessageBoxHook({});
    }
    QStringList Messages;
};

// A control that throws from whichever notification a test arms.
class TThrowing : public TCustomControl {
public:
    explicit TThrowing(QWidget* Parent) : TCustomControl(nullptr)
    {
        SetParent(Parent);
        SetBounds(0, 0, 40, 30);
    }
    // One name at a time, and none at the start, so the window can be built and shown before
    // anything throws.
    QString Armed;  // the notification that throws
    bool Threw(const char* Where) const { return Armed == QLatin1String(Where); }

protected:
    void Paint() override
    {
        if (Threw("paint")) throw std::runtime_error("paint failed");
    }
    void CMMouseEnter() override
    {
        if (Threw("enter")) throw std::runtime_error("enter failed");
    }
    void CMMouseLeave() override
    {
        if (Threw("leave")) throw std::runtime_error("leave failed");
    }
    void CMHintShow(THintInfo& Info) override
    {
        if (Threw("hint")) throw std::runtime_error("hint failed");
        Info.HintStr = QStringLiteral("tip");
    }
};

struct Window {
    Window()
    {
        top.resize(100, 100);
        control = new TThrowing(&top);
        control->SetShowHint(true);
        top.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&top));
    }
    // Sends the event straight to the control at (5, 5). sendEvent returns only after it has been
    // handled, so the caller can check the result at once and no real pointer is involved.
    void Mouse(QEvent::Type Type, Qt::MouseButton Button = Qt::LeftButton)
    {
        // Qt's set of held buttons describes the state after the event: a press or double click
        // includes its button, while a release or a plain move holds none.
        const bool down = Type == QEvent::MouseButtonPress || Type == QEvent::MouseButtonDblClick;
        QMouseEvent e(Type, QPointF(5, 5), control->mapToGlobal(QPointF(5, 5)), Button,
                      down ? Qt::MouseButtons(Button) : Qt::NoButton, {});
        QApplication::sendEvent(control, &e);
    }
    QWidget top;
    TThrowing* control;
};

// Fits OnClick, OnDblClick and OnResize as it stands. Handlers with more parameters wrap it in a
// lambda that passes on the sender alone.
[[noreturn]] void ThrowRuntime(TComponent*) { throw std::runtime_error("handler failed"); }

}  // namespace

TEST(ExceptionHandler, ByDefaultShowsTheMessageInABoxAndGoesOn)
{
    Reported r;  // for its clean-up only
    // Takes out the recording handler that r has just installed, so the default one is under test.
    SetExceptionHandler({});
    QStringList boxes;
    SetMessageBoxHook([&](const QString& Caption, const QString& Text) { boxes << Caption + ": " + Text; });
    // The application name is shared by the whole process, so it is put back after the cases.
    const QString name = QCoreApplication::applicationName();
    struct Case {
        QString appName;
        std::function<void()> raise;
        QString shown;
    };
    // Without a name of its own the application is named after its executable.
    const Case cases[] = {
        {"Atlas", [] { throw std::runtime_error("List index out of bounds (3)"); }, "Atlas: List index out of bounds (3)"},
        {"", [] { throw std::logic_error("bad"); }, "ExceptionHandlerTest: bad"},
        {"Atlas", [] { throw 42; }, "Atlas: Unknown exception"},
    };
    for (const Case& k : cases) {
        boxes.clear();
        QCoreApplication::setApplicationName(k.appName);
        // The call must return normally even for the thrown 42, which is no std::exception and has
        // no text of its own, hence the fixed wording expected for it.
        GuardEntryPoint(k.raise);
        // Joining the boxes checks their number too: a second box would add a separator and its
        // text, and a missing one would leave nothing.
        EXPECT_EQ(boxes.join(" | ").toStdString(), k.shown.toStdString());
    }
    QCoreApplication::setApplicationName(name);
}

TEST(ExceptionHandler, AProgramsOwnHandlerSeesTheExceptionAndMayItselfFail)
{
    Reported r;
    GuardEntryPoint([] { throw std::runtime_error("first"); });
    EXPECT_EQ(r.Messages, QStringList{"first"});
    int failing = 0;
    // Replaces the recording handler, so "second" never reaches the list. The count of 1 shows
    // that the handler is not called again for the exception it throws itself.
    SetExceptionHandler([&](const std::exception&) {
        ++failing;
        throw std::runtime_error("the handler fails");
    });
    GuardEntryPoint([] { throw std::runtime_error("second"); });  // must not escape
    EXPECT_EQ(failing, 1);
    // Records into the same list as before, so the final check covers the whole sequence: "first"
    // is still there and only "third" has been added.
    SetExceptionHandler([&](const std::exception& e) { r.Messages << QString::fromUtf8(e.what()); });
    HandleException(nullptr);  // no exception: nothing to report
    GuardEntryPoint([] { throw std::runtime_error("third"); });
    EXPECT_EQ(r.Messages, (QStringList{"first", "third"}));
}

TEST(ExceptionHandler, ABoxOpenAlreadyKeepsLaterErrorsFromStackingBoxes)
{
    Reported r;
    SetExceptionHandler({});
    int boxes = 0;
    // The box counts as open for as long as the hook runs. The error raised inside must not open
    // another, or the hook would call itself without end.
    SetMessageBoxHook([&](const QString&, const QString&) {
        ++boxes;
        // Meanwhile a timer under the box fails again.
        GuardEntryPoint([] { throw std::runtime_error("again"); });
    });
    GuardEntryPoint([] { throw std::runtime_error("first"); });
    EXPECT_EQ(boxes, 1);
    GuardEntryPoint([] { throw std::runtime_error("later"); });  // the box is closed: a new one
    // The second box raises its inner error as well. That one is held back too, so the count is 2
    // and not 3 or more.
    EXPECT_EQ(boxes, 2);
}

TEST(ExceptionHandler, EveryEntryPointFromQtHandsOnWhatIsThrown)
{
    // Arming and acting are separate steps: arm makes one handler or notification throw, act
    // brings about the event that leads to it. The message tells which of them was reached.
    struct Case {
        const char* entry;
        std::function<void(Window&)> arm, act;
        const char* message;
    };
    const std::vector<Case> cases{
        {"press", [](Window& w) { w.control->OnMouseDown = [](TComponent* c, TMouseButton, TShiftState, int, int) { ThrowRuntime(c); }; },
         [](Window& w) { w.Mouse(QEvent::MouseButtonPress); }, "handler failed"},
        {"release", [](Window& w) { w.control->OnMouseUp = [](TComponent* c, TMouseButton, TShiftState, int, int) { ThrowRuntime(c); }; },
         [](Window& w) { w.Mouse(QEvent::MouseButtonPress); w.Mouse(QEvent::MouseButtonRelease); }, "handler failed"},
        {"click", [](Window& w) { w.control->OnClick = ThrowRuntime; },
         [](Window& w) { w.Mouse(QEvent::MouseButtonPress); w.Mouse(QEvent::MouseButtonRelease); }, "handler failed"},
        {"double click", [](Window& w) { w.control->OnDblClick = ThrowRuntime; },
         [](Window& w) { w.Mouse(QEvent::MouseButtonDblClick); }, "handler failed"},
        {"move", [](Window& w) { w.control->OnMouseMove = [](TComponent* c, TShiftState, int, int) { ThrowRuntime(c); }; },
         [](Window& w) { w.Mouse(QEvent::MouseMove, Qt::NoButton); }, "handler failed"},
        {"capture lost", [](Window& w) { w.control->OnMouseUp = [](TComponent* c, TMouseButton, TShiftState, int, int) { ThrowRuntime(c); }; },
         [](Window& w) {
             // The armed handler is OnMouseUp, so a press has to come first. Qt sends
             // WindowBlocked when a modal window takes over; the control must then end the press
             // itself, although no release arrives.
             w.Mouse(QEvent::MouseButtonPress);
             QEvent blocked(QEvent::WindowBlocked);
             QApplication::sendEvent(w.control, &blocked);
         }, "handler failed"},
        {"enter", [](Window& w) { w.control->Armed = "enter"; },
         [](Window& w) {
             // The three points are the position in the control, in the window and on the screen.
             // The control sits at the window's corner, so the first two are equal.
             QEnterEvent e(QPointF(5, 5), QPointF(5, 5), w.control->mapToGlobal(QPointF(5, 5)));
             QApplication::sendEvent(w.control, &e);
         }, "enter failed"},
        {"leave", [](Window& w) { w.control->Armed = "leave"; },
         [](Window& w) {
             QEvent e(QEvent::Leave);
             QApplication::sendEvent(w.control, &e);
         }, "leave failed"},
        {"hint", [](Window& w) { w.control->Armed = "hint"; },
         [](Window& w) {
             // Qt sends this event when a tool tip is due. The control answers it by asking
             // CMHintShow for the text, and that is where the armed exception comes from.
             QHelpEvent e(QEvent::ToolTip, QPoint(5, 5), w.control->mapToGlobal(QPoint(5, 5)));
             QApplication::sendEvent(w.control, &e);
         }, "hint failed"},
        {"resize", [](Window& w) { w.control->OnResize = ThrowRuntime; },
         [](Window& w) { w.control->resize(60, 50); }, "handler failed"},
        {"hide", [](Window& w) { w.control->OnMouseUp = [](TComponent* c, TMouseButton, TShiftState, int, int) { ThrowRuntime(c); }; },
         [](Window& w) { w.Mouse(QEvent::MouseButtonPress); w.control->hide(); }, "handler failed"},
    };
    for (const Case& k : cases) {
        // Both are new for each case, so no message or armed handler carries over. The window is
        // declared second and goes first, while the recording handler is still in place.
        Reported r;
        Window w;
        // Arming waits until the window is shown. Otherwise the resizing and entering that belong
        // to setting it up could throw and add messages.
        k.arm(w);
        k.act(w);
        // The joined text must equal one message, so an exception reported twice fails the case
        // just as one that was lost.
        EXPECT_EQ(r.Messages.join(" | ").toStdString(), k.message) << k.entry;
    }
}

TEST(ExceptionHandler, PaintingThatFailsIsReportedAfterThePaint)
{
    Reported r;
    Window w;
    w.control->Armed = "paint";
    w.control->Invalidate();
    // Invalidate only queues the paint, so the failure happens inside the event loop and shows up
    // here as a message, not as an exception from a call.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !r.Messages.isEmpty(); }));
    EXPECT_EQ(r.Messages, QStringList{"paint failed"});
    w.control->Armed.clear();
    w.control->Invalidate();  // the control paints again once the fault is gone
    // A failed paint must not leave the control stuck: the new request has to be carried out, and
    // the unchanged number of messages shows that it went through without an error.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.control->PaintPending(); }));
    EXPECT_EQ(r.Messages.size(), 1);
}

TEST(ExceptionHandler, ATimerWhoseHandlerFailsKeepsTicking)
{
    Reported r;
    TTimer timer;
    int ticks = 0;
    timer.OnTimer = [&](TComponent*) {
        // Counted before the throw, so a tick that fails counts too.
        ++ticks;
        throw std::runtime_error("tick failed");
    };
    timer.SetInterval(1);
    // The second tick is the proof, since it can come only if the timer outlived the exception of
    // the first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }));
    EXPECT_TRUE(timer.Running());
    // A lower bound, because the timer goes on ticking while events are processed.
    EXPECT_GE(r.Messages.size(), 2);
    EXPECT_EQ(r.Messages.first(), "tick failed");
}
