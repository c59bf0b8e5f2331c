/*
 * Runs DesktopSession on throwaway data folders and checks what reaches the files, stderr and the
 * game's services. A session is made from a folder, the shipped content and the shipped template
 * text, and complaints about the folder come out while it is made, so stderr is captured around
 * that step. Attach or BuildWithReminders then ties it to a SceneGame, and Background and Finish
 * carry the reminders to the file or the player. A session holds its folder for as long as it
 * lives, so the inner blocks matter: they end one launch before the next begins.
 */
#include "app/desktop/DesktopSession.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop/PreferenceFile.h"
#include "backends/desktop/DataFolder.h"
#include "backends/desktop/ReminderFile.h"
#include "backends/desktop/ServiceLog.h"
#include "engine/WholeFile.h"
#include "notifications/MobileNotificationManager.h"
#include "tests/desktop/SmallTmpfs.h"
#include "tests/support/Fifo.h"
#include "tests/support/SceneGame.h"
#include "tests/support/TempFolder.h"

namespace desktoptest {
namespace {

// EXPECT and not ASSERT, because a function that returns a value cannot hold a fatal assertion.
// When the read fails the test is marked failed and goes on with an empty template.
std::string ShippedTemplate() {
    std::string error;
    const std::optional<std::string> text =
        engine::WholeFile::Read(std::string(BUBBLETEA_RESOURCE_DIR) + "/remote-config.txt", error);
    EXPECT_TRUE(text) << error;
    return text.value_or("");
}

// The temporary folder stands in for the data home and the home is null, so there is nothing to
// fall back to and the files land in "bubbletea" under it, not in the folder of whoever runs the
// tests.
std::optional<desktop::DataFolder> FolderIn(const TempFolder& temp) {
    return desktop::DataFolder::Locate(temp.path().c_str(), nullptr);
}

// A closing newline adds no empty last line: "a\nb\n" gives two lines and "" gives none. The tests
// rely on this when they take size() as the number of messages.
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
        // Copied into a string before setenv, which may invalidate the pointer getenv returned.
        if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS")) saved_ = bus;
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bubbletea-test-bus", 1);
    }
    NoNotificationService(const NoNotificationService&) = delete;
    NoNotificationService& operator=(const NoNotificationService&) = delete;
    // An empty saved_ means the variable was not set at all, so it is removed again, not left
    // behind as an empty string. The variable belongs to the whole process, so later tests would
    // otherwise inherit the dead address.
    ~NoNotificationService() {
        if (saved_)
            setenv("DBUS_SESSION_BUS_ADDRESS", saved_->c_str(), 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

private:
    std::optional<std::string> saved_;
};

// A local time on one fixed day, so the distance between two calls is exact whatever day the tests
// run: At(9, 1) is 61 minutes after At(8, 0).
platform::LocalTime At(int hour, int minute) {
    using namespace std::chrono;
    return local_days(year(2026) / 5 / 1) + hours(hour) + minutes(minute);
}

// The game with its reminders, its scene attached to the session as the window game does.
void BuildWithReminders(SceneGame& game, DesktopSession& session) {
    // The reminders are asked for before Build, which makes the scene's parts, and the scene is
    // attached only once they exist. Tests that need the other services too call Attach before
    // this.
    game.definition.parts = {.notifications = true};
    game.Build();
    session.AttachScene(game.platform.services);
}

TEST(DesktopSession, KeepsThePreferencesInTheDataFolderAcrossSessions) {
    TempFolder temp;
    const GameContent& content = SceneGame::Shipped();
    {
        // The inner block ends this session before the next one opens the folder; were it still
        // alive, the second would play in memory and read back the defaults.
        DesktopSession session(FolderIn(temp), content, ShippedTemplate(), "");
        ASSERT_TRUE(session.preferencesOnDisk());
        session.preferences().SetInt("LEVEL_START", 3);
        session.preferences().SetString("KEY_DATA_TOPPING", ",0,1,3,4,5,7,8,9,13,2,");
    }
    DesktopSession again(FolderIn(temp), content, ShippedTemplate(), "");
    // The defaults given here, 0 and "", differ from what was stored, so a lost key cannot pass
    // for a kept one.
    EXPECT_EQ(again.preferences().GetInt("LEVEL_START", 0), 3);
    EXPECT_EQ(again.preferences().GetString("KEY_DATA_TOPPING", ""), ",0,1,3,4,5,7,8,9,13,2,");
    EXPECT_TRUE(std::filesystem::exists(temp / "bubbletea/preferences.sqlite3"));
}

TEST(DesktopSession, PlaysOnAMemoryStoreWithOneLineWhenNoStoreCanBeKept) {
    struct Case {
        const char* name;
        // Takes the case's own temporary folder, so that a case can put an obstacle in it before
        // the session is made.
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
             // The data folder itself is fine here; a directory bearing the store's name is what
             // stops the file from being opened.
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
        // One line must carry both the reason and the consequence, so the same said[0] is searched
        // for each.
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(c.said), std::string::npos) << said[0];
        EXPECT_NE(said[0].find("stays in memory"), std::string::npos) << said[0];
        EXPECT_FALSE(session.preferencesOnDisk());
        session.preferences().SetInt("TOTAL_DRINK", 2);
        EXPECT_EQ(session.preferences().GetInt("TOTAL_DRINK", 0), 2);
    }
}

// Sorted because a directory is listed in no particular order, and the result is compared with a
// listing made later. Only the names directly in the folder count, not their contents.
std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Both sides of the clash run inside the test, so the process named as the holder is this one. The
// claim therefore has to hold against a second one from the same process as well.
std::string AlreadyRunning(const TempFolder& temp) {
    return "the game is already running with the folder " + (temp / "bubbletea").string() + " (process " +
           std::to_string(getpid()) + ")";
}

// The player starts the game a second time while the first still plays: the second plays on
// preferences in memory and touches nothing in the folder, so the first's progress stays its own.
TEST(DesktopSession, ASecondGameOnTheFolderPlaysInMemoryAndLeavesTheFolderAlone) {
    NoNotificationService noService;
    TempFolder temp;
    // An optional, so that the first game can be ended partway through the test with reset() while
    // the rest of the scope lives on.
    std::optional<DesktopSession> first;
    first.emplace(FolderIn(temp), SceneGame::Shipped(), ShippedTemplate(), "");
    ASSERT_TRUE(first->preferencesOnDisk());
    first->preferences().SetInt("LEVEL_START", 3);
    // Listed while the first game is open and has stored a value, so a file the second one adds or
    // removes shows up as a difference.
    const std::vector<std::string> files = NamesIn(temp / "bubbletea");
    {
        testing::internal::CaptureStderr();
        DesktopSession second(FolderIn(temp), SceneGame::Shipped(), ShippedTemplate(), "");
        const std::vector<std::string> said = StderrLines(testing::internal::GetCapturedStderr());
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(AlreadyRunning(temp)), std::string::npos) << said[0];
        EXPECT_NE(said[0].find("stays in memory"), std::string::npos) << said[0];
        EXPECT_FALSE(second.preferencesOnDisk());
        EXPECT_FALSE(second.folder()) << "nor are the rasters kept there";
        EXPECT_EQ(second.log(), nullptr);
        // A value other than the first game's 3, so a write that slipped through to the shared
        // store would be seen below.
        second.preferences().SetInt("LEVEL_START", 100);
        SceneGame game;
        second.Attach(game.platform.services);
        BuildWithReminders(game, second);
        game.Frames(1);
        // From here the second game goes through being minimised and then quitting, the steps at
        // which a session with a folder writes its reminders. This one must get through them
        // without making a file.
        game.engine.Pause(true);
        second.Background(At(8, 0));
        second.Finish();
    }
    EXPECT_EQ(NamesIn(temp / "bubbletea"), files);
    EXPECT_EQ(first->preferences().GetInt("LEVEL_START", 0), 3);
    first.reset();

    DesktopSession again(FolderIn(temp), SceneGame::Shipped(), ShippedTemplate(), "");
    EXPECT_TRUE(again.preferencesOnDisk()) << "the folder is free once the first game has quit";
    EXPECT_EQ(again.preferences().GetInt("LEVEL_START", 0), 3);
}

// A scenario run on the player's own store and the window game exclude each other whichever
// starts first, also when the run names the store through a link.
TEST(DesktopSession, TheGameAndARunOnItsStoreExcludeEachOther) {
    for (const bool throughALink : {false, true}) {
        SCOPED_TRACE(throughALink ? "through a link" : "the store itself");
        TempFolder temp;
        const std::filesystem::path store = temp / "bubbletea/preferences.sqlite3";
        std::filesystem::path named = store;
        if (throughALink) {
            named = temp / "saved.sqlite3";
            // The link is made before the store exists and dangles until the session below creates
            // the file. The claim must follow it to the real store, or the two names would count
            // as two stores.
            std::filesystem::create_symlink(store, named);
        }
        std::string error;
        {
            DesktopSession session(FolderIn(temp), SceneGame::Shipped(), ShippedTemplate(), "");
            ASSERT_TRUE(session.preferencesOnDisk());
            EXPECT_FALSE(PreferenceFile::Claim(named, error));
            EXPECT_NE(error.find(AlreadyRunning(temp)), std::string::npos) << error;
        }
        // Now the other way round: the session above has ended and freed the store, and the run
        // holds its claim until the end of this pass, so the session made next has to go without.
        const std::optional<PreferenceFile> run = PreferenceFile::Claim(named, error);
        ASSERT_TRUE(run) << error;
        testing::internal::CaptureStderr();
        DesktopSession session(FolderIn(temp), SceneGame::Shipped(), ShippedTemplate(), "");
        const std::vector<std::string> said = StderrLines(testing::internal::GetCapturedStderr());
        EXPECT_FALSE(session.preferencesOnDisk());
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(AlreadyRunning(temp)), std::string::npos) << said[0];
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
        // The player's file has to be in place before the session is made, since it is read then.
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
        // With no file at the start, the session must have written the shipped text unchanged,
        // comments included; otherwise the player's text must still be there, even when it could
        // not be read.
        EXPECT_EQ(TempFolder::Read(file), c.file.value_or(ShippedTemplate()))
            << "the player's file is left as it is";
    }
}

// A directory or a FIFO where the player's remote template belongs is named on stderr, and the
// shipped values are served; it is left where it is, not replaced.
TEST(DesktopSession, ServesTheShippedTemplateWhenTheFolderHoldsNoRegularFileForIt) {
    const GameContent& content = SceneGame::Shipped();
    ASSERT_TRUE(content.remoteTemplate.contains("INDEX_FIRST_TEA"));
    for (const bool directory : {true, false}) {
        SCOPED_TRACE(directory ? "a directory" : "a FIFO");
        TempFolder temp;
        const std::filesystem::path file = temp / "bubbletea/remote-config.txt";
        std::filesystem::create_directories(file.parent_path());
        // Opening a FIFO to read waits until someone opens it to write, so a session that simply
        // opened the file would hang. WithoutHanging runs the construction for that case.
        std::optional<Fifo> fifo;
        if (directory)
            std::filesystem::create_directory(file);
        else
            fifo.emplace(file);
        testing::internal::CaptureStderr();
        // Returns a pointer so that both ways of making the session give the same type, and the
        // session outlives the call.
        const auto made = [&] {
            return std::make_unique<DesktopSession>(FolderIn(temp), content, ShippedTemplate(), "");
        };
        const std::unique_ptr<DesktopSession> session = fifo ? fifo->WithoutHanging(made) : made();
        const std::vector<std::string> said = StderrLines(testing::internal::GetCapturedStderr());
        EXPECT_EQ(session->remoteTemplate(), content.remoteTemplate);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0],
                  "bubbletea: " + file.string() + ": cannot be read; the remote values are the shipped ones");
        // Asks for the type without opening the file, which for the FIFO could block.
        EXPECT_EQ(std::filesystem::status(file).type(),
                  directory ? std::filesystem::file_type::directory : std::filesystem::file_type::fifo);
    }
}

TEST(DesktopSession, LogsWhatTheStandInsReceive) {
    TempFolder temp;
    DesktopSession session(FolderIn(temp), SceneGame::Shipped(), ShippedTemplate(), "");
    SceneGame game;
    session.Attach(game.platform.services);
    game.platform.services.attribution.TrackEvent(platform::AttributionEvent{"tst0a1"});
    game.platform.services.analytics.SetUserProperty("Total_Drink", "0120");
    // Read while the session is still alive, so an entry has to be in the file as soon as it is
    // received, not only after quitting. The value "0120" must stay a string, or its leading zero
    // would be lost.
    const std::string log = TempFolder::Read(temp / "bubbletea/services.jsonl");
    EXPECT_NE(log.find(R"("type":"attribution_event","fields":{"token":"tst0a1"})"), std::string::npos)
        << log;
    EXPECT_NE(log.find(R"("type":"user_property","fields":{"name":"Total_Drink","value":"0120"})"),
              std::string::npos)
        << log;
}

// The game plays a frame at 08:00 and is minimised: it schedules 09:00 and 21:00 on each of
// seven days, and no frame runs until the window comes back.
void MinimiseAtEight(SceneGame& game, DesktopSession& session) {
    // The clock is set before the frame, so the game schedules from 08:00 and not from the
    // machine's time. Background gets its time as an argument, which lets a test move on later
    // without running a frame.
    game.platform.device.SetLocalTime(At(8, 0), std::chrono::minutes(0));
    game.Frames(1);
    game.engine.Pause(true);
    session.Background(At(8, 0));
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
        MinimiseAtEight(game, session);
        std::optional<std::list<platform::PendingNotification>> file = kept.Load(error);
        ASSERT_TRUE(file) << error;
        // Two reminders a day for seven days: 2 * 7 = 14.
        ASSERT_EQ(file->size(), 14u);

        testing::internal::CaptureStderr();
        // Only the first day's 09:00 has passed by 09:01, the next being 21:00, so one is shown
        // and 14 - 1 = 13 stay in the file.
        session.Background(At(9, 1));
        const std::vector<std::string> said = StderrLines(testing::internal::GetCapturedStderr());
        ASSERT_EQ(said.size(), 1u) << "the 09:00 reminder, once";
        EXPECT_NE(said[0].find("bubbletea: reminder"), std::string::npos) << said[0];
        // Refers into the list loaded before the reminder was shown, whose front is the 09:00 one.
        // It must be used before file is loaded again below, which would leave the reference
        // dangling.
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
    // Checked before the first frame, since that frame clears the schedule; the 13 can only have
    // come from the file.
    EXPECT_EQ(service->scheduled().size(), 13u);
    game.Frames(1);
    EXPECT_TRUE(service->scheduled().empty());
    const std::optional<std::list<platform::PendingNotification>> file = kept.Load(error);
    ASSERT_TRUE(file) << error;
    // The clearing reaches the file as well. Load gives an empty list here, not a failure, so a
    // file without reminders counts as readable.
    EXPECT_TRUE(file->empty());
}

// The file is replaced at the game's next change of the schedule; what it held is kept aside
// for a person to look into.
TEST(DesktopSession, SetsAsideAReminderFileItCannotReadBeforeReplacingIt) {
    NoNotificationService noService;
    TempFolder temp;
    const std::filesystem::path file = temp / "bubbletea/reminders.tsv";
    std::filesystem::create_directories(file.parent_path());
    const std::string unreadable = "2026-05-01 09:00:00.000\tnot a reminder\n";
    TempFolder::Write(file, unreadable);

    // The capture spans both making the session and attaching the scene, and the two together may
    // say just one line.
    testing::internal::CaptureStderr();
    DesktopSession session(FolderIn(temp), SceneGame::Shipped(), ShippedTemplate(), "");
    SceneGame game;
    BuildWithReminders(game, session);
    const std::vector<std::string> said = StderrLines(testing::internal::GetCapturedStderr());
    std::vector<std::filesystem::path> aside;
    // The name ends in a part the test does not know, so the copy is found by its prefix.
    for (const std::string& name : NamesIn(file.parent_path()))
        if (name.starts_with("reminders.tsv.broken-")) aside.push_back(file.parent_path() / name);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(TempFolder::Read(aside[0]), unreadable);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(file.string() + ":1: expected a reminder"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("set aside as " + aside[0].string()), std::string::npos) << said[0];

    auto* service = game.built.notifications->_manager.As<services::LocalNotifications>().get();
    ASSERT_NE(service, nullptr);
    // One new reminder makes the session write the file again; the count of 1 below shows that
    // nothing of the unreadable text came along, and the copy set aside must survive the write.
    platform::GameNotification reminder = service->CreateNotification();
    reminder.deliveryTime = At(21, 0);
    service->ScheduleNotification(reminder);
    session.Finish();
    std::string error;
    const auto kept = desktop::ReminderFile(file).Load(error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(kept->size(), 1u);
    EXPECT_EQ(TempFolder::Read(aside[0]), unreadable);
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
    // The flag is set through the returned reference, after the call that schedules. A file
    // written only during that call would miss it, so Finish has to save the schedule as it then
    // stands.
    service->ScheduleNotification(reminder).reschedule = true;
    session.Finish();

    std::string error;
    const auto file = desktop::ReminderFile(temp / "bubbletea/reminders.tsv").Load(error);
    ASSERT_TRUE(file) << error;
    ASSERT_EQ(file->size(), 1u);
    EXPECT_TRUE(file->front().reschedule);
}

// A data folder on a disk with no room left: the template and the reminders cannot be written,
// and no half-made file of theirs is left behind for the next launch to find.
TEST(DesktopSession, AFullDiskLeavesNoTemporaryFilesInTheDataFolder) {
    NoNotificationService noService;
    SmallTmpfs disk(256 * 1024);
    // Mounting a file system may not be permitted where the tests run, so the test is skipped with
    // the reason instead of failing.
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const std::filesystem::path data = disk.path() / "bubbletea";
    // Made before the disk is filled, so what fails later is writing the files and not making
    // their folder.
    std::filesystem::create_directories(data);
    ASSERT_TRUE(disk.Fill());
    // Captured from before the session until after its end, so lines from any stage of its life
    // count.
    testing::internal::CaptureStderr();
    {
        DesktopSession session(desktop::DataFolder::Locate(disk.path().c_str(), nullptr),
                               SceneGame::Shipped(), ShippedTemplate(), "");
        SceneGame game;
        BuildWithReminders(game, session);
        MinimiseAtEight(game, session);
        session.Finish();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("remote-config.txt: cannot be written: No space left on device"), std::string::npos)
        << said;
    EXPECT_NE(said.find("reminders.tsv: cannot be written: No space left on device"), std::string::npos)
        << said;
    std::vector<std::string> left;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(data))
        if (entry.path().extension() == ".new") left.push_back(entry.path().filename().string());
    EXPECT_TRUE(left.empty()) << left.front();
    // A file that exists is taken as the player's own and left alone, so an empty or cut-off one
    // would stand in for the shipped values at later launches.
    EXPECT_FALSE(std::filesystem::exists(data / "remote-config.txt")) << "made again at the next launch";
}

}  // namespace
}  // namespace desktoptest
