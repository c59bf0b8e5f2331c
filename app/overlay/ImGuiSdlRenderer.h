#pragma once

#include <SDL.h>

#include "backends/sdl2/SdlHandles.h"

struct ImDrawData;

namespace overlay {

// Draws Dear ImGui's frames through an SDL renderer with SDL_RenderGeometry, so the overlay goes
// over the game's picture on the renderer that drew it (Debian packages ImGui's SDL input code
// but not its SDL renderer code). Makes the current context's font atlas into a texture; that
// context must outlive it, and so must the SDL renderer.
class ImGuiSdlRenderer {
public:
    explicit ImGuiSdlRenderer(SDL_Renderer& renderer);
    ~ImGuiSdlRenderer();
    ImGuiSdlRenderer(const ImGuiSdlRenderer&) = delete;
    ImGuiSdlRenderer& operator=(const ImGuiSdlRenderer&) = delete;

    // Draws the frame at the renderer's current target, leaving its scale and clipping as it
    // found them.
    void Render(const ImDrawData& frame);

private:
    SDL_Renderer* renderer_;  // the window's, which outlives the overlay
    sdl2::Texture font_;
};

}  // namespace overlay
