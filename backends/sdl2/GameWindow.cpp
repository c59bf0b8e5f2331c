#include "backends/sdl2/GameWindow.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace sdl2 {

namespace {

// The bars beside the picture: the darkest brown of the game's palette, not pure black.
constexpr SDL_Color kBars{43, 30, 26, 255};

}  // namespace

Letterbox::Size GameWindow::OpeningSize() {
    SDL_Rect usable{0, 0, Letterbox::kLogicalWidth / 2, Letterbox::kLogicalHeight / 2};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_Log("display size unknown: %s", SDL_GetError());
    // In whole steps of 9 x 16 points, so the picture fills the window without a bar.
    constexpr int kStepWidth = Letterbox::kLogicalWidth / 120;
    constexpr int kStepHeight = Letterbox::kLogicalHeight / 120;
    const int steps = std::max(1, static_cast<int>(std::min(usable.h * kShareOfDisplay / kStepHeight,
                                                            usable.w * kShareOfDisplay / kStepWidth)));
    return {steps * kStepWidth, steps * kStepHeight};
}

std::unique_ptr<GameWindow> GameWindow::Open(const std::string& resourceDir, std::string& error) {
    const Letterbox::Size size = OpeningSize();
    SDL_Window* window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                          size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    // Asked for SDL's software renderer (SDL_RENDER_DRIVER=software), the window's own surface
    // stays in software too: SDL would otherwise open a GL context only to see whether to show it
    // through one, which takes longer than the whole first frame.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (driver != nullptr && SDL_strcasecmp(driver, "software") == 0)
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (renderer == nullptr) {
        error = SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, Letterbox::kLogicalWidth / 8, Letterbox::kLogicalHeight / 8);
    return std::unique_ptr<GameWindow>(new GameWindow(window, renderer, resourceDir));
}

GameWindow::GameWindow(SDL_Window* window, SDL_Renderer* renderer, const std::string& resourceDir)
    : window_(window),
      renderer_(renderer),
      fontFile_(resourceDir + "/fonts/Comfortaa-Bold.ttf"),
      scene_(*renderer, resourceDir),
      controls_(*renderer, fontFile_) {
#ifdef __EMSCRIPTEN__
    // A page draws when the browser asks it for a frame, at the display's refresh.
    vsync_ = true;
#else
    SDL_RendererInfo info{};
    vsync_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
#endif
}

GameWindow::~GameWindow() = default;

GameWindow::Happening GameWindow::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) return Happening::Closed;
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        if (event.key.keysym.scancode == SDL_SCANCODE_H) {
            controls_.Toggle();
            return Happening::None;
        }
        if (event.key.keysym.scancode == SDL_SCANCODE_V) {
            handHeld_ = !handHeld_;
            return Happening::None;
        }
    }
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(window_.get()))
        return Happening::None;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return Happening::Closed;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            return Happening::Minimised;
        case SDL_WINDOWEVENT_RESTORED:
            // Restored from maximised is not a return from the background.
            if (!minimised_) return Happening::None;
            minimised_ = false;
            return Happening::Restored;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return Happening::FocusLost;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return Happening::FocusGained;
        default:
            return Happening::None;
    }
}

Letterbox::Size GameWindow::drawableSize() const {
    Letterbox::Size size;
    SDL_GetRendererOutputSize(renderer_.get(), &size.width, &size.height);
    return size;
}

// The picture's largest size on the window's display, in drawable pixels.
Letterbox::Size GameWindow::LargestPicture() const {
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_.get())), &display) != 0)
        return {0, 0};
    Letterbox::Size points;
    SDL_GetWindowSize(window_.get(), &points.width, &points.height);
    const Letterbox::Size pixels = drawableSize();
    if (points.width <= 0 || points.height <= 0) return {0, 0};
    Letterbox largest;
    largest.Resize({display.w, display.h},
                   {display.w * pixels.width / points.width, display.h * pixels.height / points.height});
    return largest.pictureSize();
}

SDL_Texture* GameWindow::Picture(Letterbox::Size size) {
    if (picture_ != nullptr && size.width <= pictureRoom_.width && size.height <= pictureRoom_.height)
        return picture_.get();
    // The first is made for the window's size, which most players never make larger: a software
    // renderer draws a little slower into a texture larger than the picture.
    Letterbox::Size room = size;
    if (picture_ != nullptr) {
        const Letterbox::Size largest = LargestPicture();
        room = {std::max({size.width, largest.width, pictureRoom_.width}),
                std::max({size.height, largest.height, pictureRoom_.height})};
    }
    picture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                     room.width, room.height));
    if (picture_ == nullptr) {
        SDL_Log("no picture of %dx%d: %s", room.width, room.height, SDL_GetError());
        pictureRoom_ = {0, 0};
        return nullptr;
    }
    // Turned, the picture is shrunk to fit: smoothed, not dropped pixels.
    SDL_SetTextureScaleMode(picture_.get(), SDL_ScaleModeLinear);
    pictureRoom_ = room;
    return picture_.get();
}

void GameWindow::Draw(platform::Scene& scene, float phoneTurn, Letterbox& view, WindowShake::Offset shake) {
    Letterbox::Size window;
    SDL_GetWindowSize(window_.get(), &window.width, &window.height);
    const Letterbox::Size drawable = drawableSize();
    view.Resize(window, drawable);
    view.SetTurn(handHeld_ ? phoneTurn : 0.0f);
    if (view.turn() == 0.0f)
        DrawUpright(scene, view, shake);
    else
        DrawTurned(scene, view, shake);
    controls_.Draw(drawable.width, drawable.height, ControlsBottom(view));
    // What the first frame did not take of the rasters read ahead goes.
    if (prefetched_) prefetched_->Clear();
    prefetched_.reset();
}

// Upright, the picture is drawn straight onto the window, through a viewport where it stands on
// whole pixels: no texture to draw into and copy out of, and no change of render target, which
// WebGL answers by waiting for the GPU to finish all that was drawn before (SDL checks the
// target's framebuffer each time it is set). Where the picture fills the window, the black under
// the scene is the whole window cleared to it, which costs a software GL far less than a filled
// rectangle.
void GameWindow::DrawUpright(platform::Scene& scene, const Letterbox& view, WindowShake::Offset shake) {
    SDL_Renderer* r = renderer_.get();
    const Letterbox::Size size = view.pictureSize();
    const Letterbox::Rect d = view.destination();
    const SDL_Rect place{static_cast<int>(std::lround(d.x + shake.x * d.width)),
                         static_cast<int>(std::lround(d.y + shake.y * d.width)), size.width, size.height};
    const Letterbox::Size drawable = view.drawable();
    const bool fills = place.x <= 0 && place.y <= 0 && place.x + place.w >= drawable.width &&
                       place.y + place.h >= drawable.height;
    const SDL_Color under = fills ? SDL_Color{0, 0, 0, 255} : kBars;
    SDL_SetRenderDrawColor(r, under.r, under.g, under.b, under.a);
    SDL_RenderClear(r);
    SDL_RenderSetViewport(r, &place);
    if (!fills) SetBlack(r, {0, 0, size.width, size.height});
    DrawPicture(scene, size);
    SDL_RenderSetViewport(r, nullptr);
}

// Turned in the hand-held view, the picture is drawn into a texture and copied turned about the
// window's centre.
void GameWindow::DrawTurned(platform::Scene& scene, const Letterbox& view, WindowShake::Offset shake) {
    SDL_Renderer* r = renderer_.get();
    const Letterbox::Size size = view.pictureSize();
    SDL_Texture* picture = Picture(size);
    if (picture != nullptr) {
        SDL_SetRenderTarget(r, picture);
        // The row and column past the picture are black too, which the smoothed turned copy of
        // its edge would otherwise blend in from a larger picture drawn before.
        SetBlack(r, {0, 0, std::min(size.width + 1, pictureRoom_.width),
                     std::min(size.height + 1, pictureRoom_.height)});
        const SDL_Rect inside{0, 0, size.width, size.height};
        SDL_RenderSetViewport(r, &inside);
        DrawPicture(scene, size);
        SDL_SetRenderTarget(r, nullptr);
    }
    SDL_SetRenderDrawColor(r, kBars.r, kBars.g, kBars.b, kBars.a);
    SDL_RenderClear(r);
    if (picture == nullptr) return;
    const Letterbox::Rect d = view.destination();
    const SDL_FRect where{d.x + shake.x * d.width, d.y + shake.y * d.width, d.width, d.height};
    const SDL_Rect source{0, 0, size.width, size.height};
    SDL_RenderCopyExF(r, picture, &source, &where, static_cast<double>(view.turn()), nullptr, SDL_FLIP_NONE);
}

// The scene, and what goes over it, in the viewport set for the picture.
void GameWindow::DrawPicture(platform::Scene& scene, Letterbox::Size size) {
    scene_.Draw(scene);
    if (overPicture_) overPicture_(size);
}

void GameWindow::SetBlack(SDL_Renderer* r, const SDL_Rect& area) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderFillRect(r, &area);
}

int GameWindow::ControlsBottom(const Letterbox& view) const {
    const int bottom = view.drawable().height;
    if (!controlsAbove_ || view.turn() != 0.0f) return bottom;
    const Letterbox::Rect d = view.destination();
    const float taken = d.y + d.height * (1.0f - controlsAbove_());
    return std::min(bottom, static_cast<int>(std::floor(taken)));
}

Surface GameWindow::Capture(std::string& error) const {
    const Letterbox::Size size = drawableSize();
    Surface shot(SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_RGBA32));
    if (shot == nullptr || SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                                shot->pixels, shot->pitch) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    return shot;
}

bool GameWindow::SavePng(const std::string& path, std::string& error) const {
    const Surface shot = Capture(error);
    if (shot != nullptr && IMG_SavePNG(shot.get(), path.c_str()) == 0) return true;
    error = path + ": " + (shot != nullptr ? SDL_GetError() : error);
    return false;
}

void GameWindow::PresentUnpaced() {
    SDL_RenderPresent(renderer_.get());
}

void GameWindow::Present() {
    SDL_RenderPresent(renderer_.get());
    // Without vsync the frames would race: pace them to a 60 Hz display.
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 frame = frequency / 60;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (!vsync_ && lastPresent_ != 0 && now - lastPresent_ < frame)
        SDL_Delay(static_cast<Uint32>((frame - (now - lastPresent_)) * 1000 / frequency));
    lastPresent_ = SDL_GetPerformanceCounter();
}

}  // namespace sdl2
