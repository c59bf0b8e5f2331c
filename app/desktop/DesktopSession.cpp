#include "app/desktop/DesktopSession.h"

#include <chrono>
#include <cstdio>
#include <system_error>

#include "backends/desktop/FileReplacement.h"
#include "backends/desktop/SqlitePreferenceStore.h"
#include "backends/headless/MemoryPreferenceStore.h"
#include "platform/host/Scene.h"
#include "scene/RemoteTemplate.h"
#include "services/ServiceStandIns.h"

namespace {

platform::UtcTime WallClock() {
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

void Say(const std::string& line) {
    std::fprintf(stderr, "bubbletea: %s\n", line.c_str());
}

}  // namespace

DesktopSession::DesktopSession(const std::optional<desktop::DataFolder>& folder, const GameContent& content,
                               const std::string& remoteDefaults, std::filesystem::path picture)
    : remoteTemplate_(content.remoteTemplate) {
    std::string error;
    if (!folder) {
        Say("no data folder (neither XDG_DATA_HOME nor HOME is an absolute path); this session's progress "
            "stays in memory");
    } else if (!folder->Create(error)) {
        Say(error + "; this session's progress stays in memory");
    } else if (Claim(*folder)) {
        // These four steps fail independently: without a preference store the template, log and
        // reminders are still set up.
        OpenPreferences(*folder);
        ReadRemoteTemplate(*folder, remoteDefaults);
        log_ = desktop::ServiceLog::Open(folder->path(), WallClock, error);
        if (!log_) Say(error + "; the services' log is off for this session");
        reminders_ = std::make_unique<desktop::DesktopReminders>(
            desktop::ReminderFile(folder->File(desktop::ReminderFile::kFileName)), std::move(picture));
    }
    // Catches each way to have no store: no folder, one that could not be created or locked, or a
    // database that did not open. preferences() dereferences the pointer unchecked, so it must be
    // set here.
    if (!preferences_) preferences_ = std::make_unique<headless::MemoryPreferenceStore>();
}

DesktopSession::~DesktopSession() = default;

std::map<std::string, DesktopSession::StoredValue, std::less<>> DesktopSession::StoredValues() const {
    // The casts are unchecked and rest on onDisk_: it is true only when OpenPreferences got a
    // SQLite store, and otherwise the constructor put a memory store there. A third kind of store
    // would need its own case.
    if (onDisk_) return static_cast<const desktop::SqlitePreferenceStore&>(*preferences_).ReadAll();
    return static_cast<const headless::MemoryPreferenceStore&>(*preferences_).values();
}

bool DesktopSession::Claim(const desktop::DataFolder& folder) {
    std::string error;
    lock_ = desktop::FolderLock::Take(folder.path(), error);
    if (!lock_) {
        Say(error + "; this session's progress stays in memory");
        return false;
    }
    // Set only once the lock is held, because callers take a filled folder() as leave to write
    // there.
    folder_ = folder;
    return true;
}

void DesktopSession::OpenPreferences(const desktop::DataFolder& folder) {
    std::string error;
    preferences_ =
        desktop::SqlitePreferenceStore::Open(folder.File(desktop::SqlitePreferenceStore::kFileName), error);
    onDisk_ = preferences_ != nullptr;
    if (!onDisk_) Say(error + "; this session's progress stays in memory");
}

void DesktopSession::ReadRemoteTemplate(const desktop::DataFolder& folder,
                                        const std::string& remoteDefaults) {
    const std::filesystem::path file = folder.File(kRemoteTemplateFileName);
    std::string error;
    std::error_code failed;
    if (!std::filesystem::exists(file, failed)) {
        // Written whole, so that a half-written template is never read as the player's.
        if (!desktop::FileReplacement::Write(file, remoteDefaults, error))
            Say(error + "; the remote values are the shipped ones");
        // No need to read the file back: remoteTemplate_ has held the shipped values since the
        // constructor's initialiser.
        return;
    }
    std::optional<std::map<std::string, std::string>> values = RemoteTemplate::Load(file.string(), error);
    if (values)
        remoteTemplate_ = std::move(*values);
    else
        Say(error + "; the remote values are the shipped ones");
}

void DesktopSession::Attach(services::ServiceStandIns& services) {
    services.remoteConfig.serverTemplate = remoteTemplate_;
    // A raw pointer, null when the log is off; the session keeps ownership.
    services.SetSink(log_.get());
}

void DesktopSession::AttachScene(services::ServiceStandIns& services) {
    services::LocalNotifications* reminders = services.notifications.get();
    if (reminders == nullptr) return;
    // Stored before the check for reminders_, so that Background still delivers due reminders in a
    // session that keeps no schedule.
    notifications_ = services.notifications;
    if (!reminders_) return;
    reminders->Restore(reminders_->Restore());
    reminders->SetKeeper(reminders_.get());
}

void DesktopSession::Background(platform::LocalTime now) {
    if (services::LocalNotifications* reminders = notifications_.get()) {
        reminders->DeliverDue(now);
        reminders->Flush();
    }
}

void DesktopSession::Finish() {
    if (services::LocalNotifications* reminders = notifications_.get()) reminders->Flush();
}
