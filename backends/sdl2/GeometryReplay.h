#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>

#include "backends/sdl2/FrameArt.h"
#include "backends/sdl2/ListReplay.h"
#include "backends/sdl2/PictureAtlas.h"
#include "backends/sdl2/TriangleBatch.h"
#include "render/DrawList.h"

namespace sdl2 {

// Replays a draw list on a renderer that draws triangles cheaply (GL, WebGL) in few draw calls:
// everything goes as triangles, those that share a texture in one call as long as nothing between
// them needs another. Small pictures (the toppings, the lists' icons) are first copied into an
// atlas, whose white corner also gives the flat colours, so that they and the flat shapes
// between them share one texture. Pictures and labels, turned or not, are quads by their
// corners; the tea is one strip through its shape carrying its picture, and one over it carrying
// its shading, which joins the flat triangles after it (the band along its surface, the bubbles).
class GeometryReplay final : public ListReplay {
public:
    GeometryReplay(SDL_Renderer& renderer, const FrameArt& art);

    void Replay(const render::DrawList& list) override;
    int drawCalls() const override { return batch_.drawCalls(); }

private:
    // A convex piece of the tea's shape, its corners in the world and where they fall on its
    // picture.
    struct TexturedPiece {
        static constexpr std::size_t kMostCorners = 8;  // a quad cut along four lines
        std::array<platform::Vector2, kMostCorners> world{};
        std::array<platform::Vector2, kMostCorners> uv{};
        std::size_t count = 0;

        void Add(platform::Vector2 at, platform::Vector2 onPicture);
        // Keeps the part on the picture's side of the line where uv's `axis` is `at` (0 or 1),
        // and leaves what lies beyond it in `beyond` (none when the whole piece does).
        void Split(int axis, float at, TexturedPiece& beyond);
    };
    // Where a world point falls on a picture spanning `half` either side of `frame`'s origin, v
    // running down.
    struct PicturePlane {
        PicturePlane(const render::LocalFrame& frame, platform::Vector2 half);
        platform::Vector2 At(platform::Vector2 world) const;

        render::LocalFrame frame;
        platform::Vector2 half;
        float xSquared;
        float ySquared;
    };
    // A quad cut along the picture's four edges: three lines at most cross a slice of the shape.
    static constexpr std::size_t kMostPieces = 9;

    void Draw(const render::DrawList& list, const render::Picture& picture);
    void Draw(const render::DrawList& list, const render::Label& label);
    void Draw(const render::DrawList& list, const render::Triangles& triangles);
    void Draw(const render::DrawList& list, const render::Fill& fill);
    void Draw(const render::DrawList& list, const render::Clip& clip);
    void Draw(const render::DrawList& list, const render::Unclip& unclip);
    void Draw(const render::DrawList& list, const render::TeaLayer& layer);
    void Draw(const render::DrawList& list, const render::TeaVeil& veil);

    // Copies the list's small pictures into the atlas.
    void TakeIntoAtlas(const render::DrawList& list);
    // A quad of `texture` where `part` of it shows, in its texture coordinates.
    void Quad(const render::Quad& quad, SDL_Texture* texture, const SDL_FRect& part);
    void Quad(const render::Quad& quad);
    // For flat colours: the atlas, or no texture without one.
    void UseFlat();
    SDL_Vertex Flat(platform::Vector2 at, SDL_Color colour) const;
    void PictureThroughShape(const render::DrawList& list, const render::TeaShape& tea,
                             const render::TeaLayer& layer);
    // The piece as triangles, the parts of it beyond the picture's edges held to them.
    void AddHeldToEdges(const render::View& view, const TexturedPiece& piece, SDL_Color colour);
    // Three points down each cut of the tea's shape: its top, where its shading starts and its
    // bottom, and the triangles between the cuts; `vertex` gives each point's vertex.
    template <class MakeVertex>
    void TeaStrip(const render::DrawList& list, const render::TeaShape& tea, MakeVertex vertex);

    SDL_Renderer& renderer_;
    const FrameArt& art_;
    PictureAtlas atlas_;
    TriangleBatch batch_;
};

}  // namespace sdl2
