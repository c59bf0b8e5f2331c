#pragma once

#include <string>

// A picture of the window to write after `after` seconds of game time, after which the game
// quits: what the command line's --screenshot FILE --after SECONDS asks for.
struct Screenshot {
    std::string path;
    double after = 0.0;
};
