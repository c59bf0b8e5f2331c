#pragma once

#include <string>

namespace sdl2 {

// SDL for the life of this object: its video first, which the window needs, then the game
// controllers and sensors, which the game does without when they are missing.
class SdlLibrary {
public:
    SdlLibrary();
    ~SdlLibrary();
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;

    // False when there is no display to open a window on; error() says why.
    bool video() const { return video_; }
    const std::string& error() const { return error_; }

private:
    bool video_ = false;
    std::string error_;
};

}  // namespace sdl2
