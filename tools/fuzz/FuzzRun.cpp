/*
 * Runs one reader over a numbered series of inputs and tallies its answers. Run makes each input
 * through Input, beats the watchdog and passes the text to Judge, which calls the reader and hands
 * whatever breaks the rules to Fault for counting, listing and saving. For a given corpus, an
 * input follows from the seed, the target's name and its index, so one can be made again without
 * those before it. The watchdog's thread shares the current index with the loop and ends the
 * process on a hang.
 */
#include "tools/fuzz/FuzzRun.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>

#include "scene/TextLines.h"
#include "tools/fuzz/Watchdog.h"

namespace {

// Longer than any error a reader means to give, far shorter than the lines the mutator makes.
constexpr std::size_t kLongestError = 1000;
// The status a hang ends the run with: neither a fault's (1) nor a sanitizer report's.
constexpr int kHangStatus = 3;
// Faults listed per reader; the rest are counted, and saved with --save.
constexpr std::uint64_t kFaultsListed = 5;

// Mixed into the input's seed so that two readers given the same run seed and index draw different
// random streams.
std::uint64_t NameSeed(const std::string& name) {
    std::uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    return hash;
}

// The lines of `text` as the readers number them.
std::uint64_t LineCount(const std::string& text) {
    // A last line without its newline still counts: "a\nb" and "a\nb\n" both give 2, and an empty
    // text gives 0.
    std::uint64_t count = 0;
    for (char c : text) count += c == '\n' ? 1u : 0u;
    return count + (!text.empty() && text.back() != '\n' ? 1u : 0u);
}

// What is wrong with a refusal's error, or nothing.
std::string ErrorFault(const std::string& error, const FuzzTarget::Sample& input) {
    const std::string prefix = input.fileName + ":";
    if (error.rfind(prefix, 0) != 0) return "the error does not start with '" + prefix + "'";
    std::size_t at = prefix.size();
    // Accumulation stops once the number reaches 2^30, so a long run of digits cannot overflow it.
    std::uint64_t line = 0;
    while (at < error.size() && error[at] >= '0' && error[at] <= '9' && line < 1u << 30u)
        line = line * 10 + static_cast<std::uint64_t>(error[at++] - '0');
    if (at == prefix.size()) return "the error names no line";
    // One past the last line is where an error about the whole file points.
    if (line < 1 || line > LineCount(input.text) + 1) return "the error names line " + std::to_string(line);
    // 11 is the length of ": expected ", which must follow the digits directly.
    if (error.compare(at, 11, ": expected ") != 0) return "the error does not say what was expected";
    if (error.size() > kLongestError) return "the error runs to " + std::to_string(error.size()) + " bytes";
    for (char c : error)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "the error holds control bytes";
    return {};
}

}  // namespace

FuzzTarget::Sample FuzzRun::Input(const FuzzTarget& target, const Mutator& mutator, std::uint64_t seed,
                                  std::uint64_t index) {
    // Judge makes the same comparison to know that an input is an unchanged corpus file, so the
    // two must agree on where mutation begins.
    if (index < target.corpus.size()) return target.corpus[index];
    FuzzRandom random(FuzzRandom::Mix(seed, FuzzRandom::Mix(NameSeed(target.name), index)));
    // The corpus must not be empty here, as Below takes a remainder by its size.
    const FuzzTarget::Sample& sample = target.corpus[random.Below(target.corpus.size())];
    // The sample's file name stays with the damaged text, because ErrorFault expects the error to
    // begin with it.
    return {sample.fileName, mutator.Mutate(sample.text, random)};
}

FuzzRun::Figures FuzzRun::Run(const FuzzTarget& target, const Mutator& mutator) {
    Figures figures;
    // Atomic because the watchdog's callback reads it on another thread while this one may be
    // stuck in the reader.
    std::atomic<std::uint64_t> current{0};
    Watchdog watchdog(options_.hangSeconds, [&] {
        std::fprintf(stderr, "bubbletea-fuzz: %s input %llu read for over %d s: a hang (seed %llu)\n",
                     target.name.c_str(), static_cast<unsigned long long>(current.load()),
                     options_.hangSeconds, static_cast<unsigned long long>(options_.seed));
        // The stuck thread cannot be unwound from here, so the process ends at once, without
        // destructors or exit handlers.
        std::_Exit(kHangStatus);
    });
    const std::uint64_t first = options_.only.value_or(0);
    // A chosen input replaces the whole range: 7 runs index 7 alone, even when fewer inputs were
    // asked for.
    const std::uint64_t end = options_.only ? first + 1 : options_.inputs;
    for (std::uint64_t index = first; index < end; ++index) {
        const FuzzTarget::Sample input = Input(target, mutator, options_.seed, index);
        current = index;
        watchdog.Beat();
        // The flush of std::endl puts the name out before the read, so it survives a crash in the
        // reader.
        if (options_.verbose) report_ << target.name << " input " << index << std::endl;
        Judge(target, input, index, figures);
    }
    return figures;
}

void FuzzRun::Judge(const FuzzTarget& target, const FuzzTarget::Sample& input, std::uint64_t index,
                    Figures& figures) {
    // An escaped exception counts as an input and a fault but as neither a load nor a refusal, so
    // those two need not add up to the inputs.
    ++figures.inputs;
    ReadOutcome outcome;
    try {
        outcome = target.read(input.text, input.fileName);
    } catch (const std::exception& e) {
        return Fault(target, input, index, std::string("an exception escaped: ") + e.what(), figures);
    } catch (...) {
        return Fault(target, input, index, "an exception escaped", figures);
    }
    std::string fault;
    if (outcome.loaded) {
        ++figures.loads;
        if (!outcome.nonsense.empty()) fault = "loaded, with " + outcome.nonsense;
    } else {
        ++figures.refusals;
        // A refused corpus file is a fault for either kind of reader; on mutated input, just text
        // readers have their error checked.
        if (index < target.corpus.size())
            fault = "the shipped file was refused";
        else if (target.text)
            fault = ErrorFault(outcome.error, input);
        if (!fault.empty()) fault += ": " + TextLines::Quoted(outcome.error);
    }
    if (!fault.empty()) Fault(target, input, index, fault, figures);
}

void FuzzRun::Fault(const FuzzTarget& target, const FuzzTarget::Sample& input, std::uint64_t index,
                    const std::string& what, Figures& figures) {
    // The count goes up before the comparison, so faults past the listed ones still reach the
    // figures.
    if (++figures.faults <= kFaultsListed)
        report_ << target.name << " input " << index << " (from " << input.fileName << "): " << what << "\n";
    if (options_.saveDir.empty()) return;
    const std::string path = options_.saveDir + "/" + target.name + "-" + std::to_string(index) + ".txt";
    // Saving has no such limit, and binary mode keeps the damaged line ends exactly as the reader
    // saw them.
    std::ofstream(path, std::ios::binary) << input.text;
}
