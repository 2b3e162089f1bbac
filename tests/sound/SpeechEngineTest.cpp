// The voice: synthesis to sound, speaking on the speech channel beside the
// chimes, stopping, the settings and their file, and the adjustment dialog.
#include "sound/engine/SpeechEngine.h"
#include "Fakes.h"
#include "SoundFiles.h"
#include "SpeechEngineSuite.h"
#include "sound/SoundModule.h"
#include "sound/backends/MixerMediaControl.h"
#include "sound/backends/RealBackends.h"
#include "sound/backends/SpeechDialog.h"
#include "sound/engine/AudioDevice.h"

#include <QDir>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using sound::AudioDevice;
using sound::SpeechEngine;
using sound::SpeechSettings;

namespace {

// Each test starts from default settings, whatever values the engine held before. The engine and
// the device come from the suite base class.
class SpeechTest : public testing_support::SpeechEngineSuite<SpeechTest> {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use
        // an engine that is not available.
        ASSERT_TRUE(engine->available());
        engine->setSettings(SpeechSettings{});
    }
};

} // namespace

TEST_F(SpeechTest, ASentenceBecomesAudibleSpeech) {
    const auto pcm = engine->synthesize(QStringLiteral("次は、緑ヶ丘です。お降りの方はお知らせください。"));
    // Fatal, because the lines below dereference the optional.
    ASSERT_TRUE(pcm.has_value());
    EXPECT_EQ(pcm->channels, 1);
    EXPECT_GT(pcm->rate, 8000);
    // Some twenty morae take well over a second to say.
    EXPECT_GT(pcm->durationMs(), 1500.0);
    // Samples are 16-bit, so 8000 is about a quarter of full scale. The rms check beside it rules
    // out a near-silent sound with one loud click.
    EXPECT_GT(sound_test::peak(pcm->samples.data(), pcm->frames(), 1, 0, pcm->frames()), 8000);
    EXPECT_GT(sound_test::rms(pcm->samples.data(), pcm->frames(), 1), 1000.0);
    // Speech all the way through, not a burst at the start: every half of it is voiced.
    const std::size_t half = pcm->frames() / 2;
    EXPECT_GT(sound_test::rms(pcm->samples.data(), half, 1), 1000.0);
    // Adding half to the pointer skips half the frames only because the sound is mono, with one
    // sample to a frame. With an odd count the second part takes the extra frame: 5 frames split
    // into 2 and 3.
    EXPECT_GT(sound_test::rms(pcm->samples.data() + half, pcm->frames() - half, 1), 500.0);
}

TEST_F(SpeechTest, AFasterRateSaysTheSameInLessTime) {
    const QString text = QStringLiteral("運賃は後払いです。");
    // Synthesized before the rate changes; after setSettings both sounds would be made at 350 and
    // come out equally long.
    const auto normal = engine->synthesize(text);
    SpeechSettings fast;
    fast.rate = 350;
    engine->setSettings(fast);
    const auto quick = engine->synthesize(text);
    ASSERT_TRUE(normal && quick);
    // The limit is relative, so it does not depend on the voice's own pace: if the normal sound
    // lasts 1200 ms, the quick one must stay under 900 ms.
    EXPECT_LT(quick->durationMs(), normal->durationMs() * 0.75);
}

TEST_F(SpeechTest, SpeakingGoesOnBesideAChimeUntilStopped) {
    QTemporaryDir tmp;
    const QString chime = QDir(tmp.path()).filePath(QStringLiteral("chime.wav"));
    // Five seconds, so that the chime is still sounding at the last check below. A short one could
    // end by itself and look as if stop() had cut it.
    sound_test::writeWav(chime, 5000);
    // The media control plays on the same device as the engine, which is what lets the test
    // compare the speech channel with the chime's channel.
    sound::MixerMediaControl media(*device);
    media.sendString(QStringLiteral("open \"") + chime +
                     QStringLiteral("\" type waveaudio alias MFD-3010S3 wait"));
    // Without a trailing "wait" the command returns while the chime plays, and the speech can
    // start on top of it.
    media.sendString(QStringLiteral("play MFD-3010S3 from 0"));

    EXPECT_TRUE(engine->speak(QStringLiteral("次は、終点です。")));
    EXPECT_EQ(engine->status(), 0);
    EXPECT_TRUE(engine->speaking());
    EXPECT_TRUE(device->playing(device->speechChannel()));
    EXPECT_TRUE(device->playing(media.channel(QStringLiteral("MFD-3010S3")))) << "the chime goes on";

    // A new text replaces the one being said.
    EXPECT_TRUE(engine->speak(QStringLiteral("発車します。")));
    EXPECT_TRUE(engine->speaking());
    engine->stop();
    EXPECT_FALSE(engine->speaking());
    // Stopping is checked at the engine and at the device, and the chime's channel must stay
    // untouched by it.
    EXPECT_FALSE(device->playing(device->speechChannel()));
    EXPECT_TRUE(device->playing(media.channel(QStringLiteral("MFD-3010S3"))));

    // Nothing to say is not a failure, and says nothing.
    EXPECT_TRUE(engine->speak(QStringLiteral("★")));
    EXPECT_EQ(engine->status(), 0);
    EXPECT_FALSE(engine->speaking());
}

TEST_F(SpeechTest, SettingsAreKeptInRangeAndInTheirOwnFile) {
    // Values out of range are not refused but come back as the nearest limit: 1000 becomes
    // MaxRate, -5 becomes MinPitch and 250 becomes MaxVolume.
    SpeechSettings wild;
    wild.rate = 1000;
    wild.pitch = -5;
    wild.volume = 250;
    engine->setSettings(wild);
    EXPECT_EQ(engine->settings().rate, SpeechSettings::MaxRate);
    EXPECT_EQ(engine->settings().pitch, SpeechSettings::MinPitch);
    EXPECT_EQ(engine->settings().volume, SpeechSettings::MaxVolume);

    QTemporaryDir tmp;
    const QString file = QDir(tmp.path()).filePath(QStringLiteral("MFD-3010.voice"));
    SpeechSettings mine;
    mine.rate = 210;
    mine.pitch = 62;
    mine.volume = 70;
    engine->setSettings(mine);
    ASSERT_TRUE(engine->saveSettings(file));

    // A separate engine has never been given these values, so they can only have come from the
    // file. Settings need no audio device, hence the null.
    SpeechEngine other(nullptr);
    ASSERT_TRUE(other.loadSettings(file));
    EXPECT_EQ(other.settings(), mine);

    // A damaged file changes only what it states readably; a missing file nothing.
    sound_test::writeText(file, "rate=abc\npitch=30\nnonsense\nvolume\n");
    SpeechEngine third(nullptr);
    EXPECT_TRUE(third.loadSettings(file));
    SpeechSettings expected;
    // Of the four lines only "pitch=30" can be used: "abc" is no number, and the last two have no
    // equals sign. Rate and volume therefore stay at their defaults, and loading still counts as a
    // success.
    expected.pitch = 30;
    EXPECT_EQ(third.settings(), expected);
    EXPECT_FALSE(third.loadSettings(QDir(tmp.path()).filePath(QStringLiteral("absent.voice"))));
    // The failed load leaves the pitch of 30 from the load before; it does not go back to
    // defaults.
    EXPECT_EQ(third.settings(), expected);
}

TEST_F(SpeechTest, TheDialogKeepsItsValuesOnOkAndPutsThemBackOnCancel) {
    SpeechSettings start;
    start.rate = 200;
    engine->setSettings(start);
    {
        sound::SpeechDialog dialog(*engine, nullptr, QStringLiteral("音声の調節"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("音声の調節"));
        EXPECT_EQ(dialog.rateSlider()->value(), 200);
        dialog.rateSlider()->setValue(300);
        dialog.pitchSlider()->setValue(80);
        // The sample is said at the values shown.
        QTest::mouseClick(dialog.sampleButton(), Qt::LeftButton);
        // Pressing the sample button writes the slider values into the engine before the dialog is
        // confirmed, so cancelling has something to undo.
        EXPECT_EQ(engine->settings().rate, 300);
        EXPECT_TRUE(engine->speaking());
        // Cancelling does two things: it silences the sample still being said and restores the
        // settings the engine had when the dialog opened.
        dialog.reject();
        EXPECT_FALSE(engine->speaking());
        EXPECT_EQ(engine->settings(), start);
    }
    {
        sound::SpeechDialog dialog(*engine, nullptr, QStringLiteral("音声の調節"));
        dialog.volumeSlider()->setValue(40);
        dialog.accept();
        // Only the volume slider was moved, so the rate of 200 has to survive OK unchanged.
        SpeechSettings expected = start;
        expected.volume = 40;
        EXPECT_EQ(engine->settings(), expected);
    }
}

TEST_F(SpeechTest, TheSpeechSeamReadsItsSettingsFileBesideTheExecutable) {
    // Has to come first: it sets the location from which speechSettingsFile() builds its path,
    // here a temporary folder.
    testing_support::TestServices services;
    const QString file = sound::speechSettingsFile();
    EXPECT_EQ(file, QDir(services.dir.path()).filePath(QStringLiteral("MFD-3010.voice")));
    sound_test::writeText(file, "rate=250\npitch=40\nvolume=90\n");
    // Nothing in the test calls loadSettings(); the seam is given the path and reads the file
    // itself.
    sound::EngineSpeech speech(nullptr, file);
    EXPECT_TRUE(speech.available());
    EXPECT_EQ(speech.engine().settings().rate, 250);
    EXPECT_EQ(speech.engine().settings().pitch, 40);
    EXPECT_EQ(speech.engine().settings().volume, 90);
    EXPECT_EQ(speech.status(), 0);
}

// Runs while no other device is open.
TEST(RealBackends, AreInstalledForTheirLifetime) {
    testing_support::TestServices services;
    {
        auto backends = sound::installRealBackends(sound::speechSettingsFile());
        // Comparing addresses shows that the seams now lead to the real backends and no longer to
        // the fakes installed above.
        EXPECT_EQ(&platform::media(), &backends->media());
        EXPECT_EQ(&platform::speech(), &backends->speech());
        EXPECT_TRUE(platform::speech().available());
        EXPECT_TRUE(backends->device().isOpen());
        EXPECT_EQ(backends->speech().settingsFile(),
                  QDir(services.dir.path()).filePath(QStringLiteral("MFD-3010.voice")));
    }
    // The backends ended with the block, and the fakes that were in place before them are back.
    EXPECT_EQ(&platform::media(), &services.media);
    EXPECT_EQ(&platform::speech(), &services.speech);
}

TEST(NoSpeech, WithoutTheRealBackendsThereIsNoEngine) {
    // The default services, as before the program installs its own.
    EXPECT_FALSE(platform::speech().available());
    // No TestServices here, as it would put a recording engine in place. Speaking fails, yet the
    // status stays 0: having no engine is not reported as an error.
    EXPECT_FALSE(platform::speech().speak(QStringLiteral("次は")));
    EXPECT_EQ(platform::speech().status(), 0);
}
