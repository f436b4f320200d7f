/*
 * Answers whether Ctrl is held, from the installed probe if there is one, otherwise by querying
 * the window system through Qt.
 */
#include "KeyState.h"

#include <QGuiApplication>

namespace {
std::function<bool()>& Probe()
{
    static std::function<bool()> probe;
    return probe;
}
}  // namespace

bool CtrlKeyDown()
{
    if (Probe()) return Probe()();
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void SetCtrlKeyProbe(std::function<bool()> Probe_)
{
    Probe() = std::move(Probe_);
}
