#pragma once

#include <cstdint>
#include <memory>

#include "platform/host/Component.h"

namespace platform {

struct Sprite;

// Draws a sprite at its object's transform. The renderer backend reads these; the headless
// backend keeps them as plain data.
class SpriteRenderer final : public Component {
public:
    std::shared_ptr<const Sprite> sprite;
    std::uint32_t color = 0xffffffffu;  // RGBA tint
    int sortingOrder = 0;
    // Shown only inside the liquid among its object's siblings, and not at all while there is
    // none: a drink's picture seen through its tea.
    bool insideLiquid = false;
};

}  // namespace platform
