#pragma once

#include <string>
#include <string_view>

// The SHA-256 digest of `bytes` in lower-case hex, as `sha256sum` prints it, so that a digest
// stored by a script compares equal to one a test computes.
std::string Sha256Hex(std::string_view bytes);
