/*
 * Walks a frame's draw list in its own order and turns each command into SDL copies, fills or
 * triangles, choosing the cheapest way the shape allows. Replay resets the counters and dispatches
 * each command to the Draw overload for its type; picture and label commands look up their entry
 * in the art by handle, so the list must be replayed before the art forgets its frame. Triangles
 * gather in the batch, while the other ways of drawing reach the renderer at once. These flush the
 * batch first, or triangles named earlier would land on top of them.
 */
#include "backends/sdl2/CopyReplay.h"

#include <array>
#include <cmath>
#include <variant>

namespace sdl2 {

namespace {

SDL_FPoint ToSdl(platform::Vector2 p) {
    return {p.x, p.y};
}

// An opaque picture keeps the mode it was last drawn with, so that a steady frame changes none:
// a software renderer prepares its copying anew, on the heap, after every change.
void SetBlending(const FrameArt::Entry& found, SDL_BlendMode wanted) {
    // The wanted mode counts only for an opaque picture; one with clear pixels blends whatever the
    // caller asks.
    const SDL_BlendMode mode = found.opaque ? wanted : SDL_BLENDMODE_BLEND;
    SDL_BlendMode now = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(found.texture, &now);
    if (now != mode) SDL_SetTextureBlendMode(found.texture, mode);
}

// The rectangle of an upright quad, whose corners already lie on whole pixels.
SDL_FRect UprightRect(const render::Quad& quad) {
    // Corner 3 is the top left, 0 the bottom left and 1 the bottom right, with y growing
    // downwards. Corners 0 at (10, 50), 1 at (40, 50) and 3 at (10, 20) give {10, 20, 30, 30}.
    return {quad.corners[3].x, quad.corners[3].y, quad.corners[1].x - quad.corners[0].x,
            quad.corners[0].y - quad.corners[3].y};
}

}  // namespace

CopyReplay::CopyReplay(SDL_Renderer& renderer, TextureCache& textures, const FrameArt& art)
    : renderer_(renderer),
      textures_(textures),
      art_(art),
      batch_(renderer),
      liquid_(renderer),
      turned_(renderer) {}

void CopyReplay::Replay(const render::DrawList& list) {
    // Flat triangles blend by the renderer's draw mode, textured ones by their texture's.
    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
    liquid_.BeginFrame();
    batch_.StartCounting();
    turned_.StartCounting();
    // Starts from zero like the helpers' counts, so that drawCalls() adds up the last replay
    // alone.
    drawCalls_ = 0;
    for (const render::DrawList::Command& command : list.commands())
        std::visit([&](const auto& c) { Draw(list, c); }, command);
    // The textures go back to their caches, which may let them go before the next frame.
    batch_.Finish();
}

// Tries the cheapest way first: a rectangle for an upright picture; for a turned one the raster
// turned ahead, then one turned now, and triangles when both return false. Any other placement
// goes to triangles directly.
void CopyReplay::Draw(const render::DrawList& list, const render::Picture& picture) {
    const render::Quad& quad = picture.quad;
    const FrameArt::Entry& found = art_[quad.art];
    if (quad.placement == render::Placement::Upright)
        CopyTexture(list.view(), found, UprightRect(quad), quad.tint);
    else if (quad.placement != render::Placement::Turned ||
             !(CopyTurned(list.view(), quad) || TurnNow(list.view(), quad, found)))
        Triangles(quad, found);
}

// Labels have no turned raster to look for, so one that is not upright goes as triangles.
void CopyReplay::Draw(const render::DrawList& list, const render::Label& label) {
    const render::Quad& quad = label.quad;
    const FrameArt::Entry& found = art_[quad.art];
    if (quad.placement == render::Placement::Upright)
        CopyTexture(list.view(), found, UprightRect(quad), quad.tint);
    else
        Triangles(quad, found);
}

void CopyReplay::Draw(const render::DrawList& list, const render::Triangles& triangles) {
    batch_.Use(nullptr);
    batch_.Triangles(list, triangles);
}

void CopyReplay::Draw(const render::DrawList&, const render::Fill& fill) {
    batch_.Flush();
    const SDL_FRect where{fill.topLeft.x, fill.topLeft.y, fill.size.x, fill.size.y};
    SDL_SetRenderDrawColor(&renderer_, fill.colour.r, fill.colour.g, fill.colour.b, fill.colour.a);
    SDL_RenderFillRectF(&renderer_, &where);
    ++drawCalls_;
}

void CopyReplay::Draw(const render::DrawList&, const render::Clip& clip) {
    batch_.Clip(&clip.area);
}

// When an outer clip still holds, the command carries its area to go back to; otherwise null lifts
// the clip.
void CopyReplay::Draw(const render::DrawList&, const render::Unclip& unclip) {
    batch_.Clip(unclip.clipped ? &unclip.area : nullptr);
}

void CopyReplay::Draw(const render::DrawList& list, const render::TeaLayer& layer) {
    batch_.Flush();
    // The handle is compared with kNone first because the art's lookup does not check its index.
    // The picture is also null where the art kept a texture instead of pixels.
    const SDL_Surface* picture =
        layer.picture.handle != render::Art::kNone ? art_[layer.picture.handle].pixels : nullptr;
    liquid_.DrawLayer(list, layer, picture);
}

void CopyReplay::Draw(const render::DrawList& list, const render::TeaVeil& veil) {
    batch_.Flush();
    liquid_.DrawVeil(list, veil);
}

bool CopyReplay::CopyTurned(const render::View& view, const render::Quad& quad) {
    const TextureCache::Found turned =
        textures_.FindTurned(quad.name, quad.rasterPixels.x, quad.rasterPixels.y, quad.degrees);
    if (turned.texture == nullptr) return false;
    const platform::Vector2 centre = quad.centre();
    const float density = view.pixelDensity;
    // Raster pixels become view units. At density 2 a raster 51 pixels wide covers 25.5 units;
    // centred on x = 100.3 its left edge would be at 87.55, which is pixel 175.1, so it goes to
    // pixel 175, at 87.5.
    const float w = static_cast<float>(turned.width) / density;
    const float h = static_cast<float>(turned.height) / density;
    // Centred on whole pixels, as the raster was turned for them.
    const float left = std::round((centre.x - 0.5f * w) * density) / density;
    const float top = std::round((centre.y - 0.5f * h) * density) / density;
    // The turn is already in the raster, so it goes on as an upright picture. It has no list of
    // visible parts and is copied whole.
    const FrameArt::Entry found{turned.texture, nullptr, {}, turned.width, turned.height, turned.opaque};
    CopyTexture(view, found, {left, top, w, h}, quad.tint);
    return true;
}

bool CopyReplay::TurnNow(const render::View& view, const render::Quad& quad, const FrameArt::Entry& found) {
    // Needs the unturned raster as a surface; without one the caller falls back to triangles.
    const SDL_Surface* pixels = textures_.FindPixels(quad.name, quad.rasterPixels.x, quad.rasterPixels.y);
    if (pixels == nullptr) return false;
    batch_.Flush();
    return turned_.Draw(*pixels, quad.corners, quad.tint, found.visible, found.width, found.height,
                        view.pixelDensity);
}

void CopyReplay::CopyTexture(const render::View& view, const FrameArt::Entry& found, const SDL_FRect& where,
                             render::Colour tint) {
    // Must come before the tint and blend mode change, since waiting triangles may use this same
    // texture.
    batch_.Flush();
    SDL_Texture* texture = found.texture;
    const bool tinted = !(tint == render::Colour::White());
    if (tinted) {
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
    }
    // What lets nothing through is copied rather than blended.
    SetBlending(found, tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const SDL_Rect source{0, 0, found.width, found.height};
    if (CopiesOnlyVisibleParts(view, found, where)) {
        CopyVisibleParts(view, found, where);
    } else {
        SDL_RenderCopyF(&renderer_, texture, &source, &where);
        ++drawCalls_;
    }
    // The tint is stored in the texture, which the cache may hand out again: left in place, it
    // would colour the next copy too.
    if (tinted) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
}

// The parts line up with the target's pixels only when the raster is copied pixel for pixel.
bool CopyReplay::CopiesOnlyVisibleParts(const render::View& view, const FrameArt::Entry& found,
                                        const SDL_FRect& where) {
    // Rounding absorbs small float errors: 40.1 units at density 2.5 are 100.25 pixels and match a
    // raster 100 wide. A scaled copy takes the whole picture instead.
    return !found.visible.empty() && std::lround(where.w * view.pixelDensity) == found.width &&
           std::lround(where.h * view.pixelDensity) == found.height;
}

// Only what shows of a mostly clear picture: blending its clear pixels would change nothing.
void CopyReplay::CopyVisibleParts(const render::View& view, const FrameArt::Entry& found,
                                  const SDL_FRect& where) {
    const float density = view.pixelDensity;
    for (const SDL_Rect& part : found.visible) {
        // The parts are in raster pixels, so their offsets and sizes are divided by the density.
        // At density 2, a part at x = 10 and 30 wide, in a picture placed at 5, goes to 10 and is
        // 15 wide.
        const SDL_FRect to{where.x + static_cast<float>(part.x) / density,
                           where.y + static_cast<float>(part.y) / density,
                           static_cast<float>(part.w) / density, static_cast<float>(part.h) / density};
        SDL_RenderCopyF(&renderer_, found.texture, &part, &to);
        ++drawCalls_;
    }
}

void CopyReplay::Triangles(const render::Quad& quad, const FrameArt::Entry& found) {
    batch_.Use(found.texture);
    // Triangles blend even when the picture is opaque. Those already waiting with this texture
    // asked for the same mode, and CopyTexture, which may choose another, flushes before it does.
    SetBlending(found, SDL_BLENDMODE_BLEND);
    const std::array<SDL_FPoint, 4> corners{ToSdl(quad.corners[0]), ToSdl(quad.corners[1]),
                                            ToSdl(quad.corners[2]), ToSdl(quad.corners[3])};
    batch_.Quad(corners, {quad.tint.r, quad.tint.g, quad.tint.b, quad.tint.a}, quad.vTop, 1.0f);
}

}  // namespace sdl2
