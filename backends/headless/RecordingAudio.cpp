/*
 * Turns playback and mixer calls into Events that go to an observer, a list or both. Two maps hold
 * the state the queries answer from: a flag per source address and a value per mixer name. They
 * are updated apart from the events, so IsPlaying and GetMixerFloat work the same with recording
 * off.
 */
#include "backends/headless/RecordingAudio.h"

#include "platform/host/SceneObject.h"

namespace headless {

void RecordingAudio::Record(Kind kind, std::string_view source, std::string_view clip, float value) {
    // With nobody listening, the two strings are never built.
    if (!recording_ && !observer_) return;
    Event event{kind, std::string(source), std::string(clip), value};
    // The observer comes first because the next step moves the event's strings away.
    if (observer_) observer_(event);
    if (recording_) events_.push_back(std::move(event));
}

void RecordingAudio::Play(const platform::AudioSource& source, const platform::AudioClip& clip) {
    playing_[&source] = true;
    Record(Kind::Play, source.gameObject().name(), clip.name, 0.0f);
}

void RecordingAudio::PlayOneShot(const platform::AudioSource& source, const platform::AudioClip& clip) {
    // Leaves playing_ alone: a one-shot never makes IsPlaying true.
    Record(Kind::PlayOneShot, source.gameObject().name(), clip.name, 0.0f);
}

void RecordingAudio::Stop(const platform::AudioSource& source) {
    playing_[&source] = false;
    Record(Kind::Stop, source.gameObject().name(), {}, 0.0f);
}

void RecordingAudio::SetMute(const platform::AudioSource& source, bool mute) {
    Record(mute ? Kind::Mute : Kind::Unmute, source.gameObject().name(), {}, 0.0f);
}

bool RecordingAudio::IsPlaying(const platform::AudioSource& source) const {
    auto it = playing_.find(&source);
    return it != playing_.end() && it->second;
}

void RecordingAudio::Forget(const platform::AudioSource& source) {
    // The key is an address, so a later source at the same address would otherwise inherit the
    // flag.
    playing_.erase(&source);
}

bool RecordingAudio::SetMixerFloat(std::string_view name, float decibels) {
    auto it = mixer_.find(name);
    if (it == mixer_.end()) return false;
    it->second = decibels;
    Record(Kind::MixerFloat, {}, name, decibels);
    return true;
}

bool RecordingAudio::GetMixerFloat(std::string_view name, float& decibels) const {
    auto it = mixer_.find(name);
    if (it == mixer_.end()) return false;
    decibels = it->second;
    return true;
}

void RecordingAudio::TransitionToSnapshot(const platform::AudioMixerSnapshot& snapshot, float seconds) {
    Record(Kind::Snapshot, {}, snapshot.name, seconds);
}

}  // namespace headless
