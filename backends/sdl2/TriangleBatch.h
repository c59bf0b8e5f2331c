#pragma once

#include <SDL.h>

#include <span>
#include <vector>

#include "render/DrawList.h"

namespace sdl2 {

// Collects triangles that share a texture (or none) and hands them to the renderer in one call,
// in the order they were added, so that painting order holds within a batch. Its buffers are
// kept between frames, and made at the start for more than the busiest screen's batch (the tea's
// bubbles, some 800 vertices): a frame allocates nothing, even one busier than those before it.
class TriangleBatch {
public:
    explicit TriangleBatch(SDL_Renderer& renderer);

    // Switches to `texture` (none for flat colours), drawing what was collected for another one.
    void Use(SDL_Texture* texture);
    // A quad from its corners in pixels, bottom-left, bottom-right, top-right, top-left, with the
    // texture's part from `uvTop` to `uvBottom` (v runs down the texture).
    void Quad(std::span<const SDL_FPoint, 4> corners, SDL_Color colour, float uvTop = 0.0f,
              float uvBottom = 1.0f);
    // A draw list's run of flat triangles, each corner at `uv` on the texture in use.
    void Triangles(const render::DrawList& list, const render::Triangles& run, SDL_FPoint uv = {0.0f, 0.0f});
    // A vertex for the triangles added by index; returns its index.
    int AddVertex(const SDL_Vertex& vertex);
    void AddTriangle(int a, int b, int c);
    // Draws what was collected.
    void Flush();
    // Draws what was collected, and what comes after only inside `area` (everywhere for none).
    void Clip(const render::PixelRect* area);
    // Draws what was collected and forgets the texture, which its cache may let go before the
    // next frame.
    void Finish();
    // The renderer's calls it made since it last started counting.
    void StartCounting() { drawCalls_ = 0; }
    int drawCalls() const { return drawCalls_; }

private:
    SDL_Renderer& renderer_;
    SDL_Texture* texture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    int drawCalls_ = 0;
};

}  // namespace sdl2
