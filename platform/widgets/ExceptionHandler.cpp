/*
 * Turns a caught exception into one report. HandleException rethrows the stored pointer to learn
 * its type, Report passes it to the installed handler or, with none set, to a message box, and
 * whatever the reporting itself throws ends in the log. HandleExceptionLater joins the same path
 * through a zero-delay timer.
 */
#include "ExceptionHandler.h"

#include "MessageBox.h"

#include <QCoreApplication>
#include <QString>
#include <QTimer>
#include <stdexcept>

namespace {

std::function<void(const std::exception&)>& Handler()
{
    static std::function<void(const std::exception&)> handler;
    return handler;
}

// A box is open: exceptions raised meanwhile (a timer firing under the box, say) are logged
// instead of stacking one modal box on another.
bool& ShowingBox()
{
    static bool showing = false;
    return showing;
}

void ShowException(const std::exception& Error)
{
    const QString text = QString::fromUtf8(Error.what());
    if (ShowingBox()) {
        qWarning("Exception while an error box is open: %s", Error.what());
        return;
    }
    QString caption = QCoreApplication::applicationName();
    if (caption.isEmpty()) caption = QStringLiteral("Error");
    ShowingBox() = true;
    // The destructor clears the flag even when ShowMessageBox throws; left set, it would send
    // later exceptions to the log without a box.
    struct Reset {
        ~Reset() { ShowingBox() = false; }
    } reset;
    ShowMessageBox(caption, text);
}

void Report(const std::exception& Error)
{
    if (Handler()) Handler()(Error);
    else ShowException(Error);
}

}  // namespace

void HandleException(std::exception_ptr Error) noexcept
{
    if (!Error) return;
    try {
        // The inner try sorts the exception by type. The outer one catches what Report throws from
        // inside those catch clauses, which would otherwise leave a noexcept function and
        // terminate the program.
        try {
            std::rethrow_exception(Error);
        } catch (const std::exception& e) {
            Report(e);
        } catch (...) {
            Report(std::runtime_error("Unknown exception"));
        }
    } catch (const std::exception& e) {
        qWarning("Exception in the exception handler: %s", e.what());
    } catch (...) {
        qWarning("Unknown exception in the exception handler");
    }
}

void SetExceptionHandler(std::function<void(const std::exception&)> Handler_)
{
    Handler() = std::move(Handler_);
}

void HandleExceptionLater(std::exception_ptr Error) noexcept
{
    if (!Error) return;
    try {
        QCoreApplication* app = QCoreApplication::instance();
        // Without an application object there is no event loop to wait for, so the report is made
        // at once.
        if (!app) return HandleException(Error);
        QTimer::singleShot(0, app, [Error] { HandleException(Error); });
    } catch (...) {
        HandleException(Error);
    }
}
