#pragma once

#include "render/DrawList.h"

namespace sdl2 {

// Draws a frame's draw list on the renderer it was made for, as that renderer draws fastest.
class ListReplay {
public:
    virtual ~ListReplay() = default;
    virtual void Replay(const render::DrawList& list) = 0;
    // The renderer's draw calls (copies, fills and calls of triangles) the last replay made.
    virtual int drawCalls() const = 0;

protected:
    ListReplay() = default;
    ListReplay(const ListReplay&) = default;
    ListReplay& operator=(const ListReplay&) = default;
};

}  // namespace sdl2
