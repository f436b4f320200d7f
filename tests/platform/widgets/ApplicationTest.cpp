// The application object: the windows it creates and frees, its title on message boxes, the
// exceptions handed to it, and what Initialize makes ready.
#include <vistrel/widgets/Application.h>
#include <vistrel/widgets/ApplicationFonts.h>
#include <vistrel/widgets/Button.h>
#include <vistrel/core/ClassRegistry.h>
#include <vistrel/core/Exceptions.h>
#include <vistrel/widgets/MessageBox.h>
#include <vistrel/widgets/ShowMessage.h>

#include <QFontDatabase>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The TForm base is complete, and has been given its owner, before the body throws. Unwinding
// therefore runs the base destructor, which lets a test check that no half-made window stays with
// the application.
class TBrokenForm : public TForm {
public:
    explicit TBrokenForm(TComponent* AOwner) : TForm(AOwner)
    {
        throw EReadError("Invalid property value at Form2.Vistrel1.Width, offset 1234");
    }
};

// Replaces real message boxes by a list of "caption|text" entries. The hook captures this object,
// so the destructor has to remove it before the list goes away.
struct Messages {
    Messages() { SetMessageBoxHook([this](const QString& C, const QString& T) { Shown << C + "|" + T; }); }
    ~Messages() { SetMessageBoxHook(nullptr); }
    QStringList Shown;
};

}  // namespace

TEST(Application, OwnsItsWindowsAndTheFirstIsTheMainOne)
{
    // A QPointer turns null when its object is destroyed, so the windows' end can be checked after
    // the block without touching freed memory.
    QPointer<TForm> first, second;
    {
        TApplication app;
        EXPECT_EQ(Application, &app);
        TForm* a = nullptr;
        TForm* b = nullptr;
        app.CreateForm(a);
        app.CreateForm(b);
        first = a;
        second = b;
        EXPECT_EQ(app.MainForm(), a);
        EXPECT_EQ(a->Owner(), &app);
        EXPECT_EQ(app.ComponentCount(), 2);
        // The refused second application must leave the first one working; the checks after the
        // block then cover the ordinary teardown.
        EXPECT_THROW(TApplication another, EInvalidOperation);
    }
    EXPECT_EQ(Application, nullptr);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

TEST(Application, AWindowThatCannotBeCreatedIsReportedAndNothingRuns)
{
    Messages m;
    TApplication app;
    app.SetTitle("Corvella");
    // Starts as a non-null dummy that is never dereferenced, so the null check below proves that
    // CreateForm itself cleared the variable.
    TBrokenForm* form = reinterpret_cast<TBrokenForm*>(1);
    app.CreateForm(form);
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(app.MainForm(), nullptr);
    EXPECT_EQ(app.ComponentCount(), 0);
    EXPECT_EQ(m.Shown, QStringList{"Corvella|Invalid property value at Form2.Vistrel1.Width, offset 1234"});
    // With no main form, Run comes back with 1 instead of waiting in an event loop, which would
    // hang the test.
    EXPECT_EQ(app.Run(), 1);
}

TEST(Application, ExceptionsGoToOnExceptionOrAreShown)
{
    Messages m;
    TApplication app;
    EXPECT_FALSE(app.Title().isEmpty());  // the program's name
    app.SetTitle("Quiz");
    app.HandleException(EInvalidOperation("first"));
    QStringList handled;
    app.OnException = [&](TComponent* Sender, const std::exception& E) {
        EXPECT_EQ(Sender, &app);
        handled << E.what();
        // This second failure must stay inside HandleException. Since the list of boxes ends up
        // with "Quiz|first" alone, neither "second" nor the handler's own error is shown to the
        // user.
        throw std::runtime_error("the handler fails too");
    };
    EXPECT_NO_THROW(app.HandleException(EInvalidOperation("second")));
    EXPECT_EQ(m.Shown, QStringList{"Quiz|first"});
    EXPECT_EQ(handled, QStringList{"second"});
}

TEST(Application, WhatAHandlerThrowsInsideQtsEventsReachesOnExceptionWhileTheObjectLives)
{
    Messages m;
    // Declared before the application so that it outlives it: the last click below happens when no
    // application object exists any more.
    TButton button(nullptr);
    button.SetBounds(0, 0, 100, 25);
    button.OnClick = [](TComponent*) { throw EInvalidOperation("clicked"); };
    button.show();
    QStringList handled;
    {
        TApplication app;
        app.SetTitle("Quiz");
        app.OnException = [&](TComponent*, const std::exception& E) { handled << E.what(); };
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(50, 12));
        // The three clicks take three routes: the first goes to OnException, the second, with the
        // handler cleared, to a box titled "Quiz", and the third, after the application is gone,
        // to a box titled with Qt's application name.
        app.OnException = nullptr;
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(50, 12));
    }
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(50, 12));
    EXPECT_EQ(handled, QStringList{"clicked"});
    EXPECT_EQ(m.Shown, (QStringList{"Quiz|clicked", QCoreApplication::applicationName() + "|clicked"}));
}

TEST(Application, ShowMessageIsCaptionedWithTheTitle)
{
    Messages m;
    // No application object exists yet, so the caption falls back to Qt's application name.
    ShowMessage("before");
    {
        TApplication app;
        app.SetTitle("Corvella");
        ShowMessage("Correct country selected!");
    }
    EXPECT_EQ(m.Shown, (QStringList{QCoreApplication::applicationName() + "|before",
                                    "Corvella|Correct country selected!"}));
}

TEST(Application, InitializeMakesTheWindowClassesAndFontsReady)
{
    TApplication app;
    app.Initialize();
    for (const char* name : {"TLabel", "TButton", "TPanel"}) EXPECT_TRUE(TClassRegistry::IsRegistered(name)) << name;
    // The result lists the families that were found; an empty list means the fonts are absent on
    // this machine, and the test is skipped rather than failed.
    const QStringList families = RegisterApplicationFonts();
    if (families.isEmpty()) GTEST_SKIP() << "fonts-wine is not installed";
    EXPECT_TRUE(families.contains("Tahoma"));
    EXPECT_TRUE(families.contains("MS Sans Serif"));
    EXPECT_TRUE(QFontDatabase::hasFamily("Tahoma"));
    EXPECT_TRUE(QFontDatabase::isBitmapScalable("Tahoma") || QFontDatabase::isScalable("Tahoma"));
    app.SetMainFormOnTaskbar(true);
    EXPECT_TRUE(app.MainFormOnTaskbar());
}
