#pragma once

#include <optional>

#include "app/bubbletea/Screenshot.h"
#include "scene/GameContent.h"

class DesktopSession;
namespace sdl2 {
class GameWindow;
}

// The game played in the window: the real scene on the desktop's backends, a frame per display
// refresh, until the player closes the window, on what the session keeps in the player's data
// folder. Minimising it pauses the game; reminders still come while it is minimised.
class WindowGame {
public:
    // The process's exit status: 0, or 1 when the screenshot could not be written.
    static int Play(const GameContent& content, DesktopSession& session, sdl2::GameWindow& window,
                    const std::optional<Screenshot>& shot);
};
