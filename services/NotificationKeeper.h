#pragma once

#include <list>

#include "platform/LocalNotifications.h"

namespace services {

// What the notifications stand-in hands to the machine it runs on: its schedule, to keep across
// restarts, and each notification whose time came, to show to the player. The headless runs set
// none: their notifications only move to the stand-in's own tray.
class NotificationKeeper {
public:
    virtual ~NotificationKeeper() = default;
    // The whole schedule as it stands after a change.
    virtual void Keep(const std::list<platform::PendingNotification>& scheduled) = 0;
    virtual void Show(const platform::GameNotification& notification) = 0;
};

}  // namespace services
