#pragma once
// The sound output: SDL audio with SDL_mixer, opened once for the whole run.
// When no audio device can be opened, SDL's silent "dummy" driver is opened in
// its place; it consumes sound at the real rate, so a play that waits for the
// end still lasts the sound's length. Every alias gets a mixer channel of its
// own, and speech has one more, so all of them sound together.
#include "sound/Pcm.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace sound {

class MidiRenderer;

// One sound ready to play, in the mixer's format (16-bit stereo at AudioDevice::Rate).
class Sound {
  public:
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    std::size_t frames() const;
    double durationMs() const;
    // Interleaved stereo samples.
    const int16_t* samples() const;

  private:
    friend class AudioDevice;
    Sound() = default;
    Mix_Chunk* chunk_ = nullptr;
    std::vector<int16_t> owned_; // samples we converted ourselves (the chunk only points at them)
};

class AudioDevice {
  public:
    static constexpr int Rate = 44100;
    static constexpr int OutputChannels = 2;
    static constexpr int BufferFrames = 1024;

    // The default device, or the silent one when that fails, opened when a
    // sound is first loaded or played (or isOpen() asked): a start that plays
    // nothing pays nothing for it. Sounds must be released before the device.
    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool isOpen() const { return ensureOpen(); }
    // True when the default device could not be opened and the silent one plays instead.
    bool silent() const {
        ensureOpen();
        return silent_;
    }
    QString driver() const {
        ensureOpen();
        return driver_;
    }
    // How long one device buffer lasts.
    int bufferMs() const;

    // The mixer channel of an alias (case does not matter), made on first use.
    int channelFor(const QString& alias);
    int speechChannel() const { return 0; }

    // Loading fails (nothing) for a file that is not a sound of that kind.
    std::unique_ptr<Sound> loadWave(const QString& path);
    std::unique_ptr<Sound> loadMidi(const QString& path);
    std::unique_ptr<Sound> fromPcm(const Pcm& pcm);

    // Starts s from its beginning on channel, replacing what the channel played.
    bool play(int channel, const Sound& s);
    // Plays s and returns once it has been heard to the end, calling tick (when
    // set) every few milliseconds meanwhile.
    void playToEnd(int channel, const Sound& s, const std::function<void()>& tick = {});
    void halt(int channel);
    bool playing(int channel) const;
    // Whether channel is playing s in particular.
    bool playing(int channel, const Sound& s) const;
    // 0..100 percent.
    void setVolume(int channel, int percent);

  private:
    std::unique_ptr<Sound> adopt(std::vector<int16_t> samples);

    bool ensureOpen() const;
    mutable bool tried_ = false;
    mutable bool open_ = false;
    mutable bool silent_ = false;
    mutable QString driver_;
    QHash<int, int> volumes_;
    QHash<QString, int> channels_;
    int channelCount_ = 1; // channel 0 is speech
    mutable std::unique_ptr<MidiRenderer> midi_;
};

} // namespace sound
