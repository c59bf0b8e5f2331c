/*
 * Runs the game's audio manager against the real SDL mixer and checks what reaches it: volumes,
 * playing channels and the music stream. Each test builds the audio scene on an engine whose audio
 * backend is the SDL one, acts through the manager, then reads the result from the mixer's own
 * query calls or the backend's view of a source. The driver hint has to be set before the backend
 * opens, because SDL reads it while starting audio. Two groups vary that order: one builds the
 * scene first and opens afterwards, the other carries on after an open that fails.
 */
#include "backends/sdl2/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "backends/headless/HeadlessPlatform.h"
#include "engine/AudioSourceImpl.h"
#include "engine/Engine.h"
#include "foundation/AudioManager.h"
#include "scene/GameResources.h"
#include "scene/GameScene.h"
#include "tests/support/SceneGame.h"

namespace {

const std::string kSounds = std::string(BUBBLETEA_RESOURCE_DIR) + "/sounds";

// The hint belongs to the whole process and outlasts a test, so each test sets the driver it needs
// before opening. Override priority also beats an environment variable of the same name.
void UseAudioDriver(const char* driver) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
}

// The game's audio manager, its mixer and its sources, built as the game builds them, on the
// headless engine but sounding through SDL_mixer on SDL's dummy audio device: a real mixer that
// plays to nowhere, whose volumes the test reads back.
class MixerGame : public ::testing::Test {
protected:
    // The device opens before the scene exists, so the menu music can sound at once. A fatal
    // failure here, or inside BuildScene, makes GoogleTest skip the test body, which would
    // otherwise dereference an empty engine or manager.
    void SetUp() override {
        UseAudioDriver("dummy");
        ASSERT_TRUE(audio.Open(kSounds));
        BuildScene();
    }

    void BuildScene() {
        const GameContent& content = SceneGame::Shipped();
        GameResources::Register(content, platform.resources);
        GameDefinition definition = GameDefinition::Defaults(content);
        definition.parts = {.audio = true};
        engine.emplace(platform.services.BackendsWith(platform.clock, platform.input, platform.preferences,
                                                      audio, platform.device, platform.physics,
                                                      platform.resources));
        engine->Load([&](platform::Scene& scene) { built = GameScene::Build(scene, definition); });
        engine->RunFrames(1);
        ASSERT_TRUE(built.audio);
    }

    AudioManager& manager() { return *built.audio; }
    platform::AudioClipRef Clip(const char* path) { return engine->scene().resources().LoadAudioClip(path); }

    // Members are destroyed in reverse order, so the engine goes before the platform and audio
    // objects it was built on. Keep audio and platform declared above it.
    sdl2::SdlAudio audio;
    headless::HeadlessPlatform platform;
    std::optional<engine::Engine> engine;
    GameScene::Built built;
};

struct VolumeCase {
    float volume;
    int mixerVolume;  // of MIX_MAX_VOLUME, 128
};

class MixerVolumes : public MixerGame, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(MixerVolumes, TheManagersVolumesAreTheMixersVolumes) {
    const VolumeCase c = GetParam();
    // The menu music streams from launch; its volume follows the music setting at once.
    manager().SetMusicVolumn(c.volume);
    // Passing -1 reads a mixer volume without changing it.
    EXPECT_EQ(Mix_VolumeMusic(-1), c.mixerVolume);

    // An effect starts at the sound volume, and follows a change while it plays.
    manager().SetSoundVolumn(1.0f);
    // The first free channel is where the next effect is expected to play, so it must be asked for
    // before the effect starts; afterwards it would name another one. It is -1 when all channels
    // are busy.
    const int channel = Mix_GroupAvailable(-1);
    ASSERT_GE(channel, 0);
    manager().PlaySoundEffect(Clip("Audio/Fill"));
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME);
    manager().SetSoundVolumn(c.volume);
    EXPECT_EQ(Mix_Volume(channel, -1), c.mixerVolume);
    // The music's own group is left alone by the sound setting.
    EXPECT_EQ(Mix_VolumeMusic(-1), c.mixerVolume);
}

// The expected value is the setting times 128: 0.25 gives 32. A setting of 1.5 would give 192 and
// is held at 128.
INSTANTIATE_TEST_SUITE_P(Settings, MixerVolumes,
                         ::testing::Values(VolumeCase{1.0f, 128}, VolumeCase{0.5f, 64}, VolumeCase{0.25f, 32},
                                           VolumeCase{0.0f, 0}, VolumeCase{1.5f, 128}));

// The channel is looked up once, so the last check also shows that the muted source kept its
// channel: 64, then 0, then 64 again.
TEST_F(MixerGame, TheShakingSoundGoesOnSilentlyWhileMutedAndIsHeardAgain) {
    manager().SetSoundVolumn(0.5f);
    const int channel = Mix_GroupAvailable(-1);
    manager().OnShakeDrinkSource(Clip("Audio/Shake"));
    EXPECT_EQ(Mix_Volume(channel, -1), 64);
    manager().OffShakeDrinkSource();
    EXPECT_EQ(Mix_Volume(channel, -1), 0);
    EXPECT_TRUE(audio.IsPlaying(*manager().audioSourceShakeDrink)) << "muting stops nothing";
    manager().OnShakeDrinkSource(Clip("Audio/Shake"));
    EXPECT_EQ(Mix_Volume(channel, -1), 64);
}

// SDL_mixer streams one piece of music at a time, so starting either source has to end the other.
// Mix_PlayingMusic tells only that something streams, not which source it is.
TEST_F(MixerGame, TheMenuAndGameMusicTakeTurnsOnTheMusicStream) {
    const platform::AudioSource& menu = *manager().audioMain;
    const platform::AudioSource& game = *manager().audioGamePlay;
    EXPECT_TRUE(audio.IsPlaying(menu)) << "the menu music starts with the scene";
    manager().PlayMusicGamePlay();
    EXPECT_TRUE(audio.IsPlaying(game));
    EXPECT_FALSE(audio.IsPlaying(menu));
    manager().PlayMusicMain();
    EXPECT_TRUE(audio.IsPlaying(menu));
    EXPECT_FALSE(audio.IsPlaying(game));
    EXPECT_NE(Mix_PlayingMusic(), 0);
}

TEST_F(MixerGame, ADestroyedSourceFallsSilent) {
    const int channel = Mix_GroupAvailable(-1);
    manager().PlaySoundEffect(Clip("Audio/Fill"));
    // Without this check the silence below could just mean that the effect never started.
    ASSERT_NE(Mix_Playing(channel), 0);
    // No frame runs between this call and the check, so the channel must stop within the
    // destruction itself.
    engine->scene().DestroyImmediate(manager().audioSoundEffect->gameObject());
    EXPECT_EQ(Mix_Playing(channel), 0);
}

// The window game opens the device once its first frame is shown: what the scene played before
// then waits for it and starts as it opens (the menu music, a click), but for what stopped or
// went meanwhile; the game sees it playing all along.
class MixerGameOpenedLate : public MixerGame {
protected:
    void SetUp() override {
        UseAudioDriver("dummy");
        BuildScene();
    }
};

TEST_F(MixerGameOpenedLate, WhatPlayedBeforeTheDeviceOpenedStartsAsItOpens) {
    const platform::AudioSource& menu = *manager().audioMain;
    const platform::AudioSource& game = *manager().audioGamePlay;
    EXPECT_TRUE(audio.IsPlaying(menu)) << "the menu music waits for the device";
    // Four requests pile up with no device: the click stays, the game music is replaced by the
    // menu music, and the effect loses its source before opening.
    manager().PlayAudioClick();
    manager().PlayMusicGamePlay();
    manager().PlayMusicMain();
    manager().PlaySoundEffect(Clip("Audio/Fill"));
    engine->scene().DestroyImmediate(manager().audioSoundEffect->gameObject());
    EXPECT_FALSE(audio.IsPlaying(game)) << "stopped before it sounded";

    ASSERT_TRUE(audio.Open(kSounds));
    EXPECT_TRUE(audio.IsPlaying(menu));
    EXPECT_NE(Mix_PlayingMusic(), 0);
    EXPECT_FALSE(audio.IsPlaying(game));
    EXPECT_TRUE(audio.IsPlaying(*manager().audioClick));
    int playing = 0;
    // Music has no channel of its own, so the menu music adds nothing to this sum.
    for (int channel = 0; channel < sdl2::SdlAudio::kVoices; ++channel) playing += Mix_Playing(channel);
    EXPECT_EQ(playing, 1) << "the click alone on the voices, once: the sound effect's source went";
}

TEST_F(MixerGameOpenedLate, WhatWaitedForADeviceThatDidNotOpenIsDropped) {
    UseAudioDriver("no-such-driver");
    // A failed open differs from one not yet made: the waiting menu music is dropped, and later
    // requests are not kept either.
    EXPECT_FALSE(audio.Open(kSounds));
    EXPECT_FALSE(audio.IsPlaying(*manager().audioMain));
    manager().PlayAudioClick();
    EXPECT_FALSE(audio.IsPlaying(*manager().audioClick)) << "nothing waits once the device failed";
    UseAudioDriver("dummy");
}

TEST(SilentAudio, WithoutADeviceTheGamePlaysOnAndTheMixerKeepsItsVolumes) {
    UseAudioDriver("no-such-driver");
    sdl2::SdlAudio audio;
    EXPECT_FALSE(audio.Open(kSounds));

    headless::HeadlessPlatform platform;
    const GameContent& content = SceneGame::Shipped();
    GameResources::Register(content, platform.resources);
    GameDefinition definition = GameDefinition::Defaults(content);
    definition.parts = {.audio = true};
    engine::Engine engine(platform.services.BackendsWith(platform.clock, platform.input, platform.preferences,
                                                         audio, platform.device, platform.physics,
                                                         platform.resources));
    GameScene::Built built;
    engine.Load([&](platform::Scene& scene) { built = GameScene::Build(scene, definition); });
    engine.RunFrames(2);
    built.audio->SetMusicVolumn(0.5f);
    built.audio->PlayAudioClick();

    float decibels = 0.0f;
    ASSERT_TRUE(audio.GetMixerFloat("Music", decibels));
    // Half volume in decibels is 20 × log10(0.5), about -6.02.
    EXPECT_NEAR(decibels, -6.02f, 0.01f);
    EXPECT_FALSE(audio.SetMixerFloat("Master", 0.0f)) << "the game's mixer has no such parameter";
    EXPECT_FALSE(audio.IsPlaying(*built.audio->audioClick));
    UseAudioDriver("dummy");
}

}  // namespace
