/*
 * Saves a picture of the window under the player's data folder, looked up afresh for each one.
 */
#include "app/bubbletea/DataFolderScreenshots.h"

#include <cstdio>
#include <optional>

#include "app/overlay/ScreenshotFolder.h"
#include "backends/desktop/DataFolder.h"

bool DataFolderScreenshots::Save(const sdl2::GameWindow& window) {
    const std::optional<desktop::DataFolder> data = desktop::DataFolder::FromEnvironment();
    if (!data) {
        std::fprintf(stderr, "bubbletea: no screenshot: neither XDG_DATA_HOME nor HOME names a folder\n");
        return false;
    }
    // The saved file's path is dropped; the caller learns only whether there is one.
    return overlay::ScreenshotFolder(data->path()).SaveNow(window).has_value();
}
