#pragma once
// Conversion of any PCM to the mixer's format (16-bit stereo at
// AudioDevice::Rate), a piece at a time, so a long sound never needs a second
// whole copy. SDL's converter keeps back about a device buffer at the end
// even after a flush; the end is padded with silence and cut to the exact
// converted length, so the whole sound plays and nothing is added.
#include <cstddef>
#include <cstdint>
#include <vector>

typedef struct _SDL_AudioStream SDL_AudioStream;

namespace sound {

class DeviceFormat {
  public:
    enum class Sample { U8, S16, S32, F32 };
    DeviceFormat(Sample sample, int channels, int rate);
    ~DeviceFormat();
    DeviceFormat(const DeviceFormat&) = delete;
    DeviceFormat& operator=(const DeviceFormat&) = delete;

    bool ok() const { return ok_; }
    // Converts bytes of whole input frames, appending what is ready to out.
    bool put(const void* data, std::size_t bytes, std::vector<int16_t>& out);
    // The rest, to the exact length of what was put.
    bool finish(std::vector<int16_t>& out);

  private:
    bool drain(std::vector<int16_t>& out);
    Sample sample_;
    int channels_, rate_;
    std::size_t frameBytes_;
    SDL_AudioStream* stream_ = nullptr;
    bool ok_ = false;
    bool passThrough_ = false;
    std::uint64_t inFrames_ = 0;
    std::uint64_t outFrames_ = 0;
};

} // namespace sound
