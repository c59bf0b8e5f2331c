#pragma once

#include "platform/Audio.h"

// The game's sound player as the liquid controller uses it: one-shot effects, and the drinking
// sound, which the player guards against restarting every frame.
class AudioManagerLink {
public:
    virtual ~AudioManagerLink() = default;
    virtual void PlaySoundEffect(const platform::AudioClipRef& _audio) = 0;
    virtual void PlayAudioDrink(const platform::AudioClipRef& _audio) = 0;
};
