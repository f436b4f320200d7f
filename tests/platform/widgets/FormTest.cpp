// The window: client and outer size, placement when first shown, closing and its actions.
#include <vistrel/widgets/Application.h>
#include <vistrel/core/Exceptions.h>
#include <vistrel/widgets/Form.h>
#include <vistrel/widgets/MessageBox.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(Form, ClientSizeAndOuterSizeDifferByTheFrame)
{
    TForm form(nullptr);
    form.SetClientSize(416, 568);
    // A fixed allowance for the frame, so the outer size is known before the window is ever shown.
    const QSize frame = TForm::DesignFrame;
    EXPECT_EQ(QSize(form.ClientWidth(), form.ClientHeight()), QSize(416, 568));
    EXPECT_EQ(QSize(form.Width(), form.Height()), QSize(416, 568) + frame);
    // Form data stores one of the two size pairs, the one set last. SetClientSize picks the client
    // pair here, and SetBounds further down switches to the outer pair.
    EXPECT_TRUE(form.ClientWidthStored());
    EXPECT_FALSE(form.WidthStored());

    form.SetLeft(315);  // a move keeps the size and the size pair form data stores
    EXPECT_EQ(form.Left(), 315);
    EXPECT_EQ(form.ClientWidth(), 416);
    EXPECT_TRUE(form.ClientWidthStored());

    form.SetBounds(315, 136, 426, 385);
    EXPECT_EQ(QSize(form.ClientWidth(), form.ClientHeight()), QSize(426, 385) - frame);
    EXPECT_EQ(QRect(form.Left(), form.Top(), form.Width(), form.Height()), QRect(315, 136, 426, 385));
    EXPECT_TRUE(form.WidthStored());
    EXPECT_FALSE(form.ClientHeightStored());

    EXPECT_THROW(form.SetClientSize(100000, 10), EInvalidOperation);
    EXPECT_THROW(form.SetPixelsPerInch(0), EInvalidOperation);
    // Refused values change nothing: the client width is still the one that followed from the
    // bounds, 426 less the frame.
    EXPECT_EQ(form.ClientWidth(), 426 - frame.width());
}

TEST(Form, PositionPlacesTheWindowWhenFirstShown)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        TPosition position;
        bool centred;
    };
    // poMainFormCenter is expected in the middle of the screen as well, since this test creates no
    // main form to centre on.
    for (const Case& k : {Case{poScreenCenter, true}, Case{poDesktopCenter, true}, Case{poDesigned, false},
                          Case{poMainFormCenter, true}}) {
        TForm form(nullptr);
        form.SetClientSize(416, 568);
        // Moves the form to a corner and keeps its size. Centred positions must override (3, 4),
        // while poDesigned must leave it alone.
        form.SetBounds(3, 4, form.Width(), form.Height());
        form.SetPosition(k.position);
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        const QRect frame = form.frameGeometry();
        if (k.centred) {
            // Halving odd sizes can shift the centre by a pixel, hence the tolerance of 1.
            EXPECT_NEAR(frame.center().x(), screen.center().x(), 1) << k.position;
            EXPECT_NEAR(frame.center().y(), screen.center().y(), 1) << k.position;
        } else {
            EXPECT_EQ(form.pos(), QPoint(3, 4));
        }
        // Later shows keep where the window is now.
        form.SetLeft(10);
        form.hide();
        form.Show();
        EXPECT_EQ(form.Left(), 10) << k.position;
    }
}

TEST(Form, ALargerWindowThanTheScreenKeepsItsCaptionOnIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    TForm form(nullptr);
    // Centring alone would put the top left corner at least 100 pixels off the screen in both
    // directions, and the caption with it. The form has to start at the screen's corner instead.
    form.SetClientSize(screen.width() + 200, screen.height() + 200);
    form.SetPosition(poScreenCenter);
    form.Show();
    EXPECT_EQ(form.pos(), screen.topLeft());
}

TEST(Form, CloseActions)
{
    struct Case {
        TCloseAction action;
        bool visible, exists, minimised;
    };
    for (const Case& k : {Case{caNone, true, true, false}, Case{caHide, false, true, false},
                          Case{caFree, false, false, false}, Case{caMinimize, true, true, true}}) {
        // The pointer turns null when the form is destroyed, so the caFree case can be checked
        // without touching a deleted object.
        QPointer<TForm> form = new TForm(nullptr);
        // Starts as something other than caHide, so the value checked after Close must have come
        // from the form.
        TCloseAction offered = caNone;
        form->OnClose = [&](TComponent* Sender, TCloseAction& Action) {
            EXPECT_EQ(Sender, form.data());
            offered = Action;
            Action = k.action;
        };
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form)) << k.action;
        form->Close();
        EXPECT_EQ(offered, caHide);
        QTest::qWait(0);
        // Qt holds deferred deletions back until control returns to the event loop, which does not
        // happen inside a test. They are sent by hand so that a freed form is really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(!form.isNull(), k.exists) << k.action;
        if (form) {
            EXPECT_EQ(form->isVisible(), k.visible) << k.action;
            EXPECT_EQ(form->Visible(), k.visible) << k.action;
            // A minimised window still counts as visible in Qt, so caMinimize expects both.
            EXPECT_EQ(form->isMinimized(), k.minimised) << k.action;
            delete form.data();
        }
    }
}

TEST(Form, TheProgramEndsWithItsMainWindow)
{
    TApplication app;
    TForm* main = nullptr;
    // The first form created becomes the main form, so the order of these two calls matters.
    app.CreateForm(main);
    TForm* other = nullptr;
    app.CreateForm(other);
    ASSERT_EQ(app.MainForm(), main);
    int refusals = 1;
    main->OnClose = [&](TComponent*, TCloseAction& Action) {
        // Refuses while the count is above 0: the first close sees 1 and is turned down, the
        // second sees 0 and keeps the action offered.
        if (refusals-- > 0) Action = caNone;
    };
    // Queued, so that it runs once the event loop in Run has started. Run then returns only
    // because the main window's second close ends the program.
    QTimer::singleShot(0, [&] {
        other->Show();
        other->Close();  // another window closing ends nothing
        main->Close();   // refused once
        EXPECT_TRUE(main->isVisible());
        EXPECT_FALSE(app.Terminated());
        main->Close();
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(app.Terminated());
    EXPECT_FALSE(main->isVisible());
}

TEST(Form, AnExceptionInOnCloseKeepsTheWindowOpenAndIsShown)
{
    TApplication app;
    QStringList shown;
    SetMessageBoxHook([&](const QString&, const QString& Text) { shown << Text; });
    TForm form(nullptr);
    form.OnClose = [](TComponent*, TCloseAction&) { throw EInvalidOperation("Cannot close now"); };
    form.Show();
    // Close returns normally. The exception is shown in a box and counts as a refusal, so the
    // window stays.
    form.Close();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(shown, QStringList{"Cannot close now"});
    form.OnCreate = [](TComponent*) { throw EInvalidOperation("Broken creation"); };
    form.DoCreate();  // handled, creation goes on
    EXPECT_EQ(shown.size(), 2);
    // The hook refers to the local list and would otherwise outlive it.
    SetMessageBoxHook(nullptr);
}

TEST(Form, CaptionAndColourShow)
{
    TForm form(nullptr);
    form.SetCaption("Corvella");
    form.SetColor(clYellow);
    form.SetClientSize(50, 40);
    EXPECT_EQ(form.windowTitle(), "Corvella");
    EXPECT_EQ(FromQColor(form.grab().toImage().pixelColor(25, 20)), clYellow);
    EXPECT_FALSE(form.VisibleStored());
}
