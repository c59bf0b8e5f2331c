#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/scenario/Scenario.h"

// Reads the scenario text format (docs/scenarios.md). A bad line gives none and an error of
// the form "<file>:<line>: expected <what>, got '<text>'".
class ScenarioParser {
public:
    static std::optional<Scenario> Parse(std::string_view text, std::string_view file, std::string& error);
    static std::optional<Scenario> Load(const std::string& path, std::string& error);
};
