#pragma once

#include <SDL.h>

#include "backends/sdl2/FrameArt.h"
#include "backends/sdl2/LiquidPainter.h"
#include "backends/sdl2/TextureCache.h"
#include "backends/sdl2/TriangleBatch.h"
#include "render/DrawList.h"

namespace sdl2 {

// Replays a draw list with the renderer's own copies wherever it can, far cheaper than its
// triangles on SDL's software renderer: upright pictures and labels as rectangles, pixel for
// pixel when the raster has the size it covers (a mostly clear one only through the parts that
// show anything), flat rectangles as fills, the tea through upright runs of pixels. A turned
// picture is copied from a raster turned ahead of time on the software renderer, whose own turned
// copy makes a turned surface on every call, and by the renderer's rotation on any other. What
// bends, or fills partly, goes as triangles.
class CopyReplay {
public:
    CopyReplay(SDL_Renderer& renderer, TextureCache& textures, const FrameArt& art);

    void Replay(const render::DrawList& list);

private:
    void Draw(const render::DrawList& list, const render::Picture& picture);
    void Draw(const render::DrawList& list, const render::Label& label);
    void Draw(const render::DrawList& list, const render::Triangles& triangles);
    void Draw(const render::DrawList& list, const render::Fill& fill);
    void Draw(const render::DrawList& list, const render::Clip& clip);
    void Draw(const render::DrawList& list, const render::Unclip& unclip);
    void Draw(const render::DrawList& list, const render::TeaLayer& layer);
    void Draw(const render::DrawList& list, const render::TeaVeil& veil);

    // A turned picture from its raster turned ahead of time, pixel for pixel around its centre;
    // false when there is none.
    bool CopyTurned(const render::View& view, const render::Quad& quad);
    void CopyTexture(const render::View& view, const FrameArt::Entry& found, const SDL_FRect& where,
                     render::Colour tint, double angle);
    static bool CopiesOnlyVisibleParts(const render::View& view, const FrameArt::Entry& found,
                                       const SDL_FRect& where);
    void CopyVisibleParts(const render::View& view, const FrameArt::Entry& found, const SDL_FRect& where);
    void Triangles(const render::Quad& quad, const FrameArt::Entry& found);

    SDL_Renderer& renderer_;
    TextureCache& textures_;
    const FrameArt& art_;
    bool software_ = false;  // SDL's software renderer
    TriangleBatch batch_;
    LiquidPainter liquid_;
};

}  // namespace sdl2
