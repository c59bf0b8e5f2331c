#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "backends/web/StoredValue.h"
#include "platform/Preferences.h"

namespace web {

// The page's preference store: the browser's localStorage, one item per key under the game's
// prefix, each value kept as StoredValue writes it. localStorage writes synchronously, so every
// write and delete is committed before the call returns and a closed tab loses nothing; Save has
// nothing left to do. Where the browser refuses storage (a private window out of quota, storage
// switched off) the first failed write says so on the console, tells `refused` so that the page
// can tell the player, and the game plays on.
class LocalStoragePreferenceStore final : public platform::PreferenceStore {
public:
    using Values = std::map<std::string, StoredValue::Value, std::less<>>;

    LocalStoragePreferenceStore() = default;
    explicit LocalStoragePreferenceStore(std::function<void()> refused) : refused_(std::move(refused)) {}

    // Items of other pages on the same origin never mix with ours.
    static constexpr std::string_view kPrefix = "bubbletea:";

    int GetInt(std::string_view key, int defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    void SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void Save() override {}

    // Everything the game keeps there, by key; items that do not decode are left out.
    Values ReadAll() const;

private:
    std::optional<StoredValue::Value> Read(std::string_view key) const;
    void Write(std::string_view key, const StoredValue::Value& value);

    std::function<void()> refused_;
    bool complained_ = false;
};

}  // namespace web
