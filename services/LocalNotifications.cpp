/*
 * Holds the schedule in a list, moves due entries to the tray on each update, and hands the keeper
 * the schedule after a change. Scheduling, cancelling and delivering set changed_ and Flush clears
 * it, so several changes within a frame cost the keeper one call.
 */
#include "services/LocalNotifications.h"

#include <chrono>
#include <cstdio>

#include "platform/host/Scene.h"

namespace services {

namespace {
std::string Text(platform::LocalTime t) {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(t);
    // Rounding down keeps the time of day from going negative before 1970. As an example, 90061
    // seconds after the epoch is day 1 with 3661 seconds left: 1970-01-02 01:01:01.
    const auto day = std::chrono::floor<std::chrono::days>(seconds);
    const std::chrono::year_month_day ymd{day};
    const std::chrono::hh_mm_ss hms{seconds - day};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02lld:%02lld:%02lld", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<long long>(hms.hours().count()), static_cast<long long>(hms.minutes().count()),
                  static_cast<long long>(hms.seconds().count()));
    return text;
}
}  // namespace

void LocalNotifications::Initialize(const std::vector<platform::NotificationChannelDefinition>& channels) {
    channels_ = channels;
    initialized_ = true;
    for (const auto& c : channels) Report("notification_channel", {{"id", c.id}, {"name", c.name}});
}

platform::PendingNotification& LocalNotifications::ScheduleNotification(
    const platform::GameNotification& notification) {
    scheduled_.push_back(platform::PendingNotification{notification, false});
    changed_ = true;
    Report("notification_scheduled", {{"title", notification.title},
                                      {"body", notification.body},
                                      {"delivery", Text(notification.deliveryTime)},
                                      {"group", notification.group},
                                      {"small_icon", notification.smallIcon},
                                      {"large_icon", notification.largeIcon}});
    // The reference is good only until this record is delivered or cancelled, as both destroy it.
    return scheduled_.back();
}

void LocalNotifications::CancelAllNotifications() {
    Report("notifications_cancelled", {{"count", std::to_string(scheduled_.size())}});
    // Cancelling an empty schedule is no change in itself, but one still waiting for a flush must
    // not be lost.
    changed_ = changed_ || !scheduled_.empty();
    scheduled_.clear();
}

void LocalNotifications::DismissAllNotifications() {
    Report("notifications_dismissed", {{"count", std::to_string(displayed_.size())}});
    // The tray is not part of what the keeper keeps, so changed_ stays as it is.
    displayed_.clear();
}

void LocalNotifications::Update() {
    if (!scheduled_.empty()) DeliverDue(scene().device().LocalNow());
    // Runs even with nothing scheduled, because the keeper must also learn that a cancel emptied
    // the schedule.
    Flush();
}

void LocalNotifications::DeliverDue(platform::LocalTime now) {
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        // A notification due exactly at now is delivered.
        if (it->notification.deliveryTime > now) {
            ++it;
            continue;
        }
        Report("notification_delivered",
               {{"title", it->notification.title}, {"body", it->notification.body}});
        if (keeper_ != nullptr) keeper_->Show(it->notification);
        // Copied to the tray before the erase destroys the record; erase then gives the next entry
        // to check.
        displayed_.push_back(it->notification);
        it = scheduled_.erase(it);
        changed_ = true;
    }
}

void LocalNotifications::Flush() {
    if (!changed_) return;
    // Cleared even without a keeper, so one set later gets the schedule only after another change.
    changed_ = false;
    if (keeper_ != nullptr) keeper_->Keep(scheduled_);
}

}  // namespace services
