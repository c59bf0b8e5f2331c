// The game in a web page (see web/index.html, which loads it). The resource tree is packed beside
// it and mounted at /resources; there are no arguments.
#include <cstdio>
#include <memory>
#include <string>

#include "app/bubbletea-web/WebGame.h"
#include "backends/sdl2/GameWindow.h"
#include "backends/sdl2/SdlLibrary.h"
#include "scene/GameContent.h"

int main() {
    const std::string resources = "/resources";
    std::string error;
    const auto content = GameContent::Load(resources, error);
    if (!content) {
        std::fprintf(stderr, "bubbletea: %s\n", error.c_str());
        return 1;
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
