#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/Device.h"

namespace sdl2 {
class GameWindow;
}

namespace overlay {

// Where the screenshots the developer takes with F2 go: one PNG per shot, named after the moment
// it was taken so that shots sort in the order they were taken. The window game keeps them in
// the player's data folder; the page in a folder of its own file system, from which it hands
// each to the browser as a download.
class ScreenshotFolder {
public:
    explicit ScreenshotFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // "screenshot-YYYYMMDD-HHMMSS.png" for `now`, with "-2", "-3", ... before the extension when
    // shots of the same second are already there: a shot never overwrites another.
    std::filesystem::path NextFile(platform::LocalTime now) const;
    // Writes what the window drew last (call it before presenting) and says where in one line
    // on stdout, or why not on stderr; the file written, or none. Makes the folder when it is
    // missing.
    std::optional<std::filesystem::path> Save(const sdl2::GameWindow& window, platform::LocalTime now) const;
    // Save, named after this computer's wall clock (a scenario's phone may be set to another day).
    std::optional<std::filesystem::path> SaveNow(const sdl2::GameWindow& window) const;

private:
    std::filesystem::path folder_;
};

}  // namespace overlay
