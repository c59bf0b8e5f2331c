/*
 * Answers reads from a map in memory and passes each change on in a fixed order: to the durable
 * store if there is one, then to the map, then to the observer. The durable store must come first,
 * because Kept asks it what it still holds back, and that answer decides whether the observer
 * hears of a success or a failure.
 */
#include "backends/headless/MemoryPreferenceStore.h"

namespace headless {

template <class T>
T MemoryPreferenceStore::Get(std::string_view key, T defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // A value of another type counts as missing: after SetFloat, GetInt on the same key gives the
    // default, though HasKey is true.
    const T* value = std::get_if<T>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

void MemoryPreferenceStore::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), Value{}).first;
    it->second = std::move(value);
    // The observer gets a pointer to the value inside the map, not a copy.
    if (observer_) observer_(Kept() ? Change::Write : Change::WriteFailed, key, &it->second);
}

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    return Get(key, defaultValue);
}
void MemoryPreferenceStore::SetInt(std::string_view key, int value) {
    if (durable_) durable_->SetInt(key, value);
    Put(key, value);
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    return Get(key, defaultValue);
}
void MemoryPreferenceStore::SetFloat(std::string_view key, float value) {
    if (durable_) durable_->SetFloat(key, value);
    Put(key, value);
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
    return std::string(defaultValue);
}
void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (durable_) durable_->SetString(key, value);
    Put(key, std::string(value));
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    // The durable store is told even when the key is not in memory; the observer is not.
    if (durable_) durable_->DeleteKey(key);
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    if (observer_) observer_(Kept() ? Change::Delete : Change::DeleteFailed, key, nullptr);
}

void MemoryPreferenceStore::Save() {
    if (durable_) durable_->Save();
    // The snapshot and the count move on even when the durable store fails.
    saved_ = values_;
    ++saves_;
    if (observer_) observer_(Kept() ? Change::Save : Change::SaveFailed, {}, nullptr);
}

}  // namespace headless
