/*
 * No mixer state is held here: the result of SetFloat is the audio output's own answer, passed
 * back unchanged.
 */
#include "engine/AudioMixerImpl.h"

#include "platform/host/Scene.h"

namespace engine {

bool AudioMixerImpl::SetFloat(std::string_view name, float decibels) {
    return scene().audio().SetMixerFloat(name, decibels);
}

void AudioMixerImpl::TransitionToSnapshot(const platform::AudioMixerSnapshot& snapshot, float seconds) {
    scene().audio().TransitionToSnapshot(snapshot, seconds);
}

}  // namespace engine
