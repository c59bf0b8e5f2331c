// The game. With a display it opens the window and plays; without one it says so and plays the
// headless demo session, printing what the game does as it happens.
//   bubbletea [--scenario FILE] [--screenshot FILE [--after SECONDS]] [--headless] [--json]
// --scenario plays a scenario file (in the window, or headless), --screenshot writes a PNG of the
// window after that many seconds of game time and quits, --headless plays without a window, and
// --json (headless) prints the machine-readable trace.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/bubbletea/Screenshot.h"
#include "app/bubbletea/WindowGame.h"
#include "app/bubbletea/WindowScenario.h"
#include "app/desktop/DesktopSession.h"
#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/TraceWriter.h"
#include "backends/desktop/DataFolder.h"
#include "backends/sdl2/GameWindow.h"
#include "backends/sdl2/Letterbox.h"
#include "backends/sdl2/SdlDevice.h"
#include "backends/sdl2/SdlLibrary.h"
#include "scene/GameContent.h"
#include "scene/TextFile.h"

namespace {

struct Options {
    std::optional<std::string> scenario;
    std::optional<Screenshot> screenshot;
    bool headless = false;
    TraceWriter::Format format = TraceWriter::Format::Text;
};

bool Parse(int argc, char** argv, Options& options) {
    std::optional<double> after;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--json") {
            options.format = TraceWriter::Format::JsonLines;
            options.headless = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--scenario" && hasValue) {
            options.scenario = argv[++i];
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshot = Screenshot{argv[++i], 0.0};
        } else if (arg == "--after" && hasValue) {
            char* end = nullptr;
            after = std::strtod(argv[++i], &end);
            if (end == argv[i] || *end != '\0' || !(*after >= 0.0)) return false;
        } else {
            return false;
        }
    }
    if (after && !options.screenshot) return false;
    if (options.screenshot) options.screenshot->after = after.value_or(0.0);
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

// The game a player plays keeps their progress, the services' log, the remote template and the
// reminders in the data folder; a scenario is a scripted run, which starts fresh every time.
int PlayGame(const GameContent& content, const std::string& resources, const Options& options,
             sdl2::GameWindow& window) {
    std::string error;
    const std::optional<std::string> remoteDefaults = ReadTextFile(resources + "/remote-config.txt", error);
    DesktopSession session(desktop::DataFolder::FromEnvironment(), content, remoteDefaults.value_or(""),
                           resources + "/art/cup/loading-cup.svg");
    return WindowGame::Play(content, session, window, options.screenshot);
}

int PlayInWindow(const GameContent& content, const std::string& resources, const Options& options,
                 sdl2::GameWindow& window) {
    const sdl2::Letterbox::Size size = window.drawableSize();
    std::printf("Bubble Tea: a window of %dx%d pixels on a %.0f dpi display; press H for the controls\n",
                size.width, size.height, static_cast<double>(sdl2::SdlDevice::Dpi()));
    std::fflush(stdout);
    if (!options.scenario) return PlayGame(content, resources, options, window);
    std::string error;
    const auto scenario = ScenarioParser::Load(*options.scenario, error);
    if (!scenario) {
        std::fprintf(stderr, "bubbletea: %s\n", error.c_str());
        return 1;
    }
    return WindowScenario::Play(content, *scenario, options.format, window, options.screenshot);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: bubbletea [--scenario FILE] [--screenshot FILE [--after SECONDS]] [--headless] "
                     "[--json]\n");
        return 2;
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

    const sdl2::SdlLibrary sdl;
    std::unique_ptr<sdl2::GameWindow> window =
        sdl.video() ? sdl2::GameWindow::Open(resources, error) : nullptr;
    if (window == nullptr) {
        const std::string why = sdl.video() ? error : sdl.error();
        if (options.screenshot) {
            std::fprintf(stderr, "bubbletea: no window (%s), so no screenshot\n", why.c_str());
            return 1;
        }
        std::fprintf(stderr, "bubbletea: no window (%s); playing headless\n", why.c_str());
        return PlayHeadless(*content, headlessScenario, options.format);
    }
    return PlayInWindow(*content, resources, options, *window);
}
