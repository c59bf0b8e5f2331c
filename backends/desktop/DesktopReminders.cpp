/*
 * Connects the reminder schedule to its file and to the notifier. Restore decides, through
 * `keeping_`, whether Keep may write at all, so it has to run before the first Keep.
 */
#include "backends/desktop/DesktopReminders.h"

#include <cstdio>
#include <optional>
#include <string>

#include "backends/desktop/BrokenFile.h"

namespace desktop {

std::list<platform::PendingNotification> DesktopReminders::Restore() {
    std::string error;
    std::optional<std::list<platform::PendingNotification>> scheduled = file_.Load(error);
    if (scheduled) return std::move(*scheduled);
    std::filesystem::path aside;
    std::string notMoved;
    // False here stops the later saves, which would otherwise replace the unreadable file that is
    // still in place.
    keeping_ = BrokenFile::SetAside(file_.file(), {}, aside, notMoved);
    if (keeping_)
        std::fprintf(stderr, "bubbletea: %s; it was set aside as %s and the reminders start unscheduled\n",
                     error.c_str(), aside.c_str());
    else
        std::fprintf(stderr,
                     "bubbletea: %s; %s, so the reminders start unscheduled and are kept only while "
                     "the game runs\n",
                     error.c_str(), notMoved.c_str());
    return {};
}

void DesktopReminders::Keep(const std::list<platform::PendingNotification>& scheduled) {
    std::string error;
    // The order matters: Save is tried again at each change even after a complaint, and
    // `complained_` only silences the message.
    if (!keeping_ || file_.Save(scheduled, error) || complained_) return;
    // Once a session: a full disk would otherwise say so at every change.
    complained_ = true;
    std::fprintf(stderr, "bubbletea: %s; the reminders are kept only while the game runs\n", error.c_str());
}

void DesktopReminders::Show(const platform::GameNotification& notification) {
    notifier_.Show(notification.title, notification.body, picture_.string());
}

}  // namespace desktop
