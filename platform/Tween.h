#pragma once

#include <cstdint>
#include <functional>

#include "platform/host/Ref.h"
#include "platform/host/Vector2.h"
#include "platform/host/Vector3.h"

namespace platform {

class Transform;
class UiImage;
class UiRect;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InBack, OutBack };

// The ease a tween takes when it sets none.
constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress of a tween at `t` (0 to 1).
float Evaluate(Ease ease, float t);

// One running animation. Configure it right after creating it; it plays from the next frame's
// tween step and stops by itself when its target is destroyed.
class Tween {
public:
    virtual ~Tween() = default;
    virtual Tween& SetEase(Ease ease) = 0;
    // true: on the real-time clock, unaffected by the time scale.
    virtual Tween& SetUpdate(bool independentUpdate) = 0;
    virtual Tween& OnComplete(std::function<void()> done) = 0;
};

// The tweening library: animations of positions, scales, image alpha and fill, rectangle sizes
// and plain 2D values over a duration.
class Tweens {
public:
    virtual ~Tweens() = default;
    virtual Tween& Move(Transform& target, Vector3 worldPosition, float duration) = 0;
    virtual Tween& Scale(Transform& target, Vector3 scale, float duration) = 0;
    virtual Tween& Fade(UiImage& target, float alpha, float duration) = 0;
    virtual Tween& FillAmount(UiImage& target, float fill, float duration) = 0;
    virtual Tween& Size(UiRect& target, Vector2 size, float duration) = 0;
    // Animates from `from` to `to`, handing each value to `apply`, for as long as `owner` lives.
    virtual Tween& Value(const Ref<const void>& owner, Vector2 from, Vector2 to, float duration,
                         std::function<void(Vector2)> apply) = 0;
    virtual std::size_t running() const = 0;
};

}  // namespace platform
