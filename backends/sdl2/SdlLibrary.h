#pragma once

#include <string>

namespace sdl2 {

// SDL for the life of this object: its video first, which the window needs, then the game
// controllers and sensors, which the game does without when they are missing.
class SdlLibrary {
public:
    // The window game opens the controllers and sensors once its first frame is shown: they
    // take a millisecond or more to list, and nothing reads them before the first frame's events.
    enum class Controllers { AtOnce, Later };

    explicit SdlLibrary(Controllers controllers = Controllers::AtOnce);
    ~SdlLibrary();
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;

    // False when there is no display to open a window on; error() says why.
    bool video() const { return video_; }
    const std::string& error() const { return error_; }
    // Opens the game controllers and sensors, left for later; once, and only with the video on.
    static void OpenControllers();

private:
    bool video_ = false;
    std::string error_;
};

}  // namespace sdl2
