#pragma once

#include <SDL.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/overlay/ImGuiSdlInput.h"
#include "app/overlay/ImGuiSdlRenderer.h"
#include "app/overlay/OverlayFingers.h"
#include "app/overlay/OverlayReadout.h"

struct ImGuiContext;

namespace platform {
class Scene;
class PreferenceStore;
}  // namespace platform

namespace overlay {

// The developer's window over the game, opened and closed with F1 or a three-finger tap on a
// touch screen (three fingers down at once; OverlayFingers): the last analytics events,
// the user properties, the stored preferences (editable), the remote values, the ad pacing and
// which ads are loaded, the scheduled reminders and the frame time, with each frame's own work and
// the frames a second where the game's loop measures them. F2 asks for a screenshot.
// The game knows nothing of it: it reads the services and the scene, and takes the events it
// wants before the game sees them. It has a Dear ImGui context of its own.
class DevOverlay {
public:
    static constexpr SDL_Scancode kToggleKey = SDL_SCANCODE_F1;
    static constexpr SDL_Scancode kScreenshotKey = SDL_SCANCODE_F2;
    static constexpr const char* kTitle = "Developer";

    // `window` and `renderer` are the game window's, which outlive the overlay; `fontFile` is
    // the game's font.
    DevOverlay(SDL_Window& window, SDL_Renderer& renderer, const std::string& fontFile);
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    // What to read from: the services and the store of the game being played, which must stay
    // alive while frames are drawn. A game restarted on new services is watched again.
    void Watch(OverlayReadout::Sources sources) { sources_.emplace(std::move(sources)); }

    // True when the event is the overlay's and the game must not get it: F1 and F2, the fingers
    // of a three-finger tap, and while the overlay is open, the mouse over it, the fingers that
    // land on it and the keys pressed while it edits a value. Call it for each event as it is
    // taken from SDL's queue: a finger looks at those queued behind it for the tap's others.
    bool HandleEvent(const SDL_Event& event);
    // Draws over what the renderer holds, when open; call it after the game's picture and
    // before presenting. Every frame, open or not, so the frame times are there when it opens.
    void Draw(platform::Scene& scene);
    // Whether F2 was pressed since the last call.
    bool TakeScreenshotRequest();

    bool shown() const { return shown_; }
    // Where the overlay's window stood at the last frame it was drawn, across the window from 0 to 1.
    const SDL_FRect& windowArea() const { return windowArea_; }

private:
    struct DestroyContext {
        void operator()(ImGuiContext* context) const;
    };
    // The frame times of the last seconds, for the graph; a fixed ring, so a frame allocates nothing.
    static constexpr int kFrameHistory = 180;

    void Toggle();
    bool HandleFinger(const SDL_Event& event);
    bool OnWindow(const SDL_TouchFingerEvent& finger) const;
    bool Captures(const SDL_Event& event) const;
    void DrawWindow(const OverlayReadout& readout, platform::PreferenceStore& store);
    void DrawEvents(const OverlayReadout& readout) const;
    void DrawPreferences(const OverlayReadout& readout, platform::PreferenceStore& store);
    void DrawAds(const OverlayReadout::Ads& ads) const;
    void DrawFrameTime(const OverlayReadout& readout) const;

    SDL_Window* window_;      // the game window's, which outlives the overlay
    SDL_Renderer* renderer_;  // likewise
    std::optional<OverlayReadout::Sources> sources_;
    std::unique_ptr<ImGuiContext, DestroyContext> context_;
    // Made in the overlay's context, after it; gone before it.
    std::unique_ptr<ImGuiSdlInput> input_;
    std::unique_ptr<ImGuiSdlRenderer> painter_;
    bool shown_ = false;
    bool screenshotAsked_ = false;
    OverlayFingers fingers_;
    // Where the overlay's window was at the last frame, across the window from 0 to 1 as
    // fingers are reported: a finger lands before ImGui has seen where it is.
    SDL_FRect windowArea_{};
    // The stored value being typed, kept while its field has the keyboard; the others show the
    // store's current values.
    std::string editedKey_;
    std::string editText_;
    std::string editError_;
    std::array<float, kFrameHistory> frameTimes_{};
    int nextFrameTime_ = 0;
};

}  // namespace overlay
