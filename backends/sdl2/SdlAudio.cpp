#include "backends/sdl2/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "backends/sdl2/MixerLibrary.h"
#include "backends/sdl2/QuietStderr.h"
#include "engine/AudioSourceImpl.h"

namespace sdl2 {

namespace {

constexpr int kRate = 44100;
constexpr int kStereo = 2;
// About 23 ms at 44.1 kHz: a click sounds with the tap, and the callback still has room.
constexpr int kBufferFrames = 1024;

const MixerLibrary::Functions& Mix() {
    return MixerLibrary::Get();
}

}  // namespace

SdlAudio::SdlAudio() : parameters_{{"Music", 0.0f}, {"Sound", 0.0f}} {}

SdlAudio::~SdlAudio() {
    if (open_) {
        Mix().HaltChannel(-1);
        Mix().HaltMusic();
        clips_.Clear();
        Mix().CloseAudio();
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open(std::string soundFolder, std::string extension) {
    if (open_) return true;
    opened_ = true;
    std::string error;
    if (!MixerLibrary::Load(error)) {
        waiting_.clear();
        SDL_Log("no SDL_mixer (%s): the game plays without sound", error.c_str());
        return false;
    }
    if (!OpenDevice()) {
        waiting_.clear();
        SDL_Log("no audio device (%s): the game plays without sound", SDL_GetError());
        return false;
    }
    Mix().AllocateChannels(kVoices);
    clips_.SetFolder(std::move(soundFolder), std::move(extension));
    open_ = true;
    StartWaiting();
    return true;
}

void SdlAudio::Wait(const platform::AudioSource& source, const platform::AudioClip& clip, bool own) {
    if (opened_) return;
    // Played again, a source's own clip starts from the beginning: one wait is enough.
    if (own) std::erase_if(waiting_, [&](const Waiting& w) { return w.source == &source && w.own; });
    waiting_.push_back({&source, clip, own});
}

void SdlAudio::StartWaiting() {
    std::vector<Waiting> waiting = std::move(waiting_);
    waiting_.clear();
    for (const Waiting& w : waiting) {
        if (w.own)
            Play(*w.source, w.clip);
        else
            PlayOneShot(*w.source, w.clip);
    }
}

bool SdlAudio::OpenDevice() {
    const QuietStderr quiet;
    if (!subsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        subsystem_ = true;
    }
    return Mix().OpenAudioDevice(kRate, MIX_DEFAULT_FORMAT, kStereo, kBufferFrames, nullptr, 0) == 0;
}

void SdlAudio::Pause(bool paused) {
    if (!open_) return;
    if (paused) {
        Mix().Pause(-1);
        Mix().PauseMusic();
    } else {
        Mix().Resume(-1);
        Mix().ResumeMusic();
    }
}

int SdlAudio::MixerVolume(float decibels) {
    const double gain = std::pow(10.0, static_cast<double>(decibels) / 20.0);
    return static_cast<int>(std::lround(std::clamp(gain, 0.0, 1.0) * MIX_MAX_VOLUME));
}

SdlAudio::Voice SdlAudio::VoiceOf(const platform::AudioSource& source, bool own) {
    const engine::AudioSourceImpl& s = engine::AudioSourceImpl::Of(source);
    return Voice{&source, own, s.outputAudioMixerGroup, s.mute()};
}

int SdlAudio::VolumeOf(const Voice& voice) const {
    if (voice.mute) return 0;
    // A source routed to no group of the game's mixer plays at full volume.
    const auto it = parameters_.find(voice.group);
    return it == parameters_.end() ? MIX_MAX_VOLUME : MixerVolume(it->second);
}

void SdlAudio::Apply(int channel) {
    Mix().Volume(channel, VolumeOf(voices_[static_cast<std::size_t>(channel)]));
}

void SdlAudio::ApplyStream() {
    Mix().VolumeMusic(VolumeOf(stream_));
}

void SdlAudio::Play(const platform::AudioSource& source, const platform::AudioClip& clip) {
    if (!open_) {
        Wait(source, clip, true);
        return;
    }
    // The source's own clip starts again from the beginning; its one-shots ring on.
    for (int channel = 0; channel < kVoices; ++channel) {
        const Voice& voice = voices_[static_cast<std::size_t>(channel)];
        if (voice.source == &source && voice.own) Mix().HaltChannel(channel);
    }
    Start(source, clip, true);
}

void SdlAudio::PlayOneShot(const platform::AudioSource& source, const platform::AudioClip& clip) {
    if (!open_) {
        Wait(source, clip, false);
        return;
    }
    Start(source, clip, false);
}

void SdlAudio::Start(const platform::AudioSource& source, const platform::AudioClip& clip, bool own) {
    if (MixerClips::Streamed(clip)) {
        StartStream(source, clip, own);
        return;
    }
    Mix_Chunk* chunk = clips_.Chunk(clip);
    // Every voice busy: the new sound is dropped rather than cutting one off.
    const int channel = Mix().GroupAvailable(-1);
    if (chunk == nullptr || channel < 0) return;
    voices_[static_cast<std::size_t>(channel)] = VoiceOf(source, own);
    // The volume is set before the voice starts, so its first samples are already at it.
    Apply(channel);
    const bool loop = own && engine::AudioSourceImpl::Of(source).loop;
    Mix().PlayChannel(channel, chunk, loop ? -1 : 0);
}

void SdlAudio::StartStream(const platform::AudioSource& source, const platform::AudioClip& clip, bool own) {
    Mix_Music* music = clips_.Music(clip);
    if (music == nullptr) return;
    stream_ = VoiceOf(source, own);
    ApplyStream();
    const bool loop = own && engine::AudioSourceImpl::Of(source).loop;
    // One music stream: whatever streamed before gives way.
    Mix().PlayMusic(music, loop ? -1 : 1);
}

void SdlAudio::Stop(const platform::AudioSource& source) {
    std::erase_if(waiting_, [&](const Waiting& w) { return w.source == &source; });
    if (!open_) return;
    for (int channel = 0; channel < kVoices; ++channel)
        if (voices_[static_cast<std::size_t>(channel)].source == &source) Mix().HaltChannel(channel);
    if (stream_.source == &source) Mix().HaltMusic();
}

void SdlAudio::SetMute(const platform::AudioSource& source, bool mute) {
    // A muted voice plays on silently, and is heard again where it has got to when unmuted.
    for (int channel = 0; channel < kVoices; ++channel) {
        Voice& voice = voices_[static_cast<std::size_t>(channel)];
        if (voice.source != &source) continue;
        voice.mute = mute;
        if (open_) Apply(channel);
    }
    if (stream_.source == &source) {
        stream_.mute = mute;
        if (open_) ApplyStream();
    }
}

bool SdlAudio::IsPlaying(const platform::AudioSource& source) const {
    // What waits for the device plays, as far as the game can tell.
    if (!open_)
        return std::any_of(waiting_.begin(), waiting_.end(),
                           [&](const Waiting& w) { return w.source == &source; });
    if (stream_.source == &source && Mix().PlayingMusic() != 0) return true;
    for (int channel = 0; channel < kVoices; ++channel)
        if (voices_[static_cast<std::size_t>(channel)].source == &source && Mix().Playing(channel) != 0)
            return true;
    return false;
}

void SdlAudio::Forget(const platform::AudioSource& source) {
    // A destroyed source falls silent, and a new one at its address starts afresh.
    Stop(source);
    for (Voice& voice : voices_)
        if (voice.source == &source) voice = Voice{};
    if (stream_.source == &source) stream_ = Voice{};
}

bool SdlAudio::SetMixerFloat(std::string_view name, float decibels) {
    const auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    it->second = decibels;
    if (!open_) return true;
    for (int channel = 0; channel < kVoices; ++channel)
        if (voices_[static_cast<std::size_t>(channel)].group == name) Apply(channel);
    if (stream_.group == name) ApplyStream();
    return true;
}

bool SdlAudio::GetMixerFloat(std::string_view name, float& decibels) const {
    const auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    decibels = it->second;
    return true;
}

void SdlAudio::TransitionToSnapshot(const platform::AudioMixerSnapshot&, float) {
    // The game exposes both of its groups' volumes, and an exposed parameter outranks any
    // snapshot: moving between the menu's snapshots changes nothing that is heard.
}

}  // namespace sdl2
