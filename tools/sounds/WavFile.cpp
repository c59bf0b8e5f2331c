/*
 * Builds a mono 16-bit WAV in memory, a 44-byte header and then the samples, and writes it to disk
 * in one call.
 */
#include "tools/sounds/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace {

// Lowest byte first, as WAV expects: 44100 is 0xAC44, so its first two bytes are 44 and AC.
void Put(std::vector<char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
}

}  // namespace

bool WavFile::Write(const SoundBuffer& buffer, const std::string& path, std::string& error) {
    constexpr std::uint32_t kBytesPerSample = 2;
    const auto dataBytes = static_cast<std::uint32_t>(buffer.size() * kBytesPerSample);
    std::vector<char> bytes;
    bytes.reserve(44 + dataBytes);
    const auto tag = [&](const char* four) { bytes.insert(bytes.end(), four, four + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes.
    Put(bytes, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    Put(bytes, 16, 4);
    Put(bytes, 1, 2);  // PCM
    Put(bytes, 1, 2);  // mono
    Put(bytes, SoundBuffer::kRate, 4);
    Put(bytes, SoundBuffer::kRate * kBytesPerSample, 4);
    Put(bytes, kBytesPerSample, 2);
    Put(bytes, 16, 2);
    tag("data");
    Put(bytes, dataBytes, 4);
    for (const float s : buffer.samples()) {
        // Clamping keeps loud samples from wrapping round to the opposite sign; full scale is
        // 32767 either way.
        const long value = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put(bytes, static_cast<std::uint32_t>(static_cast<std::int32_t>(value)), 2);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state, so it is caught here too.
    if (!file.good()) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
