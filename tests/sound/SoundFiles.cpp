/*
 * Writes small sound files for the tests and measures the loudness of samples. The wave and MIDI
 * writers each build the whole file in memory from the byte helpers, because the headers need the
 * size of the data, and then hand it to writeText. Wave fields are little-endian and MIDI fields
 * big-endian, so the helpers must not be mixed. peak and rms work on interleaved 16-bit samples.
 */
#include "SoundFiles.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace sound_test {

namespace {

void put16(QByteArray& b, uint16_t v) {
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>(v >> 8));
}
void put32(QByteArray& b, uint32_t v) {
    put16(b, static_cast<uint16_t>(v & 0xFFFF));
    put16(b, static_cast<uint16_t>(v >> 16));
}
void put32be(QByteArray& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        b.append(static_cast<char>((v >> s) & 0xFF));
}
// Writes a MIDI variable-length number: seven bits a byte, highest group first, with the top bit
// set on all but the last. The groups come out lowest first, so they are buffered and reversed;
// 600 gives 0x84 0x58. Five bytes hold any 32-bit value.
void varLength(QByteArray& b, uint32_t v) {
    char bytes[5];
    int n = 0;
    bytes[n++] = static_cast<char>(v & 0x7F);
    while (v >>= 7)
        bytes[n++] = static_cast<char>(0x80 | (v & 0x7F));
    while (n)
        b.append(bytes[--n]);
}

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values)
        b.append(static_cast<char>(v));
    return b;
}

} // namespace

// Opened without text mode, so line endings and binary data are written unchanged.
void writeText(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(bytes);
}

void writeWav(const QString& path, int ms, int rate, double hz) {
    // Multiplied in 64 bits because rate times ms can pass the int range. At a rate of 22050, 300
    // ms give 6615 frames.
    const uint32_t frames = static_cast<uint32_t>(static_cast<int64_t>(rate) * ms / 1000);
    QByteArray data;
    for (uint32_t i = 0; i < frames; ++i)
        put16(data, static_cast<uint16_t>(static_cast<int16_t>(
                        std::lround(12000.0 * std::sin(2.0 * std::numbers::pi * hz * i / rate)))));
    QByteArray b("RIFF");
    // The 36 bytes are what follows this field before the samples: 4 for WAVE, 24 for the fmt
    // chunk and 8 for the data header.
    put32(b, 36 + static_cast<uint32_t>(data.size()));
    b.append("WAVEfmt ");
    put32(b, 16);
    put16(b, 1); // PCM
    put16(b, 1); // mono
    put32(b, static_cast<uint32_t>(rate));
    put32(b, static_cast<uint32_t>(rate) * 2);
    put16(b, 2);
    put16(b, 16);
    b.append("data");
    put32(b, static_cast<uint32_t>(data.size()));
    b.append(data);
    writeText(path, b);
}

void writeMidi(const QString& path, const std::vector<Note>& notes, int endMs) {
    struct Event {
        uint32_t tick;
        QByteArray bytes;
    };
    std::vector<Event> events;
    for (const Note& n : notes) {
        // Two ticks make a millisecond: the header sets 1000 ticks to a quarter note, which lasts
        // 500 ms at MIDI's default tempo.
        const auto start = static_cast<uint32_t>(n.startMs * 2);
        const auto end = static_cast<uint32_t>((n.startMs + n.lengthMs) * 2);
        events.push_back({start, bytes({0xC0, n.program})});
        events.push_back({start, bytes({0x90, n.key, 100})});
        events.push_back({end, bytes({0x80, n.key, 0})});
        // Never ends before the last note, so the final delta time below cannot go negative.
        endMs = std::max(endMs, n.startMs + n.lengthMs);
    }
    // Has to be stable: a note's program change shares its tick with the note-on and must stay
    // ahead of it.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick < b.tick; });
    QByteArray track;
    uint32_t now = 0;
    for (const Event& e : events) {
        varLength(track, e.tick - now);
        now = e.tick;
        track.append(e.bytes);
    }
    varLength(track, static_cast<uint32_t>(endMs * 2) - now);
    track.append(bytes({0xFF, 0x2F, 0x00}));

    QByteArray b("MThd");
    put32be(b, 6);
    // Format 0 with one track.
    b.append(bytes({0, 0, 0, 1}));
    b.append(static_cast<char>(1000 >> 8));
    b.append(static_cast<char>(1000 & 0xFF));
    b.append("MTrk");
    put32be(b, static_cast<uint32_t>(track.size()));
    b.append(track);
    writeText(path, b);
}

int peak(const int16_t* samples, std::size_t frames, int channels, std::size_t fromFrame,
         std::size_t toFrame) {
    int p = 0;
    // Clamped to the buffer; an empty range gives 0.
    toFrame = std::min(toFrame, frames);
    for (std::size_t i = fromFrame * static_cast<std::size_t>(channels);
         i < toFrame * static_cast<std::size_t>(channels); ++i)
        p = std::max(p, std::abs(static_cast<int>(samples[i])));
    return p;
}

double rms(const int16_t* samples, std::size_t frames, int channels) {
    const std::size_t n = frames * static_cast<std::size_t>(channels);
    if (n == 0) return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(n));
}

} // namespace sound_test
