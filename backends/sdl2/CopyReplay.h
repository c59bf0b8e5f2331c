#pragma once

#include <SDL.h>

#include "backends/sdl2/FrameArt.h"
#include "backends/sdl2/LiquidPainter.h"
#include "backends/sdl2/ListReplay.h"
#include "backends/sdl2/TextureCache.h"
#include "backends/sdl2/TriangleBatch.h"
#include "backends/sdl2/TurnedCopy.h"
#include "render/DrawList.h"

namespace sdl2 {

// Replays a draw list on SDL's software renderer with its own copies wherever it can, far
// cheaper there than its triangles: upright pictures and labels as rectangles, pixel for pixel
// when the raster has the size it covers (a mostly clear one only through the parts that show
// anything), flat rectangles as fills, the tea through upright runs of pixels, and a turned
// picture from a raster turned ahead of time, or while a large one turns, turned each frame into
// a texture of its own (TurnedCopy): the renderer's own turned copy makes a turned surface on
// every call. What bends or fills partly goes as triangles.
class CopyReplay final : public ListReplay {
public:
    CopyReplay(SDL_Renderer& renderer, TextureCache& textures, const FrameArt& art);

    void Replay(const render::DrawList& list) override;
    int drawCalls() const override {
        return drawCalls_ + batch_.drawCalls() + liquid_.drawCalls() + turned_.drawCalls();
    }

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
    // A large turned picture turned this frame; false when it cannot be.
    bool TurnNow(const render::View& view, const render::Quad& quad, const FrameArt::Entry& found);
    void CopyTexture(const render::View& view, const FrameArt::Entry& found, const SDL_FRect& where,
                     render::Colour tint);
    static bool CopiesOnlyVisibleParts(const render::View& view, const FrameArt::Entry& found,
                                       const SDL_FRect& where);
    void CopyVisibleParts(const render::View& view, const FrameArt::Entry& found, const SDL_FRect& where);
    void Triangles(const render::Quad& quad, const FrameArt::Entry& found);

    SDL_Renderer& renderer_;
    TextureCache& textures_;
    const FrameArt& art_;
    TriangleBatch batch_;
    LiquidPainter liquid_;
    TurnedCopy turned_;
    int drawCalls_ = 0;  // the copies and fills of pictures, labels and flat rectangles
};

}  // namespace sdl2
