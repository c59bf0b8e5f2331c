#pragma once

#include <optional>
#include <string>
#include <vector>

// A program launched as a fresh process and timed from the moment it is spawned to the one it
// says its first frame is on the screen (BUBBLETEA_SHOWN_FD, which the game and the bare SDL
// program both write to): the whole launch as a player waits for it, the loading of the
// program's libraries before `main` included. Its standard output is dropped.
class ChildLaunch {
public:
    struct Run {
        std::vector<std::string> arguments;  // the program first
        // NAME=value settings over the benchmark's own environment.
        std::vector<std::string> environment;
        // Once shown it is asked to quit (SIGTERM, which SDL hands to the program as its window
        // closed); otherwise it quits by itself.
        bool askToQuit = false;
    };

    // The milliseconds to the first frame; none, with what went wrong in `error`, when the
    // program could not be started, ended before it said its frame was shown, or then failed.
    static std::optional<double> TimeToFirstFrame(const Run& run, std::string& error);
    // Runs it to its end without timing it; false, with why, when it fails.
    static bool RunToEnd(const Run& run, std::string& error);
};
