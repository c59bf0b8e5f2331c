/*
 * Turns SDL events into one pointer, a set of held keys and tilt gestures, and from these the
 * acceleration the game reads. HandleEvent changes state as events arrive: pointer edges go into
 * frame_, keys into held_, and the right-button drag straight into tilt_. Poll then steps the tilt
 * by the last frame's length and hands frame_ a sensor's reading or the modelled gravity. pointer_
 * names the device that owns the press, so another press is ignored until that one lets go.
 */
#include "backends/sdl2/SdlInput.h"

#include "backends/sdl2/Accelerometer.h"
#include "backends/sdl2/GameControllers.h"
#include "backends/sdl2/Letterbox.h"
#include "backends/sdl2/RealTimeClock.h"

namespace sdl2 {

namespace {
platform::Vector2 MousePoint(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}
double Seconds(Uint32 timestampMilliseconds) {
    return static_cast<double>(timestampMilliseconds) / 1000.0;
}
}  // namespace

void SdlInput::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // A touch screen's fingers come as finger events too; SDL's mouse copy of them is
            // left out so that one finger is not two pointers.
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            if (event.button.button == SDL_BUTTON_RIGHT) {
                RightButton(event);
            } else if (event.button.button == SDL_BUTTON_LEFT && event.type == SDL_MOUSEBUTTONDOWN) {
                Press(Pointer::Mouse, MousePoint(event.button.x, event.button.y));
            } else if (event.button.button == SDL_BUTTON_LEFT && pointer_ == Pointer::Mouse) {
                frame_.PointerUp();
                pointer_ = Pointer::None;
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            // The mouse moves the pointer with no button held too, but not while a finger owns it,
            // or the position would jump between the two.
            if (pointer_ != Pointer::Finger)
                frame_.PointerMove(view_.ToLogical(MousePoint(event.motion.x, event.motion.y)));
            if (rightHeld_) {
                // The window's distance is scaled to logical pixels before it becomes degrees: 54
                // logical pixels times 90/540 turn the phone by 9 degrees.
                const float moved = view_.ToLogicalLength(static_cast<float>(event.motion.xrel));
                tilt_.Turn(moved * kDegreesPerPixel);
                rightX_ += moved;
                if (mouseShake_.Move(Seconds(event.motion.timestamp), rightX_)) tilt_.Shake();
            }
            break;
        case SDL_FINGERDOWN:
            // Fingers SDL makes up from the mouse are the mouse, already heard.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || pointer_ != Pointer::None) break;
            finger_ = event.tfinger.fingerId;
            Press(Pointer::Finger, FingerPoint(event.tfinger));
            break;
        case SDL_FINGERMOTION:
            if (pointer_ == Pointer::Finger && event.tfinger.fingerId == finger_)
                frame_.PointerMove(view_.ToLogical(FingerPoint(event.tfinger)));
            break;
        case SDL_FINGERUP:
            if (pointer_ != Pointer::Finger || event.tfinger.fingerId != finger_) break;
            // The last position goes in before the release, so the pointer is let go where the
            // finger lifted.
            frame_.PointerMove(view_.ToLogical(FingerPoint(event.tfinger)));
            frame_.PointerUp();
            pointer_ = Pointer::None;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Key(event.key.keysym.scancode, event.type == SDL_KEYDOWN, event.key.repeat != 0);
            break;
        default:
            break;
    }
}

// A press outside the picture is on no screen: a phone has nothing to touch beside its display.
void SdlInput::Press(Pointer by, platform::Vector2 windowPoint) {
    const platform::Vector2 logical = view_.ToLogical(windowPoint);
    // A press refused for lying outside the picture leaves pointer_ at None, so its release does
    // nothing either.
    if (pointer_ != Pointer::None || !Letterbox::OnScreen(logical)) return;
    pointer_ = by;
    frame_.PointerDown(logical);
}

platform::Vector2 SdlInput::FingerPoint(const SDL_TouchFingerEvent& finger) const {
    // Fingers are reported across the window from 0 to 1.
    return {finger.x * static_cast<float>(view_.window().width),
            finger.y * static_cast<float>(view_.window().height)};
}

void SdlInput::RightButton(const SDL_Event& event) {
    rightHeld_ = event.type == SDL_MOUSEBUTTONDOWN;
    tilt_.Grab(rightHeld_);
    // rightX_ runs on from one drag to the next, so the gesture begins at its present value and
    // not at zero.
    if (rightHeld_) mouseShake_.Begin(Seconds(event.button.timestamp), rightX_);
}

void SdlInput::Key(SDL_Scancode key, bool down, bool repeat) {
    // bitset::set throws on an index past its end, so a scancode out of range is dropped first.
    if (key < 0 || key >= SDL_NUM_SCANCODES) return;
    held_.set(static_cast<std::size_t>(key), down);
    if (key == SDL_SCANCODE_SPACE && down && !repeat) tilt_.Shake();
}

TiltKeys SdlInput::Keys() const {
    return TiltKeys{.left = Held(SDL_SCANCODE_A) || Held(SDL_SCANCODE_LEFT),
                    .right = Held(SDL_SCANCODE_D) || Held(SDL_SCANCODE_RIGHT),
                    .tipAway = Held(SDL_SCANCODE_W) || Held(SDL_SCANCODE_UP),
                    .tipToward = Held(SDL_SCANCODE_S) || Held(SDL_SCANCODE_DOWN),
                    .hold = Held(SDL_SCANCODE_LSHIFT) || Held(SDL_SCANCODE_RSHIFT)};
}

void SdlInput::MoveHands(double seconds) {
    tilt_.SetKeys(Keys());
    tilt_.Step(seconds);
    // Read afresh at each step, the device's accelerometer before a controller's. When neither has
    // a reading sensor_ is empty, and the tilt model, stepped all along, supplies the gravity.
    sensor_ = accelerometer_.acceleration();
    if (!sensor_) sensor_ = controllers_.acceleration();
}

void SdlInput::Poll() {
    MoveHands(clock_.lastFrameSeconds());
    frame_.SetAcceleration(sensor_.value_or(tilt_.gravity()) + tilt_.shakeSwing());
    frame_.Poll();
}

}  // namespace sdl2
