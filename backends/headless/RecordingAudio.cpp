#include "backends/headless/RecordingAudio.h"

#include "platform/host/SceneObject.h"

namespace headless {

void RecordingAudio::Record(Kind kind, const platform::AudioSource& source, std::string_view clip,
                            float value) {
    if (recording_) events_.push_back(Event{kind, source.gameObject().name(), std::string(clip), value});
}

void RecordingAudio::Play(const platform::AudioSource& source, const platform::AudioClip& clip) {
    playing_[&source] = true;
    Record(Kind::Play, source, clip.name, 0.0f);
}

void RecordingAudio::PlayOneShot(const platform::AudioSource& source, const platform::AudioClip& clip) {
    Record(Kind::PlayOneShot, source, clip.name, 0.0f);
}

void RecordingAudio::Stop(const platform::AudioSource& source) {
    playing_[&source] = false;
    Record(Kind::Stop, source, {}, 0.0f);
}

void RecordingAudio::SetMute(const platform::AudioSource& source, bool mute) {
    Record(mute ? Kind::Mute : Kind::Unmute, source, {}, 0.0f);
}

bool RecordingAudio::IsPlaying(const platform::AudioSource& source) const {
    auto it = playing_.find(&source);
    return it != playing_.end() && it->second;
}

void RecordingAudio::Forget(const platform::AudioSource& source) {
    playing_.erase(&source);
}

bool RecordingAudio::SetMixerFloat(std::string_view name, float decibels) {
    auto it = mixer_.find(name);
    if (it == mixer_.end()) return false;
    it->second = decibels;
    if (recording_) events_.push_back(Event{Kind::MixerFloat, {}, std::string(name), decibels});
    return true;
}

bool RecordingAudio::GetMixerFloat(std::string_view name, float& decibels) const {
    auto it = mixer_.find(name);
    if (it == mixer_.end()) return false;
    decibels = it->second;
    return true;
}

void RecordingAudio::TransitionToSnapshot(const platform::AudioMixerSnapshot& snapshot, float seconds) {
    if (recording_) events_.push_back(Event{Kind::Snapshot, {}, snapshot.name, seconds});
}

}  // namespace headless
