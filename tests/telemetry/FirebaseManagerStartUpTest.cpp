#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "foundation/DataManager.h"
#include "services/LocalRemoteConfig.h"
#include "telemetry/FirebaseManager.h"
#include "tests/telemetry/FirebaseManagerFixture.h"

namespace telemetrytest {
namespace {

using platform::LogLevel;
using FetchResult = services::LocalRemoteConfig::FetchResult;

// A pattern of the lines below: '#' stands for one digit, '*' for any run of characters,
// everything else for itself.
bool Matches(std::string_view line, std::string_view pattern) {
    if (pattern.empty()) return line.empty();
    if (pattern.front() == '*') {
        for (std::size_t skip = 0; skip <= line.size(); ++skip)
            if (Matches(line.substr(skip), pattern.substr(1))) return true;
        return false;
    }
    if (line.empty()) return false;
    const bool same = pattern.front() == '#' ? std::isdigit(static_cast<unsigned char>(line.front())) != 0
                                             : pattern.front() == line.front();
    return same && Matches(line.substr(1), pattern.substr(1));
}

// Each line must match its pattern, in order, and no line is left over.
void ExpectLinesMatch(const std::vector<std::string>& lines, const std::vector<std::string>& patterns) {
    ASSERT_EQ(lines.size(), patterns.size()) << ::testing::PrintToString(lines);
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(Matches(lines[i], patterns[i]))
            << "line " << i << ": \"" << lines[i] << "\" does not match \"" << patterns[i] << "\"";
}

// The start-up lines up to the moment the fetch is out.
const std::vector<std::string> kUpToTheFetch = {
    "Enabling data collection.", "Firebase Messaging initialized.",
    "start Init RemoteConfig",   "Firebase Remote Config initialized.",
    "Set Default finish",
};

std::vector<std::string> Then(std::vector<std::string> lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// A returning player: an earlier launch stored an interval of 20 s and the first tea 3. The
// service's template says 30 s and tea 2.
struct ReturningPlayer : TelemetryGame {
    ReturningPlayer() {
        store().SetInt(kIntervalKey, 20);
        store().SetInt(kFirstTeaKey, 3);
        game.platform.services.remoteConfig.serverTemplate = {{std::string(kIntervalKey), "30"},
                                                              {std::string(kFirstTeaKey), "2"}};
    }

    void LoadCountingTheCallback() {
        Load();
        manager->loadConfigSuccess = [this] { ++callbacks; };
    }

    int callbacks = 0;
};

class FirebaseStartUpTest : public ::testing::Test, protected ReturningPlayer {};

TEST_F(FirebaseStartUpTest, AGoodStartUpRunsEveryStepInOrderOnceAndAppliesBothRemoteValues) {
    bool gateAtCollection = true;
    bool gateAtPush = false;
    game.platform.services.analytics.SetObserver([&](std::string_view type, const services::ServiceFields&) {
        trace.emplace_back(type);
        if (type == "analytics_collection") gateAtCollection = manager->FirebaseInitialized();
    });
    game.platform.services.pushMessaging.SetObserver(
        [&](std::string_view type, const services::ServiceFields&) {
            if (type == "push_token") return;
            trace.emplace_back(type);
            if (type == "push_message_handler") gateAtPush = manager->FirebaseInitialized();
        });
    Load();
    bool valuesStoredAtCallback = false;
    manager->loadConfigSuccess = [&] {
        ++callbacks;
        valuesStoredAtCallback = StoredInt(kIntervalKey) == 30 && DataManager::INDEX_FIRST_TEA() == 2;
    };

    RunUntilIdle();
    game.Frames(600);  // nothing runs it again

    EXPECT_EQ(trace, (std::vector<std::string>{
                         "analytics_dependency_check",
                         "analytics_dependency_status",
                         "analytics_collection",
                         "push_message_handler",
                         "push_token_handler",
                         "remote_set_defaults count=0",
                         "remote_fetch cache_expiration=0",
                         "remote_fetch_and_activate",
                         "remote_fetch_done outcome=completed",
                         "remote_activate",
                         "remote_fetch_and_activate_done outcome=completed",
                         "remote_activate_done outcome=completed",
                     }));
    EXPECT_FALSE(gateAtCollection) << "collection is enabled before the gate opens";
    EXPECT_TRUE(gateAtPush) << "the gate is open before push messaging is wired";
    EXPECT_TRUE(manager->FirebaseInitialized());
    EXPECT_TRUE(game.platform.services.analytics.collectionEnabled());

    // The device's clock starts at 2026-01-01 09:00 UTC; the fetch is answered 1.3 s in.
    ExpectLinesMatch(
        Lines(LogLevel::Info),
        Then(kUpToTheFetch, {"Fetch completed successfully!",
                             "Remote data loaded and ready (last fetch time 2026-01-01 09:00:01.###)."}));
    EXPECT_TRUE(Lines(LogLevel::Warning).empty());
    EXPECT_TRUE(Lines(LogLevel::Error).empty());
    for (const auto& line : game.scene().log().captured()) EXPECT_TRUE(line.dropped) << line.message;

    EXPECT_EQ(StoredInt(kIntervalKey), 30);
    EXPECT_EQ(StoredInt(kFirstTeaKey), 2);
    EXPECT_EQ(DataManager::INDEX_FIRST_TEA(), 2);
    EXPECT_EQ(store().saveCount(), 0) << "the remote values are not flushed";
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(valuesStoredAtCallback) << "the callback comes after both values are stored";
}

// Without its services the game runs on as it is: no gate, no fetch, the stored values kept.
TEST(FirebaseStartUpFailureTest, ADependencyCheckThatFailsStopsEverythingWithOneErrorLine) {
    using platform::DependencyStatus;
    for (DependencyStatus status :
         {DependencyStatus::UnavailableDisabled, DependencyStatus::UnavailableInvalid,
          DependencyStatus::UnavailableMissing, DependencyStatus::UnavailablePermission,
          DependencyStatus::UnavailableUpdaterequired, DependencyStatus::UnavailableUpdating,
          DependencyStatus::UnavailableOther}) {
        const std::string name(platform::DependencyStatusName(status));
        SCOPED_TRACE(name);
        ReturningPlayer g;
        g.game.platform.services.analytics.dependencyStatus = status;
        g.LoadCountingTheCallback();

        g.RunUntilIdle();
        g.game.Frames(300);

        EXPECT_EQ(g.Lines(LogLevel::Error),
                  std::vector<std::string>{"Could not resolve all Firebase dependencies: " + name});
        EXPECT_TRUE(g.Lines(LogLevel::Info).empty());
        EXPECT_FALSE(g.manager->FirebaseInitialized());
        EXPECT_FALSE(g.game.platform.services.analytics.collectionEnabled());
        EXPECT_EQ(g.trace, (std::vector<std::string>{"analytics_dependency_check",
                                                     "analytics_dependency_status status=" + name}))
            << "no push handlers, no remote configuration";
        EXPECT_EQ(g.StoredInt(kIntervalKey), 20);
        EXPECT_EQ(g.StoredInt(kFirstTeaKey), 3);
        EXPECT_EQ(g.callbacks, 0);
    }
}

struct FetchRow {
    FetchResult result;
    const char* what;
    std::vector<std::string> lines;  // after "Set Default finish"
};

// Only a fetch whose record says success leads to an activation and the apply step; every other
// outcome is reported and leaves the stored values as the last good launch left them.
TEST(FirebaseFetchTest, EachFetchOutcomeIsReportedAndOnlySuccessApplies) {
    const FetchRow rows[] = {
        {FetchResult::Success,
         "success",
         {"Fetch completed successfully!",
          "Remote data loaded and ready (last fetch time 2026-01-01 09:00:01.###)."}},
        // A cancelled fetch leaves the record as it was: no fetch has finished yet.
        {FetchResult::Canceled, "canceled", {"Fetch canceled.", "Latest Fetch call still pending."}},
        {FetchResult::Error, "error", {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
        // The stand-in throttles for an hour from the moment the fetch is answered, 1.3 s in.
        {FetchResult::Throttled,
         "throttled",
         {"Fetch encountered an error.", "Fetch throttled until 2026-01-01 10:00:01.###"}},
        {FetchResult::Pending,
         "pending",
         {"Fetch completed successfully!", "Latest Fetch call still pending."}},
        {FetchResult::OtherFailure, "another failure", {"Fetch encountered an error."}},
    };
    for (const FetchRow& row : rows) {
        SCOPED_TRACE(row.what);
        ReturningPlayer g;
        g.game.platform.services.remoteConfig.fetchResult = row.result;
        g.LoadCountingTheCallback();

        g.RunUntilIdle();

        ExpectLinesMatch(g.Lines(LogLevel::Info), Then(kUpToTheFetch, row.lines));
        const bool applied = row.result == FetchResult::Success;
        EXPECT_EQ(g.Calls("remote_activate"), applied ? 1 : 0);
        EXPECT_EQ(g.StoredInt(kIntervalKey), applied ? 30 : 20);
        EXPECT_EQ(g.StoredInt(kFirstTeaKey), applied ? 2 : 3);
        EXPECT_EQ(g.callbacks, applied ? 1 : 0);
        EXPECT_EQ(g.Calls("remote_fetch"), 1) << "no retry";
        EXPECT_EQ(g.Calls("remote_fetch_and_activate"), 1);
        EXPECT_TRUE(g.manager->FirebaseInitialized()) << "the gate does not depend on the fetch";
        EXPECT_TRUE(g.Lines(LogLevel::Error).empty());
    }
}

struct ApplyRow {
    const char* what;
    std::map<std::string, std::string> serverTemplate;
    int interval;  // stored afterwards
    int firstTea;
    bool callback;
    bool activationFails = false;
    bool callbackSet = true;
};

// What a successful fetch does with the values it brought, for a player who has 20 s and tea 3
// stored from an earlier launch.
TEST(FirebaseApplyTest, TheLow32BitsOfWholeNumbersAreStoredAndTheFirstBadKeyStopsTheRest) {
    const std::string I(kIntervalKey);
    const std::string T(kFirstTeaKey);
    const ApplyRow rows[] = {
        {"both keys", {{I, "30"}, {T, "2"}}, 30, 2, true},
        {"values beyond 32 bits keep their low word", {{I, "4294967311"}, {T, "4294967298"}}, 15, 2, true},
        {"negative values", {{I, "-1"}, {T, "-7"}}, -1, -7, true},
        {"the largest 64-bit value", {{I, "9223372036854775807"}, {T, "0"}}, -1, 0, true},
        {"no interval in the template", {{T, "2"}}, 20, 3, false},
        {"an interval with a fraction", {{I, "30.5"}, {T, "2"}}, 20, 3, false},
        {"an interval with a plus sign", {{I, "+30"}, {T, "2"}}, 20, 3, false},
        {"an interval with a group separator", {{I, "1,000"}, {T, "2"}}, 20, 3, false},
        {"an interval with a blank", {{I, " 30"}, {T, "2"}}, 20, 3, false},
        {"an empty interval", {{I, ""}, {T, "2"}}, 20, 3, false},
        {"an interval beyond 64 bits", {{I, "9223372036854775808"}, {T, "2"}}, 20, 3, false},
        {"no first tea in the template", {{I, "30"}}, 30, 3, false},
        {"a first tea that is not a number", {{I, "30"}, {T, "two"}}, 30, 3, false},
        // Nothing was ever active on this device, so the apply step finds nothing.
        {"the activation fails", {{I, "30"}, {T, "2"}}, 20, 3, false, true},
        {"nobody waits for the values", {{I, "30"}, {T, "2"}}, 30, 2, false, false, false},
    };
    for (const ApplyRow& row : rows) {
        SCOPED_TRACE(row.what);
        ReturningPlayer g;
        g.game.platform.services.remoteConfig.serverTemplate = row.serverTemplate;
        g.game.platform.services.remoteConfig.activationFails = row.activationFails;
        if (row.callbackSet)
            g.LoadCountingTheCallback();
        else
            g.Load();

        g.RunUntilIdle();

        const std::vector<std::string> info = g.Lines(LogLevel::Info);
        EXPECT_EQ(
            std::count_if(info.begin(), info.end(),
                          [](const std::string& l) { return l.starts_with("Remote data loaded and ready"); }),
            1)
            << "the apply step runs whatever it then finds";
        EXPECT_EQ(g.StoredInt(kIntervalKey), row.interval);
        EXPECT_EQ(g.StoredInt(kFirstTeaKey), row.firstTea);
        EXPECT_EQ(g.callbacks, row.callback ? 1 : 0);
        EXPECT_EQ(g.store().saveCount(), 0);
        EXPECT_TRUE(g.Lines(LogLevel::Error).empty());
    }
}

// An answer to a call that was already out when the manager went: allowed to arrive.
bool IsAnswer(const std::string& line) {
    return line.ends_with("_done outcome=completed") || line.starts_with("analytics_dependency_status") ||
           line.starts_with("push_message from=");
}

// The services answer long after the question; a manager gone by then must not be called back.
// (Under the address sanitizer a continuation that kept a raw pointer fails here.)
TEST(FirebaseLifetimeTest, AManagerDestroyedWhileACallIsOutHearsNothingMore) {
    const char* moments[] = {"analytics_dependency_check", "remote_set_defaults", "remote_fetch",
                             "remote_activate", "remote_activate_done"};
    for (const char* moment : moments) {
        SCOPED_TRACE(moment);
        ReturningPlayer g;
        g.LoadCountingTheCallback();
        for (int n = 0; n < 600 && g.Calls(moment) == 0; ++n) g.game.Frames(1);
        ASSERT_EQ(g.Calls(moment), 1);
        const std::size_t callsSoFar = g.trace.size();
        const bool appliedAlready = std::string_view(moment) == "remote_activate_done";

        g.game.scene().DestroyImmediate(*g.managerObject);
        g.game.platform.services.pushMessaging.Send(platform::PushMessage{"server", "come back for a boba"});
        g.RunUntilIdle();
        g.game.Frames(60);

        for (std::size_t i = callsSoFar; i < g.trace.size(); ++i)
            EXPECT_TRUE(IsAnswer(g.trace[i])) << "a new call after the manager went: " << g.trace[i];
        EXPECT_EQ(g.StoredInt(kIntervalKey), appliedAlready ? 30 : 20);
        EXPECT_EQ(g.callbacks, appliedAlready ? 1 : 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Cohort bookkeeping.

TEST_F(FirebaseManagerTest, TheLastCohortIsReadOnceAndWrittenThrough) {
    Load();
    EXPECT_EQ(manager->lastCohortLog(), -1) << "nothing stored yet";
    EXPECT_FALSE(store().values().contains("LAST_COHORT_LOG")) << "reading writes nothing";

    manager->lastCohortLog(12);
    EXPECT_EQ(StoredInt("LAST_COHORT_LOG"), 12);
    EXPECT_EQ(manager->lastCohortLog(), 12);
    EXPECT_EQ(store().saveCount(), 0);
}

TEST_F(FirebaseManagerTest, TheLastCohortIsLoadedFromTheStoreOnFirstRead) {
    store().SetInt("LAST_COHORT_LOG", 4);
    Load();
    EXPECT_EQ(manager->lastCohortLog(), 4);
    store().SetInt("LAST_COHORT_LOG", 9);
    EXPECT_EQ(manager->lastCohortLog(), 4) << "kept in memory once loaded";
}

// Kept as milliseconds from 1970-01-01 00:00 on the player's own wall clock, in decimal.
TEST_F(FirebaseManagerTest, TheFirstOpenTimeIsStoredOnceAsLocalMillisecondsAndReadsBackTheSame) {
    using namespace std::chrono;
    // 09:00 on the wall clock in a zone nine hours ahead of UTC: the local time is what counts.
    const platform::LocalTime firstOpen{local_days(year(2026) / January / 1) + hours(9)};
    game.platform.device.SetLocalTime(firstOpen, hours(9));
    Load();

    EXPECT_EQ(manager->timeFirstOpen(), firstOpen);
    EXPECT_EQ(store().GetString("KEY_FIRST_OPEN", ""), "1767258000000");
    EXPECT_EQ(store().saveCount(), 0);

    game.platform.device.SetLocalTime(firstOpen + days(3), hours(9));
    EXPECT_EQ(manager->timeFirstOpen(), firstOpen) << "the stored time wins over the clock";
    EXPECT_EQ(store().GetString("KEY_FIRST_OPEN", ""), "1767258000000");

    // Another install's time, to the millisecond, and one before 1970.
    store().SetString("KEY_FIRST_OPEN", "1741964966535");
    EXPECT_EQ(manager->timeFirstOpen(), platform::LocalTime{local_days(year(2025) / March / 14) + hours(15) +
                                                            minutes(9) + seconds(26) + milliseconds(535)});
    store().SetString("KEY_FIRST_OPEN", "-86400000");
    EXPECT_EQ(manager->timeFirstOpen(), platform::LocalTime{local_days(year(1969) / December / 31)});
}

}  // namespace
}  // namespace telemetrytest
