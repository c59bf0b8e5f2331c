/*
 * Turns random draws, and what the scene shows at that moment, into lines of scenario text, one
 * player action at a time. Next picks the kind of action; the kinds that need a button or a list
 * search the scene for one and fall back to a tap at a random spot. Nothing is tapped or moved
 * here: the caller gets text in the form ScenarioParser reads. The actions share one generator, so
 * a draw added, dropped or moved changes what a seed plays from there on.
 */
#include "app/scenario/Monkey.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "app/scenario/UiReach.h"
#include "platform/Device.h"
#include "platform/EngineHost.h"
#include "platform/Ui.h"
#include "platform/host/FloatMath.h"

namespace {

// Kept apart from the game's own stream, which the scenario's seed starts as it is.
constexpr std::uint64_t kMonkeyStream = 0x6d6f6e6b6579ULL;

// Each fault next to what switches it off again, so that a long run spends time in both.
constexpr std::array<std::string_view, 20> kServiceLines = {"ads interstitial load-fails",
                                                            "ads interstitial loads",
                                                            "ads interstitial show-fails",
                                                            "ads interstitial shows",
                                                            "ads rewarded unavailable",
                                                            "ads rewarded available",
                                                            "ads rewarded closed",
                                                            "ads rewarded rewarded",
                                                            "ads rewarded show-fails",
                                                            "ads rewarded rewarded",
                                                            "ads banner load-fails",
                                                            "ads banner loads",
                                                            "remote fetch error",
                                                            "remote fetch success",
                                                            "network offline",
                                                            "network online",
                                                            "app-open load fails no-fill",
                                                            "app-open load works",
                                                            "app-open present fails busy",
                                                            "app-open present works"};

}  // namespace

Monkey::Monkey(std::uint64_t seed) : random_(seed ^ kMonkeyStream) {}

// The draw is rounded in the text itself, so 0.104 becomes "0.10". With a `least` of 0.1 or more
// the text never reads 0.00, which the parser refuses for a drag, ramp or shake.
std::string Monkey::Decimal(float least, float most) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(random_.Range(least, most)));
    return text;
}

std::string Monkey::Pixel(platform::Vector2 at) {
    // Halves round away from zero, so 540.5 gives 541. A drag may end off the screen and give a
    // negative number, which the parser takes.
    return std::to_string(static_cast<int>(std::lround(at.x))) + " " +
           std::to_string(static_cast<int>(std::lround(at.y)));
}

std::vector<std::string> Monkey::Next(platform::Scene& scene) {
    // Each test below sees only what the ones above let through, so a kind's share is the gap
    // between two bounds: 400 to 479 taps anywhere, 80 rolls in 1000, and 790 to 792 restarts, 3
    // in 1000.
    const int roll = Between(0, 999);
    if (roll < 400) return TapButton(scene);
    if (roll < 480) return TapAnywhere(scene);
    if (roll < 560) return DragList(scene);
    if (roll < 620) return Hold(scene);
    if (roll < 700) return Tilt();
    if (roll < 750) return Shake();
    if (roll < 790) return LeaveAndReturn();
    if (roll < 793) return {"restart"};
    if (roll < 805) return Date();
    if (roll < 850) return Service();
    return Wait();
}

std::vector<std::string> Monkey::TapButton(platform::Scene& scene) {
    // Two passes over the scene: the first counts the buttons a tap can reach, the second walks to
    // the one drawn. Both must test the same conditions, or the pick could run past the last match
    // and leave `at` at its default.
    int shown = 0;
    scene.VisitComponents([&](platform::Component& c) {
        const auto* button = dynamic_cast<const platform::UiButton*>(&c);
        if (button != nullptr && button->interactable && UiReach::Reachable(scene, c.gameObject())) ++shown;
        return true;
    });
    if (shown == 0) return TapAnywhere(scene);
    int pick = random_.Range(0, shown);
    platform::Vector2 at{};
    scene.VisitComponents([&](platform::Component& c) {
        const auto* button = dynamic_cast<const platform::UiButton*>(&c);
        if (button == nullptr || !button->interactable || !UiReach::Reachable(scene, c.gameObject()))
            return true;
        // With a pick of 1 the first match is skipped and leaves 0, and the second is taken. The
        // visit must end there, since a further match would overwrite `at`.
        if (pick-- > 0) return true;
        at = UiReach::Centre(scene, c.gameObject());
        return false;
    });
    // Now and then a finger hammers the same button, as players do with the toppings.
    const int taps = random_.Range(0, 5) == 0 ? Between(2, 45) : 1;
    std::vector<std::string> lines;
    for (int i = 0; i < taps; ++i) {
        lines.push_back("tap " + Pixel(at));
        lines.push_back("frames " + std::to_string(taps > 1 ? Between(1, 6) : Between(1, 40)));
    }
    return lines;
}

// Empty space over the cup, a spot under the lists, or off the UI altogether.
std::vector<std::string> Monkey::TapAnywhere(platform::Scene& scene) {
    const float width = static_cast<float>(scene.device().screenWidth());
    const float height = static_cast<float>(scene.device().screenHeight());
    const platform::Vector2 at{random_.Range(0.0f, width), random_.Range(0.0f, height)};
    return {"tap " + Pixel(at), "frames " + std::to_string(Between(1, 20))};
}

std::vector<std::string> Monkey::DragList(platform::Scene& scene) {
    platform::Vector2 from{};
    bool open = false;
    scene.VisitComponents([&](platform::Component& c) {
        if (dynamic_cast<const platform::UiScrollView*>(&c) == nullptr || !UiReach::Visible(c.gameObject()))
            return true;
        const auto* window = c.gameObject().GetComponent<platform::UiRect>();
        if (window == nullptr || window->sizeDelta.y < 100.0f) return true;
        from = UiReach::Centre(scene, c.gameObject());
        open = true;
        // Goes on to the next list half the time, so with two lists either may be kept; the last
        // match stays if no draw ends the visit.
        return random_.Range(0, 2) == 0;
    });
    if (!open) return TapAnywhere(scene);
    // Far more room up and down than sideways. The braces fix the order of the two draws, x before
    // y.
    const platform::Vector2 to{from.x + random_.Range(-40.0f, 40.0f),
                               from.y + random_.Range(-700.0f, 700.0f)};
    return {"drag " + Pixel(from) + " " + Pixel(to) + " over " + Decimal(0.1f, 1.0f)};
}

// A finger held down: in a DIY game, it pours.
std::vector<std::string> Monkey::Hold(platform::Scene& scene) {
    const float width = static_cast<float>(scene.device().screenWidth());
    const float height = static_cast<float>(scene.device().screenHeight());
    // On a 1080 by 1920 screen this is x from 108 to 972 and y from 384 to 1152.
    const platform::Vector2 at{random_.Range(0.1f, 0.9f) * width, random_.Range(0.2f, 0.6f) * height};
    // The last frame runs with the finger up, so the next action's press does not follow the
    // release at once.
    return {"pointer down " + Pixel(at), "frames " + std::to_string(Between(1, 600)), "pointer up",
            "frames 1"};
}

// The phone turned somewhere within reach of a hand: mostly upright, sometimes flat or upside down.
std::vector<std::string> Monkey::Tilt() {
    // An angle of 0 points the vector at x 0, y -1, and one near pi at y 1. x and y together have
    // length 1; the lean is added as z.
    const float angle = random_.Range(-3.1416f, 3.1416f);
    const float lean = random_.Range(-0.6f, 0.6f);
    char vector[64];
    std::snprintf(vector, sizeof vector, "%.2f %.2f %.2f",
                  static_cast<double>(platform::FloatMath::Sin(angle)),
                  static_cast<double>(-platform::FloatMath::Cos(angle)), static_cast<double>(lean));
    // One turn in four jumps to the new reading at once; the others move there over 0.1 to 2
    // seconds.
    if (random_.Range(0, 4) == 0)
        return {"accel " + std::string(vector), "frames " + std::to_string(Between(1, 120))};
    return {"ramp " + std::string(vector) + " over " + Decimal(0.1f, 2.0f)};
}

std::vector<std::string> Monkey::Shake() {
    return {"shake " + Decimal(0.5f, 12.0f)};
}

std::vector<std::string> Monkey::LeaveAndReturn() {
    // May be 0 frames, which the parser accepts, so the return can follow at once.
    const std::string away = "frames " + std::to_string(Between(0, 120));
    if (random_.Range(0, 2) == 0) return {"pause", away, "resume"};
    return {"focus lost", away, "focus gained"};
}

std::vector<std::string> Monkey::Date() {
    // One draw after another: the arguments of a call are evaluated in an order the compiler
    // picks (g++ from the last, clang from the first), and the page's build is clang's.
    const int year = Between(2024, 2030);
    const int month = Between(1, 12);
    // Stopping at 28 keeps the day valid in every month, February too; the parser refuses a day
    // its month lacks.
    const int day = Between(1, 28);
    const int hour = Between(0, 23);
    const int minute = Between(0, 59);
    const char sign = random_.Range(0, 2) ? '+' : '-';
    const int offset = Between(0, 12);
    char text[64];
    std::snprintf(text, sizeof text, "date %04d-%02d-%02d %02d:%02d UTC%c%02d:00", year, month, day, hour,
                  minute, sign, offset);
    return {text};
}

std::vector<std::string> Monkey::Service() {
    // The draw takes no account of which faults are on, so a fault can be set twice, or lifted
    // without having been set.
    return {std::string(
        kServiceLines[static_cast<std::size_t>(random_.Range(0, static_cast<int>(kServiceLines.size())))])};
}

std::vector<std::string> Monkey::Wait() {
    return {"frames " + std::to_string(Between(1, 240))};
}
