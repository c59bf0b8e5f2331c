#include "app/overlay/ImGuiSdlRenderer.h"

#include <imgui.h>

namespace overlay {

namespace {

// What the game's own drawing expects to find when the overlay is done.
struct RendererState {
    explicit RendererState(SDL_Renderer* r) : renderer(r) {
        SDL_RenderGetScale(r, &scaleX, &scaleY);
        clipped = SDL_RenderIsClipEnabled(r) == SDL_TRUE;
        SDL_RenderGetClipRect(r, &clip);
    }
    ~RendererState() {
        SDL_RenderSetScale(renderer, scaleX, scaleY);
        SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    }
    RendererState(const RendererState&) = delete;
    RendererState& operator=(const RendererState&) = delete;

    SDL_Renderer* renderer;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool clipped = false;
    SDL_Rect clip{};
};

}  // namespace

ImGuiSdlRenderer::ImGuiSdlRenderer(SDL_Renderer& renderer) : renderer_(&renderer) {
    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = "bubbletea_sdl_renderer";
    // Large lists come as one mesh of more than 65,536 vertices, addressed by offsets.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    font_.reset(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height));
    if (font_ == nullptr) {
        SDL_Log("overlay: no font texture: %s", SDL_GetError());
        return;
    }
    SDL_UpdateTexture(font_.get(), nullptr, pixels, 4 * width);
    SDL_SetTextureBlendMode(font_.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(font_.get(), SDL_ScaleModeLinear);
    io.Fonts->SetTexID(font_.get());
}

ImGuiSdlRenderer::~ImGuiSdlRenderer() {
    ImGui::GetIO().Fonts->SetTexID(nullptr);
}

void ImGuiSdlRenderer::Render(const ImDrawData& frame) {
    if (frame.DisplaySize.x <= 0.0f || frame.DisplaySize.y <= 0.0f) return;
    const RendererState restore(renderer_);
    // ImGui lays out in window points; the renderer draws in the drawable's pixels.
    SDL_RenderSetScale(renderer_, frame.FramebufferScale.x, frame.FramebufferScale.y);
    // One viewport at the window's origin: positions need no offset, only the clip rectangles.
    const ImVec2 origin = frame.DisplayPos;
    for (int n = 0; n < frame.CmdListsCount; ++n) {
        const ImDrawList& list = *frame.CmdLists[n];
        const ImDrawVert* vertices = list.VtxBuffer.Data;
        const ImDrawIdx* indices = list.IdxBuffer.Data;
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            // The overlay adds no callbacks of its own, and ImGui's reset marker has no state
            // to reset here: this backend sets everything it needs for each command.
            if (cmd.UserCallback != nullptr) continue;
            const SDL_Rect clip{static_cast<int>(cmd.ClipRect.x - origin.x),
                                static_cast<int>(cmd.ClipRect.y - origin.y),
                                static_cast<int>(cmd.ClipRect.z - cmd.ClipRect.x),
                                static_cast<int>(cmd.ClipRect.w - cmd.ClipRect.y)};
            if (clip.w <= 0 || clip.h <= 0) continue;
            SDL_RenderSetClipRect(renderer_, &clip);
            const ImDrawVert& first = vertices[cmd.VtxOffset];
            SDL_RenderGeometryRaw(
                renderer_, static_cast<SDL_Texture*>(cmd.TextureId), &first.pos.x, sizeof(ImDrawVert),
                reinterpret_cast<const SDL_Color*>(&first.col), sizeof(ImDrawVert), &first.uv.x,
                sizeof(ImDrawVert), list.VtxBuffer.Size - static_cast<int>(cmd.VtxOffset),
                indices + cmd.IdxOffset, static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
        }
    }
}

}  // namespace overlay
