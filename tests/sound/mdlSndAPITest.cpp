// The command strings the program sends for each kind of play, recorded at the seam.
#include "sound/mdlSndAPI.h"
#include "Fakes.h"
#include "SoundFiles.h"

#include <QDir>
#include <gtest/gtest.h>

using testing_support::TestServices;

namespace {

// One byte is enough, as the recording media control never opens the file; it only has to exist
// for PlaySoundFile to go on. Returns the full path, which the expected commands repeat.
QString makeFile(TestServices& s, const QString& name) {
    const QString path = QDir(s.dir.path()).filePath(name);
    sound_test::writeText(path, "x");
    return path;
}

// Lets a braced list stand inside EXPECT_EQ: the call's parentheses keep the list's commas from
// splitting the macro's arguments.
std::vector<QString> strings(std::initializer_list<QString> l) {
    return l;
}

} // namespace

TEST(PlaySoundFile, AsynchronousPlayStopsThenPlaysAndYields) {
    TestServices s;
    const QString path = makeFile(s, QStringLiteral("chime.wav"));
    // The third argument chooses the manner of play: 0 returns at once, -1 waits for the end. The
    // fourth is the pause afterwards in milliseconds.
    sound::PlaySoundFile(path, QStringLiteral("S2"), 0, 0);
    EXPECT_EQ(
        s.media.commands,
        strings({QStringLiteral("close MFD-3010S2"),
                 QStringLiteral("open \"") + path + QStringLiteral("\" type waveaudio alias MFD-3010S2 wait"),
                 QStringLiteral("stop MFD-3010S2"), QStringLiteral("play MFD-3010S2 from 0")}));
    // A pause of 0 is still sent to the clock, so one sleep of 0 is recorded, not none.
    EXPECT_EQ(s.clock.sleeps, std::vector<int>{0});
}

TEST(PlaySoundFile, SynchronousPlayWaitsThenPauses) {
    TestServices s;
    const QString path = makeFile(s, QStringLiteral("step.mid"));
    sound::PlaySoundFile(path, QStringLiteral("S3"), -1, 120);
    // Compared with asynchronous play, the "stop" is gone and "play" ends in "wait".
    EXPECT_EQ(s.media.commands, strings({QStringLiteral("close MFD-3010S3"),
                                         QStringLiteral("open \"") + path +
                                             QStringLiteral("\" type sequencer alias MFD-3010S3 wait"),
                                         QStringLiteral("play MFD-3010S3 from 0 wait")}));
    EXPECT_EQ(s.clock.sleeps, std::vector<int>{120});
}

TEST(PlaySoundFile, TheLastThreeCharactersChooseTheDevice) {
    struct Case {
        const char* name;
        const char* device; // nullptr: the channel is only closed
    };
    // No dot is needed, so "dwav" and "lmid" count. "h.midi" ends in "idi", "i.wave" in "ave" and
    // "j.wav " in "av" and a space, so none of these matches.
    const Case cases[] = {
        {"a.wav", "waveaudio"}, {"b.WAV", "waveaudio"}, {"c.Wav", "waveaudio"}, {"dwav", "waveaudio"},
        {"e.mid", "sequencer"}, {"f.MiD", "sequencer"}, {"g.mp3", nullptr},     {"h.midi", nullptr},
        {"i.wave", nullptr},    {"j.wav ", nullptr},    {"k.txt", nullptr},     {"lmid", "sequencer"},
    };
    for (const Case& c : cases) {
        // New for each file, so the recorded commands start empty.
        TestServices s;
        const QString path = makeFile(s, QString::fromLatin1(c.name));
        sound::PlaySoundFile(path, QStringLiteral("S1"), 0, 0);
        SCOPED_TRACE(c.name);
        // Fatal, because front() on an empty vector is undefined.
        ASSERT_FALSE(s.media.commands.empty());
        EXPECT_EQ(s.media.commands.front(), QStringLiteral("close MFD-3010S1"));
        if (c.device) {
            // Close, open, stop and play; the size must hold before index 1 is read.
            ASSERT_EQ(s.media.commands.size(), 4u);
            EXPECT_EQ(s.media.commands[1], QStringLiteral("open \"") + path + QStringLiteral("\" type ") +
                                               QLatin1String(c.device) +
                                               QStringLiteral(" alias MFD-3010S1 wait"));
        } else {
            EXPECT_EQ(s.media.commands.size(), 1u);
            // An unknown ending returns before the pause as well.
            EXPECT_TRUE(s.clock.sleeps.empty());
        }
    }
}

// Unlike an unknown ending, these do not even close the channel, so a sound already playing there
// is left alone.
TEST(PlaySoundFile, AMissingFileOrAnEmptyPathSendsNothing) {
    TestServices s;
    sound::PlaySoundFile(QString(), QStringLiteral("S1"), 0, 0);
    sound::PlaySoundFile(QDir(s.dir.path()).filePath(QStringLiteral("absent.wav")), QStringLiteral("S1"), -1,
                         0);
    // A folder is not a sound file either.
    QDir(s.dir.path()).mkdir(QStringLiteral("folder.wav"));
    // The name ends in "wav" and the path exists, so only its being a folder can turn it away.
    sound::PlaySoundFile(QDir(s.dir.path()).filePath(QStringLiteral("folder.wav")), QStringLiteral("S1"), 0,
                         0);
    EXPECT_TRUE(s.media.commands.empty());
    EXPECT_TRUE(s.clock.sleeps.empty());
}

TEST(PlaySoundFile, APathWithADoubleQuoteOnlyClosesTheChannel) {
    TestServices s;
    // The quote would end the quoted name and make the rest of the path part of the command.
    const QString path = makeFile(s, QStringLiteral("x\" type sequencer alias other wait.wav"));
    sound::PlaySoundFile(path, QStringLiteral("S2"), -1, 0);
    EXPECT_EQ(s.media.commands, strings({QStringLiteral("close MFD-3010S2")}));
    EXPECT_TRUE(s.clock.sleeps.empty());
}

TEST(CloseAllSounds, ClosesTheFourChannelsInOrder) {
    TestServices s;
    sound::CloseAllSounds();
    // Each channel gets its close whether or not anything was opened on it.
    EXPECT_EQ(s.media.commands,
              strings({QStringLiteral("close MFD-3010S1"), QStringLiteral("close MFD-3010S2"),
                       QStringLiteral("close MFD-3010S3"), QStringLiteral("close MFD-3010S4")}));
}
