#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The persistent key-value store of the player's settings and progress. Values are typed by the
// operation that wrote them; reading a key with another type gives the default. Save asks the
// store to put everything on disk now; otherwise saving is the store's own business.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void Save() = 0;
    // How many changes the store holds in memory only, because it could not write them where it
    // keeps them (a full disk): reads still see them, and the store writes them as soon as it
    // can. A store that keeps every change before the call returns holds none.
    virtual std::size_t Unwritten() const { return 0; }
};

}  // namespace platform
