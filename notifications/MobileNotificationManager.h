#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/SingletonDontDestroy.h"
#include "platform/LocalNotifications.h"

// A reminder text: title and body.
struct NotificationContent {
    std::string title = "Zelmora";
    std::string body;
};

enum class NotificationChannel : std::int32_t { DefaultChannel = 0, SpinFree = 1, DailyReward = 2 };

// Brings the player back: whenever the game goes to the background (or quits) it schedules a
// reminder for every configured time of day on each of the next `dayLoop` days, and whenever it
// comes back it cancels them all and clears the tray.
class MobileNotificationManager final : public SingletonDontDestroy<MobileNotificationManager> {
public:
    static constexpr const char* APP_ICON_SMALL = "icon_0";
    static constexpr const char* APP_ICON_LARGE = "icon_1";

    std::int32_t dayLoop = 7;
    std::vector<platform::Vector2> hourNotification;  // x: hour, y: minute
    std::vector<NotificationContent> notificationContents;
    // Set in the scene; while it is unset every entry point leaves the service alone.
    platform::Ref<platform::NotificationsManager> _manager;

    // Registers the one channel ("DefaultChannel") and clears whatever the service still holds.
    void InitChannels();
    // Schedules the batch: every time of day on each of the next `dayLoop` days, today's only
    // when at least a second ahead. Writes the times of its debug lines in the shortest form
    // that reads back as the same float ("9", "30", "9.5").
    void RegisterNotification();
    // Builds one notification in the channel's group and schedules it.
    void SendNotification(const std::string& title, const std::string& body, platform::LocalTime deliveryTime,
                          NotificationChannel channelId, std::optional<int> badgeNumber, bool reschedule,
                          const std::string& smallIcon, const std::string& largeIcon);

protected:
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationQuit() override;
};
