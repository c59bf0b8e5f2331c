/*
 * Bridges the game's preferences to the browser's localStorage through small JavaScript functions,
 * each of which catches the browser's exceptions and reports a plain 0 or nothing instead. The
 * typed getters go through Read, which fetches and decodes an item, and the typed setters through
 * Write, which encodes and stores it. Both put the prefix before the key, so callers pass bare
 * keys. A failed write changes only what is reported, and later writes still try the storage.
 */
#include "backends/web/browser/LocalStoragePreferenceStore.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <variant>

namespace {

// Texts cross to JavaScript as UTF-8 with their length; the texts coming back are malloc'd by
// the page and freed here. A storage the browser refuses reads as empty.
// clang-format off
EM_JS(char*, bubbletea_storage_get, (const char* key, int length), {
    try {
        const value = localStorage.getItem(UTF8ToString(key, length));
        // Only a missing item gives 0; a stored empty text comes back as a one-byte allocation
        // holding just the terminator.
        if (value === null) return 0;
        // The size is in UTF-8 bytes plus the terminator: "é" is one JavaScript character but
        // needs 2 + 1 = 3 bytes.
        const size = lengthBytesUTF8(value) + 1;
        const text = _malloc(size);
        stringToUTF8(value, text, size);
        return text;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, bubbletea_storage_set, (const char* key, int keyLength, const char* value, int valueLength), {
    try {
        localStorage.setItem(UTF8ToString(key, keyLength), UTF8ToString(value, valueLength));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, bubbletea_storage_remove, (const char* key, int length), {
    try {
        localStorage.removeItem(UTF8ToString(key, length));
    } catch (e) {
    }
});

EM_JS(int, bubbletea_storage_count, (), {
    try {
        return localStorage.length;
    } catch (e) {
        return 0;
    }
});

EM_JS(char*, bubbletea_storage_key, (int index), {
    try {
        const key = localStorage.key(index);
        if (key === null) return 0;
        const size = lengthBytesUTF8(key) + 1;
        const text = _malloc(size);
        stringToUTF8(key, text, size);
        return text;
    } catch (e) {
        return 0;
    }
});
// clang-format on

struct Free {
    void operator()(char* text) const { std::free(text); }
};
using PageText = std::unique_ptr<char, Free>;

std::string ItemName(std::string_view key) {
    return std::string(web::LocalStoragePreferenceStore::kPrefix) + std::string(key);
}

// Counts bytes, not characters, which is what UTF8ToString takes as its limit.
int Length(const std::string& text) {
    return static_cast<int>(text.size());
}

}  // namespace

namespace web {

std::optional<StoredValue::Value> LocalStoragePreferenceStore::Read(std::string_view key) const {
    const std::string item = ItemName(key);
    const PageText text(bubbletea_storage_get(item.c_str(), Length(item)));
    // Null stands for a missing item and for a refused storage alike, so callers fall back to
    // their defaults in both cases.
    if (text == nullptr) return std::nullopt;
    return StoredValue::Decode(text.get());
}

void LocalStoragePreferenceStore::Write(std::string_view key, const StoredValue::Value& value) {
    const std::string item = ItemName(key);
    const std::string text = StoredValue::Encode(value);
    // Once is enough for a whole session.
    if (bubbletea_storage_set(item.c_str(), Length(item), text.c_str(), Length(text)) == 0 && !complained_) {
        // Set before the callback runs, so a callback that itself writes a preference cannot come
        // back here and loop.
        complained_ = true;
        std::fprintf(stderr, "bubbletea: preferences are not kept in this browser\n");
        if (refused_) refused_();
    }
}

int LocalStoragePreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const auto value = Read(key);
    // The stored type must match exactly: a key written by SetFloat gives GetInt its default, with
    // no conversion.
    const int* i = value ? std::get_if<int>(&*value) : nullptr;
    return i != nullptr ? *i : defaultValue;
}

void LocalStoragePreferenceStore::SetInt(std::string_view key, int value) {
    Write(key, value);
}

float LocalStoragePreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto value = Read(key);
    const float* f = value ? std::get_if<float>(&*value) : nullptr;
    return f != nullptr ? *f : defaultValue;
}

void LocalStoragePreferenceStore::SetFloat(std::string_view key, float value) {
    Write(key, value);
}

std::string LocalStoragePreferenceStore::GetString(std::string_view key,
                                                   std::string_view defaultValue) const {
    const auto value = Read(key);
    const std::string* s = value ? std::get_if<std::string>(&*value) : nullptr;
    return s != nullptr ? *s : std::string(defaultValue);
}

void LocalStoragePreferenceStore::SetString(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}

bool LocalStoragePreferenceStore::HasKey(std::string_view key) const {
    // An item that is there but does not decode counts as absent.
    return Read(key).has_value();
}

void LocalStoragePreferenceStore::DeleteKey(std::string_view key) {
    const std::string item = ItemName(key);
    bubbletea_storage_remove(item.c_str(), Length(item));
}

LocalStoragePreferenceStore::Values LocalStoragePreferenceStore::ReadAll() const {
    Values values;
    // Counts the whole origin's items, not just the game's, hence the prefix test below.
    const int count = bubbletea_storage_count();
    for (int i = 0; i < count; ++i) {
        const PageText name(bubbletea_storage_key(i));
        // Another tab may remove items during the loop, leaving an index past the end with no
        // name.
        if (name == nullptr) continue;
        const std::string_view item = name.get();
        if (item.substr(0, kPrefix.size()) != kPrefix) continue;
        // The prefix comes off because Read adds it again: "bubbletea:volume" is read as "volume".
        const std::string_view key = item.substr(kPrefix.size());
        if (auto value = Read(key)) values.emplace(std::string(key), std::move(*value));
    }
    return values;
}

}  // namespace web
