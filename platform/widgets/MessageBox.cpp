/*
 * Shows a message through the installed hook or, without one, in a modal box.
 */
#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace {
std::function<void(const QString&, const QString&)>& Hook()
{
    static std::function<void(const QString&, const QString&)> hook;
    return hook;
}
}  // namespace

void ShowMessageBox(const QString& Caption, const QString& Text)
{
    if (Hook()) {
        Hook()(Caption, Text);
        return;
    }
    // exec runs a nested event loop, so timers and paints still arrive before this function
    // returns.
    QMessageBox box(QMessageBox::NoIcon, Caption, Text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void SetMessageBoxHook(std::function<void(const QString&, const QString&)> Hook_)
{
    Hook() = std::move(Hook_);
}
