// bubbletea-fuzz: feeds every reader of outside files (catalogue, art list, build settings, remote
// template, scenarios, the rasters the game keeps) damaged copies of the shipped files and checks
// that each input ends in a load or in a refusal, for text a clear "<file>:<line>: expected ..."
// error.
//   bubbletea-fuzz [--inputs N] [--seed S] [--reader NAME [--input K]] [--save DIR] [--resources DIR]
//                  [--verbose]
// The same seed gives the same inputs everywhere; --reader and --input read one input again.
// The numbers are whole, up to 2^63 - 1 (--inputs at least 1); a bad one is named in one line.
// Exit status: 0 with no fault, 1 with faults (listed), 2 on bad usage, 3 on a hang; a crash or
// a sanitizer report ends it with its own status.
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <limits>
#include <string>
#include <string_view>

#include "app/bubbletea-fuzz/ReaderTargets.h"
#include "app/numbers/NumberOption.h"
#include "tools/fuzz/FuzzRun.h"

namespace {

std::vector<std::string> SpliceLines(const std::vector<FuzzTarget>& targets) {
    std::vector<std::string> lines;
    for (const FuzzTarget& target : targets) {
        if (!target.text) continue;
        for (const FuzzTarget::Sample& sample : target.corpus)
            for (std::size_t start = 0; start < sample.text.size();) {
                const std::size_t end = std::min(sample.text.find('\n', start), sample.text.size());
                if (end > start) lines.push_back(sample.text.substr(start, end - start));
                start = end + 1;
            }
    }
    return lines;
}

void PrintRow(const std::string& reader, const FuzzRun::Figures& f) {
    std::cout << std::left << std::setw(10) << reader << std::right << std::setw(10) << f.inputs
              << std::setw(10) << f.loads << std::setw(10) << f.refusals << std::setw(8) << f.faults << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    FuzzRun::Options options;
    std::string resources = BUBBLETEA_RESOURCE_DIR;
    std::string reader;
    std::string badNumber;
    bool usable = true;
    for (int i = 1; i < argc && usable; ++i) {
        const std::string_view arg = argv[i];
        const bool valued = i + 1 < argc;
        if ((arg == "--inputs" || arg == "--seed" || arg == "--input") && valued) {
            const auto number = NumberOption::Whole(arg, argv[i + 1], arg == "--inputs" ? 1 : 0,
                                                    std::numeric_limits<std::int64_t>::max(), badNumber);
            if (!number) {
                std::fprintf(stderr, "bubbletea-fuzz: %s\n", badNumber.c_str());
                return 2;
            }
            const auto value = static_cast<std::uint64_t>(*number);
            if (arg == "--inputs")
                options.inputs = value;
            else if (arg == "--seed")
                options.seed = value;
            else
                options.only = value;
        } else if (arg == "--reader" && valued) {
            reader = argv[i + 1];
        } else if (arg == "--save" && valued) {
            options.saveDir = argv[i + 1];
        } else if (arg == "--resources" && valued) {
            resources = argv[i + 1];
        } else if (arg == "--verbose") {
            options.verbose = true;
            continue;
        } else {
            usable = false;
        }
        ++i;
    }
    if (!usable || (options.only && reader.empty())) {
        std::fprintf(stderr,
                     "usage: bubbletea-fuzz [--inputs N] [--seed S] [--reader NAME [--input K]] [--save DIR] "
                     "[--resources DIR] [--verbose]\n");
        return 2;
    }

    std::string error;
    const auto targets = ReaderTargets(resources, error);
    if (!targets) {
        std::fprintf(stderr, "bubbletea-fuzz: %s\n", error.c_str());
        return 1;
    }
    const Mutator mutator(SpliceLines(*targets));
    FuzzRun run(options, std::cout);

    std::cout << "seed " << options.seed << "\n"
              << std::left << std::setw(10) << "reader" << std::right << std::setw(10) << "inputs"
              << std::setw(10) << "loads" << std::setw(10) << "refusals" << std::setw(8) << "faults"
              << "\n";
    FuzzRun::Figures total;
    bool known = reader.empty();
    for (const FuzzTarget& target : *targets) {
        if (!reader.empty() && target.name != reader) continue;
        known = true;
        const FuzzRun::Figures figures = run.Run(target, mutator);
        PrintRow(target.name, figures);
        total.inputs += figures.inputs;
        total.loads += figures.loads;
        total.refusals += figures.refusals;
        total.faults += figures.faults;
    }
    if (!known) {
        std::fprintf(stderr,
                     "bubbletea-fuzz: no reader '%s' (catalogue, art, settings, remote, scenario, raster)\n",
                     reader.c_str());
        return 2;
    }
    PrintRow("all", total);
    return total.faults == 0 ? 0 : 1;
}
