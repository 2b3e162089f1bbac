// What sound costs while the operator waits: opening a MIDI chime (rendered to
// sound right then) and an announcement's text to the first audio (reading,
// synthesis, conversion to the mixer's format). Run with SDL_AUDIODRIVER=dummy.
#include "sound/AudioDevice.h"
#include "sound/MidiRenderer.h"
#include "sound/SpeechEngine.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A two-note bell chime of 1.5 s: format 0, 1000 ticks a beat at 120 beats a minute.
QString writeChime(const QTemporaryDir& dir) {
    const unsigned char track[] = {
        0x00, 0xC0, 14,                                 // tubular bells
        0x00, 0x90, 76,   100, 0x87, 0x68, 0x80, 76, 0, // E5 for 0.5 s (1000 ticks)
        0x00, 0x90, 72,   100, 0x8F, 0x50, 0x80, 72, 0, // C5 for 1 s (2000 ticks)
        0x00, 0xFF, 0x2F, 0x00};
    QByteArray b("MThd\0\0\0\x06\0\0\0\x01\x03\xE8MTrk", 18);
    const auto n = static_cast<unsigned>(sizeof track);
    b.append(static_cast<char>(n >> 24)).append(static_cast<char>(n >> 16)).append(static_cast<char>(n >> 8));
    b.append(static_cast<char>(n));
    b.append(reinterpret_cast<const char*>(track), sizeof track);
    const QString path = dir.filePath(QStringLiteral("chime.mid"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(b);
    return path;
}

const QString Announcement =
    QStringLiteral("次は、緑ヶ丘二丁目です。お降りの方はお知らせください。運賃は２１０円です。");

void BM_OpenMidiFirst(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = writeChime(dir);
    for (auto _ : state) {
        sound::MidiRenderer renderer(sound::AudioDevice::Rate);
        benchmark::DoNotOptimize(renderer.render(path));
    }
}
BENCHMARK(BM_OpenMidiFirst)->Unit(benchmark::kMillisecond);

void BM_OpenMidi(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = writeChime(dir);
    sound::MidiRenderer renderer(sound::AudioDevice::Rate);
    renderer.render(path); // the soundfont stays loaded after the first file
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer.render(path));
}
BENCHMARK(BM_OpenMidi)->Unit(benchmark::kMillisecond);

void BM_TextToFirstAudio(benchmark::State& state) {
    sound::AudioDevice device;
    sound::SpeechEngine engine(&device);
    engine.speak(QStringLiteral("次は")); // dictionary and voice loaded
    for (auto _ : state) {
        engine.speak(Announcement);
        engine.stop();
    }
}
BENCHMARK(BM_TextToFirstAudio)->Unit(benchmark::kMillisecond);

void BM_Reading(benchmark::State& state) {
    sound::SpeechEngine engine(nullptr);
    engine.reading(QStringLiteral("次は"));
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.reading(Announcement));
}
BENCHMARK(BM_Reading)->Unit(benchmark::kMicrosecond);

} // namespace
