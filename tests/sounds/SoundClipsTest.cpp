#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "scene/ArtManifest.h"
#include "tools/sounds/SoundRecipes.h"

namespace {

const std::string kResources = BUBBLETEA_RESOURCE_DIR;

struct Clip {
    int rate = 0;
    std::vector<float> samples;  // -1 to 1
};

// Reads a clip of the resource tree as SDL reads it: mono 16-bit PCM, as the build writes them.
Clip Load(const std::string& path) {
    Clip clip;
    SDL_AudioSpec wav;
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &wav, &bytes, &length) == nullptr) {
        ADD_FAILURE() << path << ": " << SDL_GetError();
        return clip;
    }
    EXPECT_EQ(wav.format, AUDIO_S16LSB) << path;
    EXPECT_EQ(wav.channels, 1) << path;
    clip.rate = wav.freq;
    clip.samples.resize(length / 2);
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const auto value = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        clip.samples[i] = static_cast<float>(value) / 32768.0f;
    }
    SDL_FreeWAV(bytes);
    return clip;
}

float Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * static_cast<double>(s[i]);
    return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

class SoundClips : public ::testing::TestWithParam<ArtManifest::Sound> {};

// Every sound the game loads is a file of the length the art list gives, audible, unclipped, and
// free of clicks at its ends: an effect starts and stops at silence, a loop's end runs smoothly
// into its start, and the music never drops out for long.
TEST_P(SoundClips, AreAsLongAsListedAudibleAndClickFree) {
    const ArtManifest::Sound& sound = GetParam();
    const std::string name = sound.path.substr(sound.path.rfind('/') + 1);
    const Clip clip = Load(kResources + "/sounds/" + name + ".wav");
    ASSERT_FALSE(clip.samples.empty());
    const std::vector<float>& s = clip.samples;

    EXPECT_NEAR(static_cast<double>(s.size()) / clip.rate, static_cast<double>(sound.seconds),
                1.0 / clip.rate);
    float peak = 0.0f;
    for (const float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.3f) << "too quiet";
    EXPECT_LT(peak, 0.99f) << "clipped";
    EXPECT_GT(Rms(s, 0, s.size()), 0.03f) << "mostly silence";

    if (SoundRecipes::Loops(name)) {
        EXPECT_LT(std::fabs(s.back() - s.front()), 0.05f) << "the loop jumps where it starts again";
        const auto window = static_cast<std::size_t>(clip.rate) * 4;
        for (std::size_t from = 0; from + window <= s.size(); from += window)
            EXPECT_GT(Rms(s, from, from + window), 0.03f)
                << "silent around " << from / static_cast<std::size_t>(clip.rate) << " s";
    } else {
        EXPECT_LT(std::fabs(s.front()), 0.01f) << "starts with a click";
        EXPECT_LT(std::fabs(s.back()), 0.01f) << "stops with a click";
    }
}

std::vector<ArtManifest::Sound> ListedSounds() {
    std::string error;
    const auto manifest = ArtManifest::Load(kResources + "/art.txt", error);
    if (!manifest) {
        ADD_FAILURE() << error;
        return {};
    }
    return manifest->sounds();
}

INSTANTIATE_TEST_SUITE_P(ArtList, SoundClips, ::testing::ValuesIn(ListedSounds()),
                         [](const ::testing::TestParamInfo<ArtManifest::Sound>& param) {
                             return param.param.path.substr(param.param.path.rfind('/') + 1);
                         });

}  // namespace
