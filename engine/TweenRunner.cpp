/*
 * Each factory method wraps a getter and a setter for one property of a UI element or transform in
 * an Animation, which treats the property as up to three floats. The runner's Step advances the
 * animations once per call: each adds the frame's time, turns the elapsed fraction into a blend
 * factor through Evaluate, and writes the blended numbers back. Finished ones are erased only
 * after the whole pass, so completion callbacks can add tweens while it runs.
 */
#include "engine/TweenRunner.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Ui.h"
#include "platform/host/SceneObject.h"
#include "platform/host/Transform.h"

namespace platform {

// Maps progress to a blend factor. The curves run from 0 to 1, but the back curves leave that
// range on the way, so a tweened value can briefly go past its start or end.
float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The usual back curves overshoot by about 10 %.
    constexpr float kBack = 1.70158f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // The halves meet at t = 0.5, where both give 0.5; at t = 0.75 the second gives -1 +
            // 2.5 * 0.75 = 0.875.
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InBack:
            return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::OutBack: {
            // u runs from -1 to 0, so the curve starts at 0 and settles on 1 from above.
            const float u = t - 1.0f;
            return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
        }
    }
    return t;
}

}  // namespace platform

namespace engine {

using platform::Vector2;
using platform::Vector3;
using Values = std::array<float, 3>;

class TweenRunner::Animation final : public platform::Tween {
public:
    // A negative duration becomes zero, which finishes on the first step.
    Animation(platform::Ref<const void> target, std::function<Values()> read,
              std::function<void(const Values&)> write, Values to, float duration)
        : target_(std::move(target)),
          read_(std::move(read)),
          write_(std::move(write)),
          to_(to),
          duration_(std::max(0.0f, duration)) {}

    Tween& SetEase(platform::Ease ease) override {
        ease_ = ease;
        return *this;
    }
    Tween& SetUpdate(bool independentUpdate) override {
        unscaled_ = independentUpdate;
        return *this;
    }
    Tween& OnComplete(std::function<void()> done) override {
        done_ = std::move(done);
        return *this;
    }

    // Advances by this frame's time; true once the tween is over.
    bool Step(const platform::Time& time) {
        // Must come before any read or write: the callbacks may hold raw pointers that are valid
        // only while the target lives.
        if (!target_) return true;
        if (!started_) {
            started_ = true;
            from_ = read_();
        }
        // Summed in double and compared with a little slack, as the timed sequences do: 1/60 s
        // summed sixty times in single precision falls short of 1 s, and a one-second tween would
        // take a 61st frame.
        constexpr double kSlack = 1e-5;
        const auto duration = static_cast<double>(duration_);
        elapsed_ += static_cast<double>(unscaled_ ? time.unscaledDeltaTime : time.deltaTime);
        const bool over = elapsed_ >= duration - kSlack;
        // A zero duration takes the end value directly, which avoids dividing by zero.
        const float k =
            duration <= 0.0 ? 1.0f : platform::Evaluate(ease_, static_cast<float>(elapsed_ / duration));
        Values v{};
        for (std::size_t i = 0; i < v.size(); ++i) v[i] = from_[i] + (to_[i] - from_[i]) * k;
        // The last step lands exactly on the end value, whatever the curve.
        write_(over ? to_ : v);
        // The target is checked again because the write can run a caller's function, which may
        // have destroyed it.
        if (over && done_ && target_) done_();
        return over;
    }

private:
    platform::Ref<const void> target_;
    std::function<Values()> read_;
    std::function<void(const Values&)> write_;
    // Filled on the first step, not at construction.
    Values from_{};
    Values to_;
    float duration_;
    double elapsed_ = 0.0;
    platform::Ease ease_ = platform::kDefaultEase;
    bool unscaled_ = false;
    bool started_ = false;
    std::function<void()> done_;
};

// Defined here because destroying the tweens needs the complete Animation type, which the header
// only declares.
TweenRunner::TweenRunner() = default;
TweenRunner::~TweenRunner() = default;

// The returned reference is good only until the Step that finds the tween over, which destroys it.
platform::Tween& TweenRunner::Add(std::unique_ptr<Animation> animation) {
    tweens_.push_back(std::move(animation));
    return *tweens_.back();
}

platform::Tween& TweenRunner::Move(platform::Transform& target, Vector3 worldPosition, float duration) {
    platform::Transform* t = &target;  // alive while the ref below is
    return Add(std::make_unique<Animation>(
        target.ref(),
        [t] {
            const Vector3 p = t->position();
            return Values{p.x, p.y, p.z};
        },
        [t](const Values& v) {
            // Written as a world position every step, so a moving parent does not carry the target
            // off its path.
            t->SetPosition({v[0], v[1], v[2]});
        },
        Values{worldPosition.x, worldPosition.y, worldPosition.z}, duration));
}

platform::Tween& TweenRunner::Scale(platform::Transform& target, Vector3 scale, float duration) {
    platform::Transform* t = &target;
    return Add(std::make_unique<Animation>(
        target.ref(),
        [t] {
            const Vector3 s = t->localScale();
            return Values{s.x, s.y, s.z};
        },
        [t](const Values& v) {
            t->SetLocalScale({v[0], v[1], v[2]});
        },
        Values{scale.x, scale.y, scale.z}, duration));
}

platform::Tween& TweenRunner::Fade(platform::UiImage& target, float alpha, float duration) {
    platform::UiImage* image = &target;
    return Add(std::make_unique<Animation>(
        platform::RefTo(target),
        [image] {
            // The unused slots are zero at both ends, so blending leaves them at zero.
            return Values{image->alpha, 0.0f, 0.0f};
        },
        [image](const Values& v) { image->alpha = v[0]; }, Values{alpha, 0.0f, 0.0f}, duration));
}

platform::Tween& TweenRunner::FillAmount(platform::UiImage& target, float fill, float duration) {
    platform::UiImage* image = &target;
    return Add(std::make_unique<Animation>(
        platform::RefTo(target),
        [image] {
            return Values{image->fillAmount, 0.0f, 0.0f};
        },
        [image](const Values& v) { image->fillAmount = v[0]; }, Values{fill, 0.0f, 0.0f}, duration));
}

platform::Tween& TweenRunner::Size(platform::UiRect& target, Vector2 size, float duration) {
    platform::UiRect* rect = &target;
    return Add(std::make_unique<Animation>(
        platform::RefTo(target),
        [rect] {
            return Values{rect->sizeDelta.x, rect->sizeDelta.y, 0.0f};
        },
        [rect](const Values& v) {
            rect->sizeDelta = {v[0], v[1]};
        },
        Values{size.x, size.y, 0.0f}, duration));
}

// Unlike the other tweens, this one starts from the given value; `owner` only decides how long it
// lives.
platform::Tween& TweenRunner::Value(const platform::Ref<const void>& owner, Vector2 from, Vector2 to,
                                    float duration, std::function<void(Vector2)> apply) {
    return Add(std::make_unique<Animation>(
        owner,
        [from] {
            return Values{from.x, from.y, 0.0f};
        },
        [apply = std::move(apply)](const Values& v) {
            if (apply) apply({v[0], v[1]});
        },
        Values{to.x, to.y, 0.0f}, duration));
}

void TweenRunner::Step(const platform::Time& time) {
    // Tweens made by a completion wait for the next frame.
    const std::size_t count = tweens_.size();
    over_.assign(count, 0);
    // Goes by index because a completion may append to the deque, which invalidates its iterators
    // but not the positions.
    for (std::size_t i = 0; i < count; ++i) over_[i] = tweens_[i]->Step(time) ? 1 : 0;
    std::size_t i = 0;
    // `i` counts original positions while `it` moves on only past survivors: with flags 0, 1, 0
    // the second is erased and `it` already stands on the third when `i` reaches 2. Tweens added
    // during the pass lie beyond `count` and are kept.
    for (auto it = tweens_.begin(); it != tweens_.end() && i < count; ++i) {
        if (over_[i] != 0)
            it = tweens_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
