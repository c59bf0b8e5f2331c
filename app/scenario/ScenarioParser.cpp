#include "app/scenario/ScenarioParser.h"

#include "engine/WholeFile.h"
#include "scene/TextLines.h"

#include "app/numbers/PlainNumber.h"
#include "app/scenario/ServiceScript.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

using Kind = ScenarioStep::Kind;

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

// Every number of the file is written by the command lines' rule (PlainNumber): plain decimal,
// whole where a count is meant, with a minus sign only where the value may be negative.
bool Decimal(const std::string& word, double least, double most, double& value) {
    const std::optional<double> read = PlainNumber::Decimal(word, least, most);
    if (read) value = *read;
    return read.has_value();
}

bool Whole(const std::string& word, std::int64_t least, std::int64_t most, std::int64_t& value) {
    const std::optional<std::int64_t> read = PlainNumber::Whole(word, least, most);
    if (read) value = *read;
    return read.has_value();
}

constexpr std::int64_t kMostWhole = std::numeric_limits<std::int64_t>::max();

// `text` as exactly `width` digits, as the fields of a date are written.
std::optional<int> Digits(std::string_view text, std::size_t width) {
    if (text.size() != width) return std::nullopt;
    const std::optional<std::int64_t> value = PlainNumber::Whole(text, 0, 9999);
    if (!value) return std::nullopt;
    return static_cast<int>(*value);
}

// "2026-12-24".
std::optional<std::chrono::year_month_day> Day(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const std::optional<int> y = Digits(text.substr(0, 4), 4);
    const std::optional<int> m = Digits(text.substr(5, 2), 2);
    const std::optional<int> d = Digits(text.substr(8, 2), 2);
    if (!y || !m || !d) return std::nullopt;
    const std::chrono::year_month_day day{std::chrono::year(*y),
                                          std::chrono::month(static_cast<unsigned>(*m)),
                                          std::chrono::day(static_cast<unsigned>(*d))};
    if (!day.ok()) return std::nullopt;
    return day;
}

// "21:30" or "21:30:15".
std::optional<std::chrono::seconds> TimeOfDay(std::string_view text) {
    if ((text.size() != 5 && text.size() != 8) || text[2] != ':' || (text.size() == 8 && text[5] != ':'))
        return std::nullopt;
    const std::optional<int> h = Digits(text.substr(0, 2), 2);
    const std::optional<int> m = Digits(text.substr(3, 2), 2);
    const std::optional<int> s = text.size() == 8 ? Digits(text.substr(6, 2), 2) : 0;
    if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59) return std::nullopt;
    return std::chrono::hours(*h) + std::chrono::minutes(*m) + std::chrono::seconds(*s);
}

// "UTC+01:00" or "UTC-05:30", at most fourteen hours either way, as the world's zones are.
std::optional<std::chrono::minutes> UtcOffset(std::string_view text) {
    if (text.size() != 9 || !text.starts_with("UTC") || (text[3] != '+' && text[3] != '-') || text[6] != ':')
        return std::nullopt;
    const std::optional<int> h = Digits(text.substr(4, 2), 2);
    const std::optional<int> m = Digits(text.substr(7, 2), 2);
    if (!h || !m || *h > 14 || *m > 59) return std::nullopt;
    return std::chrono::minutes(*h * 60 + *m) * (text[3] == '-' ? -1 : 1);
}

// "date 2026-12-24 21:30[:15] [UTC+01:00]".
bool DateTime(const std::vector<std::string>& w, platform::LocalTime& date, std::chrono::minutes& offset) {
    if (w.size() != 3 && w.size() != 4) return false;
    const std::optional<std::chrono::year_month_day> day = Day(w[1]);
    const std::optional<std::chrono::seconds> time = TimeOfDay(w[2]);
    const std::optional<std::chrono::minutes> zone =
        w.size() == 4 ? UtcOffset(w[3]) : std::optional<std::chrono::minutes>(0);
    if (!day || !time || !zone) return false;
    date = platform::LocalTime(std::chrono::local_days(*day)) + *time;
    offset = *zone;
    return true;
}

// The longest stretch one step may run: a day of game time is already more than a session needs,
// and it keeps every frame count far inside the engine's counters.
constexpr double kMaxSeconds = 86400.0;

bool Duration(const std::string& word, double& seconds) {
    return Decimal(word, 0.0, kMaxSeconds, seconds);
}

// Far past any screen and any phone's accelerometer, yet far inside the float range the input
// and the game compute in: a shake's swing added to a reading, a drag's steps, stay finite.
constexpr double kMaxPixels = 1e6;
constexpr double kMaxG = 1000.0;

bool Within(const std::string& word, double most, double& value) {
    return Decimal(word, -most, most, value);
}

bool Point(const std::string& x, const std::string& y, double& px, double& py) {
    return Within(x, kMaxPixels, px) && Within(y, kMaxPixels, py);
}

// The trace recorder catches up on every probe due in a frame one by one, so a probe far more
// often than the fastest frame rate would stall it.
constexpr double kMinProbeSeconds = 0.001;

// Where the line's comment starts: at a '#' not followed by a digit, since "#2" picks the third
// button of a name.
std::size_t CommentStart(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i + 1 == line.size() || line[i + 1] < '0' || line[i + 1] > '9')) return i;
    return line.size();
}

}  // namespace

std::optional<Scenario> ScenarioParser::Parse(std::string_view text, std::string_view file,
                                              std::string& error) {
    Scenario scenario;
    scenario.file = std::string(file);
    bool stepsStarted = false;
    // The rate in force at each line, which turns a day of game time into frames.
    double rate = scenario.framesPerSecond;

    TextLines lines(text);
    for (std::string_view line; lines.Next(line);) {
        line = line.substr(0, CommentStart(line));
        const std::vector<std::string> w = Words(line);
        if (w.empty()) continue;

        ScenarioStep step;
        step.line = lines.number();
        step.text = std::string(TextLines::Trim(line));
        auto fail = [&](const std::string& expected) {
            error = std::string(file) + ":" + std::to_string(lines.number()) + ": expected " + expected +
                    ", got " + TextLines::Quoted(step.text);
            return std::nullopt;
        };
        const std::string& verb = w[0];

        if (verb == "seed") {
            std::int64_t seed = 0;
            if (w.size() != 2 || !Whole(w[1], 0, kMostWhole, seed)) return fail("seed <whole number>");
            if (stepsStarted) return fail("the seed before the first step");
            scenario.seed = static_cast<std::uint64_t>(seed);
            continue;
        }
        if (verb == "frames") {
            const auto most = static_cast<std::int64_t>(std::ceil(kMaxSeconds * rate));
            if (w.size() != 2 || !Whole(w[1], 0, most, step.count))
                return fail("frames <count>, at most a day of game time (" + std::to_string(most) +
                            " frames at this rate)");
            step.kind = Kind::Frames;
        } else if (verb == "seconds" || verb == "probe") {
            const bool probe = verb == "probe";
            const char* form = probe ? "probe every <seconds from 0.001 to 86400> or probe off"
                                     : "seconds <seconds>, at most a day (86400)";
            if (probe && w.size() == 2 && w[1] == "off") {
                step.amount = 0.0;
            } else if (probe && (w.size() != 3 || w[1] != "every" || !Duration(w[2], step.amount) ||
                                 step.amount < kMinProbeSeconds)) {
                return fail(form);
            } else if (!probe && (w.size() != 2 || !Duration(w[1], step.amount))) {
                return fail(form);
            }
            step.kind = probe ? Kind::Probe : Kind::Seconds;
        } else if (verb == "rate") {
            if (w.size() != 2 || !Decimal(w[1], 1.0, 1000.0, step.amount))
                return fail("rate <frames per second from 1 to 1000>");
            step.kind = Kind::Rate;
            rate = step.amount;
            if (!stepsStarted) {
                scenario.framesPerSecond = step.amount;
                continue;
            }
        } else if (verb == "accel" || verb == "ramp") {
            const bool ramp = verb == "ramp";
            double x = 0, y = 0, z = 0;
            const bool ok =
                ramp ? w.size() == 6 && w[4] == "over" && Duration(w[5], step.amount) && step.amount > 0.0
                     : w.size() == 4;
            if (!ok || !Within(w[1], kMaxG, x) || !Within(w[2], kMaxG, y) || !Within(w[3], kMaxG, z))
                return fail(ramp ? "ramp <x> <y> <z> over <seconds>, at most 1000 g and a day (86400)"
                                 : "accel <x> <y> <z> (in g, at most 1000)");
            step.vector = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
            step.kind = ramp ? Kind::Ramp : Kind::Accel;
        } else if (verb == "shake") {
            step.amount = 6.0;
            if (w.size() > 2 ||
                (w.size() == 2 && (!Decimal(w[1], 0.0, kMaxG, step.amount) || step.amount <= 0.0)))
                return fail("shake or shake <strength in g, at most 1000>");
            step.kind = Kind::Shake;
        } else if (verb == "pointer") {
            double x = 0, y = 0;
            if (w.size() == 2 && w[1] == "up") {
                step.kind = Kind::PointerUp;
            } else if (w.size() == 4 && (w[1] == "down" || w[1] == "move") && Point(w[2], w[3], x, y)) {
                step.kind = w[1] == "down" ? Kind::PointerDown : Kind::PointerMove;
                step.vector = {static_cast<float>(x), static_cast<float>(y), 0.0f};
            } else {
                return fail(
                    "pointer down <x> <y>, pointer move <x> <y> (pixels, at most a million) or pointer up");
            }
        } else if (verb == "pause" || verb == "resume" || verb == "quit" || verb == "back" ||
                   verb == "restart") {
            if (w.size() != 1) return fail(verb + " alone on its line");
            step.kind = verb == "pause"     ? Kind::Pause
                        : verb == "resume"  ? Kind::Resume
                        : verb == "quit"    ? Kind::Quit
                        : verb == "restart" ? Kind::Restart
                                            : Kind::Back;
        } else if (verb == "focus") {
            if (w.size() != 2 || (w[1] != "gained" && w[1] != "lost"))
                return fail("focus gained or focus lost");
            step.kind = w[1] == "gained" ? Kind::FocusGained : Kind::FocusLost;
        } else if (verb == "date") {
            if (!DateTime(w, step.date, step.utcOffset))
                return fail("date <YYYY-MM-DD> <HH:MM[:SS]> [UTC+HH:MM]");
            step.kind = Kind::Date;
        } else if (verb == "start" || verb == "topping") {
            const bool start = verb == "start";
            std::int64_t id = 0;
            const std::string& number =
                start ? (w.size() == 3 ? w[2] : std::string()) : (w.size() == 2 ? w[1] : std::string());
            const bool modeOk = !start || (w.size() == 3 && (w[1] == "normal" || w[1] == "diy"));
            if (!modeOk || !Whole(number, 0, 100000, id))
                return fail(start ? "start normal <tea> or start diy <liquid>" : "topping <id>");
            step.id = static_cast<int>(id);
            step.kind = !start ? Kind::Topping : w[1] == "normal" ? Kind::StartNormal : Kind::StartDiy;
        } else if (verb == "interstitial" || (verb == "reward" && w.size() >= 2 && w[1] == "video")) {
            const bool reward = verb == "reward";
            if (w.size() != (reward ? 3u : 2u))
                return fail(reward ? "reward video <placement>" : "interstitial <placement>");
            step.name = w.back();
            step.kind = reward ? Kind::RewardVideo : Kind::Interstitial;
        } else if (verb == "tap") {
            double x = 0, y = 0;
            if (w.size() == 2 && w[1] == "empty") {
                step.kind = Kind::TapEmpty;
            } else if (w.size() == 3 && PlainNumber::LooksLikeOne(w[1]) && PlainNumber::LooksLikeOne(w[2])) {
                // Two numbers are a point, never a button's name, however far out they are.
                if (!Point(w[1], w[2], x, y)) return fail("tap <x> <y>, pixels at most a million either way");
                step.kind = Kind::TapAt;
                step.vector = {static_cast<float>(x), static_cast<float>(y), 0.0f};
            } else if (w.size() >= 2) {
                // A name may hold blanks ("Water 3"); a last word "#K" picks the K-th of that name.
                std::size_t last = w.size();
                if (w.back().size() > 1 && w.back()[0] == '#') {
                    if (!Whole(w.back().substr(1), 0, kMostWhole, step.count) || w.size() < 3)
                        return fail("tap <name> [#<index>], tap <x> <y> or tap empty");
                    --last;
                }
                for (std::size_t i = 1; i < last; ++i) step.name += (i > 1 ? " " : "") + w[i];
                step.kind = Kind::TapName;
            } else {
                return fail("tap <name> [#<index>], tap <x> <y> or tap empty");
            }
        } else if (verb == "drag") {
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            if (w.size() != 7 || w[5] != "over" || !Point(w[1], w[2], x1, y1) || !Point(w[3], w[4], x2, y2) ||
                !Duration(w[6], step.amount) || step.amount <= 0.0)
                return fail(
                    "drag <x1> <y1> <x2> <y2> over <seconds>, at most a million pixels and a day (86400)");
            step.vector = {static_cast<float>(x1), static_cast<float>(y1), 0.0f};
            step.to = {static_cast<float>(x2), static_cast<float>(y2), 0.0f};
            step.kind = Kind::Drag;
        } else if (verb == "monkey") {
            if (w.size() != 2 || !Duration(w[1], step.amount) || step.amount <= 0.0)
                return fail("monkey <seconds>, at most a day (86400)");
            step.kind = Kind::Monkey;
        } else if (verb == "check") {
            if (w.size() != 2 || w[1] != "invariants") return fail("check invariants");
            step.kind = Kind::Check;
        } else if (verb == "banner") {
            if (w.size() != 2 || (w[1] != "show" && w[1] != "hide"))
                return fail("banner show or banner hide");
            step.count = w[1] == "show" ? 1 : 0;
            step.kind = Kind::Banner;
        } else if (ServiceScript::Recognises(w)) {
            const std::string expected = ServiceScript::Check(w);
            if (!expected.empty()) return fail(expected);
            step.words = w;
            step.kind = Kind::Service;
        } else {
            return fail(
                "a step (frames, seconds, rate, probe, accel, ramp, shake, pointer, tap, drag, pause, "
                "resume, "
                "focus, quit, date, start, topping, back, interstitial, reward video, banner, monkey, "
                "check), a "
                "service "
                "line (analytics, remote, ads, app-open, network, push) or seed");
        }
        stepsStarted = true;
        scenario.steps.push_back(std::move(step));
    }
    return scenario;
}

std::optional<Scenario> ScenarioParser::Load(const std::string& path, std::string& error) {
    const std::optional<std::string> text = engine::WholeFile::Read(path, error);
    if (!text) return std::nullopt;
    return Parse(*text, path, error);
}
