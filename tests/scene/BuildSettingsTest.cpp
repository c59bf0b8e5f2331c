/*
 * Checks the settings file that ships with the game and the messages for faulty settings text. The
 * first test loads the real file, so it fails when an identifier, the reminder times or the texts
 * go missing there. The second parses short texts under the name s.txt and compares the complete
 * message.
 */
#include "scene/BuildSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(BuildSettingsTest, ShippedSettingsNameEveryIdentifierAndTheReminders) {
    std::string error;
    auto settings = BuildSettings::Load(std::string(BUBBLETEA_RESOURCE_DIR) + "/settings.txt", error);
    ASSERT_TRUE(settings) << error;
    // The identifiers are checked by length alone, so a new one of the same length passes, while
    // an empty or truncated one fails.
    EXPECT_EQ(settings->adMediationAppKey.size(), 9u);
    EXPECT_EQ(settings->appOpenAdUnitId.size(), 38u);
    EXPECT_EQ(settings->attributionLevelStartToken.size(), 6u);
    EXPECT_EQ(settings->notificationDays, 7);
    ASSERT_EQ(settings->notificationTimes.size(), 2u);
    // A time is held as hour and minute, so 09:00 becomes {9, 0}.
    EXPECT_EQ(settings->notificationTimes[0], (std::pair<int, int>{9, 0}));
    ASSERT_FALSE(settings->notifications.empty());
    EXPECT_EQ(settings->notifications[0].title, "Bubble Tea");
}

TEST(BuildSettingsTest, BadLinesNameFileLineAndExpectation) {
    const std::string ids =
        "ad_mediation_app_key = k\napp_open_ad_unit_id = u\nattribution_level_start_token = t\n";
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {ids + "notification_time = 9:00",
         "s.txt:4: expected notification_time = <HH:MM>, got 'notification_time = 9:00'"},
        {ids + "notification_time = 24:00",
         "s.txt:4: expected notification_time = <HH:MM>, got 'notification_time = 24:00'"},
        {ids + "notification = no bar",
         "s.txt:4: expected notification = <title> | <body>, got 'notification = no bar'"},
        {ids + "notification_days = -1",
         "s.txt:4: expected notification_days = <days from 0 to 366>, got 'notification_days = -1'"},
        {"colour = blue",
         "s.txt:1: expected a known setting (ad_mediation_app_key, app_open_ad_unit_id, "
         "attribution_level_start_token, notification_days, notification_time, notification), got "
         "'colour = blue'"},
        {"just words", "s.txt:1: expected <setting> = <value>, got 'just words'"},
        {"ad_mediation_app_key =", "s.txt:1: expected a value after '=', got 'ad_mediation_app_key ='"},
        // What the whole file lacks is reported at its end.
        {"ad_mediation_app_key = k\n",
         "s.txt:2: expected ad_mediation_app_key, app_open_ad_unit_id and attribution_level_start_token to "
         "be "
         "set"},
        {"",
         "s.txt:1: expected ad_mediation_app_key, app_open_ad_unit_id and attribution_level_start_token to "
         "be "
         "set"},
        // Reminder times with no text to show at them.
        {ids + "notification_time = 09:00",
         "s.txt:4: expected a notification = <title> | <body> for the reminders at the notification_time "
         "lines"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(BuildSettings::Parse(c.text, "s.txt", error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
