// bubbletea-soak: lets the monkey play one seed on the headless game with the invariants checked.
//   bubbletea-soak --seed N [--seconds S] [--out DIR] [--most-toppings N] [--resources DIR]
// Prints one line for the seed: "ok" with the frames played, or the invariant it broke, the
// runner's message and the scenario file (in DIR, default soak-failures/) that reproduces it.
// --most-toppings tightens the cup's limit, to plant a fault that the soak must report.
// The seed is a whole number up to 2^63 - 1, the seconds from 0.001 to 86400, the cup's limit
// from 0 to 41. Exit status: 0 when no invariant broke, 1 when one did or the run stopped, 2 on
// bad usage (a bad number is named in one line).
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "app/numbers/NumberOption.h"
#include "app/scenario/MonkeySoak.h"
#include "scene/GameContent.h"

namespace {

void PrintUsage() {
    std::fprintf(stderr,
                 "usage: bubbletea-soak --seed N [--seconds S] [--out DIR] [--most-toppings N] "
                 "[--resources DIR]\n");
}

}  // namespace

int main(int argc, char** argv) {
    // The seed a reproducer's "seed" line can name, so that every seed's failure replays.
    constexpr std::int64_t kMostSeed = std::numeric_limits<std::int64_t>::max();
    std::optional<std::int64_t> seed;
    std::optional<double> seconds = 60.0;
    std::optional<std::int64_t> mostToppings = InvariantChecker::Limits{}.mostToppings;
    std::string out = "soak-failures";
    std::string resources = BUBBLETEA_RESOURCE_DIR;
    std::string badNumber;
    bool usage = argc % 2 == 1;
    for (int i = 1; i + 1 < argc && usage && badNumber.empty(); i += 2) {
        const std::string_view arg = argv[i];
        const std::string_view value = argv[i + 1];
        if (arg == "--seed") {
            seed = NumberOption::Whole(arg, value, 0, kMostSeed, badNumber);
        } else if (arg == "--seconds") {
            seconds = NumberOption::Decimal(arg, value, 0.001, 86400.0, badNumber);
        } else if (arg == "--most-toppings") {
            mostToppings =
                NumberOption::Whole(arg, value, 0, InvariantChecker::Limits{}.mostToppings, badNumber);
        } else if (arg == "--out") {
            out = value;
        } else if (arg == "--resources") {
            resources = value;
        } else {
            usage = false;
        }
    }
    if (!badNumber.empty()) {
        std::fprintf(stderr, "bubbletea-soak: %s\n", badNumber.c_str());
        return 2;
    }
    if (!usage || !seed) {
        PrintUsage();
        return 2;
    }
    InvariantChecker::Limits limits;
    limits.mostToppings = static_cast<int>(*mostToppings);

    std::string error;
    const auto content = GameContent::Load(resources, error);
    if (!content) {
        std::fprintf(stderr, "bubbletea-soak: %s\n", error.c_str());
        return 1;
    }
    const MonkeySoak::Outcome outcome =
        MonkeySoak(*content, limits).Run(static_cast<std::uint64_t>(*seed), *seconds, out);
    const auto frames = static_cast<long long>(outcome.frames);
    if (!outcome.failure && outcome.error.empty()) {
        std::printf("seed %lld: ok, %lld frames\n", static_cast<long long>(*seed), frames);
        return 0;
    }
    const std::string invariant =
        outcome.failure ? outcome.failure->invariant : std::string("none (the run stopped)");
    std::printf("seed %lld: FAILED invariant %s after %lld frames: %s\n", static_cast<long long>(*seed),
                invariant.c_str(), frames, outcome.error.c_str());
    if (!outcome.reproducer.empty())
        std::printf("seed %lld: reproducer (%zu steps): %s\n", static_cast<long long>(*seed),
                    outcome.reproducerSteps, outcome.reproducer.c_str());
    return 1;
}
