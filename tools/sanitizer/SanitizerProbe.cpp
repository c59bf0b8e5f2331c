// A program with one fault of each kind the sanitizer build must catch, chosen by the first
// argument. Its test (CheckSanitizerProbe.cmake) proves that a report ends the process with the
// sanitizers' own exit status, and that UBSan stops at the first of two faults.

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

// The arguments keep the values out of the compiler's reach, so the faults happen at run time.
int SignedOverflowTwice(int argc) {
    const int first = INT_MAX - 1 + argc;
    // stderr is unbuffered: the line shows even if the process ends right after it.
    std::fputs("after the first overflow\n", stderr);
    const int second = first + argc;
    return second;
}

// A float out of int's range turned into an int: UBSan checks it only when asked to
// (float-cast-overflow), and a reading or a stored value gone wild is how the game would meet it.
int FloatCastOverflow(int argc) {
    const float huge = 1e10f * static_cast<float>(argc);
    return static_cast<int>(huge);
}

int HeapOverflow(int argc) {
    const auto values = std::make_unique<int[]>(4);
    return values[static_cast<std::size_t>(argc) + 2];
}

void Leak() {
    void* leaked = std::malloc(64);
    std::printf("%p\n", leaked);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view fault = argc > 1 ? argv[1] : "";
    if (fault == "undefined") return SignedOverflowTwice(argc) == 0 ? 0 : 3;
    if (fault == "float-cast") return FloatCastOverflow(argc) == 0 ? 0 : 3;
    if (fault == "address") return HeapOverflow(argc) == 0 ? 0 : 3;
    if (fault == "leak") Leak();
    return 0;
}
