#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/BoxCollider2DImpl.h"
#include "engine/WaterBody2DImpl.h"
#include "gameplay/WaterController.h"
#include "platform/Resources.h"
#include "tests/support/SceneGame.h"

namespace watertest {

// One call the liquid made to another part of the game, with the frame it came in.
struct Call {
    std::string name;
    std::int64_t frame = 0;
    double time = 0.0;  // scaled seconds at the start of that frame
};

// Stands in for the drink's game controller, the gameplay panel, the sound player and the ad
// manager at once, so one list shows every call in the order the liquid made it.
class RecordingLinks final : public platform::Component,
                             public GameplayManagerLink,
                             public GameplayPanelLink,
                             public AudioManagerLink,
                             public AdManagerLink {
public:
    std::vector<Call> calls;
    // Runs after a call is recorded: lets a test answer the way the game would.
    std::function<void(std::string_view)> onCall;

    void StartAcceleration() override { Record("StartAcceleration"); }
    void ChangeGravity() override { Record("ChangeGravity"); }
    void CanShake() override { Record("CanShake"); }
    void EndDring() override { Record("EndDring"); }
    void SetPanelCanHide(bool active) override { Record(active ? "ShowPanelCanHide" : "HidePanelCanHide"); }
    void HideHand() override { Record("HideHand"); }
    void ShowStep2() override { Record("ShowStep2"); }
    void ShowStep3() override { Record("ShowStep3"); }
    void UnShowStep() override { Record("UnShowStep"); }
    void ActiveButtonSelectTopping(bool active) override {
        Record(active ? "ActiveButtonSelectTopping true" : "ActiveButtonSelectTopping false");
    }
    void PlaySoundEffect(const platform::AudioClipRef& audio) override {
        Record("PlaySoundEffect " + ClipName(audio));
    }
    void PlayAudioDrink(const platform::AudioClipRef& audio) override {
        Record("PlayAudioDrink " + ClipName(audio));
    }
    void ShowInter(std::string_view placement) override { Record("ShowInter " + std::string(placement)); }

    int Count(std::string_view name) const {
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(), [name](const Call& c) { return c.name == name; }));
    }
    // Frame of the first call named `name`, or -1 when there was none.
    std::int64_t FirstFrame(std::string_view name) const {
        for (const Call& c : calls)
            if (c.name == name) return c.frame;
        return -1;
    }
    const Call* First(std::string_view name) const {
        for (const Call& c : calls)
            if (c.name == name) return &c;
        return nullptr;
    }
    // Names of the calls made in `frame`, in order.
    std::vector<std::string> NamesIn(std::int64_t frame) const {
        std::vector<std::string> out;
        for (const Call& c : calls)
            if (c.frame == frame) out.push_back(c.name);
        return out;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Call& c : calls) out.push_back(c.name);
        return out;
    }

private:
    static std::string ClipName(const platform::AudioClipRef& audio) {
        return audio ? audio->name : "<none>";
    }
    void Record(std::string name) {
        const platform::Time& t = scene().time();
        calls.push_back(Call{name, t.frameCount, t.time});
        if (onCall) onCall(name);
    }
};

// The cup as the drink's controller reports it: while `mode` is Tilted or Upright it asks for a
// drink every frame, before the liquid's own step, with both rims far below or far above the
// surface.
class TiltDriver final : public platform::Component {
public:
    enum class Mode { Off, Tilted, Upright };

    platform::Ref<WaterController> water;
    Mode mode = Mode::Off;
    bool faster = false;

protected:
    void Update() override {
        WaterController* controller = water.get();
        if (controller == nullptr || mode == Mode::Off) return;
        const float rim = mode == Mode::Tilted ? -100.0f : 100.0f;
        controller->DringWater(rim, rim, faster);
    }
};

// The smoothing step the liquid is meant to take, written out on its own so the controller's
// levels can be checked bit for bit. One velocity for every state, as in the game.
struct LiquidModel {
    float velocity = 0.0f;

    float Step(float current, float target, float smoothTime, float deltaTime) {
        const float t = std::max(0.0001f, smoothTime);
        const float omega = 2.0f / t;
        const float x = omega * deltaTime;
        const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        const float change = current - target;
        const float temp = (velocity + omega * change) * deltaTime;
        velocity = (velocity - omega * temp) * k;
        float result = target + (change + temp) * k;
        const bool rising = target - current > 0.0f;
        if ((rising && result > target) || (!rising && result <= target)) {
            result = target;
            velocity = 0.0f;
        }
        return result;
    }
};

// The liquid as the scene's builders make it (the camera of 20 units, the pool and the liquid
// parts), with the recording links in place of the four contracts the scene sets and the tilt
// driver ahead of the liquid in update order. The controller's object is moved away from the
// origin so that world and local positions differ, and its two teas are liquid bodies of the
// test's own, whose shape the tests know.
class WaterControllerTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr platform::Vector3 kHolderPosition{1.5f, 2.0f, 0.0f};
    static constexpr platform::Vector3 kMaskStart{0.25f, -10.07f, 3.0f};
    static constexpr platform::Vector3 kBubblesLocal{13.26f, -1.0f, 0.5f};

    void SetUp() override {
        game.definition.parts = {.camera = true, .pool = true, .liquid = true};
        game.RegisterResources();
        for (int i = 0; i < 2; ++i)
            pictures.push_back(
                game.platform.resources.LoadSprite("Drink/Drink " + std::to_string(i) + "/texture"));
        game.Load([this](platform::Scene& s) {
            // Made before the scene, so they update before the liquid.
            links = &s.CreateObject("Links").AddComponent<RecordingLinks>();
            tilt = &s.CreateObject("Tilt").AddComponent<TiltDriver>();
            game.BuildInto(s);
            Adjust();
        });
    }

    void Adjust() {
        water->transform().SetPosition(kHolderPosition);
        platform::Transform& mask = *water->spriteMask;
        mask.SetPosition(kMaskStart);
        maskRenderer = mask.gameObject().GetComponent<platform::SpriteRenderer>();
        water->listWater = {LiquidTemplate("Tea A"), LiquidTemplate("Tea B")};
        water->gameplayManager = platform::Ref<GameplayManagerLink>(*links, links);
        water->gameplayPanel = platform::Ref<GameplayPanelLink>(*links, links);
        water->audioManager = platform::Ref<AudioManagerLink>(*links, links);
        water->adManager = platform::Ref<AdManagerLink>(*links, links);
        tilt->water = platform::RefTo(*water);
    }

    static platform::TemplateRef LiquidTemplate(std::string name) {
        return std::make_shared<const platform::Template>(std::move(name), [](platform::SceneObject& body) {
            auto& liquid = body.AddComponent<engine::WaterBody2DImpl>();
            liquid.height = 3.0f;
            liquid.width = 26.52f;
            platform::SceneObject& bubbles = body.scene().CreateObject("Bubbles", &body.transform());
            bubbles.transform().SetLocalPosition(kBubblesLocal);
            liquid.bubbleParticles = platform::RefTo(bubbles.AddComponent<platform::ParticleEmitter>());
            body.AddComponent<engine::BoxCollider2DImpl>();
        });
    }

    void Frames(std::int64_t n = 1) { game.Frames(n); }
    std::int64_t FrameCount() { return game.scene().time().frameCount; }
    // Runs frames until `done` holds after one; the number of frames run, or -1 after `limit`.
    int RunUntil(const std::function<bool()>& done, int limit = 60 * 120) {
        for (int n = 1; n <= limit; ++n) {
            Frames();
            if (done()) return n;
        }
        return -1;
    }

    platform::WaterBody2D& Body() { return *water->zippyWater; }
    float Level() { return water->zippyWater->height; }
    platform::SceneObject& Bubbles() { return Body().bubbleParticles->gameObject(); }
    platform::Transform& Mask() { return *water->spriteMask; }

    // The tea poured and left long enough to stand at the top, as a player would see it
    // before tilting the cup.
    void FillAndSettle(int tea = 0) {
        water->FillWater(tea);
        Frames(60 * 60);
        links->calls.clear();
    }
    // Tilts the cup until the drink ends; the frames it took, or -1.
    int DrinkToTheEnd(bool faster = false) {
        tilt->mode = TiltDriver::Mode::Tilted;
        tilt->faster = faster;
        return RunUntil([this] { return water->stateWater == StateWater::EndDring; });
    }

    SceneGame game;
    std::vector<platform::SpriteRef> pictures;
    RecordingLinks* links = nullptr;
    TiltDriver* tilt = nullptr;
    // The scene's own handle to the liquid.
    const platform::Ref<WaterController>& water = game.built.water;
    platform::SpriteRenderer* maskRenderer = nullptr;
};

}  // namespace watertest
