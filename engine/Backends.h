#pragma once

namespace platform {
class Input;
class PreferenceStore;
class AudioOutput;
class Device;
class Physics2D;
class Resources;
}  // namespace platform

namespace engine {

class FrameClock;

// The services an engine runs on. They belong to the backend, which must outlive the engine
// built on them (a backend bundle is declared before the engine that uses it).
struct Backends {
    FrameClock& clock;
    platform::Input& input;
    platform::PreferenceStore& preferences;
    platform::AudioOutput& audio;
    platform::Device& device;
    platform::Physics2D& physics;
    platform::Resources& resources;
};

}  // namespace engine
