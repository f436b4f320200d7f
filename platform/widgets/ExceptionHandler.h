#pragma once
// The one place an exception goes when it reaches code that Qt's event loop called: pointer,
// key, enter/leave, resize, paint, timer, hint and close handling all end in HandleException,
// so no exception ever crosses the loop.
#include <exception>
#include <functional>

/** Reports an exception caught at an entry point from Qt to the application's handler, then
    returns: the program goes on. By default a message box shows the exception's message,
    captioned with the application's name; an exception not derived from std::exception is
    reported as "Unknown exception". Never throws. */
void HandleException(std::exception_ptr Error) noexcept;
/** Replaces the handler HandleException calls; an empty function restores the message box. An
    exception thrown by the handler itself is logged, not passed on. */
void SetExceptionHandler(std::function<void(const std::exception&)> Handler);
/** HandleException, run from the event loop once the current event has been dealt with: for
    code (painting) that must not open a modal box while it runs. */
void HandleExceptionLater(std::exception_ptr Error) noexcept;

/** Runs Action; whatever it throws goes to HandleException. Wraps every entry point from Qt. */
template <class F>
void GuardEntryPoint(F&& Action) noexcept
{
    try {
        Action();
    } catch (...) {
        HandleException(std::current_exception());
    }
}
