#pragma once

#include <SDL.h>

#include <memory>

#include "backends/sdl2/SdlHandles.h"

// SDL's software renderer on a picture of 64 x 64 pixels in memory: the textures the caches make
// on it need no display.
struct SoftwareTarget {
    sdl2::Surface surface{SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32)};
    sdl2::Renderer renderer{SDL_CreateSoftwareRenderer(surface.get())};
};
