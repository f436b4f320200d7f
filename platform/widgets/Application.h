#pragma once
// TApplication: the program's application object, which creates its windows and runs the loop.
#include <vistrel/core/Component.h>
#include "Form.h"

#include <QApplication>
#include <QPointer>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

/** Handler of an exception that reached the application. */
using TExceptionEvent = std::function<void(TComponent* Sender, const std::exception& E)>;

/** The application object. One exists at a time and is reachable as Application; it owns the
    windows it creates and frees them before the Qt application goes. The first window created
    is the main window: Run shows it and returns once it has closed (or Terminate was called).
    Exceptions handed to HandleException go to OnException, or else are shown in a message box
    with Title as its caption. */
class TApplication : public TComponent {
public:
    /** Creates the Qt application from the program's arguments. */
    TApplication(int& Argc, char** Argv);
    /** Uses the Qt application already running; raises EInvalidOperation when there is none. */
    TApplication();
    /** Frees the windows, then the Qt application it created. */
    ~TApplication() override;

    /** Makes the platform ready: the window classes form data creates and the fonts windows name. */
    void Initialize();
    /** Kept for the program's start-up; on Qt every window has its own task-bar entry. */
    bool MainFormOnTaskbar() const { return FMainFormOnTaskbar; }
    void SetMainFormOnTaskbar(bool Value) { FMainFormOnTaskbar = Value; }
    /** The caption of the program's message boxes; the program's file name at first. */
    QString Title() const { return FTitle; }
    void SetTitle(const QString& Value) { FTitle = Value; }
    TForm* MainForm() const { return FMainForm; }

    /** Creates a window of class T owned by the application and stores it in Reference (null
        when its construction failed: the exception then goes to HandleException). */
    template <class T>
    void CreateForm(T*& Reference);

    /** Shows the main window and runs the message loop until the program ends; returns the
        exit code (1 when there is no main window). */
    int Run();
    /** Ends the message loop. */
    void Terminate();
    bool Terminated() const { return FTerminated; }

    /** Gives E to OnException, or shows it. Never throws. */
    void HandleException(const std::exception& E);
    /** Shows E's message in a message box. */
    void ShowException(const std::exception& E);

    TExceptionEvent OnException;

private:
    void Attach();

    std::unique_ptr<QApplication> FOwnedApplication;
    QPointer<TForm> FMainForm;
    QString FTitle;
    bool FMainFormOnTaskbar = false;
    bool FTerminated = false;
};

/** The application object of the program, null while there is none. */
extern TApplication* Application;

template <class T>
void TApplication::CreateForm(T*& Reference)
{
    Reference = nullptr;
    try {
        Reference = new T(this);
    } catch (const std::exception& E) {
        HandleException(E);
        return;
    }
    if constexpr (std::is_base_of_v<TForm, T>)
        if (!FMainForm) FMainForm = Reference;
}
