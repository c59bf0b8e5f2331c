/*
 * Drives the reminder scheduler through a simulated game and checks what reaches the notifications
 * service. NotificationScene builds the scene, puts in a test's times, texts and day count, and
 * records the service's calls by name. A test then sets the device clock, fires pause, focus or
 * quit, and reads the pending list, the tray or the log. A scene has to be loaded before the
 * service is touched, and the clock set before the pause, since delivery times follow from the
 * clock at that moment.
 */
#include "notifications/MobileNotificationManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host/Random.h"
#include "services/LocalNotifications.h"
#include "services/ServiceSink.h"
#include "tests/support/SceneGame.h"

namespace notificationstest {
namespace {

using Names = std::vector<std::string>;
using platform::LocalTime;
using platform::Vector2;

// Builds a wall-clock time without consulting a time zone: local_days counts days on the local
// calendar, and the time of day is added to that midnight as durations.
LocalTime At(int year, unsigned month, unsigned day, int hour, int minute, int second = 0, int millis = 0) {
    using namespace std::chrono;
    return LocalTime(
               local_days(std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day))) +
           hours(hour) + minutes(minute) + seconds(second) + milliseconds(millis);
}

// "2026-01-01 09:00:00", with the milliseconds only when there are some.
std::string Text(LocalTime t) {
    using namespace std::chrono;
    // floor gives the midnight at or before t, so t minus date is a time of day that is never
    // negative and hh_mm_ss can split it.
    const auto date = floor<days>(t);
    const year_month_day ymd{date};
    const hh_mm_ss<milliseconds> hms{t - date};
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    std::string out = text;
    if (hms.subseconds().count() != 0) {
        std::snprintf(text, sizeof text, ".%03d", static_cast<int>(hms.subseconds().count()));
        out += text;
    }
    return out;
}

// With one entry each random pick gives the same text, so tests using it can expect an exact body.
const std::vector<NotificationContent> kOneText{{"Zelmora", "Your boba misses you"}};
// Two entries share a title while the three bodies differ, so a body tells which entry was drawn
// and a title does not.
const std::vector<NotificationContent> kThreeTexts{{"Zelmora", "Your boba misses you"},
                                                   {"Tea time", "A fresh cup is waiting"},
                                                   {"Zelmora", "Shake one up!"}};

// What a test may change before the scheduler starts. In hourNotification x is the hour and y the
// minute. The defaults give 14 reminders for a pause at 08:00: two times on seven days, today
// included.
struct SceneValues {
    std::vector<Vector2> hourNotification{{9.0f, 0.0f}, {21.0f, 0.0f}};
    std::vector<NotificationContent> notificationContents = kOneText;
    std::int32_t dayLoop = 7;
    // When false, the scheduler loses its reference while the service component stays in the
    // scene, so a test can still watch it for calls.
    bool linkService = true;
};

// The reminders as the scene's builders make them (the notifications part alone): the scheduler
// with the notifications service on a child, its scene values then set to the test's before it is
// created. Every call the service takes is kept by name, in order.
class NotificationScene {
public:
    SceneGame game;
    const platform::Ref<MobileNotificationManager>& manager = game.built.notifications;
    services::LocalNotifications* service = nullptr;
    Names calls;

    // Builds the scene but runs no frame, so a test can act before the scheduler's first one. A
    // second call points service at the new scene's component and leaves calls uncleared.
    void Load(const SceneValues& setup = {}) {
        game.definition.parts = {.notifications = true};
        game.Build([&](platform::Scene&) {
            // The service is found through the scheduler's own reference, so this has to run
            // before that reference may be reset below.
            service = manager->_manager.As<services::LocalNotifications>().get();
            // Hooked up during the build so that the calls of the first frame are recorded as
            // well.
            service->SetObserver(
                [this](std::string_view type, const services::ServiceFields&) { calls.emplace_back(type); });
            manager->hourNotification = setup.hourNotification;
            manager->notificationContents = setup.notificationContents;
            manager->dayLoop = setup.dayLoop;
            if (!setup.linkService) manager->_manager.reset();
        });
    }
    // Loaded and past the first frame, with what that frame did forgotten.
    void Start(const SceneValues& setup = {}) {
        Load(setup);
        game.Frames(1);
        Forget();
    }
    void Forget() {
        calls.clear();
        game.scene().log().ClearCaptured();
    }

    void SetClock(LocalTime local, std::chrono::minutes utcOffset = std::chrono::minutes(0)) {
        game.platform.device.SetLocalTime(local, utcOffset);
    }
    void PauseAt(LocalTime local, std::chrono::minutes utcOffset = std::chrono::minutes(0)) {
        SetClock(local, utcOffset);
        game.engine.Pause(true);
    }

    // Pending delivery times in the order the service holds them, which follows the scheduling and
    // is not sorted by time.
    Names Deliveries() const {
        Names out;
        for (const auto& pending : service->scheduled())
            out.push_back(Text(pending.notification.deliveryTime));
        return out;
    }
    Names Info() { return game.Lines(platform::LogLevel::Info); }
};

// ---------------------------------------------------------------------------------------------
// The channel

TEST(MobileNotificationManager, FirstFrameRegistersTheOneChannelAndClearsTheService) {
    NotificationScene n;
    n.Load();
    n.game.Frames(1);

    // The order is part of the check: the channel is registered first, then pending reminders are
    // cancelled, then shown ones are dismissed.
    EXPECT_EQ(n.calls, (Names{"notification_channel", "notifications_cancelled", "notifications_dismissed"}));
    ASSERT_TRUE(n.service->Initialized());
    ASSERT_EQ(n.service->channels().size(), 1u);
    const platform::NotificationChannelDefinition& c = n.service->channels().front();
    EXPECT_EQ(c.id, "DefaultChannel");
    EXPECT_EQ(c.name, "Quibbleton");
    EXPECT_EQ(c.description, "Quibbleton notifications");
    EXPECT_TRUE(c.showsBadge);
    EXPECT_TRUE(c.vibrates);
    EXPECT_FALSE(c.showLights);
    EXPECT_FALSE(c.highPriority);
    EXPECT_EQ(c.style, platform::NotificationStyle::Popup);
    EXPECT_EQ(c.privacy, platform::PrivacyMode::Public);
    EXPECT_TRUE(c.vibrationPattern.empty());

    n.game.Frames(10);
    EXPECT_EQ(n.calls.size(), 3u) << "the channel is registered once, not every frame";
}

// The session, the page and the trace reach the scene's service through the backend bundle, and
// the log set on the bundle before any scene hears it: across a restart too, which places a new
// one.
TEST(MobileNotificationManager, TheBundleNamesTheServiceOfTheSceneNowLoadedAndGivesItsSink) {
    struct Kept final : services::ServiceSink {
        Names types;
        void Record(std::string_view type, const services::ServiceFields&) override {
            types.emplace_back(type);
        }
    } sink;
    NotificationScene n;
    n.game.platform.services.SetSink(&sink);
    n.Load();
    EXPECT_EQ(n.game.platform.services.notifications.get(), n.service);
    n.game.Frames(1);
    EXPECT_EQ(sink.types, n.calls);

    const services::LocalNotifications* first = n.service;
    sink.types.clear();
    n.calls.clear();
    n.Load();
    EXPECT_NE(n.service, first);
    EXPECT_EQ(n.game.platform.services.notifications.get(), n.service) << "the new scene's, not the first";
    n.game.Frames(1);
    EXPECT_EQ(sink.types,
              (Names{"notification_channel", "notifications_cancelled", "notifications_dismissed"}));

    n.game.platform.services.SetSink(nullptr);
    n.game.Frames(1);
    // A sink still attached would hear this cancel, so the count staying at 3 shows that the
    // detached one was not reached.
    n.service->CancelAllNotifications();
    EXPECT_EQ(sink.types.size(), 3u) << "a sink taken away hears nothing more";
}

// Covers the orders in which focus and the first frame can arrive. Registration happens once,
// whichever triggers it, while a later focus clears pending and shown reminders again.
TEST(MobileNotificationManager, TheChannelIsRegisteredByWhicheverComesFirst) {
    const Names clear{"notifications_cancelled", "notifications_dismissed"};
    {
        SCOPED_TRACE("focus before the first frame");
        NotificationScene n;
        n.Load();
        n.game.engine.Focus(true);
        n.game.Frames(1);
        EXPECT_EQ(n.calls, (Names{"notification_channel", clear[0], clear[1]}));
    }
    {
        SCOPED_TRACE("first frame, then focus");
        NotificationScene n;
        n.Load();
        n.game.Frames(1);
        n.game.engine.Focus(true);
        EXPECT_EQ(n.calls, (Names{"notification_channel", clear[0], clear[1], clear[0], clear[1]}));
    }
    {
        SCOPED_TRACE("service already initialised");
        NotificationScene n;
        n.Load();
        // Initialised from outside the scheduler, with no channels. Forget drops what this call
        // recorded, so the empty list below shows that the first frame leaves an initialised
        // service alone.
        n.service->Initialize({});
        n.Forget();
        n.game.Frames(1);
        EXPECT_TRUE(n.calls.empty());
        EXPECT_TRUE(n.service->channels().empty());
    }
}

// ---------------------------------------------------------------------------------------------
// The batch scheduled when the game goes to the background

struct ScheduleCase {
    // Serves as the suffix of the test's name as well as its printed form, so it has to be unique
    // in the suite and contain no spaces or punctuation.
    const char* name;
    LocalTime pausedAt;
    int utcOffsetMinutes;
    std::vector<Vector2> hourNotification;
    // Counts days starting with the day of the pause: 2 covers today and tomorrow, and zero or
    // less schedules nothing.
    std::int32_t dayLoop;
    Names deliveries;
    std::vector<NotificationContent> notificationContents = kOneText;
};

std::ostream& operator<<(std::ostream& os, const ScheduleCase& c) {
    return os << c.name;
}

class ScheduleTest : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(ScheduleTest, PauseSchedulesEveryTimeOfEveryDayStillAhead) {
    const ScheduleCase& c = GetParam();
    NotificationScene n;
    n.Start(SceneValues{c.hourNotification, c.notificationContents, c.dayLoop, true});

    n.PauseAt(c.pausedAt, std::chrono::minutes(c.utcOffsetMinutes));

    EXPECT_EQ(n.Deliveries(), c.deliveries);
    EXPECT_TRUE(n.service->displayed().empty());
}

const std::vector<Vector2> kNineAndNine{{9.0f, 0.0f}, {21.0f, 0.0f}};
const std::vector<Vector2> kNine{{9.0f, 0.0f}};

// A time counts for today only if it lies strictly after the current second of the day. Paused at
// 21:30 with 7 days, today loses both times and six days of two remain, 12 in all; at exactly
// 09:00 with 2 days, 3 remain. The whole seconds still to go are added to the present time, so
// 08:59:59.500 counts as second 32399, one short of 32400, and delivers at 09:00:00.500. Hours and
// minutes are cut separately, then summed: 9.5 becomes 9 h, 15.9 becomes 15 min, and 8 h with 90
// min gives 09:30.
INSTANTIATE_TEST_SUITE_P(
    MobileNotificationManager, ScheduleTest,
    ::testing::Values(
        ScheduleCase{
            "EveningLeavesTodayOut",
            At(2026, 1, 1, 21, 30),
            0,
            kNineAndNine,
            7,
            {"2026-01-02 09:00:00", "2026-01-02 21:00:00", "2026-01-03 09:00:00", "2026-01-03 21:00:00",
             "2026-01-04 09:00:00", "2026-01-04 21:00:00", "2026-01-05 09:00:00", "2026-01-05 21:00:00",
             "2026-01-06 09:00:00", "2026-01-06 21:00:00", "2026-01-07 09:00:00", "2026-01-07 21:00:00"}},
        ScheduleCase{
            "MorningStartsToday",
            At(2026, 1, 1, 8, 0),
            0,
            kNineAndNine,
            7,
            {"2026-01-01 09:00:00", "2026-01-01 21:00:00", "2026-01-02 09:00:00", "2026-01-02 21:00:00",
             "2026-01-03 09:00:00", "2026-01-03 21:00:00", "2026-01-04 09:00:00", "2026-01-04 21:00:00",
             "2026-01-05 09:00:00", "2026-01-05 21:00:00", "2026-01-06 09:00:00", "2026-01-06 21:00:00",
             "2026-01-07 09:00:00", "2026-01-07 21:00:00"}},
        ScheduleCase{"ExactlyAtATimeSkipsItToday",
                     At(2026, 1, 1, 9, 0),
                     0,
                     kNineAndNine,
                     2,
                     {"2026-01-01 21:00:00", "2026-01-02 09:00:00", "2026-01-02 21:00:00"}},
        ScheduleCase{
            "OneSecondAheadIsStillToday", At(2026, 1, 1, 8, 59, 59), 0, kNine, 1, {"2026-01-01 09:00:00"}},
        // 08:59:59.5 is second 32399 of the day: rounding it up would lose today's reminder.
        ScheduleCase{"SecondsOfTheDayAreCutNotRounded",
                     At(2026, 1, 1, 8, 59, 59, 500),
                     0,
                     kNine,
                     1,
                     {"2026-01-01 09:00:00.500"}},
        ScheduleCase{"FractionsAreCutAndMinutesMayOverflow",
                     At(2026, 1, 1, 6, 0),
                     0,
                     {{9.5f, 0.0f}, {8.0f, 90.0f}, {7.0f, 15.9f}},
                     1,
                     {"2026-01-01 09:00:00", "2026-01-01 09:30:00", "2026-01-01 07:15:00"}},
        ScheduleCase{
            "EachDayInArrayOrder",
            At(2026, 1, 1, 6, 0),
            0,
            {{21.0f, 0.0f}, {9.0f, 0.0f}},
            2,
            {"2026-01-01 21:00:00", "2026-01-01 09:00:00", "2026-01-02 21:00:00", "2026-01-02 09:00:00"}},
        ScheduleCase{
            "MidnightIsTomorrow", At(2026, 1, 1, 23, 59, 59), 0, {{0.0f, 0.0f}}, 2, {"2026-01-02 00:00:00"}},
        ScheduleCase{"AcrossTheMonthEnd",
                     At(2026, 1, 30, 10, 0),
                     0,
                     kNine,
                     4,
                     {"2026-01-31 09:00:00", "2026-02-01 09:00:00", "2026-02-02 09:00:00"}},
        ScheduleCase{"AcrossTheYearEnd", At(2026, 12, 31, 22, 0), 0, kNine, 2, {"2027-01-01 09:00:00"}},
        ScheduleCase{"ThroughALeapDay",
                     At(2028, 2, 28, 10, 0),
                     0,
                     kNine,
                     3,
                     {"2028-02-29 09:00:00", "2028-03-01 09:00:00"}},
        // At 08:00 in UTC+9 the UTC clock reads 23:00 of the day before: the local clock decides.
        ScheduleCase{"ByTheLocalClock",
                     At(2026, 1, 1, 8, 0),
                     9 * 60,
                     kNine,
                     2,
                     {"2026-01-01 09:00:00", "2026-01-02 09:00:00"}},
        ScheduleCase{"NoDays", At(2026, 1, 1, 8, 0), 0, kNineAndNine, 0, {}},
        ScheduleCase{"NegativeDays", At(2026, 1, 1, 8, 0), 0, kNineAndNine, -2, {}},
        ScheduleCase{"NoTimes", At(2026, 1, 1, 8, 0), 0, {}, 7, {}},
        ScheduleCase{"NoTexts", At(2026, 1, 1, 8, 0), 0, kNineAndNine, 7, {}, {}}),
    [](const ::testing::TestParamInfo<ScheduleCase>& param) { return std::string(param.param.name); });

TEST(MobileNotificationManager, EveryReminderIsBuiltTheSameWay) {
    NotificationScene n;
    n.Start(SceneValues{kNineAndNine, kThreeTexts, 7, true});
    n.PauseAt(At(2026, 1, 1, 8, 0));

    // Two times on seven days, with both of today's still ahead at 08:00. Asserted, because the
    // loop below would pass on an empty list.
    ASSERT_EQ(n.service->scheduled().size(), 14u);
    for (const platform::PendingNotification& pending : n.service->scheduled()) {
        const platform::GameNotification& g = pending.notification;
        SCOPED_TRACE(Text(g.deliveryTime));
        EXPECT_EQ(g.group, "DefaultChannel");
        EXPECT_EQ(g.smallIcon, "icon_0");
        EXPECT_EQ(g.largeIcon, "icon_1");
        EXPECT_FALSE(g.badgeNumber.has_value());
        EXPECT_FALSE(pending.reschedule);
        // Title and body come from the same entry of the list.
        EXPECT_TRUE(
            std::any_of(kThreeTexts.begin(), kThreeTexts.end(),
                        [&](const NotificationContent& c) { return c.title == g.title && c.body == g.body; }))
            << g.title << " / " << g.body;
    }
}

TEST(MobileNotificationManager, EachReminderDrawsItsTextFromTheEngineGenerator) {
    NotificationScene n;
    n.Start(SceneValues{kNineAndNine, kThreeTexts, 7, true});
    // Seeded after Start and before the pause, so the batch's draws are the first from this seed
    // and match a second generator one for one.
    n.game.scene().random().Seed(7);

    // At 21:30 both of today's times are skipped, and a skipped time draws nothing.
    n.PauseAt(At(2026, 1, 1, 21, 30));

    platform::Random expected(7);
    Names wanted;
    // Six days of two times. The upper bound of Range is exclusive, giving an index of 0 to 2. Had
    // the two skipped times drawn as well, the sequence would be shifted by two.
    for (int i = 0; i < 12; ++i)
        wanted.push_back(kThreeTexts[static_cast<std::size_t>(expected.Range(0, 3))].body);
    Names got;
    for (const auto& pending : n.service->scheduled()) got.push_back(pending.notification.body);
    EXPECT_EQ(got, wanted);
    // unique removes only neighbouring duplicates, so the bodies are sorted first; their order has
    // already been compared by then.
    std::sort(got.begin(), got.end());
    EXPECT_GT(std::unique(got.begin(), got.end()) - got.begin(), 1) << "one draw per reminder, not per batch";
}

// Day numbers in the log count from zero, so day 1 is tomorrow. The pause at 21:30:15 is second 21
// * 3600 + 30 * 60 + 15 = 77415. Today's times, 09:30 and 21:00, have passed and leave no line.
// The hour is logged as configured, 21.5, and the final line comes from the resume.
TEST(MobileNotificationManager, TheBatchIsTracedInTheLog) {
    NotificationScene n;
    n.Start(SceneValues{{{9.0f, 30.0f}, {21.5f, 0.0f}}, kOneText, 2, true});

    n.PauseAt(At(2026, 1, 1, 21, 30, 15));
    n.game.engine.Pause(false);

    EXPECT_EQ(n.Info(),
              (Names{"RegisterNotification", "currentSecondInDay 77415", "SendNotification day 1,9,30",
                     "ScheduleNotification Your boba misses you", "SendNotification day 1,21.5,0",
                     "ScheduleNotification Your boba misses you", "CancelAllNotifications"}));
}

// Calls the method directly, without a pause. The two reminders differ in each argument but the
// time, so a badge or reschedule flag carried over from the first would show in the second.
TEST(MobileNotificationManager, SendNotificationSetsBadgeAndRescheduleOnlyWhenAsked) {
    NotificationScene n;
    n.Start();
    const LocalTime when = At(2026, 3, 1, 12, 0);

    n.manager->SendNotification("Spin", "Free spin ready", when, NotificationChannel::SpinFree, 3, true, "a",
                                "b");
    n.manager->SendNotification("Gift", "Daily gift", when, NotificationChannel::DailyReward, std::nullopt,
                                false, "c", "d");

    ASSERT_EQ(n.service->scheduled().size(), 2u);
    const platform::PendingNotification& spin = n.service->scheduled().front();
    EXPECT_EQ(spin.notification.title, "Spin");
    EXPECT_EQ(spin.notification.body, "Free spin ready");
    EXPECT_EQ(spin.notification.deliveryTime, when);
    EXPECT_EQ(spin.notification.group, "SpinFree");
    EXPECT_EQ(spin.notification.smallIcon, "a");
    EXPECT_EQ(spin.notification.largeIcon, "b");
    EXPECT_EQ(spin.notification.badgeNumber, std::optional<int>(3));
    EXPECT_TRUE(spin.reschedule);
    const platform::PendingNotification& gift = n.service->scheduled().back();
    EXPECT_EQ(gift.notification.group, "DailyReward");
    EXPECT_FALSE(gift.notification.badgeNumber.has_value());
    EXPECT_FALSE(gift.reschedule);
}

// ---------------------------------------------------------------------------------------------
// Background and return

TEST(MobileNotificationManager, ADueReminderReachesTheTrayAndTheReturnClearsEverything) {
    // The two ways back into the game. The unary plus below turns each captureless lambda into a
    // plain function pointer, which gives both pairs one type so they can share an initializer
    // list.
    const auto resume = [](HeadlessGame& g) { g.engine.Pause(false); };
    const auto focus = [](HeadlessGame& g) { g.engine.Focus(true); };
    for (const auto& [name, comeBack] : {std::pair{"resume", +resume}, std::pair{"focus", +focus}}) {
        SCOPED_TRACE(name);
        NotificationScene n;
        n.Start(SceneValues{kNine, kOneText, 2, true});
        n.PauseAt(At(2026, 1, 1, 8, 59, 59));
        ASSERT_EQ(n.Deliveries(), (Names{"2026-01-01 09:00:00", "2026-01-02 09:00:00"}));

        // The wall clock moves a sixtieth of a second per frame.
        n.game.Frames(59);
        EXPECT_TRUE(n.service->displayed().empty());
        // The sixtieth frame completes the second from 08:59:59 to 09:00:00. The due reminder
        // moves from the pending list to the tray, and tomorrow's stays pending.
        n.game.Frames(1);
        ASSERT_EQ(n.service->displayed().size(), 1u);
        EXPECT_EQ(n.service->displayed().front().body, "Your boba misses you");
        EXPECT_EQ(n.Deliveries(), (Names{"2026-01-02 09:00:00"}));

        n.game.engine.Focus(false);
        EXPECT_EQ(n.service->scheduled().size(), 1u) << "losing focus leaves everything as it is";
        EXPECT_EQ(n.service->displayed().size(), 1u);

        comeBack(n.game);
        EXPECT_TRUE(n.service->scheduled().empty());
        EXPECT_TRUE(n.service->displayed().empty());
    }
}

// A pause only adds: two at 08:00 without a return leave 14 + 14 = 28 pending. Quit cancels before
// it schedules, so the 12 reminders due after 21:30 replace them; without that cancel 40 would be
// pending.
TEST(MobileNotificationManager, EveryPauseAddsABatchAndQuitReplacesThem) {
    NotificationScene n;
    n.Start();
    n.PauseAt(At(2026, 1, 1, 8, 0));
    n.PauseAt(At(2026, 1, 1, 8, 0));
    EXPECT_EQ(n.service->scheduled().size(), 28u);

    Names atQuit;
    Names callsAtQuit;
    // The state is copied inside the hook, while Quit is still running, rather than read from the
    // scene afterwards.
    n.game.engine.SetQuitHook([&](platform::Scene&) {
        atQuit = n.Deliveries();
        callsAtQuit = n.calls;
    });
    n.Forget();
    n.SetClock(At(2026, 1, 1, 21, 30));
    n.game.engine.Quit();

    EXPECT_EQ(atQuit.size(), 12u);
    ASSERT_FALSE(atQuit.empty());
    EXPECT_EQ(atQuit.front(), "2026-01-02 09:00:00");
    EXPECT_EQ(atQuit.back(), "2026-01-07 21:00:00");
    ASSERT_EQ(callsAtQuit.size(), 13u);
    EXPECT_EQ(callsAtQuit.front(), "notifications_cancelled");
    EXPECT_EQ(callsAtQuit.back(), "notification_scheduled");
}

// Load runs no frame, so the service is not yet initialised when the resume arrives, and the
// resume neither clears nor logs.
TEST(MobileNotificationManager, ResumeBeforeTheChannelIsRegisteredDoesNothing) {
    NotificationScene n;
    n.Load();
    n.game.engine.Pause(false);

    EXPECT_TRUE(n.calls.empty());
    EXPECT_EQ(n.Info(), Names{});
}

// Takes the scheduler through focus, first frame, pause, resume and quit with its reference reset.
// The observer still sits on the service component, so a call that got through would be recorded.
TEST(MobileNotificationManager, WithoutTheServiceReferenceNothingReachesTheService) {
    NotificationScene n;
    n.Load(SceneValues{kNineAndNine, kOneText, 7, false});
    // With the service linked, a pause at this time would schedule 14 reminders, so an empty batch
    // cannot explain the silence.
    n.SetClock(At(2026, 1, 1, 8, 0));

    n.game.engine.Focus(true);
    n.game.Frames(1);
    n.game.engine.Pause(true);
    n.game.engine.Pause(false);
    n.game.engine.Focus(false);
    n.game.engine.Focus(true);
    // A placeholder that makes the empty check below fail if the quit hook never runs.
    Names callsAtQuit{"not reached"};
    Names infoAtQuit;
    n.game.engine.SetQuitHook([&](platform::Scene&) {
        callsAtQuit = n.calls;
        infoAtQuit = n.Info();
    });
    n.game.engine.Quit();

    EXPECT_TRUE(callsAtQuit.empty());
    EXPECT_EQ(std::count(infoAtQuit.begin(), infoAtQuit.end(), "CancelAllNotifications"), 0);
}

}  // namespace
}  // namespace notificationstest
