#pragma once

#include <SDL.h>

#include <array>
#include <bitset>
#include <cstddef>
#include <string>

namespace overlay {

// Hands SDL's events to the current Dear ImGui context, from the events alone (not by polling
// SDL's mouse state, as ImGui's own SDL code does), so scripted events drive the overlay
// exactly as a person's do, and keeps ImGui's clipboard on SDL's.
class ImGuiSdlInput {
public:
    ImGuiSdlInput();
    ~ImGuiSdlInput();
    ImGuiSdlInput(const ImGuiSdlInput&) = delete;
    ImGuiSdlInput& operator=(const ImGuiSdlInput&) = delete;

    void Feed(const SDL_Event& event);
    // Before ImGui's frame: the window's size in points and pixels, the frame's seconds, and
    // the clicks and keys since the last frame, even one pressed and let go in between (a
    // browser hands a page a quick key's press and release in one go).
    void NewFrame(SDL_Window& window, SDL_Renderer& renderer, float seconds);
    // Forgets the buttons and keys held: while the overlay was closed it heard nothing of them.
    void Reset();

    // ImGui's key slots, indexed by SDL scancode.
    static constexpr std::size_t kKeys = 512;

private:
    static const char* ClipboardText(void* self);
    static void SetClipboardText(void* self, const char* text);

    std::array<bool, 5> pressed_{};
    std::array<bool, 5> held_{};
    std::bitset<kKeys> keysPressed_;
    std::bitset<kKeys> keysHeld_;
    std::string clipboard_;  // what ImGui last read, kept until it reads again
};

}  // namespace overlay
