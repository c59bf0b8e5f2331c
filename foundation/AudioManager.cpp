/*
 * Turns volume settings into mixer levels and plays the game's sounds through separate sources. A
 * volume is written to the preference store, read back and then sent to the mixer in decibels, so
 * the store holds the only copy. Two flags carry state between calls, one for the menu music and
 * one for the drinking sound. A mixer or source that is not set is skipped.
 */
#include "foundation/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "foundation/PreferenceKeys.h"
#include "platform/Preferences.h"

void AudioManager::Awake() {
    const platform::PreferenceStore& store = scene().preferences();
    // A missing key is written as 1 here, so a first run starts at full volume; the getters fall
    // back to 0 instead, which would be silence.
    SetMusicVolumn(store.HasKey(keys::MUSIC) ? store.GetFloat(keys::MUSIC, 1.0f) : 1.0f);
    SetSoundVolumn(store.HasKey(keys::SOUND) ? store.GetFloat(keys::SOUND, 1.0f) : 1.0f);
}

void AudioManager::SetMusicVolumn(float volume) {
    platform::PreferenceStore& store = scene().preferences();
    store.SetFloat(keys::MUSIC, volume);
    store.Save();
    SetMusic(GetMusicVolumn());
}

float AudioManager::GetMusicVolumn() const {
    return scene().preferences().GetFloat(keys::MUSIC, 0.0f);
}

void AudioManager::SetSoundVolumn(float volume) {
    platform::PreferenceStore& store = scene().preferences();
    store.SetFloat(keys::SOUND, volume);
    store.Save();
    SetSound(GetSoundVolumn());
}

float AudioManager::GetSoundVolumn() const {
    return scene().preferences().GetFloat(keys::SOUND, 0.0f);
}

void AudioManager::SetMusic(float volume) {
    SetStatusAudio("Music", volume);
}

void AudioManager::SetSound(float volume) {
    SetStatusAudio("Sound", volume);
}

float AudioManager::VolumeToDecibels(float volume) {
    // The logarithm in double, rounded once to float: exactly -60 dB at the floor.
    const double clamped = static_cast<double>(std::clamp(volume, 0.001f, 1.0f));
    // The lower clamp keeps log10 away from 0, where it is minus infinity. A volume of 0.5 gives
    // -0.301 * 20, about -6 dB.
    return static_cast<float>(std::log10(clamped)) * 20.0f;
}

void AudioManager::SetStatusAudio(std::string_view nameAudio, float volume) {
    if (platform::AudioMixer* mixer = audioMixer.get()) mixer->SetFloat(nameAudio, VolumeToDecibels(volume));
}

void AudioManager::PlayMusicMain() {
    // A repeated call while the flag is set does not restart the track; PlayMusicGamePlay clears
    // the flag.
    if (!isPlayingMainMusic) {
        if (platform::AudioSource* music = audioMain.get()) music->Play();
        isPlayingMainMusic = true;
    }
    if (platform::AudioSource* game = audioGamePlay.get()) game->Stop();
}

void AudioManager::PlayMusicGamePlay() {
    if (platform::AudioSource* game = audioGamePlay.get()) game->Play();
    if (platform::AudioSource* music = audioMain.get()) music->Stop();
    isPlayingMainMusic = false;
}

void AudioManager::PlaySoundEffect(const platform::AudioClipRef& _audio) {
    if (platform::AudioSource* effects = audioSoundEffect.get()) effects->PlayOneShot(_audio);
}

void AudioManager::PlayAudioClick() {
    if (platform::AudioSource* click = audioClick.get()) click->Play();
}

void AudioManager::PlayAudioDrink(const platform::AudioClipRef& _audio) {
    if (!canPlayDrinkSource) return;
    // The coroutine sets this again 1.5 seconds later; requests in between are dropped, not
    // queued.
    canPlayDrinkSource = false;
    if (platform::AudioSource* drink = audioSourceDrink.get()) drink->PlayOneShot(_audio);
    StartCoroutine(CountDownSourceDrink());
}

platform::Routine AudioManager::CountDownSourceDrink() {
    co_await platform::WaitForSeconds(DRINK_SOUND_GUARD_SECONDS);
    canPlayDrinkSource = true;
}

void AudioManager::OnShakeDrinkSource(const platform::AudioClipRef& _shakeDrink) {
    platform::AudioSource* shake = audioSourceShakeDrink.get();
    if (shake == nullptr) return;
    // OffShakeDrinkSource leaves the source muted, so it is unmuted before the clip starts.
    shake->SetMute(false);
    shake->PlayOneShot(_shakeDrink);
}

void AudioManager::OffShakeDrinkSource() {
    if (platform::AudioSource* shake = audioSourceShakeDrink.get()) shake->SetMute(true);
}

bool AudioManager::CheckOnVibration() const {
    // The key's presence means off, whatever its value, so a fresh store has vibration on.
    return !scene().preferences().HasKey(keys::VIBRATION);
}

void AudioManager::SetVibration(bool _on) {
    platform::PreferenceStore& store = scene().preferences();
    if (_on)
        store.DeleteKey(keys::VIBRATION);
    else
        store.SetInt(keys::VIBRATION, 1);
}
