#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Writes the trace of a run as JSON Lines: one object per observable effect, each starting with
// the frame and the game time it happened at, then its type, then its own fields in a fixed
// order (docs/trace.md).
class TraceWriter {
public:
    // JSON Lines for tools and diffs; Text for a person reading along (one line per record:
    // the game time, the type and the fields as name=value).
    enum class Format { JsonLines, Text };

    explicit TraceWriter(std::ostream& out, Format format = Format::JsonLines)
        : out_(&out), format_(format) {}

    // One record under construction. Fields are written in the order they are added.
    class Record {
    public:
        Record& Text(std::string_view name, std::string_view value);
        Record& Int(std::string_view name, std::int64_t value);
        Record& Float(std::string_view name, double value);
        Record& Bool(std::string_view name, bool value);
        // An array of [name, value] text pairs, for event parameters in their order.
        Record& Pairs(std::string_view name, const std::vector<std::pair<std::string, std::string>>& pairs);
        Record& Ints(std::string_view name, const std::vector<int>& values);
        ~Record();
        Record(const Record&) = delete;
        Record& operator=(const Record&) = delete;

    private:
        friend class TraceWriter;
        Record(TraceWriter& writer, std::string_view type);
        void Key(std::string_view name);
        void TextField(std::string_view name, std::string_view value);
        TraceWriter& writer_;
        std::string line_;
        std::string text_;
    };

    void SetClock(std::int64_t frame, double time) {
        frame_ = frame;
        time_ = time;
    }
    Record Write(std::string_view type);
    std::int64_t records() const { return records_; }

    static void AppendNumber(std::string& out, double value);

private:
    std::ostream* out_;
    Format format_;
    std::int64_t frame_ = 0;
    double time_ = 0.0;
    std::int64_t records_ = 0;
};
