/*
 * Turns a source's lifecycle and play calls into requests to the scene's audio output, keeping
 * only the mute flag itself.
 */
#include "engine/AudioSourceImpl.h"

#include "platform/host/Scene.h"

namespace engine {

void AudioSourceImpl::Awake() {
    if (playOnAwake) Play();
}

// The output knows sources by address, so it must drop this one before its memory goes.
void AudioSourceImpl::OnDestroy() {
    scene().audio().Forget(*this);
}

void AudioSourceImpl::Play() {
    if (clip) scene().audio().Play(*this, *clip);
}

void AudioSourceImpl::Stop() {
    scene().audio().Stop(*this);
}

void AudioSourceImpl::PlayOneShot(const platform::AudioClipRef& oneShot) {
    if (oneShot) scene().audio().PlayOneShot(*this, *oneShot);
}

void AudioSourceImpl::SetMute(bool mute) {
    mute_ = mute;
    scene().audio().SetMute(*this, mute);
}

bool AudioSourceImpl::isPlaying() const {
    return scene().audio().IsPlaying(*this);
}

}  // namespace engine
