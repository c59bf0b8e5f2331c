/*
 * Holds the latest unstored change of each key and reports on stderr. Failed records a change and
 * opens a run of failures, Written ends the run by clearing the map and the counter together, and
 * Lost reports what is still held at closing.
 */
#include "backends/desktop/UnwrittenPreferences.h"

#include <cstdio>

namespace desktop {

namespace {

std::string Count(std::int64_t n, std::string_view thing) {
    return std::to_string(n) + " " + std::string(thing) + (n == 1 ? "" : "s");
}

void Say(const std::filesystem::path& file, const std::string& line) {
    std::fprintf(stderr, "bubbletea: %s: %s\n", file.string().c_str(), line.c_str());
}

}  // namespace

const UnwrittenPreferences::Change* UnwrittenPreferences::Find(std::string_view key) const {
    const auto held = changes_.find(key);
    return held != changes_.end() ? &held->second : nullptr;
}

void UnwrittenPreferences::Failed(std::string_view key, Change change, std::string_view why) {
    // The counter is tested before it goes up, so only the first failure of a run prints; Written
    // sets it back to zero.
    if (failedWrites_++ == 0)
        Say(file_, "cannot store '" + std::string(key) + "' (" + std::string(why) +
                       "); the game plays on with its preferences in memory and stores them as soon as "
                       "it can");
    const auto held = changes_.find(key);
    if (held != changes_.end())
        held->second = std::move(change);
    else
        changes_.emplace(std::string(key), std::move(change));
}

void UnwrittenPreferences::Written() {
    // Without a failure before it, a working write prints nothing.
    if (failedWrites_ > 0)
        Say(file_, "storing preferences again: " + Count(failedWrites_, "write") +
                       " had failed, and the values they left are stored now");
    changes_.clear();
    failedWrites_ = 0;
}

void UnwrittenPreferences::Lost() const {
    // Three failed writes of one key read as "1 preference" and "3 writes" here.
    Say(file_, "the game closes with " + Count(static_cast<std::int64_t>(changes_.size()), "preference") +
                   " it could not store (" + Count(failedWrites_, "write") +
                   " failed); their latest values are lost");
}

}  // namespace desktop
