#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/Preferences.h"

namespace headless {

// The preference store in memory. Every write, delete and save is reported to an observer, for
// traces and tests; "saved" holds what a save would have put on disk. With a durable store
// behind it, a change that store could not keep is reported as failed: the game plays on with it
// here, and the durable store writes it when it can.
class MemoryPreferenceStore final : public platform::PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;
    enum class Change { Write, Delete, Save, WriteFailed, DeleteFailed, SaveFailed };
    using Observer = std::function<void(Change, std::string_view key, const Value* value)>;

    int GetInt(std::string_view key, int defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    void SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void Save() override;
    std::size_t Unwritten() const override { return durable_ ? durable_->Unwritten() : 0; }

    void SetObserver(Observer observer) { observer_ = std::move(observer); }
    // Starts from what an earlier run of the game left in its store, as an app relaunched on the
    // same phone does; the observer hears nothing of it.
    void Restore(const std::map<std::string, Value, std::less<>>& values) { values_ = values; }
    // Passes every write, delete and save on to `durable` too, before the call returns: a run
    // that keeps the player's data on disk plays on a store Restored from the same file, reads
    // are answered here, and the observer still hears everything.
    void WriteThrough(std::unique_ptr<platform::PreferenceStore> durable) { durable_ = std::move(durable); }
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }
    const std::map<std::string, Value, std::less<>>& saved() const { return saved_; }
    int saveCount() const { return saves_; }

private:
    template <class T>
    T Get(std::string_view key, T defaultValue) const;
    void Put(std::string_view key, Value value);
    // Whether the last change reached the durable store: it writes everything it holds back
    // with any change that works, so it holds nothing back exactly when the last one worked.
    bool Kept() const { return Unwritten() == 0; }

    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, Value, std::less<>> saved_;
    Observer observer_;
    std::unique_ptr<platform::PreferenceStore> durable_;
    int saves_ = 0;
};

}  // namespace headless
