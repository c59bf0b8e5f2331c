// bubbletea-scenario: plays a scenario file on the headless game and writes its trace.
//   bubbletea-scenario SCENARIO [--trace FILE] [--store FILE] [--resources DIR] [--most-toppings N]
// The trace goes to standard output unless --trace names a file. --store plays on the preference
// store kept in that file (the desktop game's SQLite store, made if missing) instead of one in
// memory: a session can start from a player's saved progress, and what it writes stays there.
// The file's folder is the run's while it plays: a game or another run holding it stops this one.
// Bad input is reported with the file, line and what was expected, and the exit status is
// non-zero. --most-toppings tightens the invariants' limit on the cup (0 to 41), to replay a
// fault the soak's tests plant on purpose. Bad usage exits with status 2, a bad number after a
// line that names it.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "app/desktop/PreferenceFile.h"
#include "app/numbers/NumberOption.h"
#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/TraceWriter.h"
#include "backends/headless/MemoryPreferenceStore.h"
#include "scene/GameContent.h"

int main(int argc, char** argv) {
    std::string scenarioPath;
    std::string tracePath;
    std::string storePath;
    std::string resources = BUBBLETEA_RESOURCE_DIR;
    InvariantChecker::Limits limits;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--trace" && i + 1 < argc) {
            tracePath = argv[++i];
        } else if (arg == "--store" && i + 1 < argc) {
            storePath = argv[++i];
        } else if (arg == "--resources" && i + 1 < argc) {
            resources = argv[++i];
        } else if (arg == "--most-toppings" && i + 1 < argc) {
            std::string error;
            const auto most =
                NumberOption::Whole(arg, argv[++i], 0, InvariantChecker::Limits{}.mostToppings, error);
            if (!most) {
                std::fprintf(stderr, "bubbletea-scenario: %s\n", error.c_str());
                return 2;
            }
            limits.mostToppings = static_cast<int>(*most);
        } else if (scenarioPath.empty() && !arg.starts_with("--")) {
            scenarioPath = arg;
        } else {
            scenarioPath.clear();
            break;
        }
    }
    if (scenarioPath.empty()) {
        std::fprintf(stderr,
                     "usage: bubbletea-scenario SCENARIO [--trace FILE] [--store FILE] [--resources DIR] "
                     "[--most-toppings N]\n");
        return 2;
    }

    std::string error;
    const auto content = GameContent::Load(resources, error);
    const auto scenario = content ? ScenarioParser::Load(scenarioPath, error) : std::nullopt;
    if (!scenario) {
        std::fprintf(stderr, "bubbletea-scenario: %s\n", error.c_str());
        return 1;
    }

    std::optional<PreferenceFile> store;
    if (!storePath.empty()) {
        store = PreferenceFile::Claim(storePath, error);
        if (!store) {
            std::fprintf(stderr, "bubbletea-scenario: %s\n", error.c_str());
            return 1;
        }
    }

    std::ofstream file;
    if (!tracePath.empty()) {
        file.open(tracePath, std::ios::binary | std::ios::trunc);
        if (!file) {
            std::fprintf(stderr, "bubbletea-scenario: %s: cannot be written\n", tracePath.c_str());
            return 1;
        }
    }
    TraceWriter trace(tracePath.empty() ? std::cout : file);
    ScenarioRunner runner(*content, trace, limits);
    if (store)
        runner.UseStore([&store](headless::MemoryPreferenceStore& preferences, std::string& failure) {
            return store->Keep(preferences, failure);
        });
    if (!runner.Run(*scenario, error)) {
        std::fprintf(stderr, "bubbletea-scenario: %s\n", error.c_str());
        return 1;
    }
    std::cout.flush();
    if (file.is_open()) file.close();
    if ((file.is_open() || !tracePath.empty()) && file.fail()) {
        std::fprintf(stderr, "bubbletea-scenario: %s: writing the trace failed\n", tracePath.c_str());
        return 1;
    }
    return std::cout.fail() ? 1 : 0;
}
