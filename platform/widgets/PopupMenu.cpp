/*
 * Tells referrers when the menu dies; the callbacks are moved out first, so one may unregister
 * during the loop.
 */
#include "PopupMenu.h"

TPopupMenu::~TPopupMenu()
{
    auto notifications = std::move(FFreeNotifications);
    for (auto& [handle, callback] : notifications) callback();
}

int TPopupMenu::AddFreeNotification(std::function<void()> Callback)
{
    const int handle = FNextHandle++;
    FFreeNotifications.emplace(handle, std::move(Callback));
    return handle;
}
