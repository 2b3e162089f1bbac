// MIDI files become sound when they are opened: the sound lasts as long as the
// track plus a short release, however long the instruments would ring on.
#include "sound/engine/MidiRenderer.h"
#include "SoundFiles.h"
#include "sound/backends/MixerMediaControl.h"
#include "sound/engine/AudioDevice.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using sound::MidiRenderer;
using sound_test::Note;

namespace {

constexpr int Rate = 44100;

// The track's end is found within a millisecond and one render step of 64 frames.
constexpr std::size_t Slack = 44 + 64 + 64;

std::size_t framesAt(int ms) {
    return static_cast<std::size_t>(Rate) * static_cast<std::size_t>(ms) / 1000;
}

class MidiTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { renderer = new MidiRenderer(Rate); }
    static void TearDownTestSuite() {
        delete renderer;
        renderer = nullptr;
    }
    QString midi(const QString& name, const std::vector<Note>& notes, int endMs = 0) {
        const QString path = QDir(tmp.path()).filePath(name);
        sound_test::writeMidi(path, notes, endMs);
        return path;
    }
    static MidiRenderer* renderer;
    QTemporaryDir tmp;
};

MidiRenderer* MidiTest::renderer = nullptr;

} // namespace

TEST_F(MidiTest, ABellEndsWithTheTrackPlusTheRelease) {
    // A tubular bell struck for half a second would ring for seconds.
    const auto pcm = renderer->render(midi(QStringLiteral("bell.mid"), {{0, 500}}));
    ASSERT_TRUE(pcm.has_value());
    EXPECT_EQ(pcm->rate, Rate);
    EXPECT_EQ(pcm->channels, 2);
    EXPECT_GE(pcm->frames(), framesAt(500 + MidiRenderer::ReleaseMs));
    EXPECT_LE(pcm->frames(), framesAt(500 + MidiRenderer::ReleaseMs) + Slack);
    const std::size_t frames = pcm->frames();
    const int16_t* s = pcm->samples.data();
    const int struck = sound_test::peak(s, frames, 2, 0, framesAt(500));
    EXPECT_GT(struck, 3000) << "the bell is heard";
    // The release fades out: the bell still rings as it starts, and the very end is silence.
    EXPECT_GT(sound_test::peak(s, frames, 2, framesAt(500), framesAt(550)), struck / 10);
    EXPECT_LT(sound_test::peak(s, frames, 2, frames - framesAt(10), frames), struck / 50);
}

TEST_F(MidiTest, ARestAtTheEndOfTheTrackBelongsToTheTrack) {
    const auto pcm =
        renderer->render(midi(QStringLiteral("rest.mid"), {{0, 200, 60, 0}, {200, 200, 64, 0}}, 1000));
    ASSERT_TRUE(pcm.has_value());
    EXPECT_GE(pcm->frames(), framesAt(1000 + MidiRenderer::ReleaseMs));
    EXPECT_LE(pcm->frames(), framesAt(1000 + MidiRenderer::ReleaseMs) + Slack);
    EXPECT_GT(sound_test::peak(pcm->samples.data(), pcm->frames(), 2, framesAt(200), framesAt(400)), 2000);
}

TEST_F(MidiTest, TheReleaseFadesWithoutAStep) {
    // Bells struck to the very end of the track, ringing loudly into the release.
    const auto pcm =
        renderer->render(midi(QStringLiteral("ring.mid"), {{0, 400, 76, 14}, {400, 600, 72, 14}}));
    ASSERT_TRUE(pcm.has_value());
    const std::size_t frames = pcm->frames(), window = framesAt(5);
    const std::size_t releaseStart = frames - framesAt(MidiRenderer::ReleaseMs);
    int previous = sound_test::peak(pcm->samples.data(), frames, 2, releaseStart - window, releaseStart);
    ASSERT_GT(previous, 300);
    for (std::size_t at = releaseStart; at + window <= frames; at += window) {
        const int level = sound_test::peak(pcm->samples.data(), frames, 2, at, at + window);
        // Down by no more than 12 dB from one 5 ms to the next while it is still audible.
        if (previous > 30) {
            EXPECT_GE(level, previous / 4) << "at " << (at - releaseStart) * 1000 / Rate << " ms";
        }
        previous = level;
    }
}

TEST_F(MidiTest, WhatIsNotMidiGivesNoSound) {
    const QDir dir(tmp.path());
    sound_test::writeText(dir.filePath(QStringLiteral("text.mid")), "hello");
    sound_test::writeText(dir.filePath(QStringLiteral("empty.mid")), "");
    sound_test::writeText(dir.filePath(QStringLiteral("header.mid")), "MThd but no tracks");
    sound_test::writeWav(dir.filePath(QStringLiteral("wave.mid")), 200);
    for (const char* name : {"text.mid", "empty.mid", "header.mid", "wave.mid", "absent.mid"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(renderer->render(dir.filePath(QLatin1String(name))).has_value());
    }
    // A file that is a folder.
    dir.mkdir(QStringLiteral("folder.mid"));
    EXPECT_FALSE(renderer->render(dir.filePath(QStringLiteral("folder.mid"))).has_value());
}

TEST_F(MidiTest, AMissingSoundfontGivesNoSound) {
    MidiRenderer without(Rate, QDir(tmp.path()).filePath(QStringLiteral("none.sf2")));
    EXPECT_FALSE(without.render(midi(QStringLiteral("bell.mid"), {{0, 100}})).has_value());
}

TEST(MidiOnTheDevice, OpeningAMidiFileAsSequencerLoadsTheRenderedSound) {
    QTemporaryDir tmp;
    const QString path = QDir(tmp.path()).filePath(QStringLiteral("chime.mid"));
    sound_test::writeMidi(path, {{0, 250, 76}, {250, 250, 72}});
    sound::AudioDevice device;
    sound::MixerMediaControl media(device);
    media.sendString(QStringLiteral("open \"") + path + QStringLiteral("\" type sequencer alias S3 wait"));
    ASSERT_TRUE(media.isOpen(QStringLiteral("S3")));
    // Opening returns at once; the rendering goes on beside it.
    ASSERT_TRUE(media.sound(QStringLiteral("S3"))->waitComplete(10000));
    EXPECT_NEAR(media.sound(QStringLiteral("S3"))->durationMs(), 500.0 + MidiRenderer::ReleaseMs, 5.0);
    media.sendString(QStringLiteral("play S3 from 0 wait"));
    EXPECT_FALSE(device.playing(media.channel(QStringLiteral("S3"))));
    // The same file opened as a wave is not a wave.
    media.sendString(QStringLiteral("open \"") + path + QStringLiteral("\" type waveaudio alias S2 wait"));
    EXPECT_FALSE(media.isOpen(QStringLiteral("S2")));
}
