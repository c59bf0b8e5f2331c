#pragma once

#include <list>
#include <vector>

#include "platform/LocalNotifications.h"
#include "services/NotificationKeeper.h"
#include "services/ServiceReport.h"

namespace services {

// The local-notifications service on this machine, as the manager component in the scene. It
// keeps the scheduled notifications with their delivery times and moves each to the tray when
// the device's wall clock reaches it. With a keeper, the schedule outlives the process and each
// delivered notification is shown by the machine too.
class LocalNotifications final : public platform::NotificationsManager, public Reporting {
public:
    bool Initialized() const override { return initialized_; }
    void Initialize(const std::vector<platform::NotificationChannelDefinition>& channels) override;
    platform::GameNotification CreateNotification() override { return {}; }
    platform::PendingNotification& ScheduleNotification(
        const platform::GameNotification& notification) override;
    void CancelAllNotifications() override;
    void DismissAllNotifications() override;

    // Starts from the schedule a keeper kept from an earlier session.
    void Restore(std::list<platform::PendingNotification> scheduled) { scheduled_ = std::move(scheduled); }
    // The keeper must outlive the stand-in, or be replaced by null first.
    void SetKeeper(NotificationKeeper* keeper) { keeper_ = keeper; }
    // Moves every notification due by `now` to the tray. The frames do it while the game runs;
    // while nothing runs (the window minimised) the game's loop calls it.
    void DeliverDue(platform::LocalTime now);
    // Hands the schedule to the keeper if it changed since the keeper last had it. A frame does
    // it; call it once more after the last frame.
    void Flush();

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
    NotificationKeeper* keeper_ = nullptr;
    // The game sets a scheduled record's reschedule flag after ScheduleNotification returns, so
    // the keeper gets the schedule at the next flush rather than at once.
    bool changed_ = false;
};

}  // namespace services
