#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/Random.h"
#include "platform/host/Vector2.h"

namespace platform {
class Scene;
}

// Plays at random as a careless player would: taps on the buttons a finger can see (and now and
// then on empty space or nothing), drags on the open lists, holds the finger down, tilts, holds
// and shakes the phone, leaves and comes back, restarts the game, changes the date and switches
// the services' faults on and off. Each action is given as the scenario lines it stands for, so
// a run can be replayed as a plain scenario file. Its randomness is its own, seeded from the
// scenario's seed: the game's generator sees no draw of it.
class Monkey {
public:
    explicit Monkey(std::uint64_t seed);

    // The lines of the next action, chosen from what `scene` shows now.
    std::vector<std::string> Next(platform::Scene& scene);

private:
    std::vector<std::string> TapButton(platform::Scene& scene);
    std::vector<std::string> TapAnywhere(platform::Scene& scene);
    std::vector<std::string> DragList(platform::Scene& scene);
    std::vector<std::string> Hold(platform::Scene& scene);
    std::vector<std::string> Tilt();
    std::vector<std::string> Shake();
    std::vector<std::string> LeaveAndReturn();
    std::vector<std::string> Date();
    std::vector<std::string> Service();
    std::vector<std::string> Wait();

    int Between(int least, int most) { return random_.Range(least, most + 1); }
    // A number with two decimals, as a scenario line writes it.
    std::string Decimal(float least, float most);
    static std::string Pixel(platform::Vector2 at);

    platform::Random random_;
};
