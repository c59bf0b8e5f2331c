#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Audio.h"
#include "platform/host/Template.h"
#include "platform/host/Vector2.h"

namespace platform {

// A picture asset. `size` is the bounds of the sprite in its own world units, independent of
// any renderer's scale.
struct Sprite {
    std::string name;
    Vector2 size{1.0f, 1.0f};
    std::uint32_t color = 0xffffffffu;  // flat colour for backends that draw without textures
    std::string image;                  // image file in the resource tree, empty when none
};
using SpriteRef = std::shared_ptr<const Sprite>;

// Packaged assets by path ("Drink/Drink 7/UI", "Topping/Topping 3/GameObject", "BG/BG5").
// A missing asset reads as none.
class Resources {
public:
    virtual ~Resources() = default;

    virtual SpriteRef LoadSprite(std::string_view path) const = 0;
    virtual TemplateRef LoadTemplate(std::string_view path) const = 0;
    virtual AudioClipRef LoadAudioClip(std::string_view path) const = 0;
    // Lets go of assets nothing refers to any more.
    virtual void UnloadUnusedAssets() = 0;
};

}  // namespace platform
