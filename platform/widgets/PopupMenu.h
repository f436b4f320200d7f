#pragma once
// TPopupMenu: the context menu a control refers to; only its identity matters here.
#include <vistrel/core/Component.h>

#include <functional>
#include <map>

/** A menu component that controls refer to by name; it tells its referrers when it goes. */
class TPopupMenu : public TComponent {
    Q_GADGET
    VISTREL_PERSISTENT_META
public:
    explicit TPopupMenu(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    ~TPopupMenu() override;

    /** Callback run when the menu is destroyed; returns a handle for RemoveFreeNotification. */
    int AddFreeNotification(std::function<void()> Callback);
    void RemoveFreeNotification(int Handle) { FFreeNotifications.erase(Handle); }

private:
    std::map<int, std::function<void()>> FFreeNotifications;
    int FNextHandle = 1;
};
