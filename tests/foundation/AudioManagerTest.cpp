#include "foundation/AudioManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/AudioSourceImpl.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/SceneGame.h"

namespace {

using Kind = headless::RecordingAudio::Kind;
using Store = headless::MemoryPreferenceStore;

platform::AudioClipRef Clip(std::string name, float length = 1.0f) {
    return std::make_shared<const platform::AudioClip>(platform::AudioClip{std::move(name), length});
}

std::string KindName(Kind kind) {
    switch (kind) {
        case Kind::Play:
            return "Play";
        case Kind::PlayOneShot:
            return "PlayOneShot";
        case Kind::Stop:
            return "Stop";
        case Kind::Mute:
            return "Mute";
        case Kind::Unmute:
            return "Unmute";
        case Kind::MixerFloat:
            return "MixerFloat";
        case Kind::Snapshot:
            return "Snapshot";
    }
    return "?";
}

std::string Decibels(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

// The audio manager as the scene's builders make it (the audio part alone): the mixer and six
// sources on named children, the music and click sources with clips of their own. Built inside
// Load so every reference is set before the manager's creation step. Tests that need a store
// filled beforehand call Load themselves.
class AudioManagerFixture : public ::testing::Test {
protected:
    void Load() {
        game.definition.parts = {.audio = true};
        game.Build([this](platform::Scene& s) { Build(s); });
    }
    // More scene for a test's own needs, built after the manager and before anything is created.
    virtual void Build(platform::Scene&) {}

    Store& store() { return game.platform.preferences; }
    headless::RecordingAudio& output() { return game.platform.audio; }

    // The audio events as "Kind source clip", mixer values in decibels with two decimals.
    std::vector<std::string> Heard() {
        std::vector<std::string> out;
        for (const auto& e : output().events()) {
            std::string line = KindName(e.kind);
            if (!e.source.empty()) line += " " + e.source;
            if (!e.clip.empty()) line += " " + e.clip;
            if (e.kind == Kind::MixerFloat) line += " " + Decibels(e.value);
            out.push_back(line);
        }
        return out;
    }
    float Mixer(std::string_view name) {
        float decibels = 1234.0f;
        EXPECT_TRUE(output().GetMixerFloat(name, decibels)) << name;
        return decibels;
    }
    // The float kept under `key` now, or on disk as of the last save.
    static std::optional<float> FloatIn(const std::map<std::string, Store::Value, std::less<>>& values,
                                        std::string_view key) {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        const auto* value = std::get_if<float>(&it->second);
        return value != nullptr ? std::optional<float>(*value) : std::nullopt;
    }

    SceneGame game;
    const platform::Ref<AudioManager>& audio = game.built.audio;
};

// A manager already created, with the events of its creation forgotten.
class AudioManagerTest : public AudioManagerFixture {
protected:
    void SetUp() override {
        Load();
        output().ClearEvents();
        savesAtStart = store().saveCount();
    }
    int savesAtStart = 0;
};

// ---------------------------------------------------------------------------------------------
// Creation: both volumes are read (1 when absent), stored, flushed and applied to the mixer.

struct CreationCase {
    const char* name;
    std::optional<float> music;  // stored before the game starts
    std::optional<float> sound;
    float musicAfter;
    float soundAfter;
    const char* musicDecibels;
    const char* soundDecibels;
    friend void PrintTo(const CreationCase& c, std::ostream* out) { *out << c.name; }
};

class AudioManagerCreationTest : public AudioManagerFixture,
                                 public ::testing::WithParamInterface<CreationCase> {};

TEST_P(AudioManagerCreationTest, StoresFlushesAndAppliesBothVolumesInTurn) {
    const CreationCase& c = GetParam();
    if (c.music) store().SetFloat("MUSIC", *c.music);
    if (c.sound) store().SetFloat("SOUND", *c.sound);
    // Away from 0 dB, so a parameter left alone would show.
    output().ExposeParameter("Music", -80.0f);
    output().ExposeParameter("Sound", -80.0f);
    std::vector<std::string> order;
    store().SetObserver([&order](Store::Change change, std::string_view key, const Store::Value*) {
        order.push_back(change == Store::Change::Save ? "Save" : "Write " + std::string(key));
    });
    output().SetObserver([&order](const headless::RecordingAudio::Event& e) {
        if (e.kind == Kind::MixerFloat) order.push_back("Mixer " + e.clip + " " + Decibels(e.value));
    });

    Load();

    EXPECT_EQ(order, (std::vector<std::string>{"Write MUSIC", "Save",
                                               "Mixer Music " + std::string(c.musicDecibels), "Write SOUND",
                                               "Save", "Mixer Sound " + std::string(c.soundDecibels)}));
    EXPECT_EQ(store().saveCount(), 2);
    EXPECT_EQ(FloatIn(store().saved(), "MUSIC"), c.musicAfter);
    EXPECT_EQ(FloatIn(store().saved(), "SOUND"), c.soundAfter);
    EXPECT_EQ(audio->GetMusicVolumn(), c.musicAfter);
    EXPECT_EQ(audio->GetSoundVolumn(), c.soundAfter);
    EXPECT_EQ(Decibels(Mixer("Music")), c.musicDecibels);
    EXPECT_EQ(Decibels(Mixer("Sound")), c.soundDecibels);
}

INSTANTIATE_TEST_SUITE_P(
    AudioManager, AudioManagerCreationTest,
    ::testing::Values(CreationCase{"FreshInstall", std::nullopt, std::nullopt, 1.0f, 1.0f, "0.00", "0.00"},
                      CreationCase{"MusicOffSoundOn", 0.0f, 1.0f, 0.0f, 1.0f, "-60.00", "0.00"},
                      CreationCase{"SoundOffOnly", std::nullopt, 0.0f, 1.0f, 0.0f, "0.00", "-60.00"},
                      CreationCase{"OddValuesKeptUnclamped", 1.5f, 0.5f, 1.5f, 0.5f, "0.00", "-6.02"}),
    [](const ::testing::TestParamInfo<CreationCase>& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------------------------
// Volumes to decibels.

TEST_F(AudioManagerTest, VolumesBecomeTwentyLogTenOfTheClampedVolume) {
    struct Case {
        float volume;
        float decibels;
    };
    const Case cases[] = {
        {1.0f, 0.0f},     {0.5f, -6.0206f},  {0.1f, -20.0f}, {0.01f, -40.0f},
        {0.001f, -60.0f}, {0.0005f, -60.0f}, {0.0f, -60.0f}, {-2.0f, -60.0f},
        {1.0001f, 0.0f},  {1.5f, 0.0f},      {100.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        audio->SetStatusAudio("Music", c.volume);
        EXPECT_NEAR(Mixer("Music"), c.decibels, 1e-4f);
        EXPECT_NEAR(AudioManager::VolumeToDecibels(c.volume), c.decibels, 1e-4f);
    }
    EXPECT_EQ(store().saveCount(), savesAtStart) << "the mixer alone is set";
}

TEST_F(AudioManagerTest, MusicAndSoundEachSetTheirOwnParameter) {
    audio->SetMusic(0.0f);
    audio->SetSound(0.5f);
    audio->SetStatusAudio("Voices", 0.0f);  // no such parameter: nothing happens

    EXPECT_EQ(Heard(), (std::vector<std::string>{"MixerFloat Music -60.00", "MixerFloat Sound -6.02"}));
    EXPECT_FALSE(store().HasKey("Voices"));
}

struct VolumeSetting {
    const char* key;
    const char* parameter;
    const char* other;
    void (*set)(AudioManager&, float);
    float (*get)(const AudioManager&);
};

const VolumeSetting kVolumes[] = {
    {"MUSIC", "Music", "Sound", [](AudioManager& a, float v) { a.SetMusicVolumn(v); },
     [](const AudioManager& a) { return a.GetMusicVolumn(); }},
    {"SOUND", "Sound", "Music", [](AudioManager& a, float v) { a.SetSoundVolumn(v); },
     [](const AudioManager& a) { return a.GetSoundVolumn(); }},
};

// The stored volume is what the caller gave; only the mixer's value is clamped.
TEST_F(AudioManagerTest, SettingAVolumeStoresItFlushesAndAppliesWhatIsStored) {
    struct Case {
        float volume;
        const char* decibels;
    };
    const Case cases[] = {{0.0f, "-60.00"}, {1.5f, "0.00"}, {0.5f, "-6.02"}, {1.0f, "0.00"}};
    for (const VolumeSetting& v : kVolumes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(v.key) + " " + std::to_string(c.volume));
            const int saves = store().saveCount();
            const float otherBefore = Mixer(v.other);
            output().ClearEvents();

            v.set(*audio, c.volume);

            EXPECT_EQ(FloatIn(store().values(), v.key), c.volume);
            EXPECT_EQ(FloatIn(store().saved(), v.key), c.volume) << "flushed at once";
            EXPECT_EQ(store().saveCount(), saves + 1);
            EXPECT_EQ(v.get(*audio), c.volume);
            EXPECT_EQ(Heard(),
                      std::vector<std::string>{"MixerFloat " + std::string(v.parameter) + " " + c.decibels});
            EXPECT_EQ(Mixer(v.other), otherBefore);
        }
    }
}

TEST_F(AudioManagerTest, AVolumeReadsZeroWhileItsKeyIsAbsent) {
    store().DeleteKey("MUSIC");
    EXPECT_EQ(audio->GetMusicVolumn(), 0.0f);
    EXPECT_EQ(audio->GetSoundVolumn(), 1.0f);
    store().DeleteKey("SOUND");
    EXPECT_EQ(audio->GetSoundVolumn(), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Music switching.

struct MusicCase {
    const char* name;
    std::string calls;  // 'M' PlayMusicMain, 'G' PlayMusicGamePlay
    std::vector<std::string> heard;
    bool menuMusicFlag;
    friend void PrintTo(const MusicCase& c, std::ostream* out) { *out << c.name; }
};

class AudioManagerMusicTest : public AudioManagerTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(AudioManagerMusicTest, SwitchesBetweenMenuAndGameMusic) {
    const MusicCase& c = GetParam();
    for (char call : c.calls) {
        if (call == 'M')
            audio->PlayMusicMain();
        else
            audio->PlayMusicGamePlay();
    }

    EXPECT_EQ(Heard(), c.heard);
    EXPECT_EQ(audio->isPlayingMainMusic, c.menuMusicFlag);
    EXPECT_EQ(engine::AudioSourceImpl::Of(*audio->audioMain).isPlaying(), c.menuMusicFlag);
    EXPECT_EQ(engine::AudioSourceImpl::Of(*audio->audioGamePlay).isPlaying(), !c.menuMusicFlag);
}

INSTANTIATE_TEST_SUITE_P(
    AudioManager, AudioManagerMusicTest,
    ::testing::Values(MusicCase{"MenuTwiceStartsItOnce",
                                "MM",
                                {"Play Music Main MusicMain", "Stop Music Gameplay", "Stop Music Gameplay"},
                                true},
                      MusicCase{"GameThenMenuRestartsTheMenuMusic",
                                "GM",
                                {"Play Music Gameplay MusicGameplay", "Stop Music Main",
                                 "Play Music Main MusicMain", "Stop Music Gameplay"},
                                true},
                      MusicCase{"GameMusicAlwaysRestarts",
                                "MGG",
                                {"Play Music Main MusicMain", "Stop Music Gameplay",
                                 "Play Music Gameplay MusicGameplay", "Stop Music Main",
                                 "Play Music Gameplay MusicGameplay", "Stop Music Main"},
                                false}),
    [](const ::testing::TestParamInfo<MusicCase>& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------------------------
// Effects, the click and the shaking sound.

TEST_F(AudioManagerTest, EffectsAndTheClickPlayOnTheirOwnSources) {
    audio->PlaySoundEffect(Clip("Fill"));
    audio->PlayAudioClick();
    audio->PlaySoundEffect(Clip("DrinkDone"));
    audio->PlayAudioClick();

    EXPECT_EQ(Heard(), (std::vector<std::string>{"PlayOneShot Sound Effect Fill", "Play Click Click",
                                                 "PlayOneShot Sound Effect DrinkDone", "Play Click Click"}));
}

// Muting stops nothing: a shaking sound still playing goes on silently and is heard again with
// the next one.
TEST_F(AudioManagerTest, TheShakingSourceIsMutedAndUnmutedWithoutBeingStopped) {
    audio->OnShakeDrinkSource(Clip("Shake", 3.0f));
    game.Frames(30);
    audio->OffShakeDrinkSource();
    EXPECT_TRUE(engine::AudioSourceImpl::Of(*audio->audioSourceShakeDrink).mute());
    game.Frames(30);
    audio->OnShakeDrinkSource(Clip("Shake", 3.0f));

    EXPECT_FALSE(engine::AudioSourceImpl::Of(*audio->audioSourceShakeDrink).mute());
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Unmute Shake Drink", "PlayOneShot Shake Drink Shake",
                                                 "Mute Shake Drink", "Unmute Shake Drink",
                                                 "PlayOneShot Shake Drink Shake"}));
}

// ---------------------------------------------------------------------------------------------
// The drinking sound's guard, on the 60 fps fixed-step clock.

// Asks for the drinking sound in every frame, as the liquid controller does while the cup is
// drunk.
class DrinkingCup final : public platform::Component {
public:
    platform::AudioClipRef clip;

protected:
    void Update() override { AudioManager::Instance()->PlayAudioDrink(clip); }
};

struct GuardCase {
    const char* name;
    float timeScale;
    std::vector<std::int64_t> startFrames;
    friend void PrintTo(const GuardCase& c, std::ostream* out) { *out << c.name; }
};

class AudioManagerDrinkTest : public AudioManagerFixture, public ::testing::WithParamInterface<GuardCase> {
protected:
    void Build(platform::Scene& s) override {
        s.SetTimeScale(GetParam().timeScale);
        // Longer than the guard: the guard does not wait for the clip to end.
        s.CreateObject("Cup").AddComponent<DrinkingCup>().clip = Clip("Drink", 5.0f);
    }
};

// The guard's wait ends in the frame loop after that frame's updates, so each new sound starts in
// the frame after the one whose game time reached the previous start plus 1.5 s: at 60 fps the
// sounds start in frames 0, 91 (1.52 s) and 182 (3.03 s) of the first 4 s.
TEST_P(AudioManagerDrinkTest, StartsTheDrinkingSoundAtMostOncePerGuardTime) {
    std::vector<std::int64_t> starts;
    output().SetObserver([&](const headless::RecordingAudio::Event& e) {
        if (e.source == "Drink") {
            EXPECT_EQ(e.kind, Kind::PlayOneShot);
            EXPECT_EQ(e.clip, "Drink");
            starts.push_back(game.scene().time().frameCount);
        }
    });
    Load();

    game.Frames(1);
    EXPECT_FALSE(audio->canPlayDrinkSource);
    game.Frames(4 * 60 - 1);

    EXPECT_EQ(starts, GetParam().startFrames);
}

INSTANTIATE_TEST_SUITE_P(AudioManager, AudioManagerDrinkTest,
                         ::testing::Values(GuardCase{"FullSpeed", 1.0f, {0, 91, 182}},
                                           // The guard is 1.5 s of game time: 3 s at half speed.
                                           GuardCase{"HalfSpeed", 0.5f, {0, 181}},
                                           GuardCase{"Paused", 0.0f, {0}}),
                         [](const ::testing::TestParamInfo<GuardCase>& param) {
                             return std::string(param.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// Vibration: on exactly while the key is absent.

TEST_F(AudioManagerTest, VibrationIsOffWhileTheKeyIsPresentWhateverItHolds) {
    EXPECT_TRUE(audio->CheckOnVibration());

    const std::function<void()> stores[] = {
        [&] { store().SetInt("VIBRATION", 1); },
        [&] { store().SetInt("VIBRATION", 0); },
        [&] { store().SetFloat("VIBRATION", 1.0f); },
        [&] { store().SetString("VIBRATION", ""); },
    };
    for (const auto& put : stores) {
        put();
        EXPECT_FALSE(audio->CheckOnVibration());
    }
}

TEST_F(AudioManagerTest, SwitchingVibrationStoresOneOrDeletesTheKeyWithoutFlushing) {
    store().SetInt("VIBRATION", 5);

    audio->SetVibration(false);
    ASSERT_TRUE(store().HasKey("VIBRATION"));
    EXPECT_EQ(store().GetInt("VIBRATION", -1), 1);
    EXPECT_FALSE(audio->CheckOnVibration());

    audio->SetVibration(true);
    EXPECT_FALSE(store().HasKey("VIBRATION"));
    EXPECT_TRUE(audio->CheckOnVibration());
    audio->SetVibration(true);
    EXPECT_TRUE(audio->CheckOnVibration());

    EXPECT_EQ(store().saveCount(), savesAtStart);
    EXPECT_TRUE(output().events().empty()) << "switching it on does not vibrate from here";
}

// ---------------------------------------------------------------------------------------------
// A manager made on first use has no references: it keeps the settings and plays nothing.

TEST(AudioManagerOnDemandTest, WithoutReferencesItKeepsTheSettingsAndPlaysNothing) {
    HeadlessGame game;
    game.Load([](platform::Scene&) {});

    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    audio->PlayMusicMain();
    audio->PlayMusicGamePlay();
    audio->PlaySoundEffect(Clip("Fill"));
    audio->PlayAudioClick();
    audio->PlayAudioDrink(Clip("Drink"));
    audio->OffShakeDrinkSource();
    audio->OnShakeDrinkSource(Clip("Shake"));
    audio->SetMusicVolumn(0.0f);
    game.Frames(120);

    EXPECT_TRUE(game.platform.audio.events().empty());
    EXPECT_EQ(game.platform.preferences.saveCount(), 3);
    EXPECT_EQ(game.platform.preferences.GetFloat("MUSIC", -1.0f), 0.0f);
    EXPECT_EQ(game.platform.preferences.GetFloat("SOUND", -1.0f), 1.0f);
    EXPECT_TRUE(game.scene().log().captured().empty());
}

}  // namespace
