#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "backends/desktop/DataFolder.h"
#include "backends/desktop/DesktopReminders.h"
#include "backends/desktop/FolderLock.h"
#include "backends/desktop/ServiceLog.h"
#include "platform/Device.h"
#include "platform/Preferences.h"
#include "platform/host/Ref.h"
#include "scene/GameContent.h"
#include "services/LocalNotifications.h"

namespace platform {
class Scene;
}
namespace services {
class ServiceStandIns;
}  // namespace services

// What the window game keeps in the player's data folder: the preferences (SQLite), the log of
// the service stand-ins, the remote template a person can edit, and the reminders' schedule.
// The folder is the session's alone while it lasts (desktop::FolderLock): a game started while
// another holds it says so in one line on stderr and leaves the folder alone, so that the first
// game's progress is never written over. Whatever cannot be kept there says so in one line on
// stderr, and the game plays on without it: the preferences then live in memory for the
// session. The headless game and the scenario runs use none of it, so they repeat exactly.
// Declare it before the platform bundle and the engine: their stand-ins hold its log and its
// keeper until they go.
class DesktopSession {
public:
    static constexpr std::string_view kRemoteTemplateFileName = "remote-config.txt";

    // Opens everything in `folder` (none: the data folder could not be located).
    // `remoteDefaults` is the text of the shipped remote template, written to the folder when it
    // holds none; `picture` is the game's picture that reminders show.
    DesktopSession(const std::optional<desktop::DataFolder>& folder, const GameContent& content,
                   const std::string& remoteDefaults, std::filesystem::path picture);
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;
    ~DesktopSession();

    // The data folder, while this session holds it; none when there is none, it cannot be made
    // or another game holds it.
    const std::optional<desktop::DataFolder>& folder() const { return folder_; }
    platform::PreferenceStore& preferences() { return *preferences_; }
    bool preferencesOnDisk() const { return onDisk_; }
    // Everything the preference store holds, by key, for a person to look at.
    using StoredValue = std::variant<int, float, std::string>;
    std::map<std::string, StoredValue, std::less<>> StoredValues() const;
    const std::map<std::string, std::string>& remoteTemplate() const { return remoteTemplate_; }
    const desktop::ServiceLog* log() const { return log_.get(); }

    // The stand-ins serve the remote template and write to the log.
    void Attach(services::ServiceStandIns& services);
    // The scene's notifications stand-in starts from the kept schedule and keeps it. Call after
    // the scene is loaded, before its first frame.
    void AttachScene(services::ServiceStandIns& services);
    // While no frame runs (the window minimised): reminders whose time came are shown.
    void Background(platform::LocalTime now);
    // Once the game has heard that it quits, before its scene goes: the schedule it left is kept.
    void Finish();

private:
    void OpenPreferences(const desktop::DataFolder& folder);
    void ReadRemoteTemplate(const desktop::DataFolder& folder, const std::string& remoteDefaults);

    bool Claim(const desktop::DataFolder& folder);

    // Declared first, so that the folder is released only once everything kept in it is closed.
    std::optional<desktop::FolderLock> lock_;
    std::optional<desktop::DataFolder> folder_;
    std::unique_ptr<platform::PreferenceStore> preferences_;
    bool onDisk_ = false;
    std::map<std::string, std::string> remoteTemplate_;
    std::unique_ptr<desktop::ServiceLog> log_;
    std::unique_ptr<desktop::DesktopReminders> reminders_;
    platform::Ref<services::LocalNotifications> notifications_;
};
