/*
 * Points the standard error descriptor itself at /dev/null, so that what C libraries write is
 * caught too, and puts the saved duplicate back on destruction.
 */
#include "backends/sdl2/QuietStderr.h"

#include <cstdio>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#define BUBBLETEA_QUIET_STDERR 1
#endif

namespace sdl2 {

#ifdef BUBBLETEA_QUIET_STDERR

QuietStderr::QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int sink = open("/dev/null", O_WRONLY);
    if (saved_ < 0 || sink < 0) {
        if (sink >= 0) close(sink);
        return;
    }
    dup2(sink, STDERR_FILENO);
    close(sink);
}

QuietStderr::~QuietStderr() {
    if (saved_ < 0) return;
    // Text still buffered must go to the sink before the descriptor is restored.
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
}

#else

// Elsewhere the sound libraries keep their messages to themselves.
QuietStderr::QuietStderr() = default;
QuietStderr::~QuietStderr() = default;

#endif

}  // namespace sdl2
