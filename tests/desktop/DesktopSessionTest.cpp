#include "app/desktop/DesktopSession.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "backends/desktop/DataFolder.h"
#include "backends/desktop/ReminderFile.h"
#include "backends/desktop/ServiceLog.h"
#include "notifications/MobileNotificationManager.h"
#include "scene/TextFile.h"
#include "tests/support/SceneGame.h"
#include "tests/support/TempFolder.h"

namespace desktoptest {
namespace {

std::string ShippedTemplate() {
    std::string error;
    const std::optional<std::string> text =
        ReadTextFile(std::string(BUBBLETEA_RESOURCE_DIR) + "/remote-config.txt", error);
    EXPECT_TRUE(text) << error;
    return text.value_or("");
}

std::optional<desktop::DataFolder> FolderIn(const TempFolder& temp) {
    return desktop::DataFolder::Locate(temp.path().c_str(), nullptr);
}

std::vector<std::string> StderrLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The notification service is out of reach for the test's length, so reminders land on stderr
// rather than on the desktop of whoever runs the tests.
class NoNotificationService {
public:
    NoNotificationService() {
        if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS")) saved_ = bus;
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bubbletea-test-bus", 1);
    }
    NoNotificationService(const NoNotificationService&) = delete;
    NoNotificationService& operator=(const NoNotificationService&) = delete;
    ~NoNotificationService() {
        if (saved_)
            setenv("DBUS_SESSION_BUS_ADDRESS", saved_->c_str(), 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

private:
    std::optional<std::string> saved_;
};

TEST(DesktopSession, KeepsThePreferencesInTheDataFolderAcrossSessions) {
    TempFolder temp;
    const GameContent& content = SceneGame::Shipped();
    {
        DesktopSession session(FolderIn(temp), content, ShippedTemplate(), "");
        ASSERT_TRUE(session.preferencesOnDisk());
        session.preferences().SetInt("LEVEL_START", 3);
        session.preferences().SetString("KEY_DATA_TOPPING", ",0,1,3,4,5,7,8,9,13,2,");
    }
    DesktopSession again(FolderIn(temp), content, ShippedTemplate(), "");
    EXPECT_EQ(again.preferences().GetInt("LEVEL_START", 0), 3);
    EXPECT_EQ(again.preferences().GetString("KEY_DATA_TOPPING", ""), ",0,1,3,4,5,7,8,9,13,2,");
    EXPECT_TRUE(std::filesystem::exists(temp / "bubbletea/preferences.sqlite3"));
}

TEST(DesktopSession, PlaysOnAMemoryStoreWithOneLineWhenNoStoreCanBeKept) {
    struct Case {
        const char* name;
        std::function<std::optional<desktop::DataFolder>(const TempFolder&)> folder;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"no data folder", [](const TempFolder&) { return desktop::DataFolder::Locate(nullptr, nullptr); },
         "no data folder"},
        {"a file where the folder should be",
         [](const TempFolder& temp) {
             TempFolder::Write(temp / "bubbletea", "not a folder");
             return FolderIn(temp);
         },
         "cannot be made a folder"},
        {"a folder where the store file should be",
         [](const TempFolder& temp) {
             std::filesystem::create_directories(temp / "bubbletea/preferences.sqlite3");
             return FolderIn(temp);
         },
         "cannot keep the preferences there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const std::optional<desktop::DataFolder> folder = c.folder(temp);
        testing::internal::CaptureStderr();
        DesktopSession session(folder, SceneGame::Shipped(), ShippedTemplate(), "");
        const std::vector<std::string> said = StderrLines(testing::internal::GetCapturedStderr());
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(c.said), std::string::npos) << said[0];
        EXPECT_NE(said[0].find("stays in memory"), std::string::npos) << said[0];
        EXPECT_FALSE(session.preferencesOnDisk());
        session.preferences().SetInt("TOTAL_DRINK", 2);
        EXPECT_EQ(session.preferences().GetInt("TOTAL_DRINK", 0), 2);
    }
}

TEST(DesktopSession, ServesTheRemoteTemplateOfTheDataFolder) {
    const GameContent& content = SceneGame::Shipped();
    const std::map<std::string, std::string> shipped = content.remoteTemplate;
    ASSERT_FALSE(shipped.empty());
    struct Case {
        const char* name;
        std::optional<std::string> file;  // none: no file yet
        std::map<std::string, std::string> served;
        const char* said;  // "": nothing on stderr
    };
    const std::vector<Case> cases = {
        {"made from the shipped one", std::nullopt, shipped, ""},
        {"edited",
         "# mine\nTIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL = 30\nINDEX_FIRST_TEA = 2\n",
         {{"TIME_SHOWINTERTITIAL_NOT_SHOWINTERTITIAL", "30"}, {"INDEX_FIRST_TEA", "2"}},
         ""},
        {"a key left out", "INDEX_FIRST_TEA = 2\n", {{"INDEX_FIRST_TEA", "2"}}, ""},
        {"unreadable", "INDEX_FIRST_TEA = 2\n= 30\n", shipped, "remote-config.txt:2: expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const std::filesystem::path file = temp / "bubbletea/remote-config.txt";
        if (c.file) {
            std::filesystem::create_directories(file.parent_path());
            TempFolder::Write(file, *c.file);
        }
        testing::internal::CaptureStderr();
        DesktopSession session(FolderIn(temp), content, ShippedTemplate(), "");
        const std::vector<std::string> said = StderrLines(testing::internal::GetCapturedStderr());
        SceneGame game;
        session.Attach(game.platform.services);
        EXPECT_EQ(game.platform.services.remoteConfig.serverTemplate, c.served);
        if (*c.said == '\0') {
            EXPECT_TRUE(said.empty()) << said.front();
        } else {
            ASSERT_EQ(said.size(), 1u);
            EXPECT_NE(said[0].find(c.said), std::string::npos) << said[0];
        }
        EXPECT_EQ(TempFolder::Read(file), c.file.value_or(ShippedTemplate()))
            << "the player's file is left as it is";
    }
}

TEST(DesktopSession, LogsWhatTheStandInsReceive) {
    TempFolder temp;
    DesktopSession session(FolderIn(temp), SceneGame::Shipped(), ShippedTemplate(), "");
    SceneGame game;
    session.Attach(game.platform.services);
    game.platform.services.attribution.TrackEvent(platform::AttributionEvent{"tst0a1"});
    game.platform.services.analytics.SetUserProperty("Total_Drink", "0120");
    const std::string log = TempFolder::Read(temp / "bubbletea/services.jsonl");
    EXPECT_NE(log.find(R"("type":"attribution_event","fields":{"token":"tst0a1"})"), std::string::npos)
        << log;
    EXPECT_NE(log.find(R"("type":"user_property","fields":{"name":"Total_Drink","value":"0120"})"),
              std::string::npos)
        << log;
}

platform::LocalTime At(int hour, int minute) {
    using namespace std::chrono;
    return local_days(year(2026) / 5 / 1) + hours(hour) + minutes(minute);
}

// The game with its reminders, its scene attached to the session as the window game does.
void BuildWithReminders(SceneGame& game, DesktopSession& session) {
    game.definition.parts = {.notifications = true};
    game.Build();
    session.AttachScene(game.scene());
}

TEST(DesktopSession, RemindersOfTheBackgroundOutliveTheGameAndShowWhenTheirTimeComes) {
    NoNotificationService noService;
    TempFolder temp;
    const desktop::ReminderFile kept(temp / "bubbletea/reminders.tsv");
    std::string error;
    {
        DesktopSession session(FolderIn(temp), SceneGame::Shipped(), ShippedTemplate(), "");
        SceneGame game;
        BuildWithReminders(game, session);
        game.platform.device.SetLocalTime(At(8, 0), std::chrono::minutes(0));
        game.Frames(1);
        // Minimised at 08:00: the game schedules 09:00 and 21:00 on each of seven days, and no
        // frame runs until the window comes back.
        game.engine.Pause(true);
        session.Background(At(8, 0));
        std::optional<std::list<platform::PendingNotification>> file = kept.Load(error);
        ASSERT_TRUE(file) << error;
        ASSERT_EQ(file->size(), 14u);

        testing::internal::CaptureStderr();
        session.Background(At(9, 1));
        const std::vector<std::string> said = StderrLines(testing::internal::GetCapturedStderr());
        ASSERT_EQ(said.size(), 1u) << "the 09:00 reminder, once";
        EXPECT_NE(said[0].find("bubbletea: reminder"), std::string::npos) << said[0];
        const std::string& shown = file->front().notification.body;
        EXPECT_NE(said[0].find(shown), std::string::npos) << said[0];

        file = kept.Load(error);
        ASSERT_TRUE(file) << error;
        EXPECT_EQ(file->size(), 13u);
    }
    // The next launch starts from the kept schedule; the game then clears it at its first frame,
    // as a phone app does when it comes to the foreground.
    DesktopSession session(FolderIn(temp), SceneGame::Shipped(), ShippedTemplate(), "");
    SceneGame game;
    BuildWithReminders(game, session);
    auto* service = game.built.notifications->_manager.As<services::LocalNotifications>().get();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->scheduled().size(), 13u);
    game.Frames(1);
    EXPECT_TRUE(service->scheduled().empty());
    const std::optional<std::list<platform::PendingNotification>> file = kept.Load(error);
    ASSERT_TRUE(file) << error;
    EXPECT_TRUE(file->empty());
}

TEST(DesktopSession, KeepsTheRescheduleFlagTheGameSetsAfterScheduling) {
    TempFolder temp;
    DesktopSession session(FolderIn(temp), SceneGame::Shipped(), ShippedTemplate(), "");
    SceneGame game;
    BuildWithReminders(game, session);
    auto* service = game.built.notifications->_manager.As<services::LocalNotifications>().get();
    ASSERT_NE(service, nullptr);
    platform::GameNotification reminder = service->CreateNotification();
    reminder.deliveryTime = At(21, 0);
    service->ScheduleNotification(reminder).reschedule = true;
    session.Finish();

    std::string error;
    const auto file = desktop::ReminderFile(temp / "bubbletea/reminders.tsv").Load(error);
    ASSERT_TRUE(file) << error;
    ASSERT_EQ(file->size(), 1u);
    EXPECT_TRUE(file->front().reschedule);
}

}  // namespace
}  // namespace desktoptest
