/*
 * Keeps one table of SDL_mixer function pointers for the whole program. Load has Bind fill a table
 * and stores it only when complete; Get then hands out that stored copy. Under Emscripten, Bind
 * takes the addresses of linked functions; elsewhere it opens the shared library and looks each
 * one up by name.
 */
#include "backends/sdl2/MixerLibrary.h"

#include <SDL.h>

#include <cstring>
#include <optional>

namespace sdl2 {

namespace {

// The optional is both the table and the mark that loading succeeded: empty means Load has yet to
// succeed.
std::optional<MixerLibrary::Functions>& Loaded() {
    static std::optional<MixerLibrary::Functions> functions;
    return functions;
}

#ifdef __EMSCRIPTEN__
bool Bind(MixerLibrary::Functions& f, std::string&) {
    // Filled by position, so the order must match the fields of Functions: Mix_Pause and
    // Mix_Resume share a type, and swapping them would still compile.
    f = {&Mix_OpenAudioDevice, &Mix_CloseAudio,  &Mix_AllocateChannels, &Mix_LoadWAV,   &Mix_LoadMUS,
         &Mix_FreeChunk,       &Mix_FreeMusic,   &Mix_PlayChannel,      &Mix_PlayMusic, &Mix_HaltChannel,
         &Mix_HaltMusic,       &Mix_Pause,       &Mix_PauseMusic,       &Mix_Resume,    &Mix_ResumeMusic,
         &Mix_Volume,          &Mix_VolumeMusic, &Mix_GroupAvailable,   &Mix_Playing,   &Mix_PlayingMusic};
    return true;
}
#else
// A function of the loaded library as its own type; SDL hands it over as a plain pointer.
template <typename Function>
bool Bind(void* library, const char* name, Function& function) {
    void* found = SDL_LoadFunction(library, name);
    static_assert(sizeof found == sizeof function);
    // The bytes are copied because C++ does not guarantee a cast from an object pointer to a
    // function pointer.
    std::memcpy(&function, &found, sizeof function);
    return found != nullptr;
}

bool Bind(MixerLibrary::Functions& f, std::string& error) {
    // By its soname, which has stayed the same through SDL_mixer 2's releases. Never unloaded:
    // the audio thread it starts runs until the device closes.
    void* library = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
    // The chain stops at the first failure, so a null library is never searched and SDL_GetError
    // tells of that failure.
    const bool bound =
        library != nullptr && Bind(library, "Mix_OpenAudioDevice", f.OpenAudioDevice) &&
        Bind(library, "Mix_CloseAudio", f.CloseAudio) &&
        Bind(library, "Mix_AllocateChannels", f.AllocateChannels) &&
        Bind(library, "Mix_LoadWAV", f.LoadWAV) && Bind(library, "Mix_LoadMUS", f.LoadMUS) &&
        Bind(library, "Mix_FreeChunk", f.FreeChunk) && Bind(library, "Mix_FreeMusic", f.FreeMusic) &&
        Bind(library, "Mix_PlayChannel", f.PlayChannel) && Bind(library, "Mix_PlayMusic", f.PlayMusic) &&
        Bind(library, "Mix_HaltChannel", f.HaltChannel) && Bind(library, "Mix_HaltMusic", f.HaltMusic) &&
        Bind(library, "Mix_Pause", f.Pause) && Bind(library, "Mix_PauseMusic", f.PauseMusic) &&
        Bind(library, "Mix_Resume", f.Resume) && Bind(library, "Mix_ResumeMusic", f.ResumeMusic) &&
        Bind(library, "Mix_Volume", f.Volume) && Bind(library, "Mix_VolumeMusic", f.VolumeMusic) &&
        Bind(library, "Mix_GroupAvailable", f.GroupAvailable) && Bind(library, "Mix_Playing", f.Playing) &&
        Bind(library, "Mix_PlayingMusic", f.PlayingMusic);
    if (!bound) error = SDL_GetError();
    return bound;
}
#endif

}  // namespace

bool MixerLibrary::Load(std::string& error) {
    if (Loaded()) return true;
    // Filled locally first: a Bind that fails halfway leaves the shared table empty, and a later
    // Load tries again.
    Functions functions;
    if (!Bind(functions, error)) return false;
    Loaded() = functions;
    return true;
}

const MixerLibrary::Functions& MixerLibrary::Get() {
    return *Loaded();
}

}  // namespace sdl2
