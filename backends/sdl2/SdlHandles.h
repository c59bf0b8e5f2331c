#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace sdl2 {

// Owning handles for SDL's objects, freed with SDL's own calls: every owner of an SDL object,
// the window's and the tools', takes these, so each object has one way to go.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct TextureFree {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct RendererFree {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct WindowFree {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct FontFree {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;
using Texture = std::unique_ptr<SDL_Texture, TextureFree>;
using Renderer = std::unique_ptr<SDL_Renderer, RendererFree>;
using Window = std::unique_ptr<SDL_Window, WindowFree>;
using Font = std::unique_ptr<TTF_Font, FontFree>;

}  // namespace sdl2
