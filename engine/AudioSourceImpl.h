#pragma once

#include <string>

#include "platform/Audio.h"

namespace engine {

// The engine's sound emitter: plays through the scene's audio output, which knows the source by
// its address until the source is destroyed.
class AudioSourceImpl final : public platform::AudioSource {
public:
    // The engine's source behind one of its scene's sources.
    static AudioSourceImpl& Of(platform::AudioSource& s) { return static_cast<AudioSourceImpl&>(s); }
    static const AudioSourceImpl& Of(const platform::AudioSource& s) {
        return static_cast<const AudioSourceImpl&>(s);
    }

    platform::AudioClipRef clip;
    // The mixer group whose volume the source plays at ("Music", "Sound"); none plays at full
    // volume.
    std::string outputAudioMixerGroup;
    bool loop = false;
    bool playOnAwake = false;

    void Play() override;
    void Stop() override;
    void PlayOneShot(const platform::AudioClipRef& oneShot) override;
    void SetMute(bool mute) override;
    bool mute() const { return mute_; }
    bool isPlaying() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool mute_ = false;
};

}  // namespace engine
