#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/fuzz/FuzzTarget.h"

// Every reader of the files the game and its tools read (catalogue, art list, build settings,
// remote template, scenarios), each with the shipped files of `resourceDir` as its corpus and the
// checks that tell a loaded value the game can use. None and `error` when a file is missing.
std::optional<std::vector<FuzzTarget>> ReaderTargets(const std::string& resourceDir, std::string& error);
