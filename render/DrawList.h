#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/host/Vector2.h"
#include "render/Art.h"
#include "render/Colour.h"
#include "render/LocalFrame.h"
#include "render/TeaShape.h"
#include "render/View.h"

namespace render {

// A corner of a triangle on the target, its colour, and where it falls on the texture (0 to 1
// across, v running down), if there is one.
struct Vertex {
    platform::Vector2 at;
    Colour colour;
    platform::Vector2 uv;
};

// How a picture or a label lies on the target: upright on whole pixels, as a plain copy would
// put it; only turned about its centre; or anything else (sheared, mirrored, partly filled),
// which only triangles can draw.
enum class Placement { Upright, Turned, Bent };

// A rectangle of whole pixels in the target's units.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const PixelRect&) const = default;
};

// A raster on a quad.
struct Quad {
    int art = Art::kNone;
    // What the art was found for: a picture's path, or a label's text.
    std::string_view name;
    platform::Vector2 rasterPixels;
    int width = 0;
    int height = 0;
    bool opaque = false;
    // Bottom-left, bottom-right, top-right, top-left, in the target's units.
    std::array<platform::Vector2, 4> corners{};
    Colour tint = Colour::White();
    // The texture's v along the top edge: above 0 a fill shows only the bottom of the picture.
    float vTop = 0.0f;
    Placement placement = Placement::Bent;
    float degrees = 0.0f;  // turned clockwise on the target, when Turned

    platform::Vector2 centre() const {
        return {0.5f * (corners[0].x + corners[2].x), 0.5f * (corners[0].y + corners[2].y)};
    }
};

// The commands of a frame, in drawing order.
struct Picture {
    Quad quad;
};
struct Label {
    Quad quad;
};
// Triangles of flat colours, by their corners' indices into the list's vertices.
struct Triangles {
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};
// An upright rectangle of one colour.
struct Fill {
    platform::Vector2 topLeft;
    platform::Vector2 size;
    Colour colour;
};
// What is drawn from here on shows only inside `area` (already inside any window around it).
struct Clip {
    PixelRect area;
};
// Ends the innermost clip: the one around it holds again, or none.
struct Unclip {
    bool clipped = false;
    PixelRect area;
};
// The tea's body: `tint` (the picture's, or its flat colour when it has none) under the shading
// of `body`, which deepens toward the bottom, through the shape of the list's tea `tea`. The
// picture spans `half` either side of `frame`'s origin.
struct TeaLayer {
    std::uint32_t tea = 0;
    Art::Found picture;
    std::string_view image;
    LocalFrame frame;
    platform::Vector2 half;
    Colour tint;
    Colour body;
};
// A thin veil of `colour` over what floats in the tea, in its shape, so that it looks submerged.
struct TeaVeil {
    std::uint32_t tea = 0;
    Colour colour;
};

// What a frame shows of the scene, in drawing order, on a target seen as `view` gives. Its names
// (pictures' paths, labels' texts) are the scene's own: a list is good until the scene next
// changes. Its buffers are kept from frame to frame, made at the start for more than the busiest
// screen, so that a frame allocates nothing.
class DrawList {
public:
    using Command = std::variant<Picture, Label, Triangles, Fill, Clip, Unclip, TeaLayer, TeaVeil>;

    // Opacity of the tea's shading at its surface at rest and at the floor, times the body's own.
    static constexpr float kSurfaceShading = 0.2f;
    static constexpr float kFloorShading = 0.55f;

    DrawList();

    void Clear(const View& view);
    const View& view() const { return view_; }
    std::span<const Command> commands() const { return commands_; }
    std::span<const Vertex> vertices() const { return vertices_; }
    std::span<const int> indices() const { return indices_; }
    const TeaShape& tea(std::size_t index) const { return teas_[index]; }

    void Add(const Command& command) { commands_.push_back(command); }
    // Keeps a tea's shape for the frame; the index it returns names it in the commands.
    std::uint32_t AddTea(const TeaShape& shape);
    // Flat triangles, joined to the run of them just before when there is one: vertices first,
    // then triangles by their indices into the list.
    int AddVertex(platform::Vector2 at, Colour colour);
    void AddTriangle(int a, int b, int c);

private:
    Triangles& Run();

    View view_;
    std::vector<Command> commands_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<TeaShape> teas_;
};

}  // namespace render
