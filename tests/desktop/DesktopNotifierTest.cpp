#include "backends/desktop/DesktopNotifier.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace {

// The session bus a test names, put back as it was after it.
class SessionBus {
public:
    explicit SessionBus(const char* address) {
        if (const char* was = getenv(kVariable)) was_ = was;
        setenv(kVariable, address, 1);
    }
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;
    ~SessionBus() {
        if (was_)
            setenv(kVariable, was_->c_str(), 1);
        else
            unsetenv(kVariable);
    }

private:
    static constexpr const char* kVariable = "DBUS_SESSION_BUS_ADDRESS";
    std::optional<std::string> was_;
};

// Where no notification service answers (here a session bus that is not there), a reminder is a
// line on stderr with why, every time: libnotify, loaded with the first reminder, is reached, and
// says why it could not show it.
TEST(DesktopNotifierTest, WithoutANotificationServiceAReminderIsALineOnStderr) {
    const SessionBus nowhere("unix:path=/nonexistent/bubbletea-test-bus");
    desktop::DesktopNotifier notifier("Bubble Tea test");
    for (int shown = 0; shown < 2; ++shown) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(notifier.Show("Your tea", "is waiting", ""), desktop::DesktopNotifier::Shown::OnStderr);
        const std::string line = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(line.starts_with("bubbletea: reminder (the notification service")) << line;
        EXPECT_TRUE(line.ends_with("): Your tea: is waiting\n")) << line;
    }
}

}  // namespace
