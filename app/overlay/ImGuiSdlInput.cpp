/*
 * Turns SDL events into input for the current ImGui context. Feed gathers buttons and keys in held
 * and pressed sets, while mouse position, wheel, text and modifiers go straight to ImGuiIO.
 * NewFrame, called just before ImGui's own, publishes those sets with the display size and time
 * step, then drops the pressed marks.
 */
#include "app/overlay/ImGuiSdlInput.h"

#include <imgui.h>

#include <cfloat>
#include <iterator>

namespace overlay {

namespace {

// ImGui's index of an SDL mouse button; none for buttons ImGui has no slot for.
int ButtonIndex(Uint8 button) {
    // SDL numbers the middle button before the right one and ImGui the other way round, so
    // subtracting one would swap them.
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

void MapKeys(ImGuiIO& io) {
    struct Mapping {
        ImGuiKey_ key;
        SDL_Scancode scancode;
    };
    // The letters serve text-field shortcuts such as Ctrl+C; typed letters arrive as
    // SDL_TEXTINPUT.
    static constexpr Mapping kMappings[] = {
        {ImGuiKey_Tab, SDL_SCANCODE_TAB},
        {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
        {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT},
        {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
        {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},
        {ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP},
        {ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN},
        {ImGuiKey_Home, SDL_SCANCODE_HOME},
        {ImGuiKey_End, SDL_SCANCODE_END},
        {ImGuiKey_Insert, SDL_SCANCODE_INSERT},
        {ImGuiKey_Delete, SDL_SCANCODE_DELETE},
        {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
        {ImGuiKey_Space, SDL_SCANCODE_SPACE},
        {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
        {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},
        {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER},
        {ImGuiKey_A, SDL_SCANCODE_A},
        {ImGuiKey_C, SDL_SCANCODE_C},
        {ImGuiKey_V, SDL_SCANCODE_V},
        {ImGuiKey_X, SDL_SCANCODE_X},
        {ImGuiKey_Y, SDL_SCANCODE_Y},
        {ImGuiKey_Z, SDL_SCANCODE_Z},
    };
    // KeyMap holds indices into KeysDown. Making them scancodes lets Feed and NewFrame use SDL's
    // numbers unchanged.
    for (const Mapping& m : kMappings) io.KeyMap[m.key] = m.scancode;
}

void Modifiers(ImGuiIO& io, Uint16 mod) {
    io.KeyShift = (mod & KMOD_SHIFT) != 0;
    io.KeyCtrl = (mod & KMOD_CTRL) != 0;
    io.KeyAlt = (mod & KMOD_ALT) != 0;
    io.KeySuper = (mod & KMOD_GUI) != 0;
}

}  // namespace

// NewFrame writes KeysDown up to kKeys, so the two sizes must agree.
static_assert(sizeof(ImGuiIO::KeysDown) / sizeof(bool) == ImGuiSdlInput::kKeys);

ImGuiSdlInput::ImGuiSdlInput() {
    ImGuiIO& io = ImGui::GetIO();
    io.BackendPlatformName = "bubbletea_sdl_input";
    MapKeys(io);
    io.ClipboardUserData = this;
    io.GetClipboardTextFn = &ImGuiSdlInput::ClipboardText;
    io.SetClipboardTextFn = &ImGuiSdlInput::SetClipboardText;
}

ImGuiSdlInput::~ImGuiSdlInput() {
    // The context used at construction must be current here, or its clipboard pointer would
    // outlive this object.
    ImGuiIO& io = ImGui::GetIO();
    io.ClipboardUserData = nullptr;
    io.GetClipboardTextFn = nullptr;
    io.SetClipboardTextFn = nullptr;
}

void ImGuiSdlInput::Feed(const SDL_Event& event) {
    ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEMOTION:
            io.MousePos = ImVec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            io.MousePos = ImVec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            const int b = ButtonIndex(event.button.button);
            // A button without a slot still moves the mouse but marks nothing.
            if (b < 0) break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            held_[static_cast<std::size_t>(b)] = down;
            if (down) pressed_[static_cast<std::size_t>(b)] = true;
            break;
        }
        case SDL_MOUSEWHEEL:
            // Several wheel events can come within one frame, so they add up; ImGui clears the sum
            // when the frame ends.
            io.MouseWheel += event.wheel.preciseY;
            io.MouseWheelH += event.wheel.preciseX;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const auto scancode = static_cast<std::size_t>(event.key.keysym.scancode);
            // Larger scancodes would index past the bitsets; their modifiers are still taken.
            if (scancode < kKeys) {
                keysHeld_[scancode] = event.type == SDL_KEYDOWN;
                if (event.type == SDL_KEYDOWN) keysPressed_[scancode] = true;
            }
            Modifiers(io, event.key.keysym.mod);
            break;
        }
        case SDL_TEXTINPUT:
            io.AddInputCharactersUTF8(event.text.text);
            break;
        case SDL_WINDOWEVENT:
            // ImGui reads this position as no mouse, so nothing stays hovered.
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
            break;
        default:
            break;
    }
}

void ImGuiSdlInput::NewFrame(SDL_Window& window, SDL_Renderer& renderer, float seconds) {
    ImGuiIO& io = ImGui::GetIO();
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(&window, &width, &height);
    int pixelsWide = 0;
    int pixelsHigh = 0;
    SDL_GetRendererOutputSize(&renderer, &pixelsWide, &pixelsHigh);
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    // A window without size would divide by zero, so the last scale stays. An 800 by 600 window
    // with 1600 by 1200 pixels gives 2 both ways.
    if (width > 0 && height > 0)
        io.DisplayFramebufferScale = ImVec2(static_cast<float>(pixelsWide) / static_cast<float>(width),
                                            static_cast<float>(pixelsHigh) / static_cast<float>(height));
    // ImGui refuses a frame of no time; a stalled clock still moves it on a little.
    io.DeltaTime = seconds > 0.0f ? seconds : 1.0f / 60.0f;
    for (std::size_t b = 0; b < pressed_.size(); ++b) {
        // A press and release between two frames leave held_ false but pressed_ true: the button
        // is down for this frame and up in the next.
        io.MouseDown[b] = pressed_[b] || held_[b];
        pressed_[b] = false;
    }
    for (std::size_t k = 0; k < kKeys; ++k) io.KeysDown[k] = keysPressed_[k] || keysHeld_[k];
    keysPressed_.reset();
}

void ImGuiSdlInput::Reset() {
    ImGuiIO& io = ImGui::GetIO();
    pressed_.fill(false);
    held_.fill(false);
    keysPressed_.reset();
    keysHeld_.reset();
    for (bool& key : io.KeysDown) key = false;
    // NewFrame leaves the modifiers alone, so a Shift released while the overlay was closed would
    // otherwise stay on until the next key event.
    Modifiers(io, 0);
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
}

const char* ImGuiSdlInput::ClipboardText(void* self) {
    auto* input = static_cast<ImGuiSdlInput*>(self);
    char* text = SDL_GetClipboardText();
    // The copy lets SDL's text be freed at once while the returned pointer stays valid until the
    // next read. No text becomes an empty string.
    input->clipboard_ = text != nullptr ? text : "";
    SDL_free(text);
    return input->clipboard_.c_str();
}

void ImGuiSdlInput::SetClipboardText(void*, const char* text) {
    SDL_SetClipboardText(text);
}

}  // namespace overlay
