#pragma once
// Signed 16-bit samples, interleaved when there is more than one channel.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sound {

struct Pcm {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;

    std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double durationMs() const { return rate > 0 ? 1000.0 * static_cast<double>(frames()) / rate : 0.0; }
};

} // namespace sound
