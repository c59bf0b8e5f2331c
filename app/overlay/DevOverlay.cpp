#include "app/overlay/DevOverlay.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "app/overlay/KeyLines.h"
#include "app/overlay/PreferenceEditor.h"
#include "platform/EngineHost.h"

namespace overlay {

namespace {

constexpr float kFontSize = 15.0f;
constexpr float kMargin = 8.0f;
// The graph's top: a frame this slow (20 per second) is already far off the mark.
constexpr float kSlowestFrameMs = 50.0f;

// Warm browns of the game's palette, dark enough for light text over any screen of the game.
void ApplyStyle() {
    // This sets the whole colour table, so the game's own colours have to come after it.
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 8.0f;
    style.FrameRounding = 4.0f;
    style.Colors[ImGuiCol_WindowBg] = ImVec4(0.17f, 0.12f, 0.10f, 0.92f);
    style.Colors[ImGuiCol_TitleBg] = ImVec4(0.36f, 0.25f, 0.22f, 1.0f);
    style.Colors[ImGuiCol_TitleBgActive] = ImVec4(0.45f, 0.31f, 0.27f, 1.0f);
    style.Colors[ImGuiCol_Header] = ImVec4(0.45f, 0.31f, 0.27f, 0.8f);
    style.Colors[ImGuiCol_HeaderHovered] = ImVec4(0.55f, 0.39f, 0.33f, 0.9f);
}

void LoadFont(const std::string& fontFile) {
    ImGuiIO& io = ImGui::GetIO();
    // With an error code passed in, a failed lookup returns false instead of throwing, and so ends
    // at ImGui's own font.
    std::error_code error;
    // ImGui stops the program on a font it cannot open: look first, and keep its own font then.
    if (std::filesystem::is_regular_file(fontFile, error))
        io.Fonts->AddFontFromFileTTF(fontFile.c_str(), kFontSize);
    else
        io.Fonts->AddFontDefault();
}

float TextWidth(std::string_view text) {
    return ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
}

// A key whole in its column, however long, with `tag` after it when there is one.
void KeyCell(const std::string& key, const char* tag = nullptr) {
    const float width = ImGui::GetContentRegionAvail().x;
    const std::vector<std::string> lines = KeyLines::Break(key, width, TextWidth);
    for (const std::string& line : lines) ImGui::TextUnformatted(line.c_str());
    if (tag == nullptr) return;
    if (TextWidth(lines.back()) + ImGui::GetStyle().ItemSpacing.x + TextWidth(tag) <= width)
        ImGui::SameLine();
    ImGui::TextDisabled("%s", tag);
}

// A note in the overlay's dim colour, wrapped at the window's edge rather than cut off there.
void Note(const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyle().Colors[ImGuiCol_TextDisabled]);
    ImGui::TextWrapped("%s", text);
    ImGui::PopStyleColor();
}

const char* YesNo(bool yes) {
    return yes ? "yes" : "no";
}

void PairsTable(const char* id, const OverlayReadout::Pairs& pairs, const char* empty) {
    if (pairs.empty()) {
        Note(empty);
        return;
    }
    if (!ImGui::BeginTable(id, 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV)) return;
    // As the stored preferences: the keys are the longer.
    ImGui::TableSetupColumn("Name", ImGuiTableColumnFlags_WidthStretch, 3.0f);
    ImGui::TableSetupColumn("Value", ImGuiTableColumnFlags_WidthStretch, 2.0f);
    for (const auto& [name, value] : pairs) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        KeyCell(name);
        ImGui::TableNextColumn();
        ImGui::TextWrapped("%s", value.c_str());
    }
    ImGui::EndTable();
}

void DrawReminders(const std::vector<OverlayReadout::Reminder>& reminders) {
    if (reminders.empty()) {
        Note("None scheduled (they are scheduled when the game goes to the background)");
        return;
    }
    if (!ImGui::BeginTable("reminders", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV)) return;
    for (const OverlayReadout::Reminder& r : reminders) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(r.deliveryTime.c_str());
        ImGui::TableNextColumn();
        ImGui::TextWrapped("%s: %s", r.title.c_str(), r.body.c_str());
    }
    ImGui::EndTable();
}

}  // namespace

void DevOverlay::DestroyContext::operator()(ImGuiContext* context) const {
    ImGui::DestroyContext(context);
}

DevOverlay::DevOverlay(SDL_Window& window, SDL_Renderer& renderer, const std::string& fontFile)
    : window_(&window), renderer_(&renderer), context_(ImGui::CreateContext()) {
    // CreateContext leaves a context that was already current in place, so the new one has to be
    // selected before anything below sets it up.
    ImGui::SetCurrentContext(context_.get());
    // Where the overlay's window was is not worth a file in whatever folder the game ran from.
    ImGui::GetIO().IniFilename = nullptr;
    ApplyStyle();
    // The font must be in the atlas before the painter is made, since the painter's constructor
    // turns the atlas into a texture once.
    LoadFont(fontFile);
    input_ = std::make_unique<ImGuiSdlInput>();
    painter_ = std::make_unique<ImGuiSdlRenderer>(renderer);
}

DevOverlay::~DevOverlay() {
    // The destructors of the painter and the input reach ImGui through GetIO, so this context must
    // be current while they run. context_ itself is destroyed after this body, with the other
    // members.
    ImGui::SetCurrentContext(context_.get());
    painter_.reset();
    input_.reset();
}

bool DevOverlay::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
        const SDL_Scancode key = event.key.keysym.scancode;
        if (key == kToggleKey || key == kScreenshotKey) {
            // Key repeats are swallowed without acting, or holding F1 would open and close the
            // overlay over and over. The release is swallowed too, so the game gets neither half
            // of the key press.
            if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
                if (key == kToggleKey) Toggle();
                if (key == kScreenshotKey) screenshotAsked_ = true;
            }
            return true;
        }
    }
    if (event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION || event.type == SDL_FINGERUP)
        return HandleFinger(event);
    // While hidden, ImGui hears nothing of mouse and keys, which is why Toggle resets the input
    // when it opens the overlay.
    if (!shown_) return false;
    ImGui::SetCurrentContext(context_.get());
    // What ImGui wanted at its last frame decides: it hears the event either way, so that it
    // knows where the mouse is when it comes over the window.
    const bool captured = Captures(event);
    input_->Feed(event);
    return captured;
}

// ImGui hears a touch screen through the mouse SDL makes of its first finger; the fingers
// themselves decide what the game gets.
bool DevOverlay::HandleFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& finger = event.tfinger;
    // Fingers SDL makes up from the mouse are the mouse, heard as such.
    if (finger.touchId == SDL_MOUSE_TOUCHID) return false;
    // Moving and lifting are settled by the finger's id alone, not by where the finger is now or
    // whether the overlay is still shown.
    if (event.type == SDL_FINGERMOTION) return fingers_.Owns(finger.fingerId);
    if (event.type == SDL_FINGERUP) return fingers_.Lift(finger.fingerId);
    // A touch that lands several fingers at once comes as as many events in a row: count those
    // behind this one, so that the tap is known before the game gets any of its fingers.
    std::array<SDL_Event, OverlayFingers::kTapFingers> queued{};
    // Peeking leaves the events queued for their own turn, and the equal type bounds select finger
    // landings only. An error gives -1, which the count below treats as an empty range.
    const int peeked = SDL_PeepEvents(queued.data(), static_cast<int>(queued.size()), SDL_PEEKEVENT,
                                      SDL_FINGERDOWN, SDL_FINGERDOWN);
    // The finger in hand is not counted: with two real fingers and one made from the mouse in the
    // queue, this is 2.
    const int landingWithIt = static_cast<int>(
        std::count_if(queued.begin(), queued.begin() + std::max(peeked, 0),
                      [](const SDL_Event& e) { return e.tfinger.touchId != SDL_MOUSE_TOUCHID; }));
    // windowArea_ keeps its last value after the overlay closes, so it counts only while the
    // overlay is shown.
    const OverlayFingers::Landing landing =
        fingers_.Land(finger.fingerId, landingWithIt, shown_ && OnWindow(finger));
    if (landing == OverlayFingers::Landing::Toggle) Toggle();
    return landing != OverlayFingers::Landing::Game;
}

bool DevOverlay::OnWindow(const SDL_TouchFingerEvent& finger) const {
    const SDL_FRect& area = windowArea_;
    // The right and bottom edges lie outside, so the empty area held before the first drawn frame
    // contains no finger.
    return finger.x >= area.x && finger.x < area.x + area.w && finger.y >= area.y &&
           finger.y < area.y + area.h;
}

bool DevOverlay::Captures(const SDL_Event& event) const {
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            // ImGui keeps this true while a button pressed over its window is held, so a drag that
            // leaves the window is not handed to the game halfway.
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        case SDL_KEYUP:
            // Always the game's: a key it saw go down while the overlay had no field open must
            // come up again, or the phone would stay tilted; one it never saw does nothing.
            return false;
        default:
            return false;
    }
}

void DevOverlay::Toggle() {
    shown_ = !shown_;
    if (!shown_) return;
    ImGui::SetCurrentContext(context_.get());
    // A key or button held when the overlay closed was released unheard, and would still count as
    // held without this. It needs the context selected above.
    input_->Reset();
}

bool DevOverlay::TakeScreenshotRequest() {
    // Reading clears the request, so several presses between two calls make one screenshot.
    return std::exchange(screenshotAsked_, false);
}

void DevOverlay::Draw(platform::Scene& scene) {
    const float seconds = scene.time().unscaledDeltaTime;
    frameTimes_[static_cast<std::size_t>(nextFrameTime_)] = seconds * 1000.0f;
    // The index now names the oldest time, or an unused slot until the ring is full: after slot
    // 179 is written it wraps to 0.
    nextFrameTime_ = (nextFrameTime_ + 1) % kFrameHistory;
    if (!shown_ || !sources_) return;
    ImGui::SetCurrentContext(context_.get());
    // ImGui::NewFrame works from the display size, time step, buttons and keys set here, so this
    // has to run first.
    input_->NewFrame(*window_, *renderer_, seconds);
    ImGui::NewFrame();
    // The readout is taken before the widgets run, so a value written from the window shows up in
    // the next frame's readout.
    DrawWindow(OverlayReadout::Read(scene, *sources_), scene.preferences());
    ImGui::Render();
    painter_->Render(*ImGui::GetDrawData());
}

void DevOverlay::DrawWindow(const OverlayReadout& readout, platform::PreferenceStore& store) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(kMargin, kMargin), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(
        ImVec2(std::min(display.x - 2.0f * kMargin, 560.0f), std::max(display.y * 0.7f, 200.0f)),
        ImGuiCond_FirstUseEver);
    bool open = true;
    const bool expanded = ImGui::Begin(kTitle, &open);
    const ImVec2 at = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    windowArea_ = {at.x / display.x, at.y / display.y, size.x / display.x, size.y / display.y};
    if (expanded) {
        DrawFrameTime(readout);
        DrawEvents(readout);
        if (ImGui::CollapsingHeader("User properties", ImGuiTreeNodeFlags_DefaultOpen))
            PairsTable("properties", readout.userProperties, "None set yet");
        DrawPreferences(readout, store);
        if (ImGui::CollapsingHeader("Remote configuration", ImGuiTreeNodeFlags_DefaultOpen)) {
            Note(readout.remoteFetch.c_str());
            PairsTable("remote", readout.remoteValues, "No values active yet");
        }
        DrawAds(readout.ads);
        if (ImGui::CollapsingHeader("Reminders", ImGuiTreeNodeFlags_DefaultOpen))
            DrawReminders(readout.reminders);
    }
    ImGui::End();
    if (!open) shown_ = false;
}

void DevOverlay::DrawFrameTime(const OverlayReadout& readout) const {
    float sum = 0.0f;
    int frames = 0;
    for (float ms : frameTimes_) {
        if (ms <= 0.0f) continue;
        sum += ms;
        ++frames;
    }
    const float average = frames > 0 ? sum / static_cast<float>(frames) : 0.0f;
    ImGui::TextWrapped("Frame %.1f ms, average %.1f ms (%.0f per second)",
                       static_cast<double>(readout.frameSeconds * 1000.0f), static_cast<double>(average),
                       average > 0.0f ? static_cast<double>(1000.0f / average) : 0.0);
    ImGui::PlotHistogram("##frames", frameTimes_.data(), kFrameHistory, nextFrameTime_, nullptr, 0.0f,
                         kSlowestFrameMs, ImVec2(ImGui::GetContentRegionAvail().x, 40.0f));
    // The time between frames above hides what the frame itself cost: a frame may work 30 ms
    // and wait for the display, or work 5 ms and still come at 30 a second.
    if (const auto& work = readout.frames)
        ImGui::TextWrapped("Work %.1f ms median, %.1f ms 95th percentile; %.1f frames a second (last %.0f s)",
                           work->medianMs, work->p95Ms, work->framesPerSecond,
                           OverlayReadout::kFramesSpanMs / 1000.0);
    Note("F1 or a three-finger tap closes it, F2 takes a screenshot");
}

void DevOverlay::DrawEvents(const OverlayReadout& readout) const {
    char title[64];
    std::snprintf(title, sizeof title, "Analytics events (%zu in all)###events", readout.eventsInAll);
    if (!ImGui::CollapsingHeader(title, ImGuiTreeNodeFlags_DefaultOpen)) return;
    if (readout.events.empty()) {
        Note("None sent yet");
        return;
    }
    if (!ImGui::BeginTable("events", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV)) return;
    ImGui::TableSetupColumn("Event", ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableSetupColumn("Parameters", ImGuiTableColumnFlags_WidthStretch);
    for (const OverlayReadout::Event& e : readout.events) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(e.name.c_str());
        ImGui::TableNextColumn();
        ImGui::TextWrapped("%s", e.parameters.c_str());
    }
    ImGui::EndTable();
}

void DevOverlay::DrawPreferences(const OverlayReadout& readout, platform::PreferenceStore& store) {
    if (!ImGui::CollapsingHeader("Stored preferences", ImGuiTreeNodeFlags_DefaultOpen)) return;
    if (readout.preferences.empty()) {
        Note("Nothing stored yet");
        return;
    }
    Note("Enter writes the value to the store, Escape leaves it");
    if (!editError_.empty()) ImGui::TextColored(ImVec4(1.0f, 0.6f, 0.5f, 1.0f), "%s", editError_.c_str());
    // Some keys are long: they break over lines in their column and leave the field room to type.
    if (!ImGui::BeginTable("preferences", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV)) return;
    ImGui::TableSetupColumn("Key", ImGuiTableColumnFlags_WidthStretch, 3.0f);
    ImGui::TableSetupColumn("Value", ImGuiTableColumnFlags_WidthStretch, 2.0f);
    for (const auto& [key, value] : readout.preferences) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        KeyCell(key, OverlayReadout::TypeName(value));
        ImGui::TableNextColumn();
        ImGui::PushID(key.c_str());
        ImGui::SetNextItemWidth(-1.0f);
        // The field being typed in keeps its own text; the others show the store as it is now.
        const bool editing = key == editedKey_;
        std::string current = editing ? std::string() : OverlayReadout::Text(value);
        std::string& text = editing ? editText_ : current;
        const bool entered = ImGui::InputText(
            "##value", &text, ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll);
        const bool active = ImGui::IsItemActive();
        if (entered) {
            std::string error;
            editError_ = PreferenceEditor::Write(store, key, value, text, error) ? "" : key + ": " + error;
        }
        if (active && !editing) {
            editedKey_ = key;
            editText_ = text;
        } else if (!active && editing) {
            editedKey_.clear();
        }
        ImGui::PopID();
    }
    ImGui::EndTable();
}

void DevOverlay::DrawAds(const OverlayReadout::Ads& ads) const {
    if (!ImGui::CollapsingHeader("Ads", ImGuiTreeNodeFlags_DefaultOpen)) return;
    if (ads.sinceLastFullScreenAd)
        ImGui::TextWrapped("Since the last full-screen ad: %.1f s of %d s (%s)",
                           static_cast<double>(*ads.sinceLastFullScreenAd), ads.interval,
                           ads.intervalPassed ? "an interstitial may show" : "interstitials wait");
    else
        Note("No ad manager in the scene yet");
    ImGui::TextWrapped("Interstitial loaded: %s    Rewarded video: %s", YesNo(ads.interstitialReady),
                       YesNo(ads.rewardedVideoAvailable));
    ImGui::TextWrapped("App-open ad loaded: %s    Banner shown: %s", YesNo(ads.appOpenAdReady),
                       YesNo(ads.bannerShown));
    ImGui::TextWrapped("Full-screen ad up: %s", YesNo(ads.fullScreenAdUp));
}

}  // namespace overlay
