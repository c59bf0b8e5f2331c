#pragma once

namespace sdl2 {

// Silences the process's standard error for the life of this object. Opening the audio device
// goes through system sound libraries (ALSA among them) that print pages of their own complaints
// when there is no sound card, as on a build server, and SDL's probe of its video drivers goes
// through Wayland's, which complains where there is no Wayland session; the game says in one line
// what it makes of it instead. Only the opening thread should run meanwhile: anything written to
// standard error in that time is lost.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace sdl2
