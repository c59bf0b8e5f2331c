/*
 * Takes a descriptor from the environment and closes it once, in Shown or else in the destructor;
 * -1 stands for none.
 */
#include "app/bubbletea/ShownSignal.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

ShownSignal::ShownSignal() {
    const char* named = std::getenv("BUBBLETEA_SHOWN_FD");
    if (named == nullptr) return;
    const std::string_view text = named;
    int descriptor = -1;
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), descriptor);
    // The whole text must parse: "7" passes, while "7x" stops short of the end and is refused.
    if (failed != std::errc() || end != text.data() + text.size() || descriptor < 0) {
        std::fprintf(stderr, "bubbletea: BUBBLETEA_SHOWN_FD=%s is no file descriptor\n", named);
        return;
    }
    descriptor_ = descriptor;
}

ShownSignal::~ShownSignal() {
    if (descriptor_ >= 0) close(descriptor_);
}

void ShownSignal::Shown() {
    if (descriptor_ < 0) return;
    const char shown = 1;
    if (write(descriptor_, &shown, 1) != 1) std::perror("bubbletea: BUBBLETEA_SHOWN_FD");
    close(descriptor_);
    // Keeps the destructor from closing a number the system may have reused since.
    descriptor_ = -1;
}
