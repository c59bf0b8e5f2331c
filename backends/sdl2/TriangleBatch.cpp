#include "backends/sdl2/TriangleBatch.h"

#include <cstddef>

namespace sdl2 {

void TriangleBatch::Use(SDL_Texture* texture) {
    if (texture == texture_) return;
    Flush();
    texture_ = texture;
}

void TriangleBatch::Quad(std::span<const SDL_FPoint, 4> corners, SDL_Color colour, float uvTop,
                         float uvBottom) {
    const int first = AddVertex(corners[0], colour, {0.0f, uvBottom});
    AddVertex(corners[1], colour, {1.0f, uvBottom});
    AddVertex(corners[2], colour, {1.0f, uvTop});
    AddVertex(corners[3], colour, {0.0f, uvTop});
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first, first + 2, first + 3);
}

void TriangleBatch::Polygon(std::span<const SDL_FPoint> outline, SDL_Color colour) {
    if (outline.size() < 3) return;
    const int first = AddVertex(outline[0], colour);
    for (std::size_t i = 1; i < outline.size(); ++i) AddVertex(outline[i], colour);
    const auto count = static_cast<int>(outline.size());
    for (int i = 1; i + 1 < count; ++i) AddTriangle(first, first + i, first + i + 1);
}

int TriangleBatch::AddVertex(SDL_FPoint at, SDL_Color colour, SDL_FPoint uv) {
    vertices_.push_back({at, colour, uv});
    return static_cast<int>(vertices_.size()) - 1;
}

void TriangleBatch::AddTriangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

void TriangleBatch::Flush() {
    if (!indices_.empty())
        SDL_RenderGeometry(&renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

}  // namespace sdl2
