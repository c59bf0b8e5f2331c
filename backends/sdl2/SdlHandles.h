#pragma once

#include <SDL.h>

#include <memory>

namespace sdl2 {

// Owning handles for SDL's objects, freed with SDL's own calls.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct TextureFree {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;
using Texture = std::unique_ptr<SDL_Texture, TextureFree>;

}  // namespace sdl2
