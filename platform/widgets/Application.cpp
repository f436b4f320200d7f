/*
 * Sets up the one application object, sends exceptions that reach it to a handler or a message
 * box, and runs the Qt event loop around the main window. Both constructors end in Attach, which
 * claims the global pointer and installs the exception handler; the destructor gives both up
 * again.
 */
#include "Application.h"

#include "ApplicationFonts.h"
#include "Button.h"
#include <vistrel/core/ClassRegistry.h>
#include "ExceptionHandler.h"
#include <vistrel/core/Exceptions.h>
#include "FirstPaintProbe.h"
#include "Label.h"
#include "MessageBox.h"
#include "Panel.h"

#include <QFileInfo>

TApplication* Application = nullptr;

TApplication::TApplication(int& Argc, char** Argv)
    : TComponent(nullptr), FOwnedApplication(std::make_unique<QApplication>(Argc, Argv))
{
    Attach();
}

TApplication::TApplication() : TComponent(nullptr)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw EInvalidOperation(QStringLiteral("No Qt application is running"));
    Attach();
}

void TApplication::Attach()
{
    if (Application) throw EInvalidOperation(QStringLiteral("An application object exists already"));
    Application = this;
    FTitle = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // Whatever an entry point from Qt catches now reaches OnException (or this title's box).
    SetExceptionHandler([this](const std::exception& E) { HandleException(E); });
    // The program ends with its main window, not with whichever window closes last.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication()
{
    // Done here because FOwnedApplication is destroyed only after this body ends, and widgets must
    // not outlive the QApplication.
    DestroyComponents();
    if (Application != this) return;
    Application = nullptr;
    SetExceptionHandler(nullptr);
}

void TApplication::Initialize()
{
    RegisterClass<TLabel>();
    RegisterClass<TButton>();
    RegisterClass<TPanel>();
    RegisterApplicationFonts();
}

int TApplication::Run()
{
    // FMainForm is a QPointer, so a main window already freed counts as none.
    if (!FMainForm) return 1;
    if (FTerminated) return 0;
    if (TFirstPaintProbe::Requested()) new TFirstPaintProbe(FMainForm);
    FMainForm->Show();
    return QApplication::exec();
}

void TApplication::Terminate()
{
    // The flag covers a call made before the loop runs, when quit() has no effect: Run sees it and
    // returns 0 without showing the window.
    FTerminated = true;
    QCoreApplication::quit();
}

void TApplication::HandleException(const std::exception& E)
{
    try {
        if (OnException) OnException(this, E);
        else ShowException(E);
    } catch (const std::exception& inner) {
        qWarning("Exception while handling an exception: %s", inner.what());
    }
}

void TApplication::ShowException(const std::exception& E)
{
    ShowMessageBox(FTitle, QString::fromUtf8(E.what()));
}
