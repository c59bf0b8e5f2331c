#include "backends/desktop/DesktopNotifier.h"

#include <dlfcn.h>
#include <libnotify/notify.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

namespace desktop {

namespace {

// libnotify and the GLib calls that go with it, loaded with the first reminder shown: the
// library, and GLib's, which it brings, are no part of the game's launch.
struct Notify {
    decltype(&notify_init) init = nullptr;
    decltype(&notify_uninit) uninit = nullptr;
    decltype(&notify_notification_new) notificationNew = nullptr;
    decltype(&notify_notification_show) show = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    decltype(&g_error_free) errorFree = nullptr;
};

template <typename Function>
bool Bind(void* library, const char* name, Function& function) {
    void* found = dlsym(library, name);
    static_assert(sizeof found == sizeof function);
    std::memcpy(&function, &found, sizeof function);
    return found != nullptr;
}

// None when it cannot be loaded; never unloaded, as GLib's types stay registered.
const Notify* LoadNotify() {
    static const std::optional<Notify> loaded = []() -> std::optional<Notify> {
        void* library = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
        Notify n;
        // GLib's functions are found through libnotify, which links them.
        if (library == nullptr || !Bind(library, "notify_init", n.init) ||
            !Bind(library, "notify_uninit", n.uninit) ||
            !Bind(library, "notify_notification_new", n.notificationNew) ||
            !Bind(library, "notify_notification_show", n.show) ||
            !Bind(library, "g_object_unref", n.objectUnref) || !Bind(library, "g_error_free", n.errorFree))
            return std::nullopt;
        return n;
    }();
    return loaded ? &*loaded : nullptr;
}

struct Unref {
    void operator()(NotifyNotification* notification) const { LoadNotify()->objectUnref(notification); }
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
    if (initialized_) LoadNotify()->uninit();
}

DesktopNotifier::Shown DesktopNotifier::Show(std::string_view title, std::string_view body,
                                             std::string_view icon) {
    // Only a reminder that is due reaches the notification service, so a session that shows
    // none never talks to the session bus.
    const Notify* notify = LoadNotify();
    if (!initialized_ && notify != nullptr) initialized_ = notify->init(applicationName_.c_str()) != FALSE;
    if (!initialized_) {
        PrintReminder(title, body, "no notification service");
        return Shown::OnStderr;
    }
    const std::string titleText(title);
    const std::string bodyText(body);
    const std::string iconText(icon);
    const std::unique_ptr<NotifyNotification, Unref> notification(notify->notificationNew(
        titleText.c_str(), bodyText.c_str(), iconText.empty() ? nullptr : iconText.c_str()));
    GError* error = nullptr;
    if (notify->show(notification.get(), &error) != FALSE) return Shown::OnDesktop;
    const std::string why = error != nullptr ? std::string("the notification service: ") + error->message
                                             : std::string("the notification service refused it");
    if (error != nullptr) notify->errorFree(error);
    PrintReminder(title, body, why);
    return Shown::OnStderr;
}

}  // namespace desktop
