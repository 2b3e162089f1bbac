#pragma once
// Sound that is still being made: one worker appends 16-bit stereo frames at
// the mixer's rate while the audio thread plays what is there. Frames once
// appended never move or change, so the reader needs no lock; the count of
// frames is published after the frames themselves.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace sound {

class PcmStream {
  public:
    static constexpr std::size_t BlockFrames = 8192;

    // Holds at most maxFrames; more is dropped (the length cap).
    explicit PcmStream(std::size_t maxFrames);
    PcmStream(const PcmStream&) = delete;
    PcmStream& operator=(const PcmStream&) = delete;

    // The writer's side. append returns false once the stream is full.
    bool append(const int16_t* stereo, std::size_t frames);
    // No more frames; failed: nothing usable was made (the sound plays nothing).
    void finish(bool failed = false);

    // Anyone's side.
    std::size_t frames() const { return frames_.load(std::memory_order_acquire); }
    std::size_t maxFrames() const { return maxFrames_; }
    bool finished() const { return finished_.load(std::memory_order_acquire); }
    bool failed() const { return failed_.load(std::memory_order_acquire); }
    // Copies the published frames [from, from + count) into out; returns how many there were.
    std::size_t copy(std::size_t from, int16_t* out, std::size_t count) const;
    // Waits until the writer has finished, at most ms milliseconds.
    bool waitFinished(int ms) const;

    // Asked by the reader's owner: the writer may stop making it.
    void cancel() { cancelled_.store(true, std::memory_order_release); }
    bool cancelled() const { return cancelled_.load(std::memory_order_acquire); }

  private:
    std::size_t maxFrames_;
    std::size_t blockCount_;
    std::unique_ptr<std::unique_ptr<int16_t[]>[]> blocks_;
    std::atomic<std::size_t> frames_{0};
    std::atomic<bool> finished_{false};
    std::atomic<bool> failed_{false};
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable done_;
};

} // namespace sound
