#pragma once

#include <string_view>

#include "platform/Audio.h"

namespace engine {

// The engine's mixer component: it forwards to the mixer of the scene's audio output.
class AudioMixerImpl final : public platform::AudioMixer {
public:
    bool SetFloat(std::string_view name, float decibels) override;
    void TransitionToSnapshot(const platform::AudioMixerSnapshot& snapshot, float seconds) override;
};

}  // namespace engine
