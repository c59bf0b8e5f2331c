#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop/PreferenceFile.h"
#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/TraceWriter.h"
#include "backends/headless/MemoryPreferenceStore.h"
#include "tests/support/SceneGame.h"

namespace scenariotest {

// One trace record, its fields as written: strings unescaped, numbers, booleans and arrays as
// their JSON text.
struct TraceRecord {
    std::map<std::string, std::string> fields;

    // Throws when the record has no type, unlike the lookup by name below, which gives an empty
    // string for a missing field.
    const std::string& type() const { return fields.at("type"); }
    std::string operator[](const std::string& name) const {
        auto it = fields.find(name);
        return it != fields.end() ? it->second : std::string();
    }
    long frame() const { return std::strtol(fields.at("frame").c_str(), nullptr, 10); }
    double time() const { return std::strtod(fields.at("time").c_str(), nullptr); }
    // A missing or empty field reads as 0, so a check such as "less than 1" also passes when the
    // field is absent.
    double number(const std::string& name) const { return std::strtod((*this)[name].c_str(), nullptr); }
};

// Reads the flat objects the runner writes; anything else fails the test that reads it.
inline TraceRecord ParseRecord(const std::string& line) {
    TraceRecord record;
    // Starts past the opening brace; from here on `i` is shared with the lambda, which moves it
    // along the line.
    std::size_t i = 1;
    // Expects `i` on the opening quote and leaves it just past the closing one.
    auto readString = [&]() {
        std::string out;
        ++i;  // opening quote
        while (i < line.size() && line[i] != '"') {
            if (line[i] == '\\' && i + 1 < line.size()) {
                ++i;
                // `\n` and `\t` become the real characters; any other escaped character, such as a
                // quote or a backslash, stands for itself.
                out.push_back(line[i] == 'n' ? '\n' : line[i] == 't' ? '\t' : line[i]);
            } else {
                out.push_back(line[i]);
            }
            ++i;
        }
        ++i;  // closing quote
        return out;
    };
    while (i < line.size() && line[i] != '}') {
        if (line[i] == ',') ++i;
        const std::string key = readString();
        ++i;  // colon
        std::string value;
        if (line[i] == '"') {
            value = readString();
        } else {
            // `depth` counts open brackets, so the commas in `[["Mode","Play"],["Type","0007"]]`
            // do not end the value; it ends at the first comma or closing brace outside all
            // brackets.
            int depth = 0;
            const std::size_t start = i;
            while (i < line.size() && (depth > 0 || (line[i] != ',' && line[i] != '}'))) {
                if (line[i] == '[') ++depth;
                if (line[i] == ']') --depth;
                // Strings inside an array are stepped over whole, so a bracket or comma in one is
                // not counted. Their unescaped text is dropped, because the value is cut from the
                // line as written.
                if (line[i] == '"') {
                    readString();
                    continue;
                }
                ++i;
            }
            value = line.substr(start, i - start);
        }
        record.fields[key] = value;
    }
    EXPECT_EQ(line.back(), '}') << line;
    return record;
}

// The parameters of an end-of-drink analytics event as the trace writes them: the drink's mode,
// tea, method, completion and background, then one padded count per topping id.
inline std::string EndOfDrinkParameters(const std::string& mode, const std::string& tea,
                                        const std::string& method, const std::string& complete,
                                        const std::string& background, const std::vector<int>& counts) {
    std::string text = "[[\"Mode\",\"" + mode + "\"],[\"Type\",\"" + tea + "\"],[\"Method\",\"" + method +
                       "\"],[\"Complete\",\"" + complete + "\"],[\"CurrentBG\",\"" + background + "\"]";
    // Ids count from 0 but the event's names count from 1: a count of 2 for id 4 is written as
    // `["Topping_5","0002"]`.
    for (std::size_t i = 0; i < counts.size(); ++i) {
        char count[8];
        std::snprintf(count, sizeof count, "%04d", counts[i]);
        text += ",[\"Topping_" + std::to_string(i + 1) + "\",\"" + count + "\"]";
    }
    return text + "]";
}

// Plays scenario text on the shipped catalogue and settings and keeps the trace.
class ScenarioTest : public ::testing::Test {
protected:
    // Runs `text`; false (with `error`) when the runner refuses or stops.
    bool Play(const std::string& text, std::string* errorOut = nullptr) {
        std::string error;
        auto scenario = ScenarioParser::Parse(text, "test.txt", error);
        bool ok = false;
        std::ostringstream out;
        std::optional<PreferenceFile> store;
        if (scenario && !storeFile.empty()) store = PreferenceFile::Claim(storeFile, error);
        if (scenario && (storeFile.empty() || store)) {
            TraceWriter writer(out);
            ScenarioRunner runner(SceneGame::Shipped(), writer);
            if (store)
                runner.UseStore([&store](headless::MemoryPreferenceStore& preferences, std::string& failure) {
                    return store->Keep(preferences, failure);
                });
            if (frameHook) runner.SetFrameHook(frameHook);
            ok = runner.Run(*scenario, error);
        }
        raw = out.str();
        records.clear();
        std::istringstream lines(raw);
        for (std::string line; std::getline(lines, line);) records.push_back(ParseRecord(line));
        if (errorOut != nullptr) *errorOut = error;
        return ok;
    }
    bool PlayFile(const std::string& name) {
        std::ifstream file(std::string(BUBBLETEA_RESOURCE_DIR) + "/scenarios/" + name);
        std::stringstream text;
        text << file.rdbuf();
        return Play(text.str());
    }

    // These lookups return copies in trace order, so a test may keep them across another Play.
    std::vector<TraceRecord> Of(const std::string& type) const {
        std::vector<TraceRecord> out;
        for (const TraceRecord& r : records)
            if (r.type() == type) out.push_back(r);
        return out;
    }
    // Compares text, not numbers: "0" does not match "0.0", and a missing field matches an empty
    // `value`.
    std::vector<TraceRecord> Where(const std::string& type, const std::string& field,
                                   const std::string& value) const {
        std::vector<TraceRecord> out;
        for (const TraceRecord& r : records)
            if (r.type() == type && r[field] == value) out.push_back(r);
        return out;
    }
    // With no `field` given, the first record of the type is returned, whatever it holds.
    std::optional<TraceRecord> First(const std::string& type, const std::string& field = {},
                                     const std::string& value = {}) const {
        for (const TraceRecord& r : records)
            if (r.type() == type && (field.empty() || r[field] == value)) return r;
        return std::nullopt;
    }

    // When set, the runs play on the preference store kept in this file.
    std::filesystem::path storeFile;
    // When set, called after every frame of the runs; false quits the game there.
    std::function<bool(platform::Scene&)> frameHook;
    std::string raw;
    std::vector<TraceRecord> records;
};

}  // namespace scenariotest
