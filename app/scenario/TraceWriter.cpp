/*
 * Builds each record twice while its fields are added, as a JSON object and as a readable line,
 * and sends the one the writer's format asks for to the stream when the record is destroyed. The
 * constructor copies in the clock last given to SetClock, so that must be up to date before Write.
 * Records reach the stream in the order they are destroyed, and the writer must outlive them.
 */
#include "app/scenario/TraceWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "services/JsonText.h"

void TraceWriter::AppendNumber(std::string& out, double value) {
    // JSON has no infinities or NaN; a trace reader gets null for them.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // Shortest text that reads back as the same value, so traces compare exactly.
    char buffer[32];
    // A double's shortest form takes at most 24 characters, so the buffer suffices; on an error
    // nothing is appended.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, ec == std::errc() ? end : buffer);
}

TraceWriter::Record TraceWriter::Write(std::string_view type) {
    return Record(*this, type);
}

TraceWriter::Record::Record(TraceWriter& writer, std::string_view type) : writer_(writer) {
    // Opens the object by hand without a comma; from "type" on, Key puts a comma before each name.
    // The destructor adds the closing brace.
    line_ = "{\"frame\":" + std::to_string(writer.frame_) + ",\"time\":";
    AppendNumber(line_, writer.time_);
    Key("type");
    services::JsonText::AppendString(line_, type);
    char stamp[48];
    // The precision passes the length because a string_view need not end in a null. At 1.5 s
    // "sound" gives "[    1.500 s] sound", padded to 20 characters so that the fields line up.
    std::snprintf(stamp, sizeof stamp, "[%9.3f s] %-20.*s", writer.time_, static_cast<int>(type.size()),
                  type.data());
    text_ = stamp;
}

void TraceWriter::Record::TextField(std::string_view name, std::string_view value) {
    text_.push_back(' ');
    text_.append(name);
    text_.push_back('=');
    text_.append(value);
}

void TraceWriter::Record::Key(std::string_view name) {
    line_.push_back(',');
    services::JsonText::AppendString(line_, name);
    line_.push_back(':');
}

TraceWriter::Record& TraceWriter::Record::Text(std::string_view name, std::string_view value) {
    Key(name);
    services::JsonText::AppendString(line_, value);
    std::string quoted;
    // The readable line gets the escaped form too, so blanks or line breaks in a value cannot
    // split it.
    services::JsonText::AppendString(quoted, value);
    TextField(name, quoted);
    return *this;
}

TraceWriter::Record& TraceWriter::Record::Int(std::string_view name, std::int64_t value) {
    Key(name);
    line_ += std::to_string(value);
    TextField(name, std::to_string(value));
    return *this;
}

TraceWriter::Record& TraceWriter::Record::Float(std::string_view name, double value) {
    Key(name);
    AppendNumber(line_, value);
    char number[32];
    // Four significant digits for reading, while the JSON keeps full precision: 0.1f widened to
    // double shows as 0.1 here and as 0.10000000149011612 there.
    std::snprintf(number, sizeof number, "%.4g", value);
    TextField(name, number);
    return *this;
}

TraceWriter::Record& TraceWriter::Record::Bool(std::string_view name, bool value) {
    Key(name);
    line_ += value ? "true" : "false";
    TextField(name, value ? "true" : "false");
    return *this;
}

TraceWriter::Record& TraceWriter::Record::Pairs(
    std::string_view name, const std::vector<std::pair<std::string, std::string>>& pairs) {
    // Arrays keep the order and any repeated names, which an object's keys would not guarantee.
    // The readable form is a:1,b:2, unescaped.
    Key(name);
    line_.push_back('[');
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (i > 0) line_.push_back(',');
        line_.push_back('[');
        services::JsonText::AppendString(line_, pairs[i].first);
        line_.push_back(',');
        services::JsonText::AppendString(line_, pairs[i].second);
        line_.push_back(']');
    }
    line_.push_back(']');
    std::string text;
    for (const auto& [key, value] : pairs) text += (text.empty() ? "" : ",") + key + ":" + value;
    TextField(name, text);
    return *this;
}

TraceWriter::Record& TraceWriter::Record::Ints(std::string_view name, const std::vector<int>& values) {
    Key(name);
    line_.push_back('[');
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) line_.push_back(',');
        line_ += std::to_string(values[i]);
    }
    line_.push_back(']');
    std::string text;
    for (const int v : values) text += (text.empty() ? "" : ",") + std::to_string(v);
    TextField(name, text);
    return *this;
}

TraceWriter::Record::~Record() {
    if (writer_.format_ == Format::JsonLines) {
        line_ += "}\n";
        *writer_.out_ << line_;
    } else {
        text_.push_back('\n');
        *writer_.out_ << text_;
    }
    // Counts records in either format.
    ++writer_.records_;
}
