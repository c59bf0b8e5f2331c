#pragma once

#include <SDL_mixer.h>

#include <string>

namespace sdl2 {

// SDL_mixer, loaded when the sound opens rather than with the program: it brings a dozen
// decoders' libraries with it (modplug, fluidsynth and theirs), and loading them took some 4 ms
// of every launch before its first frame, which has no sound to play. The browser build links it
// whole, and binds the same functions.
class MixerLibrary {
public:
    // The functions of SDL_mixer the game calls.
    struct Functions {
        decltype(&Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
        decltype(&Mix_CloseAudio) CloseAudio = nullptr;
        decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
        decltype(&Mix_LoadWAV) LoadWAV = nullptr;
        decltype(&Mix_LoadMUS) LoadMUS = nullptr;
        decltype(&Mix_FreeChunk) FreeChunk = nullptr;
        decltype(&Mix_FreeMusic) FreeMusic = nullptr;
        decltype(&Mix_PlayChannel) PlayChannel = nullptr;
        decltype(&Mix_PlayMusic) PlayMusic = nullptr;
        decltype(&Mix_HaltChannel) HaltChannel = nullptr;
        decltype(&Mix_HaltMusic) HaltMusic = nullptr;
        decltype(&Mix_Pause) Pause = nullptr;
        decltype(&Mix_PauseMusic) PauseMusic = nullptr;
        decltype(&Mix_Resume) Resume = nullptr;
        decltype(&Mix_ResumeMusic) ResumeMusic = nullptr;
        decltype(&Mix_Volume) Volume = nullptr;
        decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
        decltype(&Mix_GroupAvailable) GroupAvailable = nullptr;
        decltype(&Mix_Playing) Playing = nullptr;
        decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;
    };

    // Loads it, once for the program; false, with why in `error`, when it cannot be loaded or
    // lacks a function.
    static bool Load(std::string& error);
    // Its functions, once Load has succeeded.
    static const Functions& Get();
};

}  // namespace sdl2
