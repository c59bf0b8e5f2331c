#pragma once

#include <algorithm>
#include <cstdint>

namespace render {

// A colour with its opacity, a byte each, as the game's art and the renderers take it.
struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    // The game packs its colours 0xRRGGBBAA.
    static constexpr Colour Unpack(std::uint32_t rgba) {
        return {static_cast<std::uint8_t>(rgba >> 24u), static_cast<std::uint8_t>(rgba >> 16u),
                static_cast<std::uint8_t>(rgba >> 8u), static_cast<std::uint8_t>(rgba)};
    }
    static constexpr Colour White() { return {255, 255, 255, 255}; }

    // Each channel of one scaled by the other's, as a tint colours a picture.
    constexpr Colour operator*(Colour o) const {
        return {Channel(r, o.r), Channel(g, o.g), Channel(b, o.b), Channel(a, o.a)};
    }
    // Its opacity scaled by `opacity`, held to 0 to 1.
    Colour Faded(float opacity) const {
        Colour c = *this;
        c.a = static_cast<std::uint8_t>(static_cast<float>(a) * std::clamp(opacity, 0.0f, 1.0f) + 0.5f);
        return c;
    }
    // Toward white by `amount`, keeping the opacity.
    Colour Lighter(float amount) const {
        const auto mix = [amount](std::uint8_t v) {
            return static_cast<std::uint8_t>(static_cast<float>(v) +
                                             (255.0f - static_cast<float>(v)) * amount + 0.5f);
        };
        return {mix(r), mix(g), mix(b), a};
    }
    constexpr bool operator==(const Colour&) const = default;

private:
    static constexpr std::uint8_t Channel(std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>((x * y + 127) / 255);
    }
};

}  // namespace render
