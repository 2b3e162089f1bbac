#pragma once
// The sound output: SDL audio with SDL_mixer, opened once for the whole run.
// When no audio device can be opened, SDL's silent "dummy" driver is opened in
// its place; it consumes sound at the real rate, so a play that waits for the
// end still lasts the sound's length. Every alias gets a mixer channel of its
// own, and speech has one more, so all of them sound together.
//
// The mix has headroom: every channel is mixed at a third of its level, so
// speech and two chimes at full scale add up without clipping, and a limiter
// on the sum brings a lone sound back to its own level without ever going
// past -1 dBFS.
//
// Sounds that take long to make (a MIDI file rendered, a long announcement
// synthesised) are made on a worker and start playing as soon as their first
// part is there (PcmStream); the interface thread never waits for them.
#include "sound/engine/Pcm.h"
#include "sound/engine/PcmStream.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace sound {

class MidiWorker;
struct StreamPlayer;
struct Limiter;

// One sound ready to play, in the mixer's format (16-bit stereo at AudioDevice::Rate):
// either whole in memory or still being made.
class Sound {
  public:
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // So far: a sound being made grows until it is finished.
    std::size_t frames() const;
    double durationMs() const;
    // Whether the whole sound is there (always for a wave file).
    bool complete() const;
    // Waits until the whole sound is there, at most ms milliseconds (tests and tools).
    bool waitComplete(int ms) const;
    // A sound being made that turned out to be no sound at all.
    bool failed() const;
    // The sound being made, or null for a whole one.
    PcmStream* stream() const { return stream_.get(); }
    // Its interleaved stereo samples so far (all of them once complete), for
    // a mix made outside the device (a video's sound track).
    std::vector<int16_t> samplesCopy() const;

  private:
    friend class AudioDevice;
    Sound() = default;
    Mix_Chunk* chunk_ = nullptr;
    std::vector<int16_t> owned_; // samples we converted ourselves (the chunk only points at them)
    std::shared_ptr<PcmStream> stream_;
};

class AudioDevice {
  public:
    static constexpr int Rate = 44100;
    static constexpr int OutputChannels = 2;
    static constexpr int BufferFrames = 1024;
    // The longest sound file accepted, told from its header before anything is read.
    static constexpr int MaxSoundMs = 10 * 60 * 1000;
    // A MIDI file larger than this is not a chime.
    static constexpr qint64 MaxMidiBytes = 16LL * 1024 * 1024;
    // Each channel's share of the mix, and the limiter's ceiling.
    static constexpr double Headroom = 1.0 / 3.0;
    static constexpr double CeilingDbfs = -1.0;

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

    // Loading fails (nothing) for a file that is not a sound of that kind, or
    // one longer than MaxSoundMs. A MIDI file is checked at once and rendered
    // on a worker; the rendering is kept for the same file (path, size,
    // modification time), so opening it again costs nothing.
    std::unique_ptr<Sound> loadWave(const QString& path);
    std::unique_ptr<Sound> loadMidi(const QString& path);
    std::unique_ptr<Sound> fromPcm(const Pcm& pcm);
    // A sound made elsewhere while it plays (the speech).
    std::unique_ptr<Sound> fromStream(std::shared_ptr<PcmStream> stream);

    // Starts s from its beginning on channel, replacing what the channel played.
    bool play(int channel, const Sound& s);
    // Plays s and returns once it has been heard to the end, calling tick (when
    // set) every few milliseconds meanwhile.
    // wanted (when set) is asked after every tick; false ends the wait at once
    // (the sound was closed or replaced meanwhile).
    void playToEnd(int channel, const Sound& s, const std::function<void()>& tick = {},
                   const std::function<bool()>& wanted = {});
    void halt(int channel);
    bool playing(int channel) const;
    // Whether channel is playing s in particular.
    bool playing(int channel, const Sound& s) const;
    // 0..100 percent.
    void setVolume(int channel, int percent);

    // Called on the audio thread with every buffer the device is given
    // (interleaved stereo samples), for measuring the mix; empty to stop.
    void setOutputTap(std::function<void(const int16_t*, std::size_t)> tap);

  private:
    std::unique_ptr<Sound> adopt(std::vector<int16_t> samples);
    bool playStream(int channel, const std::shared_ptr<PcmStream>& stream, bool keepTime);
    void applyVolume(int channel) const;

    bool ensureOpen() const;
    mutable bool tried_ = false;
    mutable bool open_ = false;
    mutable bool silent_ = false;
    mutable QString driver_;
    QHash<int, int> volumes_;
    QHash<QString, int> channels_;
    int channelCount_ = 1; // channel 0 is speech
    mutable std::unique_ptr<MidiWorker> midi_;
    mutable std::unique_ptr<Limiter> limiter_;
    mutable Mix_Chunk* carrier_ = nullptr; // silence that a stream's channel plays under it
    mutable std::vector<int16_t> carrierSamples_;
    // The stream each channel plays, to tell when it has been played out.
    mutable QHash<int, std::shared_ptr<StreamPlayer>> players_;

    struct CachedMidi {
        qint64 size;
        QDateTime modified;
        std::shared_ptr<PcmStream> stream;
        quint64 used;
    };
    QHash<QString, CachedMidi> midiCache_;
    quint64 midiUse_ = 0;
};

} // namespace sound
