#pragma once

#include <filesystem>
#include <string>

#include "platform/Device.h"

namespace sdl2 {
class GameWindow;
}

namespace overlay {

// Where the screenshots the developer takes with F2 go: the player's data folder, one PNG per
// shot, named after the moment it was taken so that shots sort in the order they were taken.
class ScreenshotFolder {
public:
    explicit ScreenshotFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // "screenshot-YYYYMMDD-HHMMSS.png" for `now`, with "-2", "-3", ... before the extension when
    // shots of the same second are already there: a shot never overwrites another.
    std::filesystem::path NextFile(platform::LocalTime now) const;
    // Writes what the window drew last (call it before presenting) and says where in one line
    // on stdout, or why not on stderr. Makes the folder when it is missing.
    bool Save(const sdl2::GameWindow& window, platform::LocalTime now) const;
    // Save in the player's data folder, named after this computer's wall clock (a scenario's
    // phone may be set to another day).
    static bool SaveInDataFolder(const sdl2::GameWindow& window);

private:
    std::filesystem::path folder_;
};

}  // namespace overlay
