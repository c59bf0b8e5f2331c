// The game, headless for now: builds the real scene on the deterministic backend and plays the
// demo session (a DIY drink, then a normal drink and its remake), printing what the game does
// as it happens. The same code will run under the window.
//   bubbletea [--json] [--scenario FILE]
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/TraceWriter.h"
#include "scene/GameContent.h"

int main(int argc, char** argv) {
    const std::string resources = BUBBLETEA_RESOURCE_DIR;
    std::string scenarioPath = resources + "/scenarios/demo.txt";
    TraceWriter::Format format = TraceWriter::Format::Text;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--json") {
            format = TraceWriter::Format::JsonLines;
        } else if (arg == "--scenario" && i + 1 < argc) {
            scenarioPath = argv[++i];
        } else {
            std::fprintf(stderr, "usage: bubbletea [--json] [--scenario FILE]\n");
            return 2;
        }
    }

    std::string error;
    const auto content = GameContent::Load(resources, error);
    const auto scenario = content ? ScenarioParser::Load(scenarioPath, error) : std::nullopt;
    if (!scenario) {
        std::fprintf(stderr, "bubbletea: %s\n", error.c_str());
        return 1;
    }
    std::printf("Bubble Tea, headless: %zu teas, %zu toppings, %zu backgrounds; playing %s\n",
                content->catalogue.teas().size(), content->catalogue.toppings().size(),
                content->catalogue.backgrounds().size(), scenarioPath.c_str());
    std::fflush(stdout);
    TraceWriter trace(std::cout, format);
    ScenarioRunner runner(*content, trace);
    if (!runner.Run(*scenario, error)) {
        std::fprintf(stderr, "bubbletea: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
