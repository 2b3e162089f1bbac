#pragma once
// Renders a standard MIDI file to PCM with FluidSynth and a General MIDI
// soundfont. The sound ends with the track: after the track's last event every
// note is released and the sound fades out over a short release, so a bell
// does not ring on for seconds after the tune is over.
#include "sound/engine/Pcm.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace sound {

class MidiRenderer {
  public:
    static constexpr int ReleaseMs = 300;
    static constexpr double Gain = 0.6;
    // Longest tune rendered; anything longer is cut there.
    static constexpr int MaxLengthMs = 10 * 60 * 1000;
    // Largest MIDI file read: a chime is a few kilobytes, a whole song some hundreds.
    static constexpr qint64 MaxMidiFileBytes = 16LL * 1024 * 1024;

    explicit MidiRenderer(int sampleRate, QString soundfont = defaultSoundfont());
    ~MidiRenderer();
    MidiRenderer(const MidiRenderer&) = delete;
    MidiRenderer& operator=(const MidiRenderer&) = delete;

    static QString defaultSoundfont();

    // Stereo PCM at the renderer's rate; nothing when the file is not MIDI or
    // the soundfont could not be loaded.
    std::optional<Pcm> render(const QString& path);
    // The same, a piece at a time: sink gets stereo frames as they are made and
    // returns false to stop (the rest is not made). False when nothing could be
    // made at all.
    using Sink = std::function<bool(const int16_t* stereo, std::size_t frames)>;
    bool render(const QString& path, const Sink& sink);

  private:
    struct Synth;
    Synth* synth();

    int rate_;
    QString soundfont_;
    std::unique_ptr<Synth> synth_;
    bool failed_ = false;
};

} // namespace sound
