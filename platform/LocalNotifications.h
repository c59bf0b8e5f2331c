#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Device.h"
#include "platform/host/Component.h"

namespace platform {

enum class Importance { Low, Default, High };
enum class NotificationStyle { None, Popup, Heads };
enum class PrivacyMode { Private, Public, Secret };

// A channel the operating system groups notifications by; the defaults are the service's own.
struct NotificationChannelDefinition {
    std::string id;
    std::string name;
    std::string description;
    bool showsBadge = true;
    bool vibrates = true;
    bool showLights = false;
    bool highPriority = false;
    NotificationStyle style = NotificationStyle::Popup;
    PrivacyMode privacy = PrivacyMode::Public;
    std::vector<int> vibrationPattern;  // empty: the system's own
};

// A notification being built for scheduling.
struct GameNotification {
    std::string title;
    std::string body;
    LocalTime deliveryTime{};  // on the device's wall clock
    std::string smallIcon;
    std::string largeIcon;
    std::string group;
    std::optional<int> badgeNumber;
};

// A scheduled notification, as the service keeps it.
struct PendingNotification {
    GameNotification notification;
    bool reschedule = false;  // deliver again after the device restarts
};

// The local-notifications service's manager component, placed in the scene: channels,
// scheduling, cancelling and the notification tray.
class NotificationsManager : public Component {
public:
    virtual bool Initialized() const = 0;
    virtual void Initialize(const std::vector<NotificationChannelDefinition>& channels) = 0;
    virtual GameNotification CreateNotification() = 0;
    // Keeps the notification until its delivery time; the returned record stays the service's.
    virtual PendingNotification& ScheduleNotification(const GameNotification& notification) = 0;
    virtual void CancelAllNotifications() = 0;
    virtual void DismissAllNotifications() = 0;
};

}  // namespace platform
