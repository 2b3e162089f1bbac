/*
 * Holds a growing stereo sound in fixed-size blocks, so that one thread can append while others
 * copy what is there without a lock. frames_ is the border between them: append fills in samples
 * and then raises it, and copy reads only below it. finish marks the end and wakes waitFinished.
 */
#include "sound/engine/PcmStream.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace sound {

// The block table has its full size from the start and filled blocks never move, so copy can read
// them while append adds more.
PcmStream::PcmStream(std::size_t maxFrames)
    : maxFrames_(maxFrames), blockCount_(maxFrames / BlockFrames + 1),
      blocks_(std::make_unique<std::unique_ptr<int16_t[]>[]>(blockCount_)) {}

bool PcmStream::append(const int16_t* stereo, std::size_t count) {
    std::size_t have = frames_.load(std::memory_order_relaxed);
    while (count > 0) {
        if (have >= maxFrames_) return false;
        const std::size_t block = have / BlockFrames, at = have % BlockFrames;
        if (!blocks_[block]) blocks_[block] = std::make_unique<int16_t[]>(BlockFrames * 2);
        const std::size_t n = std::min({count, BlockFrames - at, maxFrames_ - have});
        std::memcpy(blocks_[block].get() + at * 2, stereo, n * 2 * sizeof(int16_t));
        stereo += n * 2;
        count -= n;
        have += n;
        // Published only once written: the reader never sees a frame before its samples.
        frames_.store(have, std::memory_order_release);
    }
    return true;
}

void PcmStream::finish(bool failed) {
    {
        // Held so that the flag cannot change between a waiter's check and its sleep, which would
        // lose the wake-up.
        std::lock_guard lock(mutex_);
        if (failed) failed_.store(true, std::memory_order_release);
        finished_.store(true, std::memory_order_release);
    }
    done_.notify_all();
}

std::size_t PcmStream::copy(std::size_t from, int16_t* out, std::size_t count) const {
    const std::size_t have = frames();
    // 0 means nothing there yet as well as past the end; finished() tells the two apart.
    if (from >= have) return 0;
    count = std::min(count, have - from);
    std::size_t done = 0;
    while (done < count) {
        const std::size_t f = from + done;
        const std::size_t block = f / BlockFrames, at = f % BlockFrames;
        const std::size_t n = std::min(count - done, BlockFrames - at);
        std::memcpy(out + done * 2, blocks_[block].get() + at * 2, n * 2 * sizeof(int16_t));
        done += n;
    }
    return count;
}

bool PcmStream::waitFinished(int ms) const {
    std::unique_lock lock(mutex_);
    return done_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return finished(); });
}

} // namespace sound
