// The least a program must do to put the game's window on the screen: SDL's video, a window of the
// game's size and flags, a renderer as the game asks for one, and one frame shown. The launch
// benchmark (bench/WindowBenchmarks.cpp) times it beside the game, in the same run, as the floor
// the game's own launch is measured against; it links SDL alone, so that nothing of the game's
// is loaded or run.
//   bubbletea-bare-window WIDTH HEIGHT
// With BUBBLETEA_SHOWN_FD set to an open file descriptor, writes one byte to it once the frame is
// shown, as the game does.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

void SayShown() {
    const char* fd = SDL_getenv("BUBBLETEA_SHOWN_FD");
    if (fd == nullptr) return;
    const int descriptor = std::atoi(fd);
    const char shown = 1;
    if (write(descriptor, &shown, 1) != 1) std::perror("bubbletea-bare-window: BUBBLETEA_SHOWN_FD");
    close(descriptor);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bubbletea-bare-window WIDTH HEIGHT\n");
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bubbletea-bare-window: %s\n", SDL_GetError());
        return 1;
    }
    // As the game opens it: see sdl2::GameWindow::Open.
    SDL_Window* window = SDL_CreateWindow("Bubble Tea", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (driver != nullptr && SDL_strcasecmp(driver, "software") == 0)
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_Renderer* renderer =
        window == nullptr
            ? nullptr
            : SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (renderer == nullptr) {
        std::fprintf(stderr, "bubbletea-bare-window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 43, 30, 26, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SayShown();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
