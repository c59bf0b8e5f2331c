// bubbletea-soak: lets the monkey play one seed on the headless game with the invariants checked.
//   bubbletea-soak --seed N [--seconds S] [--out DIR] [--most-toppings N] [--resources DIR]
// Prints one line for the seed: "ok" with the frames played, or the invariant it broke, the
// runner's message and the scenario file (in DIR, default soak-failures/) that reproduces it.
// --most-toppings tightens the cup's limit, to plant a fault that the soak must report.
// Exit status: 0 when no invariant broke, 1 when one did or the run stopped, 2 on bad usage.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/scenario/MonkeySoak.h"
#include "scene/GameContent.h"

namespace {

template <class T>
bool Read(std::string_view text, T& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = 0;
    bool seedGiven = false;
    double seconds = 60.0;
    std::string out = "soak-failures";
    std::string resources = BUBBLETEA_RESOURCE_DIR;
    InvariantChecker::Limits limits;
    bool usage = true;
    for (int i = 1; i + 1 < argc && usage; i += 2) {
        const std::string_view arg = argv[i];
        const std::string_view value = argv[i + 1];
        if (arg == "--seed") {
            usage = Read(value, seed);
            seedGiven = true;
        } else if (arg == "--seconds") {
            usage = Read(value, seconds) && seconds > 0.0 && seconds <= 86400.0;
        } else if (arg == "--most-toppings") {
            usage = Read(value, limits.mostToppings);
        } else if (arg == "--out") {
            out = value;
        } else if (arg == "--resources") {
            resources = value;
        } else {
            usage = false;
        }
    }
    if (!usage || !seedGiven || argc % 2 == 0) {
        std::fprintf(stderr,
                     "usage: bubbletea-soak --seed N [--seconds S] [--out DIR] [--most-toppings N] "
                     "[--resources DIR]\n");
        return 2;
    }

    std::string error;
    const auto content = GameContent::Load(resources, error);
    if (!content) {
        std::fprintf(stderr, "bubbletea-soak: %s\n", error.c_str());
        return 1;
    }
    const MonkeySoak::Outcome outcome = MonkeySoak(*content, limits).Run(seed, seconds, out);
    const auto frames = static_cast<long long>(outcome.frames);
    if (!outcome.failure && outcome.error.empty()) {
        std::printf("seed %llu: ok, %lld frames\n", static_cast<unsigned long long>(seed), frames);
        return 0;
    }
    const std::string invariant =
        outcome.failure ? outcome.failure->invariant : std::string("none (the run stopped)");
    std::printf("seed %llu: FAILED invariant %s after %lld frames: %s\n",
                static_cast<unsigned long long>(seed), invariant.c_str(), frames, outcome.error.c_str());
    if (!outcome.reproducer.empty())
        std::printf("seed %llu: reproducer (%zu steps): %s\n", static_cast<unsigned long long>(seed),
                    outcome.reproducerSteps, outcome.reproducer.c_str());
    return 1;
}
