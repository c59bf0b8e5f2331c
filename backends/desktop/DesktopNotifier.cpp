/*
 * Hands a reminder to libnotify, and writes it to stderr when the library cannot start or the
 * service refuses it. initialized_ records only success: a failed start is tried again at the next
 * Show, and the destructor closes the library only if it was opened.
 */
#include "backends/desktop/DesktopNotifier.h"

#include <libnotify/notify.h>

#include <cstdio>
#include <memory>
#include <utility>

namespace desktop {

namespace {

// Drops the reference that notify_notification_new gives its caller, on both ways out of Show.
struct Unref {
    void operator()(NotifyNotification* notification) const { g_object_unref(notification); }
};

void PrintReminder(std::string_view title, std::string_view body, std::string_view why) {
    const std::string line = "bubbletea: reminder (" + std::string(why) + "): " + std::string(title) + ": " +
                             std::string(body) + "\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace

DesktopNotifier::DesktopNotifier(std::string applicationName)
    : applicationName_(std::move(applicationName)) {}

DesktopNotifier::~DesktopNotifier() {
    if (initialized_) notify_uninit();
}

DesktopNotifier::Shown DesktopNotifier::Show(std::string_view title, std::string_view body,
                                             std::string_view icon) {
    // Only a reminder that is due reaches the notification service, so a session that shows
    // none never talks to the session bus.
    if (!initialized_) initialized_ = notify_init(applicationName_.c_str()) != FALSE;
    if (!initialized_) {
        PrintReminder(title, body, "no notification service");
        return Shown::OnStderr;
    }
    // The C functions need null-terminated text, which a string_view does not promise, hence the
    // copies.
    const std::string titleText(title);
    const std::string bodyText(body);
    const std::string iconText(icon);
    const std::unique_ptr<NotifyNotification, Unref> notification(notify_notification_new(
        titleText.c_str(), bodyText.c_str(), iconText.empty() ? nullptr : iconText.c_str()));
    GError* error = nullptr;
    if (notify_notification_show(notification.get(), &error) != FALSE) return Shown::OnDesktop;
    // The message belongs to the GError, so it is copied before the error is freed.
    const std::string why = error != nullptr ? std::string("the notification service: ") + error->message
                                             : std::string("the notification service refused it");
    if (error != nullptr) g_error_free(error);
    PrintReminder(title, body, why);
    return Shown::OnStderr;
}

}  // namespace desktop
