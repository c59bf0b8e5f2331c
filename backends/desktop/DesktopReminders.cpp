/*
 * Joins the reminder file to the notifier: the schedule is read and written through file_, and a
 * due reminder goes out through notifier_. File errors end as a line on stderr and are not passed
 * to the caller.
 */
#include "backends/desktop/DesktopReminders.h"

#include <cstdio>
#include <optional>
#include <string>

namespace desktop {

std::list<platform::PendingNotification> DesktopReminders::Restore() const {
    std::string error;
    std::optional<std::list<platform::PendingNotification>> scheduled = file_.Load(error);
    if (scheduled) return std::move(*scheduled);
    std::fprintf(stderr, "bubbletea: %s; the reminders start unscheduled\n", error.c_str());
    return {};
}

void DesktopReminders::Keep(const std::list<platform::PendingNotification>& scheduled) {
    std::string error;
    // Save comes first in the test, so saving is still tried after a complaint.
    if (file_.Save(scheduled, error) || complained_) return;
    // Once a session: a full disk would otherwise say so at every change.
    complained_ = true;
    std::fprintf(stderr, "bubbletea: %s; the reminders are kept only while the game runs\n", error.c_str());
}

void DesktopReminders::Show(const platform::GameNotification& notification) {
    notifier_.Show(notification.title, notification.body, picture_.string());
}

}  // namespace desktop
