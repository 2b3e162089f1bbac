#pragma once
// Small sound files made by the tests themselves: a sine-tone WAV and a MIDI
// file of a few notes.
#include "sound/engine/Pcm.h"

#include <QString>
#include <vector>

namespace sound_test {

// A 16-bit mono sine tone of ms milliseconds.
void writeWav(const QString& path, int ms, int rate = 22050, double hz = 660.0);

struct Note {
    int startMs;
    int lengthMs;
    int key = 72;
    int program = 14; // tubular bells: they ring long after the key is released
};
// Format 0 at 120 beats a minute and 1000 ticks a beat (one tick = 0.5 ms);
// the track ends endMs after its start (at the last note's end when 0).
void writeMidi(const QString& path, const std::vector<Note>& notes, int endMs = 0);

void writeText(const QString& path, const QByteArray& bytes);

// Peak of |sample| over [fromFrame, toFrame) of interleaved samples (all channels).
int peak(const int16_t* samples, std::size_t frames, int channels, std::size_t fromFrame,
         std::size_t toFrame);
double rms(const int16_t* samples, std::size_t frames, int channels);

} // namespace sound_test
