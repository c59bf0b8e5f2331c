/*
 * Turns a clip's name into a path and a loaded SDL_mixer object, kept by name in one map for
 * chunks and another for music; MixerLibrary::Load must have succeeded before the first lookup.
 */
#include "backends/sdl2/MixerClips.h"

#include <SDL.h>

namespace sdl2 {

std::string MixerClips::PathOf(std::string_view name) const {
    return folder_ + "/" + std::string(name) + extension_;
}

Mix_Chunk* MixerClips::Chunk(const platform::AudioClip& clip) {
    auto it = chunks_.find(clip.name);
    if (it == chunks_.end()) {
        const std::string path = PathOf(clip.name);
        // A failed load is stored as a null handle, so later calls find the entry and neither load
        // nor log again until Clear.
        it = chunks_.emplace(clip.name, MixerLibrary::Get().LoadWAV(path.c_str())).first;
        if (!it->second) SDL_Log("no sound for the clip %s: %s", clip.name.c_str(), Mix_GetError());
    }
    return it->second.get();
}

Mix_Music* MixerClips::Music(const platform::AudioClip& clip) {
    auto it = music_.find(clip.name);
    if (it == music_.end()) {
        const std::string path = PathOf(clip.name);
        it = music_.emplace(clip.name, MixerLibrary::Get().LoadMUS(path.c_str())).first;
        if (!it->second) SDL_Log("no music for the clip %s: %s", clip.name.c_str(), Mix_GetError());
    }
    return it->second.get();
}

void MixerClips::Clear() {
    chunks_.clear();
    music_.clear();
}

}  // namespace sdl2
