/*
 * Walks a draw list twice: first to copy its pictures into the atlas, then to send each command,
 * by its type, to the Draw overload that turns it into vertices and triangles in one shared batch.
 * The batch's current texture is state between the methods: it is chosen before any vertex is
 * added, and TeaStrip and PictureThroughShape count on their caller having done so. Tea shapes
 * arrive in world coordinates and go through the list's view, while the corners of quads and fills
 * are used as they come.
 */
#include "backends/sdl2/GeometryReplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iostream>
#include <limits>
#include <span>
#include <variant>

namespace sdl2 {

namespace {

SDL_Color ToSdl(render::Colour c) {
    return {c.r, c.g, c.b, c.a};
}

SDL_Vertex Corner(platform::Vector2 at, SDL_Color colour, float u, float v) {
    return {{at.x, at.y}, colour, {u, v}};
}

}  // namespace

// There is no check against kMostCorners: a slice starts with four corners and each of the four
// cuts adds at most one to a convex piece, so eight are enough.
void GeometryReplay::TexturedPiece::Add(platform::Vector2 at, platform::Vector2 onPicture) {
    world[count] = at;
    uv[count] = onPicture;
    ++count;
}

// Sutherland and Hodgman's cut: each edge's corners go to their sides, and where it crosses the
// line, the crossing to both.
void GeometryReplay::TexturedPiece::Split(int axis, float at, TexturedPiece& beyond) {
    // Turns the sign so that past() is positive outside the picture at either edge: a uv of 1.2
    // against 1 and one of -0.2 against 0 both give 0.2.
    const float outward = at > 0.5f ? 1.0f : -1.0f;
    const auto past = [&](std::size_t c) { return ((axis == 0 ? uv[c].x : uv[c].y) - at) * outward; };
    TexturedPiece kept;
    beyond.count = 0;
    for (std::size_t c = 0; c < count; ++c) {
        const std::size_t next = (c + 1) % count;
        const float here = past(c);
        const float there = past(next);
        // A corner exactly on the line goes to both sides, so the two parts share it and no
        // crossing has to be made there.
        if (here <= 0.0f) kept.Add(world[c], uv[c]);
        if (here >= 0.0f) beyond.Add(world[c], uv[c]);
        if ((here < 0.0f && there > 0.0f) || (here > 0.0f && there < 0.0f)) {
            // For uv 0.8 to 1.2 against the line at 1, here is -0.2 and there 0.2, so t is 0.5.
            // The same t serves the world and the uv, which keeps the picture in place across the
            // cut.
            const float t = here / (here - there);
            const platform::Vector2 crossing = world[c] + (world[next] - world[c]) * t;
            const platform::Vector2 onPicture = uv[c] + (uv[next] - uv[c]) * t;
            kept.Add(crossing, onPicture);
            beyond.Add(crossing, onPicture);
        }
    }
    // Wholly beyond the line, it stays as it is.
    if (kept.count < 3) {
        // Cleared so that the caller doesn't add the same area a second time; a piece that only
        // touches the line ends up here too.
        beyond.count = 0;
        return;
    }
    *this = kept;
}

GeometryReplay::PicturePlane::PicturePlane(const render::LocalFrame& frame_, platform::Vector2 half_)
    : frame(frame_),
      half(half_),
      xSquared(frame_.xAxis.sqrMagnitude()),
      ySquared(frame_.yAxis.sqrMagnitude()) {}

// Projects onto the frame's axes, dividing by their squared lengths so that they need not be unit
// vectors, though neither may be zero. The origin gives (0.5, 0.5), and a point `half.y` up the y
// axis gives v = 0, the picture's top.
platform::Vector2 GeometryReplay::PicturePlane::At(platform::Vector2 world) const {
    const platform::Vector2 d = world - frame.origin;
    const float x = (d.x * frame.xAxis.x + d.y * frame.xAxis.y) / xSquared;
    const float y = (d.x * frame.yAxis.x + d.y * frame.yAxis.y) / ySquared;
    return {0.5f + 0.5f * x / half.x, 0.5f - 0.5f * y / half.y};
}

// The renderer and the art are held by reference, so both must outlive this object.
GeometryReplay::GeometryReplay(SDL_Renderer& renderer, const FrameArt& art)
    : renderer_(renderer), art_(art), atlas_(renderer), batch_(renderer) {}

void GeometryReplay::Replay(const render::DrawList& list) {
    batch_.StartCounting();
    // Flat triangles blend by the renderer's draw mode, textured ones by their texture's.
    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
    // Before any command is drawn, so that Find can already give the atlas parts when the
    // pictures' turn comes.
    TakeIntoAtlas(list);
    for (const render::DrawList::Command& command : list.commands())
        std::visit([&](const auto& c) { Draw(list, c); }, command);
    // The textures go back to their caches, which may let them go before the next frame.
    batch_.Finish();
}

void GeometryReplay::TakeIntoAtlas(const render::DrawList& list) {
    if (!atlas_.usable()) return;
    for (const render::DrawList::Command& command : list.commands())
        if (const auto* picture = std::get_if<render::Picture>(&command)) {
            const render::Quad& quad = picture->quad;
            // Name, width and height together are the key; Draw must look the picture up with the
            // same three.
            atlas_.Take(quad.name, quad.width, quad.height, *art_[quad.art].texture);
        }
    atlas_.EndTaking();
}

void GeometryReplay::Draw(const render::DrawList&, const render::Picture& picture) {
    const render::Quad& quad = picture.quad;
    if (const SDL_FRect* part = atlas_.Find(quad.name, quad.width, quad.height))
        Quad(quad, atlas_.texture(), *part);
    else
        Quad(quad, art_[quad.art].texture, {0.0f, 0.0f, 1.0f, 1.0f});
}

// Labels are not taken into the atlas, so each is drawn from its own whole texture.
void GeometryReplay::Draw(const render::DrawList&, const render::Label& label) {
    Quad(label.quad, art_[label.quad.art].texture, {0.0f, 0.0f, 1.0f, 1.0f});
}

void GeometryReplay::Draw(const render::DrawList& list, const render::Triangles& run) {
    UseFlat();
    batch_.Triangles(list, run, atlas_.white());
}

void GeometryReplay::Draw(const render::DrawList&, const render::Fill& fill) {
    render::Quad quad;
    quad.tint = fill.colour;
    const platform::Vector2 a = fill.topLeft;
    const platform::Vector2 b = fill.topLeft + fill.size;
    // In the order Quad expects: bottom left, bottom right, top right, top left, with y down. A
    // fill at (10, 20) of size (100, 50) gives (10, 70), (110, 70), (110, 20), (10, 20).
    quad.corners = {platform::Vector2{a.x, b.y}, b, platform::Vector2{b.x, a.y}, a};
    Quad(quad);
}

void GeometryReplay::Draw(const render::DrawList&, const render::Clip& clip) {
    batch_.Clip(&clip.area);
}

void GeometryReplay::Draw(const render::DrawList&, const render::Unclip& unclip) {
    // Ending a clip either goes back to the area the command carries or lifts clipping altogether.
    batch_.Clip(unclip.clipped ? &unclip.area : nullptr);
}

// Lays down the picture, or a flat tint when there is none and the tint isn't fully transparent,
// and then the body's shading over it; the order matters because the shading is blended on top.
void GeometryReplay::Draw(const render::DrawList& list, const render::TeaLayer& layer) {
    const render::TeaShape& tea = list.tea(layer.tea);
    if (layer.picture.handle != render::Art::kNone) {
        batch_.Use(art_[layer.picture.handle].texture);
        PictureThroughShape(list, tea, layer);
    } else if (layer.tint.a > 0) {
        const SDL_Color tint = ToSdl(layer.tint);
        UseFlat();
        TeaStrip(list, tea,
                 [&](platform::Vector2, platform::Vector2 at, float, float) { return Flat(at, tint); });
    }
    // A little more opaque toward the bottom, from the surface at rest down to the glass's floor.
    const render::Colour body = layer.body;
    UseFlat();
    TeaStrip(list, tea, [&](platform::Vector2 world, platform::Vector2 at, float top, float bottom) {
        const float span = top - bottom;
        // 0 at or above the shading's start, 1 at the floor: with a top of 4 and a bottom of 0, a
        // point at 3 gives 0.25. A span of zero or less gives 0, which also avoids dividing by
        // zero.
        const float t = span > 0.0f ? std::clamp((top - world.y) / span, 0.0f, 1.0f) : 0.0f;
        const float shade = static_cast<float>(body.a) / 255.0f *
                            (render::DrawList::kSurfaceShading +
                             (render::DrawList::kFloorShading - render::DrawList::kSurfaceShading) * t);
        return Flat(at, {body.r, body.g, body.b, static_cast<Uint8>(shade * 255.0f + 0.5f)});
    });
}

// SDL takes no place on a texture beyond its edges, and the shape may run past the picture (a
// glass turned far over): each slice of the shape is cut along the picture's edges, and what lies
// beyond them takes the picture's edge, as a copy held to its edges shows it.
void GeometryReplay::PictureThroughShape(const render::DrawList& list, const render::TeaShape& tea,
                                         const render::TeaLayer& layer) {
    const PicturePlane plane(layer.frame, layer.half);
    const SDL_Color tint = ToSdl(layer.tint);
    const std::span<const float> cuts = tea.cuts();
    float lastBottom = 0.0f;
    float lastTop = 0.0f;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        float bottom = 0.0f;
        float top = 0.0f;
        tea.Slice(i, std::numeric_limits<float>::infinity(), bottom, top);
        // The first cut has no neighbour to its left, so it only sets the last bottom and top.
        if (i > 0) {
            // Its corners go round the slice in order, since Split takes neighbours in the array
            // as the ends of an edge.
            TexturedPiece slice;
            for (const platform::Vector2 world :
                 {platform::Vector2{cuts[i - 1], lastBottom}, platform::Vector2{cuts[i], bottom},
                  platform::Vector2{cuts[i], top}, platform::Vector2{cuts[i - 1], lastTop}})
                slice.Add(world, plane.At(world));
            AddHeldToEdges(list.view(), slice, tint);
        }
        lastBottom = bottom;
        lastTop = top;
    }
}

// Cutting comes before clamping because clamping alone would distort the picture: a slice running
// from u 0.5 to 1.5 would have its right half of the picture stretched over its whole width. Once
// cut at 1, the inner part keeps its scale and the outer one has u = 1 throughout.
void GeometryReplay::AddHeldToEdges(const render::View& view, const TexturedPiece& piece, SDL_Color colour) {
    std::array<TexturedPiece, kMostPieces> pieces{piece};
    std::size_t count = 1;
    // Along u = 0 and 1, then v = 0 and 1.
    for (int edge = 0; edge < 4; ++edge) {
        const int axis = edge / 2;
        const auto at = static_cast<float>(edge % 2);
        // Fixed before the loop, so the pieces this edge splits off are not cut along it again,
        // only along the edges that follow.
        const std::size_t before = count;
        for (std::size_t k = 0; k < before; ++k) {
            TexturedPiece beyond;
            pieces[k].Split(axis, at, beyond);
            if (beyond.count >= 3 && count < pieces.size()) pieces[count++] = beyond;
        }
    }
    for (std::size_t k = 0; k < count; ++k) {
        const TexturedPiece& p = pieces[k];
        if (p.count < 3) continue;
        int first = 0;
        for (std::size_t c = 0; c < p.count; ++c) {
            const int at =
                batch_.AddVertex(Corner(view.ToTarget(p.world[c]), colour, std::clamp(p.uv[c].x, 0.0f, 1.0f),
                                        std::clamp(p.uv[c].y, 0.0f, 1.0f)));
            if (c == 0) first = at;
        }
        // A fan from the first corner, which works because cutting a convex piece leaves convex
        // parts; five corners make three triangles. It relies on the piece's vertices having
        // consecutive indices.
        for (int c = 1; c + 1 < static_cast<int>(p.count); ++c)
            batch_.AddTriangle(first, first + c, first + c + 1);
    }
}

void GeometryReplay::Draw(const render::DrawList& list, const render::TeaVeil& veil) {
    const SDL_Color colour = ToSdl(veil.colour);
    UseFlat();
    TeaStrip(list, list.tea(veil.tea),
             [&](platform::Vector2, platform::Vector2 at, float, float) { return Flat(at, colour); });
}

// Each cut adds three vertices, and each pair of neighbouring cuts is joined by two quads, one
// above the shading's start and one below: five cuts give 15 vertices and 16 triangles.
template <class MakeVertex>
void GeometryReplay::TeaStrip(const render::DrawList& list, const render::TeaShape& tea, MakeVertex vertex) {
    const render::View& view = list.view();
    const std::span<const float> cuts = tea.cuts();
    int before = 0;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        float bottom = 0.0f;
        float top = 0.0f;
        tea.Slice(i, std::numeric_limits<float>::infinity(), bottom, top);
        // The shading runs from where it starts down to the glass's floor, and is even above.
        const float shadingTop = tea.ShadingTop(i);
        // Colours are blended linearly between vertices, so without this middle point the shading
        // would begin at the shape's top. Held within the slice, it falls on the top or the bottom
        // when the shading starts outside it, and one of the two quads is then flat.
        const float middle = std::clamp(shadingTop, bottom, top);
        const auto add = [&](float y) {
            const platform::Vector2 world{cuts[i], y};
            return batch_.AddVertex(vertex(world, view.ToTarget(world), shadingTop, bottom));
        };
        const int at = add(top);
        add(middle);
        add(bottom);
        if (i > 0) {
            // `before` and `at` are the top vertices of the two cuts; one and two further on are
            // their middle and bottom, so the order of the three add calls must stay.
            batch_.AddTriangle(before, before + 1, at + 1);
            batch_.AddTriangle(before, at + 1, at);
            batch_.AddTriangle(before + 1, before + 2, at + 2);
            batch_.AddTriangle(before + 1, at + 2, at + 1);
        }
        before = at;
    }
}

// Two triangles between its corners, `part` of the texture on it; v runs down the texture, so a
// fill shows its bottom part.
void GeometryReplay::Quad(const render::Quad& quad, SDL_Texture* texture, const SDL_FRect& part) {
    batch_.Use(texture);
    const SDL_Color colour = ToSdl(quad.tint);
    const float left = part.x;
    const float right = part.x + part.w;
    // With a part from 0.25 to 0.75 and vTop 0.5, v runs from 0.5 to 0.75: the lower half of that
    // part.
    const float top = part.y + part.h * quad.vTop;
    const float bottom = part.y + part.h;
    const int first = batch_.AddVertex(Corner(quad.corners[0], colour, left, bottom));
    batch_.AddVertex(Corner(quad.corners[1], colour, right, bottom));
    batch_.AddVertex(Corner(quad.corners[2], colour, right, top));
    batch_.AddVertex(Corner(quad.corners[3], colour, left, top));
    batch_.AddTriangle(first, first + 1, first + 2);
    batch_.AddTriangle(first, first + 2, first + 3);
}

void GeometryReplay::Quad(const render::Quad& quad) {
    const SDL_FPoint white = atlas_.white();
    // A part without width or height puts all four corners on the white point, so only the tint
    // shows and vTop has no effect.
    Quad(quad, atlas_.texture(), {white.x, white.y, 0.0f, 0.0f});
}

void GeometryReplay::UseFlat() {
    batch_.Use(atlas_.texture());
}

// Goes with UseFlat: the white point's coordinates mean something only while the atlas is the
// batch's texture.
SDL_Vertex GeometryReplay::Flat(platform::Vector2 at, SDL_Color colour) const {
    const SDL_FPoint white = atlas_.white();
    return Corner(at, colour, white.x, white.y);
}

}  // namespace sdl2
