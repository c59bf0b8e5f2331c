#pragma once

#include <optional>
#include <string_view>

#include "tools/sounds/SoundBuffer.h"

// The game's sounds, made from recipes at build time by clip name ("Fill", "Drink", "DrinkDone",
// "Shake", "Click", "MusicMain", "MusicGameplay"), each as long as it is asked to be.
class SoundRecipes {
public:
    // None for a name without a recipe.
    static std::optional<SoundBuffer> Make(std::string_view name, double seconds);
    // Whether the clip is played as a loop, whose end runs on into its start.
    static bool Loops(std::string_view name);

private:
    static SoundBuffer Pour(double seconds);
    static SoundBuffer Slurps(double seconds);
    static SoundBuffer Chime(double seconds);
    static SoundBuffer IceRattle(double seconds);
    static SoundBuffer Click(double seconds);
};
