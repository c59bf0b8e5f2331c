#pragma once

#include <vector>

#include "foundation/SingletonDontDestroy.h"
#include "gameplay/StateWater.h"
#include "links/AdManagerLink.h"
#include "links/AudioManagerLink.h"
#include "links/GameplayManagerLink.h"
#include "links/GameplayPanelLink.h"
#include "platform/Audio.h"
#include "platform/EngineHost.h"
#include "platform/Physics2D.h"
#include "platform/WaterBody.h"

// Owns the liquid in the cup: takes the chosen tea's liquid body from the pool, moves its level
// every frame through a small state machine (fill to the top, hold to fill, drink while the cup
// is tilted, drain at the end) and keeps the body's collider, bubbles and the drink picture in
// step with the level.
class WaterController final : public SingletonDontDestroy<WaterController> {
public:
    static constexpr float MAX_HEIGHT_WATER = 12.5f;
    static constexpr float MIN_HEIGHT_WATER = 3.0f;
    static constexpr float TIME_FILL_WATER = 6.0f;
    static constexpr float OFFSET_Y_WATER = -8.0f;
    static constexpr float SPEED_DRING = 0.1f;

    static constexpr float FILL_DONE_TOLERANCE = 0.5f;
    static constexpr float SPEED_DRING_FASTER = 0.2f;
    static constexpr float DRINK_SMOOTH_TIME = 0.1f;
    static constexpr float DRINK_END_LEVEL = 7.5f;
    static constexpr float DRAIN_SMOOTH_TIME = 0.5f;
    static constexpr float DRAIN_END_LEVEL = 3.1f;
    static constexpr float TOUCH_FILL_STEP = 0.1f;
    static constexpr float TOUCH_FILL_SMOOTH_TIME = 0.1f;
    static constexpr float TOUCH_FILL_END_LEVEL = 12.0f;
    static constexpr float TILT_MARGIN = 1.3f;
    static constexpr float BUBBLE_LEVEL = 10.0f;
    static constexpr platform::Vector3 SPAWN_POSITION{-13.26f, -5.83f, 0.0f};

    platform::Ref<platform::WaterBody2D> zippyWater;
    platform::Ref<platform::BoxCollider2D> boxCollider;
    float vFill = 0.0f;
    platform::AudioClipRef audioFill;
    platform::AudioClipRef audioDrink;
    platform::AudioClipRef audioDrinkDone;
    platform::Ref<platform::Transform> spriteMask;
    platform::Ref<platform::SpriteRenderer> spriteWater;
    std::vector<platform::TemplateRef> listWater;
    bool fasterDring = false;
    bool isDrinkEndTrue = false;
    bool inTouch = false;
    StateWater stateWater = StateWater::None;

    // The parts of the game the liquid reports to, set by the scene: the drink controller, the
    // gameplay screen, the sound player and the ad manager. An unset one hears nothing.
    platform::Ref<GameplayManagerLink> gameplayManager;
    platform::Ref<GameplayPanelLink> gameplayPanel;
    platform::Ref<AudioManagerLink> audioManager;
    platform::Ref<AdManagerLink> adManager;

    void FillWater(int _indexWater);
    void TouchAndFill(int _indexWater);
    void DringWater(float _leftY, float _rightY, bool _faster);
    void SetNone(bool _drinkTrue);
    platform::Routine ShowInter();

    // One critically damped smoothing step toward `target`, with `velocity` as its state and no
    // speed limit, in single precision.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

protected:
    void Awake() override;
    void Update() override;

private:
    void ReplaceBody(int _indexWater);
    float Smooth(float level, float target, float smoothTime);
    void StepFill(float& level);
    void StepAcceleration(float& level);
    void StepEndDring(float& level);
    void StepTouchAndFill(float& level);
    void FollowLevel(float level);
};
