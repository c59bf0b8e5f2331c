#include "app/scenario/ScenarioParser.h"

#include "engine/WholeFile.h"
#include "scene/TextLines.h"

#include "app/numbers/PlainNumber.h"
#include "app/scenario/ServiceScript.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using Kind = ScenarioStep::Kind;

std::vector<std::string> SplitWords(std::string_view line) {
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
    // The test for the end of the line comes first, so line[i + 1] is read only where it exists.
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i + 1 == line.size() || line[i + 1] < '0' || line[i + 1] > '9')) return i;
    return line.size();
}

using Words = std::vector<std::string>;

// What a verb's builder reads and may change besides its step.
struct Context {
    Scenario& scenario;
    // The rate in force at the line, which turns a day of game time into frames.
    double& rate;
    bool stepsStarted = false;
    // Set by a line that sets the whole scenario rather than adding a step.
    bool setting = false;
    // Set by a builder whose line breaks a rule narrower than its verb's.
    std::string refusal;
};

// Fills `step` from the line's words; false when they break the verb's rule.
using Builder = bool (*)(const Words& w, ScenarioStep& step, Context& context);

// One verb of the format: the words a line starts with, the rule its arguments follow as an error
// states it, and what builds its step.
struct Verb {
    std::string_view name;
    std::string_view rule;
    Builder build;
};

// Where a rule names the most frames a step may run, which depends on the rate in force.
constexpr std::string_view kFramesADay = "{frames a day}";

std::int64_t FramesADay(double rate) {
    return static_cast<std::int64_t>(std::ceil(kMaxSeconds * rate));
}

platform::Vector3 Flat(double x, double y) {
    return {static_cast<float>(x), static_cast<float>(y), 0.0f};
}

bool Seed(const Words& w, ScenarioStep&, Context& context) {
    std::int64_t seed = 0;
    if (w.size() != 2 || !Whole(w[1], 0, kMostWhole, seed)) return false;
    if (context.stepsStarted) {
        context.refusal = "the seed before the first step";
        return false;
    }
    context.scenario.seed = static_cast<std::uint64_t>(seed);
    context.setting = true;
    return true;
}

bool Frames(const Words& w, ScenarioStep& step, Context& context) {
    step.kind = Kind::Frames;
    return w.size() == 2 && Whole(w[1], 0, FramesADay(context.rate), step.count);
}

bool Seconds(const Words& w, ScenarioStep& step, Context&) {
    step.kind = Kind::Seconds;
    return w.size() == 2 && Duration(w[1], step.amount);
}

bool Probe(const Words& w, ScenarioStep& step, Context&) {
    step.kind = Kind::Probe;
    if (w.size() == 2 && w[1] == "off") {
        step.amount = 0.0;
        return true;
    }
    return w.size() == 3 && w[1] == "every" && Duration(w[2], step.amount) && step.amount >= kMinProbeSeconds;
}

// A rate before the first step is the whole scenario's; after it, a step that changes it there.
bool Rate(const Words& w, ScenarioStep& step, Context& context) {
    if (w.size() != 2 || !Decimal(w[1], 1.0, 1000.0, step.amount)) return false;
    step.kind = Kind::Rate;
    context.rate = step.amount;
    if (!context.stepsStarted) {
        context.scenario.framesPerSecond = step.amount;
        context.setting = true;
    }
    return true;
}

// The reading in g of the three words from `first` on.
bool Reading(const Words& w, std::size_t first, platform::Vector3& reading) {
    double x = 0, y = 0, z = 0;
    if (!Within(w[first], kMaxG, x) || !Within(w[first + 1], kMaxG, y) || !Within(w[first + 2], kMaxG, z))
        return false;
    reading = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    return true;
}

bool Accel(const Words& w, ScenarioStep& step, Context&) {
    step.kind = Kind::Accel;
    return w.size() == 4 && Reading(w, 1, step.vector);
}

bool Ramp(const Words& w, ScenarioStep& step, Context&) {
    step.kind = Kind::Ramp;
    return w.size() == 6 && w[4] == "over" && Duration(w[5], step.amount) && step.amount > 0.0 &&
           Reading(w, 1, step.vector);
}

bool Shake(const Words& w, ScenarioStep& step, Context&) {
    step.kind = Kind::Shake;
    step.amount = 6.0;
    return w.size() == 1 || (w.size() == 2 && Decimal(w[1], 0.0, kMaxG, step.amount) && step.amount > 0.0);
}

bool Pointer(const Words& w, ScenarioStep& step, Context&) {
    double x = 0, y = 0;
    if (w.size() == 2 && w[1] == "up") {
        step.kind = Kind::PointerUp;
        return true;
    }
    if (w.size() != 4 || (w[1] != "down" && w[1] != "move") || !Point(w[2], w[3], x, y)) return false;
    step.kind = w[1] == "down" ? Kind::PointerDown : Kind::PointerMove;
    step.vector = Flat(x, y);
    return true;
}

// A verb that takes no arguments.
template <Kind kKind>
bool Alone(const Words& w, ScenarioStep& step, Context&) {
    step.kind = kKind;
    return w.size() == 1;
}

bool Focus(const Words& w, ScenarioStep& step, Context&) {
    if (w.size() != 2 || (w[1] != "gained" && w[1] != "lost")) return false;
    step.kind = w[1] == "gained" ? Kind::FocusGained : Kind::FocusLost;
    return true;
}

bool Date(const Words& w, ScenarioStep& step, Context&) {
    step.kind = Kind::Date;
    return DateTime(w, step.date, step.utcOffset);
}

bool Id(const std::string& word, ScenarioStep& step) {
    std::int64_t id = 0;
    if (!Whole(word, 0, 100000, id)) return false;
    step.id = static_cast<int>(id);
    return true;
}

bool Start(const Words& w, ScenarioStep& step, Context&) {
    if (w.size() != 3 || (w[1] != "normal" && w[1] != "diy")) return false;
    step.kind = w[1] == "normal" ? Kind::StartNormal : Kind::StartDiy;
    return Id(w[2], step);
}

bool Topping(const Words& w, ScenarioStep& step, Context&) {
    step.kind = Kind::Topping;
    return w.size() == 2 && Id(w[1], step);
}

// An ad shown at the placement the line's last word names, after the verb's kVerbWords words.
template <Kind kKind, std::size_t kVerbWords>
bool Placement(const Words& w, ScenarioStep& step, Context&) {
    if (w.size() != kVerbWords + 1) return false;
    step.name = w.back();
    step.kind = kKind;
    return true;
}

// A name may hold blanks ("Water 3"); a last word "#K" picks the K-th of that name.
bool TapName(const Words& w, ScenarioStep& step) {
    std::size_t last = w.size();
    if (w.back().size() > 1 && w.back()[0] == '#') {
        if (!Whole(w.back().substr(1), 0, kMostWhole, step.count) || w.size() < 3) return false;
        --last;
    }
    for (std::size_t i = 1; i < last; ++i) step.name += (i > 1 ? " " : "") + w[i];
    step.kind = Kind::TapName;
    return true;
}

bool Tap(const Words& w, ScenarioStep& step, Context& context) {
    if (w.size() == 2 && w[1] == "empty") {
        step.kind = Kind::TapEmpty;
        return true;
    }
    // Two numbers are a point, never a button's name, however far out they are.
    if (w.size() == 3 && PlainNumber::LooksLikeOne(w[1]) && PlainNumber::LooksLikeOne(w[2])) {
        double x = 0, y = 0;
        if (!Point(w[1], w[2], x, y)) {
            context.refusal = "tap <x> <y>, pixels at most a million either way";
            return false;
        }
        step.kind = Kind::TapAt;
        step.vector = Flat(x, y);
        return true;
    }
    return w.size() >= 2 && TapName(w, step);
}

bool Drag(const Words& w, ScenarioStep& step, Context&) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (w.size() != 7 || w[5] != "over" || !Point(w[1], w[2], x1, y1) || !Point(w[3], w[4], x2, y2) ||
        !Duration(w[6], step.amount) || step.amount <= 0.0)
        return false;
    step.vector = Flat(x1, y1);
    step.to = Flat(x2, y2);
    step.kind = Kind::Drag;
    return true;
}

bool MonkeyStep(const Words& w, ScenarioStep& step, Context&) {
    step.kind = Kind::Monkey;
    return w.size() == 2 && Duration(w[1], step.amount) && step.amount > 0.0;
}

bool Check(const Words& w, ScenarioStep& step, Context&) {
    step.kind = Kind::Check;
    return w.size() == 2 && w[1] == "invariants";
}

bool Banner(const Words& w, ScenarioStep& step, Context&) {
    if (w.size() != 2 || (w[1] != "show" && w[1] != "hide")) return false;
    step.count = w[1] == "show" ? 1 : 0;
    step.kind = Kind::Banner;
    return true;
}

constexpr Verb kVerbs[] = {
    {"seed", "seed <whole number>", Seed},
    {"frames", "frames <count>, at most a day of game time ({frames a day} frames at this rate)", Frames},
    {"seconds", "seconds <seconds>, at most a day (86400)", Seconds},
    {"probe", "probe every <seconds from 0.001 to 86400> or probe off", Probe},
    {"rate", "rate <frames per second from 1 to 1000>", Rate},
    {"accel", "accel <x> <y> <z> (in g, at most 1000)", Accel},
    {"ramp", "ramp <x> <y> <z> over <seconds>, at most 1000 g and a day (86400)", Ramp},
    {"shake", "shake or shake <strength in g, at most 1000>", Shake},
    {"pointer", "pointer down <x> <y>, pointer move <x> <y> (pixels, at most a million) or pointer up",
     Pointer},
    {"pause", "pause alone on its line", Alone<Kind::Pause>},
    {"resume", "resume alone on its line", Alone<Kind::Resume>},
    {"quit", "quit alone on its line", Alone<Kind::Quit>},
    {"back", "back alone on its line", Alone<Kind::Back>},
    {"restart", "restart alone on its line", Alone<Kind::Restart>},
    {"focus", "focus gained or focus lost", Focus},
    {"date", "date <YYYY-MM-DD> <HH:MM[:SS]> [UTC+HH:MM]", Date},
    {"start", "start normal <tea> or start diy <liquid>", Start},
    {"topping", "topping <id>", Topping},
    {"interstitial", "interstitial <placement>", Placement<Kind::Interstitial, 1>},
    {"reward video", "reward video <placement>", Placement<Kind::RewardVideo, 2>},
    {"tap", "tap <name> [#<index>], tap <x> <y> or tap empty", Tap},
    {"drag", "drag <x1> <y1> <x2> <y2> over <seconds>, at most a million pixels and a day (86400)", Drag},
    {"monkey", "monkey <seconds>, at most a day (86400)", MonkeyStep},
    {"check", "check invariants", Check},
    {"banner", "banner show or banner hide", Banner},
};

constexpr std::string_view kAnyLine =
    "a step (frames, seconds, rate, probe, accel, ramp, shake, pointer, tap, drag, pause, resume, focus, "
    "quit, date, start, topping, back, interstitial, reward video, banner, monkey, check), a service line "
    "(analytics, remote, ads, app-open, network, push) or seed";

// Whether the line starts with every word of the verb's name.
bool Names(const Words& w, std::string_view name) {
    std::size_t i = 0;
    for (std::string_view rest = name; !rest.empty(); ++i) {
        const std::size_t blank = std::min(rest.find(' '), rest.size());
        if (i >= w.size() || w[i] != rest.substr(0, blank)) return false;
        rest.remove_prefix(std::min(blank + 1, rest.size()));
    }
    return true;
}

const Verb* FindVerb(const Words& w) {
    for (const Verb& verb : kVerbs)
        if (Names(w, verb.name)) return &verb;
    return nullptr;
}

// The verb's rule as its error states it, at the rate in force.
std::string Rule(std::string_view rule, double rate) {
    std::string text(rule);
    const std::size_t at = text.find(kFramesADay);
    if (at != std::string::npos) text.replace(at, kFramesADay.size(), std::to_string(FramesADay(rate)));
    return text;
}

}  // namespace

std::optional<Scenario> ScenarioParser::Parse(std::string_view text, std::string_view file,
                                              std::string& error) {
    Scenario scenario;
    scenario.file = std::string(file);
    bool stepsStarted = false;
    double rate = scenario.framesPerSecond;

    TextLines lines(text);
    for (std::string_view line; lines.Next(line);) {
        line = line.substr(0, CommentStart(line));
        const Words w = SplitWords(line);
        if (w.empty()) continue;

        ScenarioStep step;
        step.line = lines.number();
        step.text = std::string(TextLines::Trim(line));
        auto fail = [&](std::string_view expected) {
            error = std::string(file) + ":" + std::to_string(lines.number()) + ": expected " +
                    std::string(expected) + ", got " + TextLines::Quoted(step.text);
            return std::nullopt;
        };

        if (const Verb* verb = FindVerb(w)) {
            Context context{scenario, rate, stepsStarted, false, {}};
            if (!verb->build(w, step, context))
                return fail(context.refusal.empty() ? Rule(verb->rule, rate) : context.refusal);
            if (context.setting) continue;
        } else if (ServiceScript::Recognises(w)) {
            const std::string expected = ServiceScript::Check(w);
            if (!expected.empty()) return fail(expected);
            step.words = w;
            step.kind = Kind::Service;
        } else {
            return fail(kAnyLine);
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
