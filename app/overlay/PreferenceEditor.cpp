/*
 * Checks typed text against the type of the value it replaces and writes it to the store only once
 * it has parsed completely. Strings are taken as they are; numbers go through Parse, and a refusal
 * sets the error text.
 */
#include "app/overlay/PreferenceEditor.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/Preferences.h"

namespace overlay {

namespace {

// The whole text as one number of type T, in the C locale's spelling whatever the machine's.
template <class T>
bool Parse(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so reaching the end is what rejects
    // "12px", or "12.5" for an int. Leading spaces and a leading "+" fail too, and an out-of-range
    // number comes back as an error code.
    return !text.empty() && ec == std::errc() && ptr == end;
}

}  // namespace

bool PreferenceEditor::Write(platform::PreferenceStore& store, std::string_view key,
                             const OverlayReadout::PreferenceValue& current, std::string_view text,
                             std::string& error) {
    if (std::holds_alternative<std::string>(current)) {
        store.SetString(key, text);
        return true;
    }
    if (std::holds_alternative<int>(current)) {
        int value = 0;
        if (!Parse(text, value)) {
            error = "not a whole number in the int range";
            return false;
        }
        store.SetInt(key, value);
        return true;
    }
    float value = 0.0f;
    // from_chars accepts "inf" and "nan" as floats, so parsing alone would let them into the
    // store.
    if (!Parse(text, value) || !std::isfinite(value)) {
        error = "not a finite number";
        return false;
    }
    store.SetFloat(key, value);
    return true;
}

}  // namespace overlay
