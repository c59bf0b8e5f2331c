/*
 * Playback and mixer calls go to the audio output of the component's own scene, with the source
 * passing itself to say which one is meant; only the mute flag is also stored here.
 */
#include "platform/Audio.h"
#include "platform/host/Scene.h"

namespace platform {

// The clip must be set before this runs, as Play ignores an empty one and nothing here tries
// again.
void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDestroy() {
    scene().audio().Forget(*this);
}

void AudioSource::Play() {
    if (clip) scene().audio().Play(*this, *clip);
}

void AudioSource::Stop() {
    scene().audio().Stop(*this);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot) {
    if (oneShot) scene().audio().PlayOneShot(*this, *oneShot);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    scene().audio().SetMute(*this, mute);
}

bool AudioSource::isPlaying() const {
    return scene().audio().IsPlaying(*this);
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    return scene().audio().SetMixerFloat(name, decibels);
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    return scene().audio().GetMixerFloat(name, decibels);
}

void AudioMixer::TransitionToSnapshot(const AudioMixerSnapshot& snapshot, float seconds) {
    scene().audio().TransitionToSnapshot(snapshot, seconds);
}

}  // namespace platform
