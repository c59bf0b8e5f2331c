#pragma once

#include <string>
#include <string_view>

namespace desktop {

// Shows a reminder on the desktop through the notification service (libnotify), or, where no
// notification service answers (no session bus, no notification daemon), as one line on stderr,
// so that a reminder is never lost without a trace.
class DesktopNotifier {
public:
    enum class Shown { OnDesktop, OnStderr };

    explicit DesktopNotifier(std::string applicationName);
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;
    ~DesktopNotifier();

    Shown Show(std::string_view title, std::string_view body, std::string_view icon);

private:
    std::string applicationName_;
    bool initialized_ = false;
};

}  // namespace desktop
