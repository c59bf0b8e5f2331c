#pragma once

#include <list>
#include <vector>

#include "platform/LocalNotifications.h"
#include "services/ServiceReport.h"

namespace services {

// The local-notifications service on this machine, as the manager component in the scene. It
// keeps the scheduled notifications with their delivery times and moves each to the tray when
// the device's wall clock reaches it.
class LocalNotifications final : public platform::NotificationsManager, public Reporting {
public:
    bool Initialized() const override { return initialized_; }
    void Initialize(const std::vector<platform::NotificationChannelDefinition>& channels) override;
    platform::GameNotification CreateNotification() override { return {}; }
    platform::PendingNotification& ScheduleNotification(
        const platform::GameNotification& notification) override;
    void CancelAllNotifications() override;
    void DismissAllNotifications() override;

    const std::vector<platform::NotificationChannelDefinition>& channels() const { return channels_; }
    // Stable addresses: the game may still hold the record it got back when scheduling.
    const std::list<platform::PendingNotification>& scheduled() const { return scheduled_; }
    const std::vector<platform::GameNotification>& displayed() const { return displayed_; }

protected:
    void Update() override;

private:
    bool initialized_ = false;
    std::vector<platform::NotificationChannelDefinition> channels_;
    std::list<platform::PendingNotification> scheduled_;
    std::vector<platform::GameNotification> displayed_;
};

}  // namespace services
