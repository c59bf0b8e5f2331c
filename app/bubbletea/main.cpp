// The game. With a display it opens the window and plays; without one it says so and plays the
// headless demo session, printing what the game does as it happens.
//   bubbletea [--scenario FILE [--fast]] [--screenshot FILE [--after SECONDS]] [--headless] [--json]
//             [--ads-fail LIST] [--hand-held] [--help]
// --scenario plays a scenario file (in the window at real time, or as fast as the window draws
// with --fast; or headless), --screenshot writes a PNG of the window after that many seconds of
// game time (at most a day) and quits, --headless plays without a window, --json (headless)
// prints the machine-readable trace, --ads-fail makes the window game's test ads fail as a
// scenario can script them, and --hand-held starts the window in its hand-held view (the picture
// turned as the phone is; V switches it). A bad option value is named in one line, and the
// status is 2.
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/bubbletea/Screenshot.h"
#include "app/bubbletea/WindowGame.h"
#include "app/bubbletea/WindowScenario.h"
#include "app/desktop/DesktopSession.h"
#include "app/numbers/NumberOption.h"
#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/TraceWriter.h"
#include "backends/desktop/DataFolder.h"
#include "backends/sdl2/GameWindow.h"
#include "backends/sdl2/Letterbox.h"
#include "backends/sdl2/RasterPrefetch.h"
#include "backends/sdl2/SdlDevice.h"
#include "backends/sdl2/SdlLibrary.h"
#include "engine/WholeFile.h"
#include "scene/GameContent.h"
#include "services/AdFailures.h"

namespace {

struct Options {
    std::optional<std::string> scenario;
    std::optional<Screenshot> screenshot;
    bool headless = false;
    bool fast = false;
    bool help = false;
    bool handHeld = false;
    std::string adFailures;  // comma-separated, for the window game
    TraceWriter::Format format = TraceWriter::Format::Text;
};

void PrintUsage(std::FILE* to) {
    std::fprintf(
        to,
        "usage: bubbletea [--scenario FILE [--fast]] [--screenshot FILE [--after SECONDS]] [--headless]\n"
        "                 [--json] [--ads-fail LIST] [--hand-held] [--help]\n"
        "  --scenario FILE     play a scenario file (in the window at real time, or headless)\n"
        "  --fast              with --scenario in the window: as fast as the window draws\n"
        "  --screenshot FILE   write a PNG of the window after --after SECONDS of game time (0 to 86400,\n"
        "                      default 0), and quit\n"
        "  --headless          play without a window; --json prints the machine-readable trace\n"
        "  --ads-fail LIST     in the window game, the test ads fail as a scenario scripts them;\n"
        "                      LIST is comma-separated, of: %s\n"
        "  --hand-held         in the window, show the picture turned as the phone is held, not the\n"
        "                      phone's upright screen (V in the window switches between them)\n"
        "  --help              print this\n",
        services::AdFailures::Names().c_str());
}

// The longest a screenshot waits: a day of game time, the longest a scenario's step runs.
constexpr double kMostAfter = 86400.0;

// False on bad usage; `error` then holds the one line that says what was wrong, or nothing when
// the usage says it.
bool Parse(int argc, char** argv, Options& options, std::string& error) {
    std::optional<double> after;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--json") {
            options.format = TraceWriter::Format::JsonLines;
            options.headless = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--fast") {
            options.fast = true;
        } else if (arg == "--help") {
            options.help = true;
        } else if (arg == "--hand-held") {
            options.handHeld = true;
        } else if (arg == "--ads-fail" && hasValue) {
            if (!services::AdFailures::Check(argv[++i], error)) return false;
            options.adFailures += (options.adFailures.empty() ? "" : ",") + std::string(argv[i]);
        } else if (arg == "--scenario" && hasValue) {
            options.scenario = argv[++i];
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshot = Screenshot{argv[++i], 0.0};
        } else if (arg == "--after" && hasValue) {
            after = NumberOption::Decimal("--after", argv[++i], 0.0, kMostAfter, error);
            if (!after) return false;
        } else {
            return false;
        }
    }
    if ((after && !options.screenshot) || (options.fast && !options.scenario)) return false;
    if (options.screenshot) options.screenshot->after = after.value_or(0.0);
    // A scenario scripts its own ads.
    if (!options.adFailures.empty() && (options.headless || options.scenario)) {
        error = "--ads-fail is for the window game; a scenario scripts its own ads";
        return false;
    }
    if (options.handHeld && options.headless) {
        error = "--hand-held is a view of the window; the headless game has none";
        return false;
    }
    return !(options.headless && options.screenshot);
}

int PlayHeadless(const GameContent& content, const std::string& scenarioPath, TraceWriter::Format format) {
    std::string error;
    const auto scenario = ScenarioParser::Load(scenarioPath, error);
    if (!scenario) {
        std::fprintf(stderr, "bubbletea: %s\n", error.c_str());
        return 1;
    }
    std::printf("Bubble Tea, headless: %zu teas, %zu toppings, %zu backgrounds; playing %s\n",
                content.catalogue.teas().size(), content.catalogue.toppings().size(),
                content.catalogue.backgrounds().size(), scenarioPath.c_str());
    std::fflush(stdout);
    TraceWriter trace(std::cout, format);
    ScenarioRunner runner(content, trace);
    if (!runner.Run(*scenario, error)) {
        std::fprintf(stderr, "bubbletea: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// The loading screen's rasters in the data folder.
constexpr const char* kRasters = "rasters";

// The game a player plays keeps their progress, the services' log, the remote template and the
// reminders in the data folder; a scenario is a scripted run, which starts fresh every time.
int PlayGame(const GameContent& content, const std::string& resources, const Options& options,
             sdl2::GameWindow& window, const std::shared_ptr<sdl2::RasterPrefetch>& rasters) {
    std::string error;
    const std::optional<std::string> remoteDefaults =
        engine::WholeFile::Read(resources + "/remote-config.txt", error);
    DesktopSession session(desktop::DataFolder::FromEnvironment(), content, remoteDefaults.value_or(""),
                           resources + "/art/cup/loading-cup.svg");
    // The loading screen's backdrop, drawn once for the window's size, is read back at the next
    // launch; a game on a folder another game holds leaves the other's rasters alone.
    if (const std::optional<desktop::DataFolder>& folder = session.folder())
        window.KeepFirstRastersIn(folder->File(kRasters), rasters);
    else if (rasters)
        rasters->Clear();
    return WindowGame::Play(content, session, window, options.screenshot, options.adFailures);
}

int PlayInWindow(const GameContent& content, const std::string& resources, const Options& options,
                 sdl2::GameWindow& window, const std::shared_ptr<sdl2::RasterPrefetch>& rasters) {
    const sdl2::Letterbox::Size size = window.drawableSize();
    std::printf("Bubble Tea: a window of %dx%d pixels on a %.0f dpi display; press H for the controls\n",
                size.width, size.height, static_cast<double>(sdl2::SdlDevice::Dpi()));
    std::fflush(stdout);
    if (!options.scenario) return PlayGame(content, resources, options, window, rasters);
    std::string error;
    const auto scenario = ScenarioParser::Load(*options.scenario, error);
    if (!scenario) {
        std::fprintf(stderr, "bubbletea: %s\n", error.c_str());
        return 1;
    }
    return WindowScenario::Play(content, *scenario, options.format, window, options.screenshot,
                                !options.fast);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string usageError;
    if (!Parse(argc, argv, options, usageError)) {
        if (usageError.empty())
            PrintUsage(stderr);
        else
            std::fprintf(stderr, "bubbletea: %s\n", usageError.c_str());
        return 2;
    }
    if (options.help) {
        PrintUsage(stdout);
        return 0;
    }
    const std::string resources = BUBBLETEA_RESOURCE_DIR;
    std::string error;
    const auto content = GameContent::Load(resources, error);
    if (!content) {
        std::fprintf(stderr, "bubbletea: %s\n", error.c_str());
        return 1;
    }
    const std::string headlessScenario = options.scenario.value_or(resources + "/scenarios/demo.txt");
    if (options.headless) return PlayHeadless(*content, headlessScenario, options.format);

    const sdl2::SdlLibrary sdl(sdl2::SdlLibrary::Controllers::Later);
    // The rasters the last launch kept for the loading screen are read while SDL opens the window
    // and its renderer; a scenario starts fresh, without them.
    std::shared_ptr<sdl2::RasterPrefetch> rasters;
    if (const std::optional<desktop::DataFolder> folder = desktop::DataFolder::FromEnvironment();
        folder && sdl.video() && !options.scenario)
        rasters = std::make_shared<sdl2::RasterPrefetch>(folder->File(kRasters));
    std::unique_ptr<sdl2::GameWindow> window =
        sdl.video() ? sdl2::GameWindow::Open(resources, error) : nullptr;
    if (window == nullptr) {
        const std::string why = sdl.video() ? error : sdl.error();
        if (options.screenshot) {
            std::fprintf(stderr, "bubbletea: no window (%s), so no screenshot\n", why.c_str());
            return 1;
        }
        std::fprintf(
            stderr, "bubbletea: no window (%s); playing headless%s\n", why.c_str(),
            options.adFailures.empty() ? "" : ", on the demo's own ads (--ads-fail needs the window)");
        return PlayHeadless(*content, headlessScenario, options.format);
    }
    window->SetHandHeld(options.handHeld);
    return PlayInWindow(*content, resources, options, *window, rasters);
}
