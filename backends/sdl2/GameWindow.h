#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "backends/sdl2/ControlsOverlay.h"
#include "backends/sdl2/Letterbox.h"
#include "backends/sdl2/RasterPrefetch.h"
#include "backends/sdl2/SceneRenderer.h"
#include "backends/sdl2/SdlHandles.h"
#include "backends/sdl2/WindowShake.h"

namespace platform {
class Scene;
}

namespace sdl2 {

// The game's portrait window. The scene is drawn into a picture of the reference display's shape
// at the window's resolution, which is then copied into the window letterboxed: upright, the
// phone's own screen as it shows the game, the cup turning on it as the phone tilts. The
// hand-held view (V, off by default) turns the picture instead, as the player would see a phone
// held that way: the screen shrinks to fit the window and its tea no longer lies level. Opens at
// the largest size that fits the display with room to spare; resizable; sharp on HiDPI.
class GameWindow {
public:
    static constexpr const char* kTitle = "Bubble Tea";
    // Of the display's usable height, so the title bar and a taskbar stay in sight.
    static constexpr double kShareOfDisplay = 0.9;

    // What a window event means for the game; H, which shows the controls, and V, which switches
    // the hand-held view, are the window's own.
    enum class Happening { None, Closed, Minimised, Restored, FocusLost, FocusGained };

    // The size the window opens at: the largest portrait window that fits the display with room
    // to spare, in whole steps of the picture's shape. SDL's video must be on.
    static Letterbox::Size OpeningSize();
    // Opens the window; none, with SDL's reason, when it cannot (SDL's video must be on).
    static std::unique_ptr<GameWindow> Open(const std::string& resourceDir, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    Happening HandleEvent(const SDL_Event& event);
    // Draws the scene, and the controls when shown, for a phone turned `phoneTurn` degrees
    // clockwise: the picture is turned with it only in the hand-held view. `view` is set to what
    // the window shows, for the pointer. `shake` moves the picture by fractions of its width.
    void Draw(platform::Scene& scene, float phoneTurn, Letterbox& view, WindowShake::Offset shake = {});
    // What Draw drew last, in the window's drawable pixels as RGBA bytes; none, with SDL's
    // reason, when it cannot be read. Call it before Present.
    Surface Capture(std::string& error) const;
    // Writes what Draw drew last as a PNG; call it before Present.
    bool SavePng(const std::string& path, std::string& error) const;
    // Shows what Draw drew, at the display's pace: one frame per refresh.
    void Present();
    // Shows it at once, for runs that go as fast as they can and for measurements.
    void PresentUnpaced();

    // Waits for the pictures the scene's renderer draws on the side.
    void WaitForPictures() { scene_.WaitForPictures(); }
    // The renderer's draw calls the scene's last frame took.
    int sceneDrawCalls() const { return scene_.drawCalls(); }
    // Keeps the large pictures of the first frame in `folder`, so the next launch reads them
    // back rather than drawing them; call it before the first Draw. `prefetched`, when given, is
    // reading those the last launch kept; what the first frame does not take of it goes after.
    void KeepFirstRastersIn(std::filesystem::path folder,
                            std::shared_ptr<RasterPrefetch> prefetched = nullptr) {
        prefetched_ = prefetched;
        scene_.KeepFirstRastersIn(std::move(folder), std::move(prefetched));
    }

    // The hand-held view: the picture turned as the phone is. Off, the window is the phone's screen.
    void SetHandHeld(bool handHeld) { handHeld_ = handHeld; }
    bool handHeld() const { return handHeld_; }
    bool minimised() const { return minimised_; }
    Letterbox::Size drawableSize() const;
    // For tools drawn over the game on the same renderer, between Draw and Present.
    SDL_Window& sdlWindow() const { return *window_; }
    SDL_Renderer& renderer() const { return *renderer_; }

    // Drawn over the scene into the game's picture at its size, so it is on the phone's screen
    // with the game, turned with it in the hand-held view: the ads.
    void SetPictureOverlay(std::function<void(Letterbox::Size picture)> draw) {
        overPicture_ = std::move(draw);
    }
    // The share of the picture's height, at its bottom, that the controls' strip keeps clear of
    // while the picture is upright: what is shown there over the game (the banner ad).
    void KeepControlsAbove(std::function<float()> pictureShare) { controlsAbove_ = std::move(pictureShare); }
    SDL_Renderer& renderer() { return *renderer_; }
    const std::string& fontFile() const { return fontFile_; }

private:
    GameWindow(SDL_Window* window, SDL_Renderer* renderer, const std::string& resourceDir);
    // The texture the turned picture is drawn into, at its top left corner: one texture for every
    // size it fits, for SDL's GL renderers keep a framebuffer for each size a target texture ever
    // had, and each holds on to the last texture of its size even once it is destroyed, so a
    // texture made at each size the window took would stay for good. Made at the window's size
    // the first time the picture turns, and again only to grow, then as large as the display lets
    // the picture be.
    SDL_Texture* Picture(Letterbox::Size size);
    Letterbox::Size LargestPicture() const;
    void DrawUpright(platform::Scene& scene, const Letterbox& view, WindowShake::Offset shake);
    // The hand-held view: the whole picture rotated with the phone.
    void DrawTurned(platform::Scene& scene, const Letterbox& view, WindowShake::Offset shake);
    void DrawPicture(platform::Scene& scene, Letterbox::Size size);
    static void SetBlack(SDL_Renderer* r, const SDL_Rect& area);
    // The row of the drawable the controls' strip stands on.
    int ControlsBottom(const Letterbox& view) const;

    // Destroyed in reverse: the textures before their renderer, the renderer before its window.
    Window window_;
    Renderer renderer_;
    Texture picture_;
    Letterbox::Size pictureRoom_{0, 0};
    std::string fontFile_;
    SceneRenderer scene_;
    ControlsOverlay controls_;
    std::function<void(Letterbox::Size)> overPicture_;
    std::function<float()> controlsAbove_;
    std::shared_ptr<RasterPrefetch> prefetched_;  // until the first frame is drawn
    bool vsync_ = false;
    bool handHeld_ = false;
    bool minimised_ = false;
    Uint64 lastPresent_ = 0;
};

}  // namespace sdl2
