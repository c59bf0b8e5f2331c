#pragma once

#include <string_view>

#include "platform/Ui.h"
#include "platform/host/Vector2.h"
#include "render/Colour.h"

namespace render {

// The pictures and labels as a backend has them ready to draw. A frame's draw list names each by
// the handle found for it, which the backend keeps good until it has replayed that list.
class Art {
public:
    static constexpr int kNone = -1;

    struct Found {
        int handle = kNone;  // none: no readable art
        // The raster's pixels.
        int width = 0;
        int height = 0;
        bool opaque = false;  // every pixel fully covers what is under it
    };
    struct LabelStyle {
        int pixelSize = 0;
        Colour colour;
        Colour outline;
        int outlineWidth = 0;  // pixels; none when 0 or when the outline's colour is transparent
        // What the label may cover, in pixels: it is broken between words to its width and
        // shrunk where it would not fit.
        int boxWidth = 0;
        int boxHeight = 0;
        platform::TextAlignment alignment = platform::TextAlignment::Centre;
    };

    virtual ~Art() = default;

    // The picture `image` (a path in the resource tree) rasterised for about `pixels`, to be
    // drawn on a quad.
    virtual Found FindPicture(std::string_view image, platform::Vector2 pixels) = 0;
    // The same, to be seen through the tea's shape.
    virtual Found FindTeaPicture(std::string_view image, platform::Vector2 pixels) = 0;
    // `text` rendered in `style`.
    virtual Found FindLabel(std::string_view text, const LabelStyle& style) = 0;
    // Has the picture made for `pixels` ahead of the frame that shows it.
    virtual void Prepare(std::string_view image, platform::Vector2 pixels) = 0;

protected:
    Art() = default;
    Art(const Art&) = default;
    Art& operator=(const Art&) = default;
};

}  // namespace render
