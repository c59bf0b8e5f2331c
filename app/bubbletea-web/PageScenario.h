#pragma once

#include <string>
#include <string_view>

#include "scene/GameContent.h"

// A scenario played in the page (index.html?scenario=NAME): the scenario runner's own steps on
// the headless game, compiled into the page, playing `scenarios/NAME.txt` of the resource tree.
// The run takes the page's thread until it ends, as fast as it computes, and its whole trace
// then goes to the page, as the headless game would write it.
class PageScenario {
public:
    // Whether `name` names a scenario of the resource tree and nothing else: letters, digits,
    // '-' and '_' only, so the page's address can never reach another file.
    static bool Named(std::string_view name);
    // Plays it from `resources`; the page hears the trace, or why there is none.
    static void Play(const GameContent& content, const std::string& resources, std::string_view name);
};
