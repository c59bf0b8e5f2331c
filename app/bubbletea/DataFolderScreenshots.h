#pragma once

namespace sdl2 {
class GameWindow;
}

// F2 in the window game: a screenshot in the player's data folder, where the game keeps their
// other files.
class DataFolderScreenshots {
public:
    // Writes what the window drew last (call it before presenting); false, said on stderr, when
    // there is no data folder or the shot could not be written.
    static bool Save(const sdl2::GameWindow& window);
};
