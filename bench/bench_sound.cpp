// What sound costs while the operator waits: opening a MIDI chime (rendered to
// sound right then) and an announcement's text to the first audio (reading,
// synthesis, conversion to the mixer's format). Run with SDL_AUDIODRIVER=dummy.
#include "sound/engine/AudioDevice.h"
#include "sound/engine/MidiRenderer.h"
#include "sound/engine/SpeechEngine.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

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

// About 350 characters: the longest announcements a route has.
const QString LongAnnouncement = QStringLiteral(
    "ご乗車ありがとうございます。このバスは、市民病院経由、北の森温泉郷行きです。次は、本町一丁目です。"
    "お降りの方は、お近くの降車ボタンでお知らせください。運賃は後払いです。整理券をお取りください。"
    "バスが完全に停まってから、席をお立ちください。走行中は大変危険ですので、席をお立ちにならないでください。"
    "優先席付近では、携帯電話の電源をお切りください。お年寄りや体の不自由な方に、席をお譲りください。"
    "両替は、停車中にお願いいたします。千円札の両替ができます。五千円札、一万円札の両替はできません。"
    "ICカードをご利用の方は、降りるときに、カード読み取り機にタッチしてください。お忘れ物のないよう、"
    "ご注意ください。この先、揺れますのでご注意ください。発車します。次は、"
    "本日もご利用いただき、ありがとうございました。");

// From the speak to the first sound the channel can play: the reading on the
// interface thread, then the voice's first piece made and converted on the
// worker. The speak itself returns before that (see the counter "speak_ms").
void textToFirstAudio(benchmark::State& state, const QString& text) {
    sound::AudioDevice device;
    sound::SpeechEngine engine(&device);
    engine.speak(QStringLiteral("次は")); // dictionary and voice loaded
    engine.stop();
    double speakMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.speak(text);
        speakMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        while (engine.framesMade() == 0)
            std::this_thread::yield();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        engine.stop();
    }
    state.counters["characters"] = static_cast<double>(text.size());
    state.counters["speak_ms"] = benchmark::Counter(speakMs / static_cast<double>(state.iterations()));
}

void BM_TextToFirstAudio(benchmark::State& state) {
    textToFirstAudio(state, Announcement);
}
BENCHMARK(BM_TextToFirstAudio)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TextToFirstAudio350(benchmark::State& state) {
    textToFirstAudio(state, LongAnnouncement);
}
BENCHMARK(BM_TextToFirstAudio350)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole of a long announcement made, for comparison: what the interface
// thread used to wait for before the first sound.
void BM_SynthesizeWhole350(benchmark::State& state) {
    sound::SpeechEngine engine(nullptr);
    engine.synthesize(QStringLiteral("次は"));
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.synthesize(LongAnnouncement));
}
BENCHMARK(BM_SynthesizeWhole350)->Unit(benchmark::kMillisecond);

// Opening a long MIDI file as the keypad sound: it renders on a worker, so
// the open returns at once.
void BM_OpenLongMidi(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = writeChime(dir);
    sound::AudioDevice device;
    for (auto _ : state) {
        auto s = device.loadMidi(path);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_OpenLongMidi)->Unit(benchmark::kMicrosecond);

void BM_Reading(benchmark::State& state) {
    sound::SpeechEngine engine(nullptr);
    engine.reading(QStringLiteral("次は"));
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.reading(Announcement));
}
BENCHMARK(BM_Reading)->Unit(benchmark::kMicrosecond);

} // namespace
