#pragma once

#include <optional>

#include "app/bubbletea/Screenshot.h"
#include "scene/GameContent.h"

namespace sdl2 {
class GameWindow;
}

// The game played in the window: the real scene on the desktop's backends, a frame per display
// refresh, until the player closes the window. Minimising it pauses the game.
class WindowGame {
public:
    // The process's exit status: 0, or 1 when the screenshot could not be written.
    static int Play(const GameContent& content, sdl2::GameWindow& window,
                    const std::optional<Screenshot>& shot);
};
