#include "app/session/WindowSession.h"

#include <SDL.h>

#include <utility>

namespace session {

WindowSession::WindowSession(sdl2::GameWindow& window, platform::PreferenceStore& preferences,
                             std::function<double()> now, std::uint64_t seed)
    : window_(window),
      now_(std::move(now)),
      platform_(preferences),
      ads_(window.renderer(), window.fontFile(), platform_.services.adCards, platform_.services.adNetwork),
      engine_(platform_.backends(), seed),
      // The time the game stood still in the background or under an ad is no frame's time.
      pause_(engine_, [this] { platform_.clock.Restart(); }) {
    // The player closes the ads: they stay up as cards over the game until then.
    platform_.services.adCards.Present(now_);
    window_.SetPictureOverlay([this](sdl2::Letterbox::Size picture) { ads_.Draw(picture); });
    window_.KeepControlsAbove([this] { return ads_.bottomShare(); });
    DrawBy([this](platform::Scene& scene) { Draw(scene); });
}

// The window outlives the cards it drew.
WindowSession::~WindowSession() {
    window_.SetPictureOverlay(nullptr);
    window_.KeepControlsAbove(nullptr);
}

void WindowSession::OpenDeveloper(const std::string& fontFile, overlay::OverlayReadout::Sources sources,
                                  std::function<void()> saveScreenshot) {
    developer_.emplace(window_.sdlWindow(), window_.renderer(), fontFile);
    developer_->Watch(std::move(sources));
    saveScreenshot_ = std::move(saveScreenshot);
}

void WindowSession::DrawBy(std::function<void(platform::Scene&)> draw) {
    draw_ = std::move(draw);
    engine_.SetRenderHook(draw_);
}

void WindowSession::Draw(platform::Scene& scene, sdl2::WindowShake::Offset shake) {
    window_.Draw(scene, platform_.input.turn(), platform_.view, shake);
    if (!developer_) return;
    // The game as the player sees it, without the overlay.
    if (developer_->TakeScreenshotRequest() && saveScreenshot_) saveScreenshot_();
    developer_->Draw(scene);
}

void WindowSession::Frame() {
    platform_.Frame(engine_, pause_, draw_);
}

// A press on an ad's card is the ad's, never the game's; the overlay's keys and fingers are
// neither's.
void WindowSession::Events(const std::function<void(Happening)>& happened) {
    Follow();
    SDL_Event event;
    while (!engine_.hasQuit() && SDL_PollEvent(&event) != 0) {
        if ((developer_ && developer_->HandleEvent(event)) || ads_.Takes(event, platform_.view)) continue;
        platform_.HandleEvent(event);
        const Happening happening = window_.HandleEvent(event);
        if (happening == Happening::FocusLost || happening == Happening::FocusGained)
            engine_.Focus(happening == Happening::FocusGained);
        else if (happening != Happening::None)
            happened(happening);
    }
    Follow();
}

void WindowSession::Follow() {
    const bool covers = ads_.covers();
    if (covers != pause_.covered()) {
        if (covers)
            coveredSince_ = now_();
        else
            covered_ += now_() - coveredSince_;
        pause_.Covered(covers);
    }
    FollowPause();
}

void WindowSession::Minimised(bool minimised) {
    pause_.Minimised(minimised);
    FollowPause();
}

double WindowSession::secondsUnderAds() const {
    return covered_ + (pause_.covered() ? now_() - coveredSince_ : 0.0);
}

// The sound stops with the game, in the background and under an ad.
void WindowSession::FollowPause() {
    if (pause_.paused() == soundPaused_) return;
    soundPaused_ = pause_.paused();
    platform_.audio.Pause(soundPaused_);
}

}  // namespace session
