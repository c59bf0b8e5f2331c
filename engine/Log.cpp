/*
 * Hands log messages to an optional capture list, then an optional sink; Debug's calls go to the
 * loaded scene's log, or nowhere without one.
 */
#include "platform/Log.h"

#include "platform/host/Scene.h"

namespace platform {

void Log::Write(LogLevel level, std::string_view message) {
    // Disabling the log doesn't silence it: both outputs still get the message, flagged as
    // dropped.
    const bool dropped = !enabled_;
    if (capture_) lines_.push_back(Line{level, std::string(message), dropped});
    if (sink_) sink_(level, message, dropped);
}

namespace {
platform::Log* LoadedLog() {
    Scene* scene = Scene::Loaded();
    return scene != nullptr ? &scene->log() : nullptr;
}
}  // namespace

void Debug::Log(std::string_view message) {
    // Inside Debug, plain `Log` would name this method, hence the qualified type.
    if (platform::Log* log = LoadedLog()) log->Info(message);
}

void Debug::LogWarning(std::string_view message) {
    if (platform::Log* log = LoadedLog()) log->Warning(message);
}

void Debug::LogError(std::string_view message) {
    if (platform::Log* log = LoadedLog()) log->Error(message);
}

}  // namespace platform
