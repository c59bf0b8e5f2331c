#pragma once

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "backends/sdl2/MixerLibrary.h"
#include "platform/Audio.h"

namespace sdl2 {

// The sound files behind the game's clips, "<folder>/<clip name><extension>" (WAV on the desktop,
// Ogg Vorbis in a page, which downloads them: SDL_mixer reads either), loaded by SDL_mixer on
// first use and kept. Short clips are decoded whole into memory, to start at once on any voice;
// long ones (the music) are streamed from their file, one at a time, as SDL_mixer plays music.
// A clip without a readable file is reported once and then stays silent.
class MixerClips {
public:
    // Longer clips than this stream.
    static constexpr float kStreamedSeconds = 10.0f;

    static bool Streamed(const platform::AudioClip& clip) { return clip.length > kStreamedSeconds; }

    void SetFolder(std::string folder, std::string extension) {
        folder_ = std::move(folder);
        extension_ = std::move(extension);
    }
    // Null when the clip has no readable file.
    Mix_Chunk* Chunk(const platform::AudioClip& clip);
    Mix_Music* Music(const platform::AudioClip& clip);
    // Lets go of every file; SDL_mixer needs this before its device closes.
    void Clear();

private:
    struct ChunkFree {
        void operator()(Mix_Chunk* c) const { MixerLibrary::Get().FreeChunk(c); }
    };
    struct MusicFree {
        void operator()(Mix_Music* m) const { MixerLibrary::Get().FreeMusic(m); }
    };

    std::string PathOf(std::string_view name) const;

    std::string folder_;
    std::string extension_;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkFree>, std::less<>> chunks_;
    std::map<std::string, std::unique_ptr<Mix_Music, MusicFree>, std::less<>> music_;
};

}  // namespace sdl2
