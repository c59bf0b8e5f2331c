/*
 * Plays a named scenario from start to end within one call, gathering its trace in memory and
 * handing it to the page in a single message with the error text.
 */
#include "app/bubbletea-web/PageScenario.h"

#include <emscripten.h>

#include <algorithm>
#include <sstream>

#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/TraceWriter.h"

namespace {

// clang-format off
EM_JS(void, bubbletea_page_trace, (const char* trace, const char* error), {
    if (window.bubbletea && window.bubbletea.onTrace) window.bubbletea.onTrace(UTF8ToString(trace), UTF8ToString(error));
});
// clang-format on

}  // namespace

bool PageScenario::Named(std::string_view name) {
    // An empty name is refused too, which is what main passes for one too long for its buffer.
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

void PageScenario::Play(const GameContent& content, const std::string& resources, std::string_view name) {
    std::string error;
    // Declared ahead of the branches so that a refused name or a failed load still reaches the
    // page, with an empty trace.
    std::ostringstream out;
    if (!Named(name)) {
        error = "no scenario is named '" + std::string(name) + "'";
    } else if (const auto scenario =
                   ScenarioParser::Load(resources + "/scenarios/" + std::string(name) + ".txt", error)) {
        TraceWriter trace(out);
        ScenarioRunner runner(content, trace);
        runner.Run(*scenario, error);
    }
    bubbletea_page_trace(out.str().c_str(), error.c_str());
}
