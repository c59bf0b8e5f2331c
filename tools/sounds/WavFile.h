#pragma once

#include <string>

#include "tools/sounds/SoundBuffer.h"

// Writes a clip as a 16-bit mono PCM WAV file, which every SDL_mixer reads and streams.
class WavFile {
public:
    // False, with `error` set, when the file cannot be written.
    static bool Write(const SoundBuffer& buffer, const std::string& path, std::string& error);
};
