// The game in a web page (see web/index.html, which loads it). The resource tree is packed beside
// it and mounted at /resources; there are no arguments. index.html?scenario=NAME plays the
// scenario of that name instead, for the page's tests.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/bubbletea-web/PageScenario.h"
#include "app/bubbletea-web/WebGame.h"
#include "backends/sdl2/GameWindow.h"
#include "backends/sdl2/SdlLibrary.h"
#include "scene/GameContent.h"

namespace {

// The page address's "scenario" parameter into `buffer`; its length, or -1 when there is none.
// clang-format off
EM_JS(int, bubbletea_page_scenario, (char* buffer, int size), {
    const name = new URLSearchParams(location.search).get("scenario");
    if (name === null) return -1;
    stringToUTF8(name, buffer, size);
    return lengthBytesUTF8(name);
});
// clang-format on

}  // namespace

int main() {
    const std::string resources = "/resources";
    std::string error;
    const auto content = GameContent::Load(resources, error);
    if (!content) {
        std::fprintf(stderr, "bubbletea: %s\n", error.c_str());
        return 1;
    }
    char scenario[128];
    const int named = bubbletea_page_scenario(scenario, sizeof scenario);
    if (named >= 0) {
        // A longer name than the buffer is no scenario's; it is refused whole, never cut short.
        PageScenario::Play(*content, resources, named < static_cast<int>(sizeof scenario) ? scenario : "");
        return 0;
    }
    const sdl2::SdlLibrary sdl;
    std::unique_ptr<sdl2::GameWindow> window =
        sdl.video() ? sdl2::GameWindow::Open(resources, error) : nullptr;
    if (window == nullptr) {
        std::fprintf(stderr, "bubbletea: no canvas to draw on (%s)\n",
                     sdl.video() ? error.c_str() : sdl.error().c_str());
        return 1;
    }
    std::printf("Bubble Tea: %zu teas, %zu toppings, %zu backgrounds\n", content->catalogue.teas().size(),
                content->catalogue.toppings().size(), content->catalogue.backgrounds().size());
    WebGame game(*content, *window);
    game.Run();
}
