#include "backends/web/browser/BrowserServiceLog.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "services/ServiceLogLine.h"

namespace {

// Appends the line to the log item, moving a full log to the previous item first; false when the
// browser refuses the storage (private windows, a full quota).
// clang-format off
EM_JS(int, bubbletea_log_append, (const char* line, int length, const char* item, const char* previous, int rotation), {
    const text = UTF8ToString(line, length);
    console.info(text.trimEnd());
    try {
        const name = UTF8ToString(item);
        let log = localStorage.getItem(name) ?? "";
        if (log.length > 0 && log.length + text.length > rotation) {
            localStorage.setItem(UTF8ToString(previous), log);
            log = "";
        }
        localStorage.setItem(name, log + text);
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

}  // namespace

namespace web {

void BrowserServiceLog::Record(std::string_view type, const services::ServiceFields& fields) {
    const std::string line = services::ServiceLogLine::Format(clock_(), type, fields);
    const std::string item(kItem);
    const std::string previous(kPreviousItem);
    if (bubbletea_log_append(line.data(), static_cast<int>(line.size()), item.c_str(), previous.c_str(),
                             static_cast<int>(kRotationBytes)) != 0 ||
        complained_)
        return;
    complained_ = true;
    std::fprintf(stderr,
                 "bubbletea: the page's storage refuses the services' log; it goes on in the console\n");
}

}  // namespace web
