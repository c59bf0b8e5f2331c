#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

// The engine's log. Lines are always produced; while the log is switched off they are dropped
// instead of written, and a capture still sees them, marked as dropped.
class Log {
public:
    struct Line {
        LogLevel level;
        std::string message;
        bool dropped;
    };
    using Sink = std::function<void(LogLevel, std::string_view message, bool dropped)>;

    void Info(std::string_view message) { Write(LogLevel::Info, message); }
    void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    void Error(std::string_view message) { Write(LogLevel::Error, message); }

    bool logEnabled() const { return enabled_; }
    void SetLogEnabled(bool enabled) { enabled_ = enabled; }

    // Where written lines go (a console, a trace). Receives dropped lines too, flagged.
    void SetSink(Sink sink) { sink_ = std::move(sink); }
    // Keeps every line, written or dropped, for tests.
    void SetCapture(bool capture) { capture_ = capture; }
    const std::vector<Line>& captured() const { return lines_; }
    void ClearCaptured() { lines_.clear(); }

private:
    void Write(LogLevel level, std::string_view message);

    bool enabled_ = true;
    bool capture_ = false;
    Sink sink_;
    std::vector<Line> lines_;
};

// The loaded scene's log, for code that has no component at hand. Lines written while no scene
// is loaded go nowhere.
struct Debug {
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
};

}  // namespace platform
