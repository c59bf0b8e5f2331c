#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Device.h"
#include "services/ServiceSink.h"

namespace desktop {

// The log of everything the service stand-ins took and delivered in the desktop game's sessions
// (events with their parameters, user properties, ad revenue, fetches and activations, push
// tokens, attribution, ads, reminders), for a person to read or search: one JSON object a line,
//   {"time":"2026-05-01T09:30:00.250Z","type":"analytics_event","fields":{"event":"Lv_Start",...}}
// appended to a file in the data folder. A line reaches the file before Record returns, so a
// killed game loses none. When the file would grow past the rotation size it becomes the
// previous file, replacing the one before, and a new file starts.
class ServiceLog final : public services::ServiceSink {
public:
    static constexpr std::string_view kFileName = "services.jsonl";
    static constexpr std::string_view kPreviousFileName = "services.1.jsonl";
    static constexpr std::uintmax_t kRotationBytes = 4u << 20;

    using Clock = std::function<platform::UtcTime()>;

    // Opens (or makes) the log in `folder`. Null, with `error`, when it cannot be written there.
    static std::unique_ptr<ServiceLog> Open(const std::filesystem::path& folder, Clock clock,
                                            std::string& error,
                                            std::uintmax_t rotationBytes = kRotationBytes);

    ServiceLog(const ServiceLog&) = delete;
    ServiceLog& operator=(const ServiceLog&) = delete;
    ~ServiceLog() override;

    void Record(std::string_view type, const services::ServiceFields& fields) override;

    const std::filesystem::path& file() const { return file_; }

private:
    ServiceLog(std::filesystem::path folder, Clock clock, std::uintmax_t rotationBytes, int fd);
    // Starts a new file when `bytes` more would take this one past the rotation size, or when
    // another game sharing the folder has already moved it.
    void MakeRoomFor(std::size_t bytes);
    void Reopen();
    // One line on stderr the first time a record cannot be written; the game plays on.
    void Complain(std::string_view what);

    std::filesystem::path file_;
    std::filesystem::path previous_;
    Clock clock_;
    std::uintmax_t rotationBytes_;
    int fd_;
    bool complained_ = false;
};

}  // namespace desktop
