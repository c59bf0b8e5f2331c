#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/fuzz/FuzzTarget.h"

// Every reader of the files the game and its tools read (catalogue, art list, build settings,
// remote template, scenarios, the rasters kept in the data folder), each with the shipped files of
// `resourceDir` as its corpus (for the rasters, a shipped picture drawn and kept as the game keeps
// it) and the checks that tell a loaded value the game can use. None and `error` when a file is
// missing.
std::optional<std::vector<FuzzTarget>> ReaderTargets(const std::string& resourceDir, std::string& error);
