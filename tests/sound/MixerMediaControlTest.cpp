// The media-control back end on the silent device the tests run with: what is
// open, what a channel is playing, and that a play that waits lasts the sound.
#include "sound/backends/MixerMediaControl.h"
#include "Fakes.h"
#include "SoundFiles.h"
#include "sound/engine/AudioDevice.h"
#include "sound/mdlSndAPI.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <SDL.h>
#include <csignal>
#include <gtest/gtest.h>

using sound::AudioDevice;
using sound::MixerMediaControl;

namespace {

// One AudioDevice serves every test in this suite, while each test builds its own
// MixerMediaControl over it. A test therefore has to end with its channels quiet or its media
// object gone, since the next one gets the same device.
class MixerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { device = new AudioDevice; }
    static void TearDownTestSuite() {
        delete device;
        device = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(device->isOpen()); }

    QString wav(const QString& name, int ms) {
        const QString path = dir.filePath(name);
        sound_test::writeWav(path, ms);
        return path;
    }
    // Builds an open command that ends in wait. The path goes between the quotes unescaped, which
    // the test with a quote mark in a file name depends on.
    static QString open(const QString& path, const QString& alias, const char* type = "waveaudio") {
        return QStringLiteral("open \"") + path + QStringLiteral("\" type ") + QLatin1String(type) +
               QStringLiteral(" alias ") + alias + QStringLiteral(" wait");
    }

    static AudioDevice* device;
    // Must stay declared before dir, which is initialised from its path; members are built in
    // declaration order. The folder and the sounds in it go away with each test.
    QTemporaryDir tmp;
    QDir dir{tmp.path()};
};

AudioDevice* MixerTest::device = nullptr;

} // namespace

TEST_F(MixerTest, APlayThatWaitsReturnsOnlyAfterTheSoundHasPlayed) {
    MixerMediaControl media(*device);
    media.sendString(open(wav(QStringLiteral("tone.wav"), 300), QStringLiteral("MFD-3010S2")));
    ASSERT_TRUE(media.isOpen(QStringLiteral("MFD-3010S2")));
    const sound::Sound* s = media.sound(QStringLiteral("MFD-3010S2"));
    // The length is counted in whole frames, so it may miss the asked milliseconds by a fraction;
    // hence the tolerance of 1 ms.
    EXPECT_NEAR(s->durationMs(), 300.0, 1.0);
    QElapsedTimer timer;
    timer.start();
    media.sendString(QStringLiteral("play MFD-3010S2 from 0 wait"));
    // The silent device takes sound at the real rate, so the wait cannot be shorter than the sound.
    EXPECT_GE(timer.elapsed(), 300);
    EXPECT_FALSE(device->playing(media.channel(QStringLiteral("MFD-3010S2"))));
}

TEST_F(MixerTest, APlayWithoutWaitReturnsWhileTheSoundGoesOn) {
    MixerMediaControl media(*device);
    media.sendString(open(wav(QStringLiteral("long.wav"), 5000), QStringLiteral("A")));
    // A stop on a channel that is open but not yet playing must do no harm, because the program
    // sends one before each play.
    media.sendString(QStringLiteral("stop A"));
    media.sendString(QStringLiteral("play A from 0"));
    // The number is read once and used again after the close below, when the alias no longer has a
    // sound to ask about.
    const int channel = media.channel(QStringLiteral("A"));
    // Passing the sound as well ties the check to what A has open, not merely to something being
    // heard on the channel.
    EXPECT_TRUE(device->playing(channel, *media.sound(QStringLiteral("A"))));
    media.sendString(QStringLiteral("stop A"));
    EXPECT_FALSE(device->playing(channel));
    // Stopped, but still open: it plays again from the start.
    media.sendString(QStringLiteral("play A from 0"));
    EXPECT_TRUE(device->playing(channel));
    media.sendString(QStringLiteral("close A"));
    EXPECT_FALSE(device->playing(channel));
    EXPECT_FALSE(media.isOpen(QStringLiteral("A")));
}

TEST_F(MixerTest, ChannelsSoundTogetherAndASecondPlayReplacesTheFirst) {
    MixerMediaControl media(*device);
    // The lengths differ, 5000 and 4000 ms, so durationMs tells which file A holds later. Both are
    // long enough to be still playing at every check.
    const QString first = wav(QStringLiteral("first.wav"), 5000);
    const QString second = wav(QStringLiteral("second.wav"), 4000);
    media.sendString(open(first, QStringLiteral("A")));
    // The same file is opened under two aliases; each must get a channel of its own.
    media.sendString(open(first, QStringLiteral("B")));
    media.sendString(QStringLiteral("play A from 0"));
    media.sendString(QStringLiteral("play B from 0"));
    // Both numbers are kept across the close and reopen of A, so the checks on a also require that
    // an alias gets the same channel back.
    const int a = media.channel(QStringLiteral("A")), b = media.channel(QStringLiteral("B"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(device->playing(a));
    EXPECT_TRUE(device->playing(b));

    // What the program does for a new sound on channel A: close, open, stop, play.
    media.sendString(QStringLiteral("close A"));
    media.sendString(open(second, QStringLiteral("A")));
    media.sendString(QStringLiteral("stop A"));
    media.sendString(QStringLiteral("play A from 0"));
    EXPECT_TRUE(device->playing(a, *media.sound(QStringLiteral("A"))));
    EXPECT_NEAR(media.sound(QStringLiteral("A"))->durationMs(), 4000.0, 1.0);
    EXPECT_TRUE(device->playing(b)) << "channel B goes on";

    // Playing again on a channel that plays starts the same sound over, once.
    media.sendString(QStringLiteral("play B from 0"));
    EXPECT_TRUE(device->playing(b, *media.sound(QStringLiteral("B"))));
    media.sendString(QStringLiteral("close A"));
    media.sendString(QStringLiteral("close B"));
    EXPECT_FALSE(device->playing(a));
    EXPECT_FALSE(device->playing(b));
}

// The first open wins: the second names the same alias in other letters and is ignored. The length
// shows it, 1000 ms from one.wav and not 2000 ms from two.wav.
TEST_F(MixerTest, AliasesIgnoreCaseAndAnAliasInUseIsNotOpenedTwice) {
    MixerMediaControl media(*device);
    media.sendString(open(wav(QStringLiteral("one.wav"), 1000), QStringLiteral("mfd-3010s1")));
    media.sendString(open(wav(QStringLiteral("two.wav"), 2000), QStringLiteral("MFD-3010S1")));
    ASSERT_TRUE(media.isOpen(QStringLiteral("MFD-3010S1")));
    EXPECT_NEAR(media.sound(QStringLiteral("MFD-3010S1"))->durationMs(), 1000.0, 1.0);
    EXPECT_EQ(media.channel(QStringLiteral("mfd-3010s1")), media.channel(QStringLiteral("MFD-3010S1")));
}

TEST_F(MixerTest, WhatCannotBeOpenedLeavesTheChannelSilent) {
    MixerMediaControl media(*device);
    const QString notASound = dir.filePath(QStringLiteral("text.wav"));
    sound_test::writeText(notASound, "this is not a sound\r\n");
    const QString notMidi = dir.filePath(QStringLiteral("text.mid"));
    sound_test::writeText(notMidi, "MThd but not really");
    // A real, playable sound, so this case can fail only because the quote in its name ends the
    // path early in the command.
    const QString quoted = wav(QStringLiteral("a\"b.wav"), 500);
    // The order matters: the fourth entry writes tone.wav, and the last one uses it again. That
    // file exists by then, so the last case fails for its type cdaudio and not for a missing file.
    // The fourth shows that a good wave file is refused when opened as a sequencer.
    const QString commands[] = {
        open(dir.filePath(QStringLiteral("absent.wav")), QStringLiteral("A")),
        open(notASound, QStringLiteral("A")),
        open(notMidi, QStringLiteral("A"), "sequencer"),
        open(wav(QStringLiteral("tone.wav"), 500), QStringLiteral("A"), "sequencer"),
        open(quoted, QStringLiteral("A")),
        QStringLiteral("open \"") + dir.filePath(QStringLiteral("tone.wav")) +
            QStringLiteral("\" type cdaudio alias A"),
    };
    for (const QString& c : commands) {
        SCOPED_TRACE(c.toStdString());
        media.sendString(c);
        EXPECT_FALSE(media.isOpen(QStringLiteral("A")));
        // With nothing open there is no sound to wait for, so this has to return instead of
        // hanging the test.
        media.sendString(QStringLiteral("play A from 0 wait"));
        media.sendString(QStringLiteral("play A from 0"));
        EXPECT_FALSE(device->playing(media.channel(QStringLiteral("A"))));
        media.sendString(QStringLiteral("close A"));
    }
    // Commands for aliases never opened, and unknown commands, do nothing.
    media.sendString(QStringLiteral("stop nobody"));
    media.sendString(QStringLiteral("close nobody"));
    media.sendString(QStringLiteral("set A time format ms"));
    media.sendString(QStringLiteral("status A mode"));
    EXPECT_FALSE(media.isOpen(QStringLiteral("nobody")));
}

TEST_F(MixerTest, PlaySoundFileThroughTheBackEnd) {
    MixerMediaControl media(*device);
    testing_support::TestServices services;
    platform::Services s;
    s.media = &media;
    // Puts media in place as the back end that PlaySoundFile reaches. It is declared after media
    // and s, so it is destroyed before the objects it refers to.
    platform::ServicesScope scope(s);
    // The capital ending checks that the file type is recognised whatever its case.
    const QString path = wav(QStringLiteral("chime.WAV"), 300);

    QElapsedTimer timer;
    timer.start();
    // With -1 the call waits for the end of the sound; with 0, as further down, it returns while
    // the sound goes on.
    sound::PlaySoundFile(path, QStringLiteral("S1"), -1, 0);
    EXPECT_GE(timer.elapsed(), 300);
    // PlaySoundFile was given S1, but the back end knows the channel as MFD-3010S1.
    const int channel = media.channel(QStringLiteral("MFD-3010S1"));
    EXPECT_FALSE(device->playing(channel));

    sound::PlaySoundFile(path, QStringLiteral("S1"), 0, 0);
    EXPECT_TRUE(device->playing(channel));
    // A missing file leaves what plays alone.
    sound::PlaySoundFile(dir.filePath(QStringLiteral("absent.wav")), QStringLiteral("S1"), 0, 0);
    // The chime lasts only 300 ms and must still be sounding here, so nothing slow may come
    // between its start and this check.
    EXPECT_TRUE(device->playing(channel));
    // Any other ending closes the channel.
    const QString mp3 = dir.filePath(QStringLiteral("x.mp3"));
    // The file has to exist: a missing one would leave the chime playing, as just shown, and the
    // close would not be tested.
    sound_test::writeText(mp3, "ID3");
    sound::PlaySoundFile(mp3, QStringLiteral("S1"), 0, 0);
    EXPECT_FALSE(device->playing(channel));
    EXPECT_FALSE(media.isOpen(QStringLiteral("MFD-3010S1")));

    sound::PlaySoundFile(path, QStringLiteral("S1"), 0, 0);
    sound::CloseAllSounds();
    EXPECT_FALSE(device->playing(channel));
}

// Runs while no other device is open: SDL has one mixer per process.
TEST(AudioDeviceFallback, ADeviceThatCannotBeOpenedIsReplacedByTheSilentOne) {
    // Kept so that later tests find the driver setting as it was. The inner block destroys media
    // and device before the setting is put back.
    const QByteArray saved = qgetenv("SDL_AUDIODRIVER");
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    {
        AudioDevice device;
        EXPECT_TRUE(device.isOpen());
        EXPECT_TRUE(device.silent());
        EXPECT_EQ(device.driver(), QStringLiteral("dummy"));

        QTemporaryDir tmp;
        const QString path = QDir(tmp.path()).filePath(QStringLiteral("tone.wav"));
        sound_test::writeWav(path, 300);
        MixerMediaControl media(device);
        // Written out by hand because the open helper belongs to the MixerTest fixture, which
        // would hold a second device.
        media.sendString(QStringLiteral("open \"") + path + QStringLiteral("\" type waveaudio alias A wait"));
        QElapsedTimer timer;
        timer.start();
        media.sendString(QStringLiteral("play A from 0 wait"));
        EXPECT_GE(timer.elapsed(), 300);
    }
    // A null value means the variable was not set at all, which differs from set but empty, so it
    // is removed rather than set to nothing.
    if (saved.isNull())
        qunsetenv("SDL_AUDIODRIVER");
    else
        qputenv("SDL_AUDIODRIVER", saved);
}

// A program playing sounds can still be ended by a signal, and a start that
// plays nothing does not touch the audio system at all.
TEST(AudioDeviceOpening, OpensAtFirstUseAndLeavesTheSignalsAlone) {
    const auto handler = [](int sig) {
        // A null new action makes sigaction only report the current handler, so looking changes
        // nothing.
        struct sigaction sa {};
        sigaction(sig, nullptr, &sa);
        return sa.sa_handler;
    };
    // The later checks mean something only if the process starts with the default handler.
    ASSERT_EQ(handler(SIGTERM), SIG_DFL);
    AudioDevice device;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u); // nothing opened yet
    MixerMediaControl media(device);
    // Closing an alias that was never opened must not start the audio system either.
    media.sendString(QStringLiteral("close MFD-3010S1"));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // Asking isOpen is itself the first use and opens the device, so both checks for an untouched
    // SDL have to come before it.
    EXPECT_TRUE(device.isOpen());
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // SDL's audio brings in its event system, which by default takes over SIGINT and SIGTERM and
    // turns them into quit events. A program that reads no events would then ignore both.
    EXPECT_EQ(handler(SIGTERM), SIG_DFL);
    EXPECT_EQ(handler(SIGINT), SIG_DFL);
}

TEST_F(MixerTest, AHandlerThatClosesOrReplacesTheSoundDuringAWaitEndsTheWait) {
    MixerMediaControl media(*device);
    const QString longSound = wav(QStringLiteral("long.wav"), 1500);
    const QString other = wav(QStringLiteral("other.wav"), 800);
    // Taken before S2 is ever opened; the number must hold through all the closes and reopens
    // below.
    const int channel = media.channel(QStringLiteral("S2"));
    struct Case {
        const char* what;
        std::vector<QString> commands; // what the handler run inside the wait sends
        bool otherPlays;
    };
    const Case cases[] = {
        {"closed", {QStringLiteral("close S2")}, false},
        {"reopened and played",
         {QStringLiteral("close S2"), open(other, QStringLiteral("S2")), QStringLiteral("stop S2"),
          QStringLiteral("play S2 from 0")},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second case leaves S2 open, and an alias in use is not opened twice, so without this
        // close a further case would keep the old sound.
        media.sendString(QStringLiteral("close S2"));
        media.sendString(open(longSound, QStringLiteral("S2")));
        int ticks = 0;
        media.setWaitTick([&] {
            // True on the tenth tick only, when the wait is well under way, so the commands are
            // sent once even if ticks go on.
            if (++ticks == 10)
                for (const QString& command : c.commands)
                    media.sendString(command);
        });
        QElapsedTimer t;
        t.start();
        media.sendString(QStringLiteral("play S2 from 0 wait"));
        // The handler holds references to ticks and c, which end with this pass of the loop, so it
        // is removed first.
        media.setWaitTick({});
        // Back soon after the handler, not after the whole 1.5 s.
        EXPECT_LT(t.elapsed(), 700);
        EXPECT_EQ(device->playing(channel), c.otherPlays);
        if (c.otherPlays) {
            EXPECT_TRUE(device->playing(channel, *media.sound(QStringLiteral("S2"))));
        }
    }
    media.sendString(QStringLiteral("close S2"));
}
