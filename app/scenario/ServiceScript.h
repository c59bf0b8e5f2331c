#pragma once

#include <string>
#include <vector>

namespace headless {
struct HeadlessPlatform;
}

// The scenario lines that script the remote services' stand-ins (docs/scenarios.md, "Services"):
// how the analytics check answers, what the remote configuration serves, whether ads load, show
// and pay, whether the phone is online, and push messages.
class ServiceScript {
public:
    // Whether `words` (a whole line split at blanks) is a service line.
    static bool Recognises(const std::vector<std::string>& words);
    // For a service line: empty when it is well formed, otherwise what was expected.
    static std::string Check(const std::vector<std::string>& words);
    // Applies a checked line to the stand-ins.
    static void Apply(const std::vector<std::string>& words, headless::HeadlessPlatform& platform);
};
