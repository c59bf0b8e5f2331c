/*
 * Turns "key = value" text into a map, all or nothing: Load reads the whole file and hands it to
 * Parse, which gives up at the first bad line and drops the values gathered so far.
 */
#include "scene/RemoteTemplate.h"

#include "engine/WholeFile.h"
#include "scene/TextLines.h"

std::optional<std::map<std::string, std::string>> RemoteTemplate::Parse(std::string_view text,
                                                                        std::string_view fileName,
                                                                        std::string& error) {
    std::map<std::string, std::string> values;
    TextLines lines(text);
    for (std::string_view raw; lines.Next(raw);) {
        const std::string_view line = TextLines::Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        // The first '=' splits the line, so "A = b=c" gives "A" the value "b=c". With no '=' the
        // key counts as empty, so "A" and "= b" fail alike.
        const auto equals = line.find('=');
        const std::string_view key =
            equals == std::string_view::npos ? std::string_view() : TextLines::Trim(line.substr(0, equals));
        if (key.empty()) {
            error = std::string(fileName) + ":" + std::to_string(lines.number()) +
                    ": expected <KEY> = <value>, got " + TextLines::Quoted(line);
            return std::nullopt;
        }
        // A repeated key keeps its last value, and "A =" stores an empty one.
        values[std::string(key)] = TextLines::Trim(line.substr(equals + 1));
    }
    return values;
}

std::optional<std::map<std::string, std::string>> RemoteTemplate::Load(const std::string& path,
                                                                       std::string& error) {
    const std::optional<std::string> text = engine::WholeFile::Read(path, error);
    if (!text) return std::nullopt;
    return Parse(*text, path, error);
}
