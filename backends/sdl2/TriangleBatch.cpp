/*
 * Gathers quads, draw-list runs and single triangles into one vertex array and one index array,
 * which Flush sends to SDL in one call and then empties. A change of texture or clip area flushes
 * first, because either setting holds for a whole call. An index is a place in the current vertex
 * array, so one from AddVertex holds only until the next flush.
 */
#include "backends/sdl2/TriangleBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace sdl2 {

namespace {

// The most pixels a textured triangle's side takes.
constexpr float kLargestCell = 256.0f;
constexpr std::size_t kReservedVertices = 4096;

float Distance(SDL_FPoint a, SDL_FPoint b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}
SDL_FPoint Lerp(SDL_FPoint a, SDL_FPoint b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

}  // namespace

TriangleBatch::TriangleBatch(SDL_Renderer& renderer) : renderer_(renderer) {
    vertices_.reserve(kReservedVertices);
    indices_.reserve(3 * kReservedVertices);
}

void TriangleBatch::Use(SDL_Texture* texture) {
    if (texture == texture_) return;
    Flush();
    texture_ = texture;
}

void TriangleBatch::Quad(std::span<const SDL_FPoint, 4> corners, SDL_Color colour, float uvTop,
                         float uvBottom) {
    // SDL's software renderer maps a texture wrongly across a triangle some hundreds of pixels
    // big, so a large quad goes as a grid of smaller ones. A quad is a parallelogram here, so
    // the grid's points lie on its sides' straight lines and the mapping stays exact.
    const float across = std::max(Distance(corners[0], corners[1]), Distance(corners[3], corners[2]));
    const float up = std::max(Distance(corners[0], corners[3]), Distance(corners[1], corners[2]));
    // A side of 600 pixels gives ceil(600 / 256) = 3 columns of 200 each. The minimum of one also
    // keeps the divisions below from dividing by zero when a side has no length.
    const int columns = std::max(1, static_cast<int>(std::ceil(across / kLargestCell)));
    const int rows = std::max(1, static_cast<int>(std::ceil(up / kLargestCell)));
    const int first = static_cast<int>(vertices_.size());
    for (int row = 0; row <= rows; ++row) {
        const float v = static_cast<float>(row) / static_cast<float>(rows);
        const SDL_FPoint left = Lerp(corners[0], corners[3], v);
        const SDL_FPoint right = Lerp(corners[1], corners[2], v);
        // Row 0 lies on the bottom side, so it starts from uvBottom.
        const float uv = uvBottom + (uvTop - uvBottom) * v;
        for (int column = 0; column <= columns; ++column) {
            const float u = static_cast<float>(column) / static_cast<float>(columns);
            AddVertex({Lerp(left, right, u), colour, {u, uv}});
        }
    }
    const int stride = columns + 1;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            // With 3 columns the stride is 4, so the cell at row 1, column 2 starts at first + 6,
            // and its triangles are 6, 7, 11 and 6, 11, 10 counted from first.
            const int at = first + row * stride + column;
            AddTriangle(at, at + 1, at + stride + 1);
            AddTriangle(at, at + stride + 1, at + stride);
        }
}

void TriangleBatch::Triangles(const render::DrawList& list, const render::Triangles& run, SDL_FPoint uv) {
    // Moves the list's indices to where its vertices land here. With 10 vertices collected and a
    // run from vertex 4, base is 6 and index 4 becomes 10; in an empty batch base is -4 and it
    // becomes 0.
    const int base = static_cast<int>(vertices_.size()) - static_cast<int>(run.firstVertex);
    for (const render::Vertex& v : list.vertices().subspan(run.firstVertex, run.vertexCount))
        vertices_.push_back({{v.at.x, v.at.y}, {v.colour.r, v.colour.g, v.colour.b, v.colour.a}, uv});
    for (const int index : list.indices().subspan(run.firstIndex, run.indexCount))
        indices_.push_back(base + index);
}

int TriangleBatch::AddVertex(const SDL_Vertex& vertex) {
    vertices_.push_back(vertex);
    return static_cast<int>(vertices_.size()) - 1;
}

void TriangleBatch::AddTriangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

void TriangleBatch::Flush() {
    if (!indices_.empty()) {
        SDL_RenderGeometry(&renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
        ++drawCalls_;
    }
    // Vertices that no triangle used are dropped too, and the next index starts again from 0.
    vertices_.clear();
    indices_.clear();
}

void TriangleBatch::Clip(const render::PixelRect* area) {
    Flush();
    if (area == nullptr) {
        SDL_RenderSetClipRect(&renderer_, nullptr);
        return;
    }
    const SDL_Rect window{area->x, area->y, area->w, area->h};
    SDL_RenderSetClipRect(&renderer_, &window);
}

void TriangleBatch::Finish() {
    // Has to come before the texture is forgotten, or the collected triangles would be drawn
    // without it.
    Flush();
    texture_ = nullptr;
}

}  // namespace sdl2
