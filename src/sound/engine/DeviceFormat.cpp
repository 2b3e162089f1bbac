/*
 * Turns PCM fed in pieces into 16-bit stereo at the mixer's rate, copied straight through when it
 * already has that format, otherwise run through an SDL audio stream. The constructor picks the
 * route, put feeds input and appends whatever is ready, and finish, called after the last put,
 * collects the tail. Frame counts of input and output, kept along the way, tell finish how long
 * the result must be.
 */
#include "sound/engine/DeviceFormat.h"

#include "sound/engine/AudioDevice.h"

#include <SDL.h>
#include <algorithm>

namespace sound {

namespace {
SDL_AudioFormat sdlFormat(DeviceFormat::Sample s) {
    switch (s) {
    case DeviceFormat::Sample::U8:
        return AUDIO_U8;
    case DeviceFormat::Sample::S16:
        return AUDIO_S16LSB;
    case DeviceFormat::Sample::S32:
        return AUDIO_S32LSB;
    case DeviceFormat::Sample::F32:
        return AUDIO_F32LSB;
    }
    return AUDIO_S16LSB;
}
std::size_t sampleBytes(DeviceFormat::Sample s) {
    return s == DeviceFormat::Sample::U8 ? 1 : s == DeviceFormat::Sample::S16 ? 2 : 4;
}
} // namespace

DeviceFormat::DeviceFormat(Sample sample, int channels, int rate)
    : sample_(sample), channels_(channels), rate_(rate),
      frameBytes_(sampleBytes(sample) * static_cast<std::size_t>(std::max(channels, 0))) {
    // A refused format leaves ok_ false, so put and finish return before touching the stream, and
    // before put divides by frameBytes_, which is 0 for zero channels.
    if (channels <= 0 || channels > 8 || rate <= 0) return;
    passThrough_ = sample == Sample::S16 && channels == AudioDevice::OutputChannels &&
                   rate == AudioDevice::Rate && SDL_BYTEORDER == SDL_LIL_ENDIAN;
    if (!passThrough_) {
        stream_ = SDL_NewAudioStream(sdlFormat(sample), static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                                     AudioDevice::OutputChannels, AudioDevice::Rate);
        if (!stream_) return;
    }
    ok_ = true;
}

DeviceFormat::~DeviceFormat() {
    if (stream_) SDL_FreeAudioStream(stream_);
}

bool DeviceFormat::drain(std::vector<int16_t>& out) {
    const int available = SDL_AudioStreamAvailable(stream_);
    if (available <= 0) return true;
    const std::size_t at = out.size();
    // Sized for what is announced, then cut to what arrived, so out keeps no unfilled samples; an
    // error restores its old length.
    out.resize(at + static_cast<std::size_t>(available) / sizeof(int16_t));
    const int got = SDL_AudioStreamGet(stream_, out.data() + at, available);
    if (got < 0) {
        out.resize(at);
        return false;
    }
    out.resize(at + static_cast<std::size_t>(got) / sizeof(int16_t));
    outFrames_ += static_cast<std::uint64_t>(got) / (sizeof(int16_t) * AudioDevice::OutputChannels);
    return true;
}

bool DeviceFormat::put(const void* data, std::size_t bytes, std::vector<int16_t>& out) {
    if (!ok_) return false;
    // A partial frame at the end is dropped, not kept for the next call, so pieces must be cut at
    // frame borders: 10 bytes of 16-bit stereo give two frames.
    bytes -= bytes % frameBytes_;
    if (bytes == 0) return true;
    inFrames_ += bytes / frameBytes_;
    if (passThrough_) {
        const auto* s = static_cast<const int16_t*>(data);
        out.insert(out.end(), s, s + bytes / sizeof(int16_t));
        outFrames_ += bytes / frameBytes_;
        return true;
    }
    if (SDL_AudioStreamPut(stream_, data, static_cast<int>(bytes)) != 0) return false;
    return drain(out);
}

bool DeviceFormat::finish(std::vector<int16_t>& out) {
    if (!ok_) return false;
    if (passThrough_) return true;
    // Rounded to the nearest frame: 1000 frames at 48000 Hz make 918.75, so 919.
    const std::uint64_t expected =
        (inFrames_ * static_cast<std::uint64_t>(AudioDevice::Rate) + static_cast<std::uint64_t>(rate_) / 2) /
        static_cast<std::uint64_t>(rate_);
    // Enough silence to push the converter's last device buffer out.
    const std::size_t padFrames = static_cast<std::size_t>(4 * AudioDevice::BufferFrames) *
                                      static_cast<std::size_t>(rate_) / AudioDevice::Rate +
                                  64;
    // Unsigned 8-bit samples rest at 0x80; zeros would be their lowest level, not silence.
    std::vector<unsigned char> silence(padFrames * frameBytes_, sample_ == Sample::U8 ? 0x80 : 0);
    const std::size_t at = out.size();
    const std::uint64_t before = outFrames_;
    if (SDL_AudioStreamPut(stream_, silence.data(), static_cast<int>(silence.size())) != 0 ||
        SDL_AudioStreamFlush(stream_) != 0 || !drain(out))
        return false;
    // Keep the converted sound, not the padding.
    const std::uint64_t wanted = expected > before ? expected - before : 0;
    // Frames already delivered by put are taken off first: with 919 expected and 700 delivered,
    // 219 are kept after what out held on entry.
    const std::size_t keep = at + static_cast<std::size_t>(wanted) * AudioDevice::OutputChannels;
    if (out.size() > keep) out.resize(keep);
    outFrames_ = before + (out.size() - at) / AudioDevice::OutputChannels;
    return true;
}

} // namespace sound
