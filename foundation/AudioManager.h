#pragma once

#include <string_view>

#include "foundation/SingletonDontDestroy.h"
#include "links/AudioManagerLink.h"
#include "platform/Audio.h"

// Every sound of the game goes through here: the mixer's music and sound volumes (kept in the
// preference store), the menu and game music, one-shot effects, the button click, the drinking
// sound with its restart guard, and the shaking sound. Also keeps the vibration setting.
class AudioManager final : public SingletonDontDestroy<AudioManager>, public AudioManagerLink {
public:
    static constexpr float DRINK_SOUND_GUARD_SECONDS = 1.5f;

    platform::Ref<platform::AudioMixer> audioMixer;
    platform::Ref<platform::AudioSource> audioMain;
    platform::Ref<platform::AudioSource> audioGamePlay;
    platform::Ref<platform::AudioSource> audioSoundEffect;
    platform::Ref<platform::AudioSource> audioClick;
    platform::Ref<platform::AudioSource> audioSourceDrink;
    platform::Ref<platform::AudioSource> audioSourceShakeDrink;

    bool isPlayingMainMusic = false;
    bool canPlayDrinkSource = true;

    void SetMusicVolumn(float volume);
    float GetMusicVolumn() const;
    void SetSoundVolumn(float volume);
    float GetSoundVolumn() const;
    void SetMusic(float volume);
    void SetSound(float volume);
    // Sets mixer parameter `nameAudio` to the volume in decibels: 20·log10 of the volume clamped
    // to 0.001..1, so silence is -60 dB and full volume 0 dB.
    void SetStatusAudio(std::string_view nameAudio, float volume);
    static float VolumeToDecibels(float volume);

    void PlayMusicMain();
    void PlayMusicGamePlay();
    void PlaySoundEffect(const platform::AudioClipRef& _audio) override;
    void PlayAudioClick();
    // Asked every frame while the cup is drunk: starts the sound at most once per guard time.
    void PlayAudioDrink(const platform::AudioClipRef& _audio) override;
    void OnShakeDrinkSource(const platform::AudioClipRef& _shakeDrink);
    void OffShakeDrinkSource();

    bool CheckOnVibration() const;
    void SetVibration(bool _on);

protected:
    void Awake() override;

private:
    platform::Routine CountDownSourceDrink();
};
