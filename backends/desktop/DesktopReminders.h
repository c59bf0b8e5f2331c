#pragma once

#include <filesystem>
#include <list>

#include "backends/desktop/DesktopNotifier.h"
#include "backends/desktop/ReminderFile.h"
#include "services/NotificationKeeper.h"

namespace desktop {

// The reminders on the desktop: the schedule kept in its file in the data folder, and each
// reminder whose time comes shown as a desktop notification with the game's picture.
class DesktopReminders final : public services::NotificationKeeper {
public:
    DesktopReminders(ReminderFile file, std::filesystem::path picture)
        : file_(std::move(file)), picture_(std::move(picture)), notifier_("Bubble Tea") {}

    // The schedule an earlier session kept. A file that cannot be read gives an empty schedule,
    // with one line on stderr, and is set aside before the next change replaces it; one that
    // cannot even be set aside is left as it is, and the reminders are then kept only while the
    // game runs.
    std::list<platform::PendingNotification> Restore();

    void Keep(const std::list<platform::PendingNotification>& scheduled) override;
    void Show(const platform::GameNotification& notification) override;

private:
    ReminderFile file_;
    std::filesystem::path picture_;
    DesktopNotifier notifier_;
    bool keeping_ = true;
    bool complained_ = false;
};

}  // namespace desktop
