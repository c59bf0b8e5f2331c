#pragma once

// Tells whoever launched the game that its first frame is on the screen: with BUBBLETEA_SHOWN_FD
// set to a file descriptor the game inherited, one byte is written to it and it is closed. The
// launch benchmark (bench/WindowBenchmarks.cpp) times the game's start by it, from outside the
// process, as it times a bare SDL program's; without the variable it does nothing.
class ShownSignal {
public:
    ShownSignal();
    ShownSignal(const ShownSignal&) = delete;
    ShownSignal& operator=(const ShownSignal&) = delete;
    ~ShownSignal();

    // The first call writes the byte; later ones do nothing.
    void Shown();

private:
    int descriptor_ = -1;
};
