#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Tween.h"
#include "platform/host/Time.h"

namespace engine {

// Runs the scene's tweens, once a frame after the timed sequences, in the order they were made.
// A tween takes its start value when it first runs, so a tween made right after another on the
// same target starts where that one left it. Tweens of a destroyed target end without completing.
class TweenRunner final : public platform::Tweens {
public:
    TweenRunner();
    ~TweenRunner() override;
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    platform::Tween& Move(platform::Transform& target, platform::Vector3 worldPosition,
                          float duration) override;
    platform::Tween& Scale(platform::Transform& target, platform::Vector3 scale, float duration) override;
    platform::Tween& Fade(platform::UiImage& target, float alpha, float duration) override;
    platform::Tween& FillAmount(platform::UiImage& target, float fill, float duration) override;
    platform::Tween& Size(platform::UiRect& target, platform::Vector2 size, float duration) override;
    platform::Tween& Value(const platform::Ref<const void>& owner, platform::Vector2 from,
                           platform::Vector2 to, float duration,
                           std::function<void(platform::Vector2)> apply) override;
    std::size_t running() const override { return tweens_.size(); }

    void Step(const platform::Time& time);

private:
    // One animation of up to three numbers between a start and an end, applied through `apply`.
    class Animation;

    platform::Tween& Add(std::unique_ptr<Animation> animation);

    // Stable addresses: a tween handed out stays where it is while others are added.
    std::deque<std::unique_ptr<Animation>> tweens_;
    std::vector<char> over_;  // reused each step, so a steady frame does not allocate
};

}  // namespace engine
