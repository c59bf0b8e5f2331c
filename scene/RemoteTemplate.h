#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// The values the local remote-configuration service serves, read from "remote-config.txt":
// "KEY = value" lines; blank lines and lines starting with '#' are skipped.
class RemoteTemplate {
public:
    // On a line without a key, none and an error "<file>:<line>: expected <KEY> = <value>, got '...'".
    static std::optional<std::map<std::string, std::string>> Parse(std::string_view text,
                                                                   std::string_view fileName,
                                                                   std::string& error);
    static std::optional<std::map<std::string, std::string>> Load(const std::string& path,
                                                                  std::string& error);
};
