/*
 * Keeps one pooled liquid body and moves its height according to stateWater. Outside calls such as
 * FillWater, DringWater and SetNone only choose the state; Update then runs the matching step and
 * places everything that hangs on the level. The smoothed steps share one velocity, vFill, so
 * speed built up in one state carries into the next. A normal drink goes from Fill through
 * Acceleration, with None as its pause, to EndDring and back to None.
 */
#include "gameplay/WaterController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/SmartPool.h"
#include "platform/Input.h"
#include "platform/Resources.h"

using platform::Vector3;

float WaterController::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                                  float deltaTime) {
    // Keeps the division below away from zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * k;
    float result = target + (change + temp) * k;
    // True when the step has reached or passed the target from the side it started on. The value
    // then stops on the target with no velocity left, so it cannot swing back.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

void WaterController::Awake() {
    platform::Transform* mask = spriteMask.get();
    platform::SpriteRenderer* renderer =
        mask != nullptr ? mask->gameObject().GetComponent<platform::SpriteRenderer>() : nullptr;
    // The drink picture sits on the mask's own object. Without a mask this stays empty and
    // ReplaceBody leaves the picture alone.
    spriteWater = platform::RefOrNone(renderer);
    stateWater = StateWater::None;
}

// The state changes and the sound plays for -1 too; that index just keeps the current body, which
// is how a shake refills the same tea.
void WaterController::FillWater(int _indexWater) {
    stateWater = StateWater::Fill;
    if (AudioManagerLink* audio = audioManager.get()) audio->PlaySoundEffect(audioFill);
    if (_indexWater == -1) return;
    ReplaceBody(_indexWater);
}

void WaterController::TouchAndFill(int _indexWater) {
    stateWater = StateWater::TouchAndFill;
    if (_indexWater == -1) return;
    ReplaceBody(_indexWater);
}

void WaterController::ReplaceBody(int _indexWater) {
    // Indexes come from the tea list; anything else would read past it, and a slot without a
    // liquid has nothing to pour: either way the cup keeps what it holds.
    if (_indexWater < 0 || static_cast<std::size_t>(_indexWater) >= listWater.size()) return;
    const platform::TemplateRef& liquid = listWater[static_cast<std::size_t>(_indexWater)];
    if (!liquid) return;
    SmartPool* pool = SmartPool::Instance();
    if (pool == nullptr) return;
    // The old body goes back before the new one is requested, so the cup does not hold two at
    // once.
    if (platform::WaterBody2D* held = zippyWater.get()) pool->Despawn(&held->gameObject());
    // The returned body waits in the pool; never drive it from there, even if no new one comes.
    zippyWater.reset();
    boxCollider.reset();

    // Index 2 loads "Drink/Drink 2/texture", so the resource folders must be numbered like
    // listWater.
    const std::string path = "Drink/Drink " + std::to_string(_indexWater) + "/texture";
    if (platform::SpriteRenderer* picture = spriteWater.get())
        picture->sprite = scene().resources().LoadSprite(path);

    platform::Ref<platform::SceneObject> body =
        pool->Spawn(liquid, SPAWN_POSITION, platform::Quaternion::identity());
    // With no new body the references stay empty, and Update and DringWater do nothing until a
    // later replacement succeeds.
    if (!body) return;
    body->transform().SetParent(&transform(), true);
    zippyWater = platform::RefOrNone(body->GetComponent<platform::WaterBody2D>());
    boxCollider = platform::RefOrNone(body->GetComponent<platform::BoxCollider2D>());
}

void WaterController::DringWater(float _leftY, float _rightY, bool _faster) {
    // Once draining has begun, tilting can no longer interrupt it. In other states this call takes
    // over, which is also what ends Fill.
    if (stateWater == StateWater::EndDring) return;
    platform::WaterBody2D* water = zippyWater.get();
    if (water == nullptr) return;
    // The body sits at its level minus 8, so a full cup at 12.5 has its surface at 4.5 and
    // drinking needs a rim below 3.2.
    const float surface = water->transform().position().y;
    // Whatever the state, a rim above the margin pauses drinking and the level stays put.
    if (_leftY < surface - TILT_MARGIN || _rightY < surface - TILT_MARGIN)
        stateWater = StateWater::Acceleration;
    else
        stateWater = StateWater::None;
    fasterDring = _faster;
}

void WaterController::SetNone(bool _drinkTrue) {
    // Decides what StepEndDring does at the bottom: true brings the ad request, the armed shake
    // and the done sound, false just ends the drain.
    isDrinkEndTrue = _drinkTrue;
    stateWater = StateWater::EndDring;
}

platform::Routine WaterController::ShowInter() {
    co_await platform::WaitForSeconds(2.0f);
    if (AdManagerLink* ads = adManager.get()) ads->ShowInter("DrinkDone");
}

float WaterController::Smooth(float level, float target, float smoothTime) {
    return SmoothDamp(level, target, vFill, smoothTime, scene().time().deltaTime);
}

void WaterController::Update() {
    platform::WaterBody2D* water = zippyWater.get();
    if (water == nullptr) return;
    // The steps write the new level to the body themselves and rely on this null check, as they
    // use zippyWater unchecked.
    float level = water->height;
    switch (stateWater) {
        case StateWater::None:
            break;
        case StateWater::Fill:
            StepFill(level);
            break;
        case StateWater::Acceleration:
            StepAcceleration(level);
            break;
        case StateWater::EndDring:
            StepEndDring(level);
            break;
        case StateWater::TouchAndFill:
            StepTouchAndFill(level);
            break;
    }
    // A callback of the step may have started another drink: follow whichever body is held now.
    if (platform::WaterBody2D* current = zippyWater.get()) FollowLevel(current->height);
}

void WaterController::StepFill(float& level) {
    level = Smooth(level, MAX_HEIGHT_WATER, TIME_FILL_WATER);
    zippyWater->height = level;
    // Stays in Fill: until the first drink request the level keeps creeping up, and the cup
    // tilt is re-allowed every frame.
    if (std::fabs(level - MAX_HEIGHT_WATER) < FILL_DONE_TOLERANCE) {
        if (GameplayManagerLink* gameplay = gameplayManager.get()) gameplay->StartAcceleration();
        if (GameplayPanelLink* panel = gameplayPanel.get()) panel->SetPanelCanHide(false);
    }
}

void WaterController::StepAcceleration(float& level) {
    if (AudioManagerLink* audio = audioManager.get()) audio->PlayAudioDrink(audioDrink);
    const float step = fasterDring ? SPEED_DRING_FASTER : SPEED_DRING;
    // The target moves down with the level, 0.1 or 0.2 below it each frame, so the liquid keeps
    // sinking instead of easing to a stop.
    level = Smooth(level, level - step, DRINK_SMOOTH_TIME);
    zippyWater->height = level;
    // Below 7.5 the drink counts as finished: the rest drains by itself, whatever the tilt, and
    // gravity turns so the toppings follow.
    if (level < DRINK_END_LEVEL) {
        stateWater = StateWater::EndDring;
        isDrinkEndTrue = true;
        if (GameplayManagerLink* gameplay = gameplayManager.get()) gameplay->ChangeGravity();
        // A release is noticed only in TouchAndFill, so a finger lifted after that state ended
        // would still count as held and pour by itself at the next hold-to-fill.
        inTouch = false;
    }
}

void WaterController::StepEndDring(float& level) {
    level = Smooth(level, MIN_HEIGHT_WATER, DRAIN_SMOOTH_TIME);
    zippyWater->height = level;
    // The drain approaches 3.0 ever more slowly, so it ends at 3.1 rather than waiting for the
    // exact value.
    if (level >= DRAIN_END_LEVEL) return;
    if (isDrinkEndTrue) {
        StartCoroutine(ShowInter());
        isDrinkEndTrue = false;
        if (GameplayManagerLink* gameplay = gameplayManager.get()) gameplay->CanShake();
        if (AudioManagerLink* audio = audioManager.get()) audio->PlaySoundEffect(audioDrinkDone);
    }
    // Leaving the state before the callback makes the end of the drain run once, not every frame.
    stateWater = StateWater::None;
    if (GameplayManagerLink* gameplay = gameplayManager.get()) gameplay->EndDring();
}

void WaterController::StepTouchAndFill(float& level) {
    const platform::Input& input = scene().input();
    if (input.GetMouseButtonDown(0)) inTouch = true;
    // The frame of a release pours nothing, even if the press came in that same frame.
    if (input.GetMouseButtonUp(0)) {
        inTouch = false;
    } else if (inTouch) {
        if (GameplayPanelLink* panel = gameplayPanel.get()) panel->HideHand();
        level = Smooth(level, level + TOUCH_FILL_STEP, TOUCH_FILL_SMOOTH_TIME);
        zippyWater->height = level;
    }
    // Stops the pouring above 12.0; None then ignores the finger even if it is still down.
    if (level > TOUCH_FILL_END_LEVEL) {
        stateWater = StateWater::None;
        if (GameplayPanelLink* panel = gameplayPanel.get()) panel->ShowStep3();
    }
}

// Called after the step, so the body, bubbles, collider and mask all use this frame's level. The
// caller has checked that a body is held.
void WaterController::FollowLevel(float level) {
    platform::WaterBody2D& water = *zippyWater;
    platform::Transform& body = water.transform();
    const Vector3 bodyPosition = body.position();
    body.SetPosition({bodyPosition.x, level + OFFSET_Y_WATER, bodyPosition.z});

    // The bubbles hang below the body, so they are placed after it has moved: placed before,
    // they would ride along with the body's step and leave the bottom of the screen.
    if (platform::ParticleEmitter* bubbles = water.bubbleParticles.get()) {
        bubbles->gameObject().SetActive(level > BUBBLE_LEVEL);
        const platform::Camera* camera = scene().mainCamera();
        const float halfHeight = camera != nullptr ? camera->orthographicSize : 0.0f;
        platform::Transform& t = bubbles->transform();
        const Vector3 p = t.position();
        t.SetPosition({p.x, -halfHeight, p.z});
    }

    if (platform::BoxCollider2D* collider = boxCollider.get()) {
        // At level 12.5 the size is 10.5 and the offset -6.25. With the offset as the centre, the
        // top edge stays 1 below the body's origin at every level and only the bottom edge moves.
        collider->size.y = level - 2.0f;
        collider->offset.y = level * -0.5f;
    }

    if (platform::Transform* mask = spriteMask.get()) {
        // Linear in the level: 3.0 gives -10.07 and 12.5 gives about -1.77, so the mask rises 8.3
        // while the level rises 9.5.
        const float y = (level - 10.07f) - 3.0f + (level - 3.0f) * -0.12631579f;
        mask->SetPosition({mask->position().x, y, 0.0f});
    }
}
