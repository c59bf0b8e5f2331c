#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "backends/sdl2/MixerClips.h"
#include "platform/Audio.h"

namespace sdl2 {

// The game's sound on SDL_mixer. Each source plays on the mixer's voices (its own clip, and
// one-shots beside it); streamed clips (the music) go through SDL_mixer's one music stream. The
// game's mixer has the decibel parameters "Music" and "Sound", one for each group a source is
// routed to; a voice sounds at its group's volume, or not at all while its source is muted. With
// no audio device the game plays on in silence, and the mixer's parameters still hold what the
// game set. What the game plays before the device is opened waits for it: the window game opens
// it once its first frame is on screen, and the loading screen's music then starts.
class SdlAudio final : public platform::AudioOutput {
public:
    static constexpr int kVoices = 16;

    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the default audio device, with the clips' files in `soundFolder`, named after their
    // clips with `extension`, and starts what was played before and still plays. Without a device
    // it says so in one line and returns false: everything then plays silently.
    bool Open(std::string soundFolder, std::string extension = ".wav");
    bool open() const { return open_; }
    // Holds every voice and the music while the game is in the background.
    void Pause(bool paused);

    void Play(const platform::AudioSource& source, const platform::AudioClip& clip) override;
    void PlayOneShot(const platform::AudioSource& source, const platform::AudioClip& clip) override;
    void Stop(const platform::AudioSource& source) override;
    void SetMute(const platform::AudioSource& source, bool mute) override;
    bool IsPlaying(const platform::AudioSource& source) const override;
    void Forget(const platform::AudioSource& source) override;
    bool SetMixerFloat(std::string_view name, float decibels) override;
    bool GetMixerFloat(std::string_view name, float& decibels) const override;
    void TransitionToSnapshot(const platform::AudioMixerSnapshot& snapshot, float seconds) override;

    // SDL_mixer's volume (0 to MIX_MAX_VOLUME) for a gain in decibels: the amplitude 10^(dB/20)
    // scaled to the mixer's range, so 0 dB is full volume, -6 dB half and -60 dB silence.
    static int MixerVolume(float decibels);

private:
    // Who started what plays on one of the mixer's channels, or the music stream.
    struct Voice {
        const platform::AudioSource* source = nullptr;  // identity only; cleared when it is forgotten
        bool own = false;                               // the source's own clip, not a one-shot
        std::string group;
        bool mute = false;
    };

    // Asked for before the device was opened.
    struct Waiting {
        const platform::AudioSource* source = nullptr;  // identity only
        platform::AudioClip clip;
        bool own = false;
    };

    bool OpenDevice();
    void Wait(const platform::AudioSource& source, const platform::AudioClip& clip, bool own);
    void StartWaiting();
    void Start(const platform::AudioSource& source, const platform::AudioClip& clip, bool own);
    void StartStream(const platform::AudioSource& source, const platform::AudioClip& clip, bool own);
    int VolumeOf(const Voice& voice) const;
    void Apply(int channel);
    void ApplyStream();
    static Voice VoiceOf(const platform::AudioSource& source, bool own);

    std::map<std::string, float, std::less<>> parameters_;
    std::array<Voice, kVoices> voices_;
    Voice stream_;
    MixerClips clips_;
    std::vector<Waiting> waiting_;
    bool subsystem_ = false;
    bool open_ = false;
    bool opened_ = false;  // Open was called: nothing waits any more
};

}  // namespace sdl2
