#include "notifications/MobileNotificationManager.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <system_error>

namespace {

// The operating system knows a channel by the name of its member: the identifier we register
// and the group every notification of that channel carries.
std::string_view ChannelName(NotificationChannel channel) {
    switch (channel) {
        case NotificationChannel::DefaultChannel:
            return "DefaultChannel";
        case NotificationChannel::SpinFree:
            return "SpinFree";
        case NotificationChannel::DailyReward:
            return "DailyReward";
    }
    return {};
}

// Times of day are written the short way a designer types them ("9", "30", "9.5"): the
// shortest text that reads back as the same float.
std::string FloatText(float value) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string();
}

// Whole hours and minutes only: the fraction is cut toward zero, so (9.5, 0) still rings at
// 09:00. Minutes are not range-checked, which lets the scene write 09:30 as (8, 90).
std::int64_t Whole(float value) {
    return static_cast<std::int64_t>(std::trunc(static_cast<double>(value)));
}

}  // namespace

void MobileNotificationManager::InitChannels() {
    platform::NotificationsManager* manager = _manager.get();
    if (manager == nullptr) return;
    platform::NotificationChannelDefinition channel;
    channel.id = std::string(ChannelName(NotificationChannel::DefaultChannel));
    channel.name = "Quibbleton";
    channel.description = "Quibbleton notifications";
    // Everything else keeps the service's channel defaults.
    manager->Initialize({channel});
    // A fresh start owes the player nothing from an earlier run.
    manager->CancelAllNotifications();
    manager->DismissAllNotifications();
}

void MobileNotificationManager::RegisterNotification() {
    if (!_manager) return;
    // One reading of the clock for the whole batch, so every day's reminder lands on the same
    // wall-clock time.
    const platform::LocalTime now = scene().device().LocalNow();
    const auto sinceMidnight = now - std::chrono::floor<std::chrono::days>(now);
    const std::int64_t s = std::chrono::duration_cast<std::chrono::seconds>(sinceMidnight).count();
    scene().log().Info("currentSecondInDay " + std::to_string(s));
    if (notificationContents.empty()) return;

    constexpr std::int64_t kSecondsPerDay = 86400;
    for (std::int32_t day = 0; day < dayLoop; ++day) {
        for (const platform::Vector2& time : hourNotification) {
            const std::int64_t offset = Whole(time.x) * 3600 + Whole(time.y) * 60 - s;
            // Today's times that are not at least a second ahead have already passed.
            if (day == 0 && offset < 1) continue;
            const int pick = scene().random().Range(0, static_cast<int>(notificationContents.size()));
            const NotificationContent& content = notificationContents[static_cast<std::size_t>(pick)];
            // Local time carries no zone: adding seconds keeps the clock reading across a
            // daylight-saving change instead of shifting the reminder by an hour.
            const platform::LocalTime delivery = now + std::chrono::seconds(offset + day * kSecondsPerDay);
            scene().log().Info("SendNotification day " + std::to_string(day) + "," + FloatText(time.x) + "," +
                               FloatText(time.y));
            SendNotification(content.title, content.body, delivery, NotificationChannel::DefaultChannel,
                             std::nullopt, false, APP_ICON_SMALL, APP_ICON_LARGE);
        }
    }
}

void MobileNotificationManager::SendNotification(const std::string& title, const std::string& body,
                                                 platform::LocalTime deliveryTime,
                                                 NotificationChannel channelId,
                                                 std::optional<int> badgeNumber, bool reschedule,
                                                 const std::string& smallIcon, const std::string& largeIcon) {
    platform::NotificationsManager* manager = _manager.get();
    if (manager == nullptr) return;
    platform::GameNotification notification = manager->CreateNotification();
    notification.title = title;
    notification.body = body;
    notification.deliveryTime = deliveryTime;
    notification.smallIcon = smallIcon;
    notification.largeIcon = largeIcon;
    notification.group = std::string(ChannelName(channelId));
    // Without a number the notification leaves the app's badge as the system keeps it.
    if (badgeNumber.has_value()) notification.badgeNumber = badgeNumber;
    scene().log().Info("ScheduleNotification " + notification.body);
    manager->ScheduleNotification(notification).reschedule = reschedule;
}

void MobileNotificationManager::Start() {
    if (_manager && !_manager->Initialized()) InitChannels();
}

void MobileNotificationManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) return;
    platform::NotificationsManager* manager = _manager.get();
    if (manager == nullptr) return;
    if (manager->Initialized()) {
        // Back in front of the player: reminders to come back are pointless now.
        manager->CancelAllNotifications();
        manager->DismissAllNotifications();
    } else {
        // Focus can come before the first frame; whichever comes first registers the channel.
        InitChannels();
    }
}

void MobileNotificationManager::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus) {
        // Scheduled on top of whatever is pending: the resume or focus gain that follows clears
        // everything anyway.
        scene().log().Info("RegisterNotification");
        RegisterNotification();
        return;
    }
    platform::NotificationsManager* manager = _manager.get();
    if (manager == nullptr || !manager->Initialized()) return;
    scene().log().Info("CancelAllNotifications");
    manager->CancelAllNotifications();
    manager->DismissAllNotifications();
}

void MobileNotificationManager::OnApplicationQuit() {
    platform::NotificationsManager* manager = _manager.get();
    if (manager == nullptr) return;
    // Quitting replaces the batch: the player is gone, so the reminders start from now.
    manager->CancelAllNotifications();
    RegisterNotification();
}
