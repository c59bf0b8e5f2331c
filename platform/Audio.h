#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/host/Component.h"

namespace platform {

// A sound asset.
struct AudioClip {
    std::string name;
    float length = 0.0f;  // seconds
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

// A stored mix of the mixer's groups that the mixer can move to over time.
struct AudioMixerSnapshot {
    std::string name;
};
using AudioMixerSnapshotRef = std::shared_ptr<const AudioMixerSnapshot>;

class AudioSource;

// What an audio backend provides: voices for sources, a mixer with named decibel parameters and
// snapshots. Sources are identified by the component itself, which unregisters on destruction.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Starts the source's own clip from the beginning, replacing what the source played.
    virtual void Play(const AudioSource& source, const AudioClip& clip) = 0;
    // Plays a clip once on the source, mixed with whatever the source still plays.
    virtual void PlayOneShot(const AudioSource& source, const AudioClip& clip) = 0;
    virtual void Stop(const AudioSource& source) = 0;
    virtual void SetMute(const AudioSource& source, bool mute) = 0;
    virtual bool IsPlaying(const AudioSource& source) const = 0;
    virtual void Forget(const AudioSource& source) = 0;

    // Sets an exposed mixer parameter in decibels; false when the mixer has no such parameter.
    virtual bool SetMixerFloat(std::string_view name, float decibels) = 0;
    virtual bool GetMixerFloat(std::string_view name, float& decibels) const = 0;
    virtual void TransitionToSnapshot(const AudioMixerSnapshot& snapshot, float seconds) = 0;
};

// A sound emitter in the scene, with one clip of its own and any number of one-shots. The
// engine provides it; the scene adds it.
class AudioSource : public Component {
public:
    // Starts the source's own clip from the beginning.
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void PlayOneShot(const AudioClipRef& oneShot) = 0;
    virtual void SetMute(bool mute) = 0;

protected:
    AudioSource() = default;
};

// The audio mixer as scene data: a component that forwards to the backend's mixer, so managers
// can hold a reference to it like to any other scene part. The engine provides it; the scene
// adds it.
class AudioMixer : public Component {
public:
    virtual bool SetFloat(std::string_view name, float decibels) = 0;
    virtual void TransitionToSnapshot(const AudioMixerSnapshot& snapshot, float seconds) = 0;

protected:
    AudioMixer() = default;
};

}  // namespace platform
