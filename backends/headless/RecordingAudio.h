#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Audio.h"

namespace headless {

// An audio output that plays nothing and remembers everything: what each source started, its
// mute flag and the mixer's parameters. A source counts as playing from Play until Stop.
class RecordingAudio final : public platform::AudioOutput {
public:
    enum class Kind { Play, PlayOneShot, Stop, Mute, Unmute, MixerFloat, Snapshot };
    struct Event {
        Kind kind;
        std::string source;  // name of the source's scene object
        std::string clip;    // clip, parameter or snapshot name
        float value;         // decibels, or the snapshot's transition time
    };

    void Play(const platform::AudioSource& source, const platform::AudioClip& clip) override;
    void PlayOneShot(const platform::AudioSource& source, const platform::AudioClip& clip) override;
    void Stop(const platform::AudioSource& source) override;
    void SetMute(const platform::AudioSource& source, bool mute) override;
    bool IsPlaying(const platform::AudioSource& source) const override;
    void Forget(const platform::AudioSource& source) override;
    bool SetMixerFloat(std::string_view name, float decibels) override;
    bool GetMixerFloat(std::string_view name, float& decibels) const override;
    void TransitionToSnapshot(const platform::AudioMixerSnapshot& snapshot, float seconds) override;

    // The mixer's exposed parameters; setting any other name fails, as on a real mixer.
    void ExposeParameter(std::string name, float decibels = 0.0f) { mixer_[std::move(name)] = decibels; }
    const std::vector<Event>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    // Keeping events is on by default; benchmarks switch it off to measure the game alone.
    void SetRecording(bool recording) { recording_ = recording; }
    // Hears every event as it happens, kept or not.
    void SetObserver(std::function<void(const Event&)> observer) { observer_ = std::move(observer); }

private:
    void Record(Kind kind, std::string_view source, std::string_view clip, float value);

    std::map<std::string, float, std::less<>> mixer_;
    std::map<const platform::AudioSource*, bool> playing_;
    std::vector<Event> events_;
    bool recording_ = true;
    std::function<void(const Event&)> observer_;
};

}  // namespace headless
