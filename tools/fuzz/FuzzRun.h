#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "tools/fuzz/FuzzTarget.h"
#include "tools/fuzz/Mutator.h"

// Feeds one reader its inputs and judges each: the reader must return, with a value the game can
// use or with a refusal; a reader of text refuses with an error "<file>:<line>: expected ..."
// naming a line of the input, short and free of control bytes. An exception escaping is a fault
// like the others; a crash or a sanitizer report ends the process, and a hang is the watchdog's to
// report.
class FuzzRun {
public:
    struct Options {
        std::uint64_t seed = 1;
        std::uint64_t inputs = 1000;        // per reader
        std::optional<std::uint64_t> only;  // just this input, to reproduce a fault
        std::string saveDir;                // where faulty inputs are written, when set
        bool verbose = false;               // names each input before it is read
        int hangSeconds = 20;               // one input read for longer is a hang
    };
    struct Figures {
        std::uint64_t inputs = 0;
        std::uint64_t loads = 0;
        std::uint64_t refusals = 0;
        std::uint64_t faults = 0;
    };

    FuzzRun(Options options, std::ostream& report) : options_(std::move(options)), report_(report) {}

    Figures Run(const FuzzTarget& target, const Mutator& mutator);

    // Input `index` of `target`, made from the seed alone. The first inputs are the shipped files
    // as they are, which must load.
    static FuzzTarget::Sample Input(const FuzzTarget& target, const Mutator& mutator, std::uint64_t seed,
                                    std::uint64_t index);

private:
    void Judge(const FuzzTarget& target, const FuzzTarget::Sample& input, std::uint64_t index,
               Figures& figures);
    void Fault(const FuzzTarget& target, const FuzzTarget::Sample& input, std::uint64_t index,
               const std::string& what, Figures& figures);

    Options options_;
    std::ostream& report_;
};
