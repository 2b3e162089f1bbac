// The mix as it reaches the device: speech ends at silence and plays whole,
// speech under two full-scale chimes never clips while a lone sound keeps its
// level; sounds that take long to make (MIDI, long speech) are made on a
// worker and never hold the console; sound files too long to be chimes are
// refused from their header; the voice settings file takes only values in range.
#include "Fakes.h"
#include "SoundFiles.h"
#include "SpeechEngineSuite.h"
#include "sound/backends/MixerMediaControl.h"
#include "sound/engine/AudioDevice.h"
#include "sound/engine/DeviceFormat.h"
#include "sound/engine/MidiRenderer.h"
#include "sound/engine/SpeechEngine.h"
#include "sound/mdlSndAPI.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>

using sound::AudioDevice;
using sound::MixerMediaControl;
using sound::SpeechEngine;
using sound::SpeechSettings;

namespace {

const QString LongAnnouncement = QStringLiteral(
    "ご乗車ありがとうございます。このバスは、市民病院経由、北の森温泉郷行きです。次は、本町一丁目です。"
    "お降りの方は、お近くの降車ボタンでお知らせください。運賃は後払いです。整理券をお取りください。"
    "バスが完全に停まってから、席をお立ちください。走行中は大変危険ですので、席をお立ちにならないでください。"
    "優先席付近では、携帯電話の電源をお切りください。お年寄りや体の不自由な方に、席をお譲りください。"
    "両替は、停車中にお願いいたします。千円札の両替ができます。五千円札、一万円札の両替はできません。"
    "ICカードをご利用の方は、降りるときに、カード読み取り機にタッチしてください。");

// What the device is given, recorded on the audio thread.
class Recorder {
  public:
    explicit Recorder(AudioDevice& d) : device_(d) {
        device_.setOutputTap([this](const int16_t* s, std::size_t n) {
            std::lock_guard lock(mutex_);
            samples_.insert(samples_.end(), s, s + n);
        });
    }
    ~Recorder() { device_.setOutputTap({}); }
    std::vector<int16_t> take() {
        std::lock_guard lock(mutex_);
        return std::move(samples_);
    }
    void clear() {
        std::lock_guard lock(mutex_);
        samples_.clear();
    }

  private:
    AudioDevice& device_;
    std::mutex mutex_;
    std::vector<int16_t> samples_;
};

// A wave file of one tone at amplitude (of full scale) and rate, 16-bit mono.
QString toneFile(const QDir& dir, const QString& name, double amplitude, int ms, double hz) {
    const int rate = 44100;
    const int frames = rate * ms / 1000;
    QByteArray data;
    for (int i = 0; i < frames; ++i) {
        // A square wave: full scale for as long as possible.
        const double v = std::sin(2.0 * 3.14159265358979 * hz * i / rate) >= 0 ? amplitude : -amplitude;
        const auto s = static_cast<int16_t>(std::lround(v * 32767.0));
        data.append(static_cast<char>(s & 0xFF)).append(static_cast<char>((s >> 8) & 0xFF));
    }
    QByteArray b("RIFF");
    auto put32 = [&b](quint32 v) {
        for (int k = 0; k < 4; ++k)
            b.append(static_cast<char>((v >> (8 * k)) & 0xFF));
    };
    auto put16 = [&b](quint16 v) { b.append(static_cast<char>(v & 0xFF)).append(static_cast<char>(v >> 8)); };
    put32(36 + static_cast<quint32>(data.size()));
    b.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    b.append("data");
    put32(static_cast<quint32>(data.size()));
    b.append(data);
    const QString path = dir.filePath(name);
    sound_test::writeText(path, b);
    return path;
}

// A wave header of 8 kHz mono 8-bit that announces dataBytes of sound; the
// file is made that long without writing it (a sparse file).
QString hugeWave(const QDir& dir, qint64 dataBytes) {
    QByteArray b("RIFF");
    auto put32 = [&b](quint32 v) {
        for (int k = 0; k < 4; ++k)
            b.append(static_cast<char>((v >> (8 * k)) & 0xFF));
    };
    auto put16 = [&b](quint16 v) { b.append(static_cast<char>(v & 0xFF)).append(static_cast<char>(v >> 8)); };
    put32(static_cast<quint32>(36 + dataBytes));
    b.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(8000);
    put16(1);
    put16(8);
    b.append("data");
    put32(static_cast<quint32>(dataBytes));
    const QString path = dir.filePath(QStringLiteral("huge.wav"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(b);
        f.resize(b.size() + dataBytes);
    }
    return path;
}

int peakOf(const std::vector<int16_t>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    int p = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i)
        p = std::max(p, std::abs(static_cast<int>(s[i])));
    return p;
}

class MixTest : public testing_support::SpeechEngineSuite<MixTest> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(device->isOpen());
        ASSERT_TRUE(engine->available());
        engine->setSettings(SpeechSettings{});
    }
    static QString open(const QString& path, const QString& alias, const char* type = "waveaudio") {
        return QStringLiteral("open \"") + path + QStringLiteral("\" type ") + QLatin1String(type) +
               QStringLiteral(" alias ") + alias + QStringLiteral(" wait");
    }

    QTemporaryDir tmp;
    QDir dir{tmp.path()};
};

} // namespace

TEST_F(MixTest, AnUtteranceEndsAtSilenceAndPlaysWhole) {
    for (const QString& text : {QStringLiteral("次は、終点です。"), QStringLiteral("発車します"),
                                QStringLiteral("お降りの方は、お知らせください。")}) {
        SCOPED_TRACE(text.toStdString());
        const auto voice = engine->synthesize(text);
        ASSERT_TRUE(voice.has_value());
        const std::vector<int16_t> played = engine->renderForDevice(text);
        const std::size_t frames = played.size() / 2;
        // All of it: the converter's last buffer (1,024 frames) is not lost. The
        // voice itself varies by a few frames from one synthesis to the next.
        const double expected = static_cast<double>(voice->frames()) * AudioDevice::Rate / voice->rate;
        EXPECT_NEAR(static_cast<double>(frames), expected, 100.0);
        // The last 5 ms fade to silence: under -40 dBFS, and the very end at nothing.
        const std::size_t last5ms = AudioDevice::Rate * 5 / 1000;
        const int tail = peakOf(played, (frames - last5ms) * 2);
        std::printf("last 5 ms of \"%s\": peak %d (%.1f dBFS)\n", qPrintable(text), tail,
                    20.0 * std::log10(std::max(tail, 1) / 32768.0));
        EXPECT_LT(tail, 328);
        EXPECT_LE(std::abs(played[played.size() - 1]), 4);
        EXPECT_GT(peakOf(played), 8000);
    }
}

TEST_F(MixTest, ConversionToTheMixersFormatKeepsEveryFrameToTheEnd) {
    // A tone at the voice's rate, handed over in the voice's uneven pieces.
    const int rate = 22050;
    std::vector<int16_t> in(rate * 2 / 3);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] =
            static_cast<int16_t>(std::lround(12000 * std::sin(2.0 * 3.14159265358979 * 440.0 * i / rate)));
    sound::DeviceFormat convert(sound::DeviceFormat::Sample::S16, 1, rate);
    ASSERT_TRUE(convert.ok());
    std::vector<int16_t> out;
    for (std::size_t at = 0; at < in.size();) {
        const std::size_t n = std::min<std::size_t>(in.size() - at, 997);
        ASSERT_TRUE(convert.put(in.data() + at, n * sizeof(int16_t), out));
        at += n;
    }
    ASSERT_TRUE(convert.finish(out));
    EXPECT_EQ(out.size() / 2, in.size() * AudioDevice::Rate / rate);
    // The tone goes on to the last 5 ms: nothing was cut and nothing silent added.
    const std::size_t last5ms = AudioDevice::Rate * 5 / 1000;
    EXPECT_GT(peakOf(out, out.size() - last5ms * 2), 11000);
}

TEST_F(MixTest, SpeechUnderTwoFullScaleChimesNeverClipsAndALoneSoundKeepsItsLevel) {
    MixerMediaControl media(*device);
    Recorder rec(*device);
    // A lone tone at half scale comes out at half scale.
    media.sendString(open(toneFile(dir, QStringLiteral("half.wav"), 0.5, 400, 441.0), QStringLiteral("H")));
    rec.clear();
    media.sendString(QStringLiteral("play H from 0 wait"));
    const std::vector<int16_t> lone = rec.take();
    EXPECT_NEAR(peakOf(lone), 16384, 16384 * 0.03);

    // The loudest voice and two full-scale chimes at once.
    media.sendString(open(toneFile(dir, QStringLiteral("a.wav"), 1.0, 1200, 523.0), QStringLiteral("A")));
    media.sendString(open(toneFile(dir, QStringLiteral("b.wav"), 1.0, 1200, 659.0), QStringLiteral("B")));
    rec.clear();
    ASSERT_TRUE(engine->speak(LongAnnouncement));
    QThread::msleep(150); // the voice is well under way
    media.sendString(QStringLiteral("play A from 0"));
    media.sendString(QStringLiteral("play B from 0"));
    QThread::msleep(1100);
    engine->stop();
    const std::vector<int16_t> mix = rec.take();
    ASSERT_GT(mix.size(), static_cast<std::size_t>(AudioDevice::Rate));
    const int peak = peakOf(mix);
    int clipped = 0;
    for (int16_t s : mix)
        clipped += s >= 32767 || s <= -32767;
    std::printf("loudest mix: peak %d (%.2f dBFS), %d clipped samples\n", peak,
                20.0 * std::log10(peak / 32768.0), clipped);
    EXPECT_EQ(clipped, 0);
    EXPECT_LE(peak, static_cast<int>(32768 * std::pow(10.0, AudioDevice::CeilingDbfs / 20.0)) + 1);
    EXPECT_GT(peak, 32768 / 2); // the chimes were there, loud
}

TEST_F(MixTest, ALongMidiAsTheKeypadSoundNeverHoldsTheConsole) {
    // Three minutes of notes: rendering it takes seconds.
    std::vector<sound_test::Note> notes;
    for (int i = 0; i < 360; ++i)
        notes.push_back({i * 500, 450, 60 + i % 24, 0});
    const QString song = dir.filePath(QStringLiteral("song.mid"));
    sound_test::writeMidi(song, notes);
    MixerMediaControl media(*device);
    testing_support::TestServices services;
    platform::Services through;
    through.media = &media;
    platform::ServicesScope scope(through);
    const QString alias = QStringLiteral("MFD-3010S1");
    const int channel = media.channel(alias);
    QElapsedTimer t;
    qint64 slowest = 0;
    for (int key = 0; key < 6; ++key) {
        // A keypad press plays the keypad sound as the console does.
        t.start();
        sound::PlaySoundFile(song, QStringLiteral("S1"), 0, 0);
        slowest = std::max(slowest, t.elapsed());
        EXPECT_TRUE(media.isOpen(alias));
        QThread::msleep(40);
    }
    std::printf("slowest keypad press with a 3-minute MIDI: %lld ms\n", static_cast<long long>(slowest));
    // A press takes about a millisecond; rendering on the interface thread held
    // each one for seconds. The margin is for a test machine busy with other
    // tests, which can keep any thread waiting for tens of milliseconds.
    EXPECT_LT(slowest, 500);
    // It plays from the first part while the rest is rendered, rendered once for
    // all the presses (a busy machine may take a while for that first part).
    EXPECT_TRUE(device->playing(channel, *media.sound(alias)));
    QElapsedTimer first;
    first.start();
    while (media.sound(alias)->frames() == 0 && first.elapsed() < 10000)
        QThread::msleep(5);
    EXPECT_GT(media.sound(alias)->frames(), 0u);
    EXPECT_FALSE(media.sound(alias)->complete());
    // Stopping and closing while it renders is safe, and so is a device going away.
    sound::CloseAllSounds();
    EXPECT_FALSE(device->playing(channel));
    {
        AudioDevice other;
        MixerMediaControl m(other);
        m.sendString(open(song, QStringLiteral("X"), "sequencer"));
        m.sendString(QStringLiteral("play X from 0"));
        QThread::msleep(30);
    }
}

TEST_F(MixTest, ARenderedMidiIsKeptForTheSameFileAndMadeAgainWhenTheFileChanges) {
    const QString chime = dir.filePath(QStringLiteral("chime.mid"));
    sound_test::writeMidi(chime, {{0, 250, 76}});
    MixerMediaControl media(*device);
    media.sendString(open(chime, QStringLiteral("S2"), "sequencer"));
    ASSERT_TRUE(media.sound(QStringLiteral("S2"))->waitComplete(10000));
    const double first = media.sound(QStringLiteral("S2"))->durationMs();
    media.sendString(QStringLiteral("close S2"));
    // Opened again: there at once, whole.
    media.sendString(open(chime, QStringLiteral("S2"), "sequencer"));
    EXPECT_TRUE(media.sound(QStringLiteral("S2"))->complete());
    EXPECT_DOUBLE_EQ(media.sound(QStringLiteral("S2"))->durationMs(), first);
    media.sendString(QStringLiteral("close S2"));
    // Another tune under the same name is rendered anew.
    sound_test::writeMidi(chime, {{0, 250, 76}, {250, 750, 72}});
    media.sendString(open(chime, QStringLiteral("S2"), "sequencer"));
    ASSERT_TRUE(media.sound(QStringLiteral("S2"))->waitComplete(10000));
    EXPECT_NEAR(media.sound(QStringLiteral("S2"))->durationMs(), 1000.0 + sound::MidiRenderer::ReleaseMs,
                5.0);
    // A play that waits lasts the sound.
    QElapsedTimer t;
    t.start();
    media.sendString(QStringLiteral("play S2 from 0 wait"));
    EXPECT_GE(t.elapsed(), 1000 + sound::MidiRenderer::ReleaseMs - 5);
    EXPECT_LT(t.elapsed(), 1000 + sound::MidiRenderer::ReleaseMs + 1000);
}

TEST_F(MixTest, SoundFilesTooLongForAChimeAreRefusedFromTheirHeader) {
    MixerMediaControl media(*device);
    // 1 GB of 8 kHz mono 8-bit sound: 37 hours.
    QElapsedTimer t;
    t.start();
    media.sendString(open(hugeWave(dir, 1000LL * 1000 * 1000), QStringLiteral("S1")));
    EXPECT_FALSE(media.isOpen(QStringLiteral("S1")));
    media.sendString(QStringLiteral("play S1 from 0 wait"));
    EXPECT_FALSE(device->playing(media.channel(QStringLiteral("S1"))));
    EXPECT_LT(t.elapsed(), 1000); // nothing was read
    // Just over the cap is refused, a long one under it is converted whole.
    const qint64 cap = 8000LL * AudioDevice::MaxSoundMs / 1000;
    media.sendString(open(hugeWave(dir, cap + 8000), QStringLiteral("S1")));
    EXPECT_FALSE(media.isOpen(QStringLiteral("S1")));
    media.sendString(open(hugeWave(dir, 8000LL * 120), QStringLiteral("S1")));
    ASSERT_TRUE(media.isOpen(QStringLiteral("S1")));
    EXPECT_EQ(media.sound(QStringLiteral("S1"))->frames(), static_cast<std::size_t>(AudioDevice::Rate) * 120);
    media.sendString(QStringLiteral("close S1"));
    // A tone converted a piece at a time is the same tone, to the last frame.
    media.sendString(open(toneFile(dir, QStringLiteral("t.wav"), 0.25, 3000, 440.0), QStringLiteral("S1")));
    ASSERT_TRUE(media.isOpen(QStringLiteral("S1")));
    EXPECT_EQ(media.sound(QStringLiteral("S1"))->frames(), static_cast<std::size_t>(AudioDevice::Rate) * 3);
}

TEST_F(MixTest, LongSpeechStartsAtOnceAndStopsSafelyWhileItIsMade) {
    // The reading is made here, the sound on the worker.
    ASSERT_TRUE(engine->speak(LongAnnouncement));
    EXPECT_TRUE(engine->speaking());
    engine->stop();
    EXPECT_FALSE(engine->speaking());
    // Speaking again at once, twice over, then going away mid-speech.
    ASSERT_TRUE(engine->speak(LongAnnouncement));
    ASSERT_TRUE(engine->speak(QStringLiteral("次は、終点です。")));
    QElapsedTimer t;
    t.start();
    while (engine->framesMade() == 0 && t.elapsed() < 2000)
        QThread::msleep(1);
    EXPECT_GT(engine->framesMade(), 0u);
    EXPECT_EQ(engine->status(), 0);
    {
        SpeechEngine shortLived(device);
        ASSERT_TRUE(shortLived.speak(LongAnnouncement));
    }
    EXPECT_FALSE(device->playing(device->speechChannel()));
}

TEST(VoiceSettingsFile, AValueOutOfRangeIsTreatedLikeANonNumber) {
    QTemporaryDir tmp;
    const QString file = QDir(tmp.path()).filePath(QStringLiteral("MFD-3010.voice"));
    sound_test::writeText(file, "rate=9999\npitch=-5\nvolume=60\n");
    SpeechEngine e(nullptr);
    ASSERT_TRUE(e.loadSettings(file));
    SpeechSettings expected;
    expected.volume = 60;
    EXPECT_EQ(e.settings(), expected);
    sound_test::writeText(file, "rate=80\npitch=100\nvolume=-5\n");
    SpeechEngine f(nullptr);
    ASSERT_TRUE(f.loadSettings(file));
    EXPECT_EQ(f.settings().rate, 80);
    EXPECT_EQ(f.settings().pitch, 100);
    EXPECT_EQ(f.settings().volume, SpeechSettings::DefaultVolume);
    // A pipe in its place is never waited on.
    const QString fifo = QDir(tmp.path()).filePath(QStringLiteral("fifo.voice"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    SpeechEngine g(nullptr);
    EXPECT_FALSE(g.loadSettings(fifo));
    EXPECT_EQ(g.settings(), SpeechSettings{});
}
