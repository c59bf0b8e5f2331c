#pragma once

#include <string>

#include "app/scenario/Scenario.h"
#include "app/scenario/TraceWriter.h"
#include "scene/GameContent.h"

// Builds the real game scene on the headless backend, plays a scenario step by step and writes
// what the game does to the trace. A run either plays every step and succeeds, or stops at the
// first step it cannot play and says which and why.
class ScenarioRunner {
public:
    ScenarioRunner(const GameContent& content, TraceWriter& trace) : content_(content), trace_(trace) {}

    bool Run(const Scenario& scenario, std::string& error);

private:
    // Checks the ids of the catalogue before anything runs, so a bad file plays nothing.
    bool Validate(const Scenario& scenario, std::string& error) const;

    const GameContent& content_;
    TraceWriter& trace_;
};
