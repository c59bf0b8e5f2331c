#include "app/bubbletea-web/WebGame.h"

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <random>

#include "app/bubbletea-web/PageProbe.h"
#include "app/overlay/ScreenshotFolder.h"
#include "backends/sdl2/GameWindow.h"
#include "backends/web/browser/LocalStoragePreferenceStore.h"
#include "scene/GameResources.h"
#include "scene/GameScene.h"

namespace {

// The page's side of what it hears (web/index.html defines the receivers on its `bubbletea`).
// clang-format off
EM_JS(void, bubbletea_page_first_frame, (), {
    if (window.bubbletea && window.bubbletea.onFirstFrame) window.bubbletea.onFirstFrame();
});

EM_JS(void, bubbletea_page_screens, (const char* names), {
    if (window.bubbletea && window.bubbletea.onScreens) window.bubbletea.onScreens(UTF8ToString(names));
});

EM_JS(void, bubbletea_page_drink, (const char* drink), {
    if (window.bubbletea && window.bubbletea.onDrink) window.bubbletea.onDrink(JSON.parse(UTF8ToString(drink)));
});

EM_JS(void, bubbletea_page_ad, (const char* ad), {
    if (window.bubbletea && window.bubbletea.onAd) window.bubbletea.onAd(JSON.parse(UTF8ToString(ad)));
});

EM_JS(void, bubbletea_page_overlay, (const char* overlay), {
    if (window.bubbletea && window.bubbletea.onOverlay) window.bubbletea.onOverlay(JSON.parse(UTF8ToString(overlay)));
});

// Hands a PNG of the page's own file system to the browser as a download, and forgets it there.
EM_JS(void, bubbletea_page_download, (const char* path), {
    const file = UTF8ToString(path);
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([FS.readFile(file)], {type : "image/png"}));
    link.download = file.substring(file.lastIndexOf("/") + 1);
    FS.unlink(file);
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
});

// WebKit on iOS (iPads ask for the desktop's pages, so also a touch "Mac") reports device motion
// with the opposite sign of the standard's, and of every other browser.
EM_JS(int, bubbletea_page_motion_inverted, (), {
    const apple = /iP(hone|ad|od)/.test(navigator.userAgent) ||
                  (navigator.platform === "MacIntel" && navigator.maxTouchPoints > 1);
    return apple ? 1 : 0;
});
// The phone's motion, each reading that has all its values. Where no sensor reports (a desktop,
// a phone without one) Chrome still sends the event, its values null, which emscripten's own
// motion event would hand over as zeros: no gravity at all, and neither the keys nor the page's
// own controls could tilt the cup.
EM_JS(void, bubbletea_page_listen_motion, (), {
    window.addEventListener("devicemotion", (event) => {
        const a = event.accelerationIncludingGravity;
        if (a && [ a.x, a.y, a.z ].every(Number.isFinite)) _bubbletea_motion(a.x, a.y, a.z);
    });
});

// The screen's turn in degrees, as the page shows it. emscripten's own orientation status looks
// for screen.orientation among strings, and in today's browsers it is an object: it would
// always say upright.
EM_JS(int, bubbletea_page_screen_angle, (), {
    if (screen.orientation && typeof screen.orientation.angle === "number") return screen.orientation.angle;
    return typeof window.orientation === "number" ? window.orientation : 0;
});

// A phone's buzz; desktop browsers have the call too and buzz nothing, so only a page played by
// the finger takes it there. Whether it buzzed.
EM_JS(int, bubbletea_page_vibrate, (unsigned milliseconds), {
    if (typeof navigator.vibrate !== "function" || !matchMedia("(pointer: coarse)").matches) return 0;
    return navigator.vibrate(milliseconds) ? 1 : 0;
});

// The page's own words in the game's font, read from the game's resource tree rather than
// downloaded a second time.
EM_JS(void, bubbletea_page_font, (const char* path), {
    try {
        const face = new FontFace("Comfortaa", FS.readFile(UTF8ToString(path)), {weight : "bold"});
        document.fonts.add(face);
        face.load();
    } catch (e) {
        console.warn("Bubble Tea: the page's words stay in the browser's font (" + e + ")");
    }
});

EM_JS(void, bubbletea_page_storage_refused, (), {
    if (window.bubbletea && window.bubbletea.onStorageRefused) window.bubbletea.onStorageRefused();
});
// clang-format on

// The game the page plays. It is never destroyed: Run hands the page main's stack, game and all.
WebGame* playing = nullptr;

}  // namespace

// Where the page's tests find a button (app/bubbletea-web/PageProbe.h), called from page.js.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bubbletea_button(const char* name, int index) {
    static std::string answer;
    answer = playing != nullptr ? playing->Button(name, index) : "null";
    return answer.c_str();
}

// How the frames went, for the page's check (web/page.js): since the last restart, which a
// nonzero `restart` then makes.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bubbletea_frames(int restart) {
    static std::string answer;
    answer = playing != nullptr ? playing->Frames(restart != 0) : "null";
    return answer.c_str();
}

// A reading of the phone's accelerometer, in m/s^2 along the device's own axes.
extern "C" EMSCRIPTEN_KEEPALIVE void bubbletea_motion(double x, double y, double z) {
    if (playing != nullptr)
        playing->Motion({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
}

// The page's own tilt control, where the phone's motion does not reach the page (web/page.js):
// held or let go, and turned by `degrees` since its last call, as the right mouse button's drag
// turns the phone in the window.
extern "C" EMSCRIPTEN_KEEPALIVE void bubbletea_hands(int held, double degrees) {
    if (playing != nullptr) playing->Hands(held != 0, static_cast<float>(degrees));
}

// The page's own shake button.
extern "C" EMSCRIPTEN_KEEPALIVE void bubbletea_shake() {
    if (playing != nullptr) playing->Shake();
}

WebGame::WebGame(const GameContent& content, sdl2::GameWindow& window)
    : window_(window),
      log_([this] { return platform_.device.UtcNow(); }),
      game_(
          window, preferences_, [] { return emscripten_get_now() / 1000.0; }, std::random_device{}()),
      platform_(game_.platform()) {
    KeepPreferencesInBrowser();
    // Browsers hold a page's sound until a gesture: SDL resumes it on the first one, the start tap.
    platform_.audio.Open("/resources/sounds", ".ogg");
    GameResources::Register(content, platform_.resources);
    platform_.services.remoteConfig.serverTemplate = content.remoteTemplate;
    platform_.services.SetSink(&log_);
    bubbletea_page_font(window.fontFile().c_str());
    motionInverted_ = bubbletea_page_motion_inverted() != 0;
    platform_.device.SetMotor(
        [](unsigned milliseconds) { return bubbletea_page_vibrate(milliseconds) != 0; });
    game_.engine().Load([&](platform::Scene& scene) { GameScene::Build(scene, content); });
    for (std::size_t i = 0; i < GameScreens::kNames.size(); ++i)
        if (platform::SceneObject* screen = game_.engine().scene().FindObject(GameScreens::kNames[i]))
            screens_[i] = screen->ref();
    // What the browser's storage holds, with the types the values were written with, as the
    // overlay's edits leave it.
    game_.OpenDeveloper(window.fontFile(),
                        {platform_.services, [] { return web::LocalStoragePreferenceStore().ReadAll(); },
                         [this](double spanMs) { return frames_.Summarise(spanMs); }},
                        [this] { DownloadScreenshot(); });
}

// The game reads its preferences from memory, and every write goes on to the browser's storage
// before it returns: what an earlier visit left there is where this one starts.
void WebGame::KeepPreferencesInBrowser() {
    auto storage = std::make_unique<web::LocalStoragePreferenceStore>(bubbletea_page_storage_refused);
    preferences_.Restore(storage->ReadAll());
    preferences_.WriteThrough(std::move(storage));
}

void WebGame::Run() {
    playing = this;
    bubbletea_page_listen_motion();
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &WebGame::OnVisibility);
    // 0: at the browser's own pace (requestAnimationFrame); true: main never returns.
    emscripten_set_main_loop_arg(&WebGame::OnFrame, this, 0, EM_TRUE);
    // The line above does not return; this is for the compiler, which cannot know.
    std::abort();
}

// The whole of the browser's call is timed: what the game costs the page each frame.
void WebGame::OnFrame(void* game) {
    auto& self = *static_cast<WebGame*>(game);
    const double began = emscripten_get_now();
    self.Frame();
    self.frames_.Record(began, emscripten_get_now());
}

// Events first, then the frame: what the player did since the last frame is in it. Going to the
// background and back is the page's visibility here (OnVisibility), and a page is never closed
// from inside: of the window's happenings only the focus, which the session passes on, is the
// game's.
void WebGame::Frame() {
    game_.Events([](session::WindowSession::Happening) {});
    // Under a full-screen ad the game stands still, and only the ad's card moves.
    game_.Frame();
    window_.Present();
    game_.Follow();
    TellPageScreens();
    TellPageDrink();
    TellPageAd();
    TellPageOverlay();
    if (!firstFrameDrawn_) {
        firstFrameDrawn_ = true;
        bubbletea_page_first_frame();
    }
}

void WebGame::DownloadScreenshot() const {
    if (const auto shot = overlay::ScreenshotFolder("/screenshots").SaveNow(window_))
        bubbletea_page_download(shot->c_str());
}

// Tells the page which screens are shown, when that changes: its tests follow the game by them.
void WebGame::TellPageScreens() {
    std::uint32_t shown = 0;
    for (std::size_t i = 0; i < screens_.size(); ++i) {
        const platform::SceneObject* screen = screens_[i].get();
        if (screen != nullptr && screen->activeInHierarchy()) shown |= 1u << i;
    }
    if (shown == shownScreens_) return;
    shownScreens_ = shown;
    std::string names;
    for (std::size_t i = 0; i < GameScreens::kNames.size(); ++i) {
        if ((shown & (1u << i)) == 0) continue;
        if (!names.empty()) names += ' ';
        names += GameScreens::kNames[i];
    }
    bubbletea_page_screens(names.c_str());
}

// Tells the page about the drink in the cup, when that changes: its tests watch it drain.
void WebGame::TellPageDrink() {
    std::string drink = PageProbe::Drink(game_.engine().scene(), platform_.view);
    if (drink == lastDrink_) return;
    lastDrink_ = std::move(drink);
    bubbletea_page_drink(lastDrink_.c_str());
}

void WebGame::TellPageAd() {
    std::string ad = PageProbe::Ad(platform_.services.adCards, platform_.view);
    if (ad == lastAd_) return;
    lastAd_ = std::move(ad);
    bubbletea_page_ad(lastAd_.c_str());
}

// Tells the page where the developer overlay stands, in the page's pixels, or null while it is
// hidden, when that changes: its tests look at it there.
void WebGame::TellPageOverlay() {
    std::string overlay = "null";
    const std::optional<overlay::DevOverlay>& developer = game_.developer();
    if (developer && developer->shown()) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(&window_.sdlWindow(), &width, &height);
        const SDL_FRect& area = developer->windowArea();
        char text[96];
        std::snprintf(text, sizeof text, R"({"x":%.0f,"y":%.0f,"width":%.0f,"height":%.0f})",
                      static_cast<double>(area.x * static_cast<float>(width)),
                      static_cast<double>(area.y * static_cast<float>(height)),
                      static_cast<double>(area.w * static_cast<float>(width)),
                      static_cast<double>(area.h * static_cast<float>(height)));
        overlay = text;
    }
    if (overlay == lastOverlay_) return;
    lastOverlay_ = std::move(overlay);
    bubbletea_page_overlay(lastOverlay_.c_str());
}

std::string WebGame::Button(std::string_view name, int index) {
    return PageProbe::Button(game_.engine().scene(), platform_.view, name, index);
}

void WebGame::Hands(bool held, float degrees) {
    sdl2::TiltModel& hands = platform_.input.hands();
    hands.Grab(held);
    hands.Turn(degrees);
}

void WebGame::Shake() {
    platform_.input.hands().Shake();
}

std::string WebGame::Frames(bool restart) {
    std::string answer = PageProbe::Frames(frames_.Summarise());
    if (restart) frames_.Clear();
    return answer;
}

void WebGame::Motion(web::DeviceMotion::Reading reading) {
    platform_.accelerometer.Report(
        web::DeviceMotion::ToGame(reading, bubbletea_page_screen_angle(), motionInverted_));
}

// A hidden page is the phone's app in the background: the game pauses, as it would there, and the
// browser stops asking for frames until the page is shown again.
EM_BOOL WebGame::OnVisibility(int, const EmscriptenVisibilityChangeEvent* visibility, void* game) {
    auto& self = *static_cast<WebGame*>(game);
    self.game_.Minimised(visibility->hidden != 0);
    if (visibility->hidden != 0)
        emscripten_pause_main_loop();
    else
        emscripten_resume_main_loop();
    return EM_FALSE;
}
