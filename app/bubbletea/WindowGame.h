#pragma once

#include <optional>
#include <string_view>

#include "app/bubbletea/Screenshot.h"
#include "scene/GameContent.h"

class DesktopSession;
namespace sdl2 {
class GameWindow;
}

// The game played in the window: the real scene on the desktop's backends, a frame per display
// refresh, until the player closes the window, on what the session keeps in the player's data
// folder. Minimising it pauses the game, and so does a full-screen ad, shown as a card the player
// closes; reminders still come while it is minimised.
class WindowGame {
public:
    // The process's exit status: 0, or 1 when the screenshot could not be written. The ads fail
    // as the checked `adFailures` names (services::AdFailures).
    static int Play(const GameContent& content, DesktopSession& session, sdl2::GameWindow& window,
                    const std::optional<Screenshot>& shot, std::string_view adFailures);
};
