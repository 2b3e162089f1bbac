// The stand-ins the program plays and speaks through: nothing is loaded until a
// sound or a speech is wanted, then the engine module does the work; without
// a usable module the program goes on silent.
#include "sound/SoundModule.h"
#include "Fakes.h"
#include "SoundFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testing_support::TestServices;

// The path comes in as a macro holding a string literal. Tests that need a working engine load
// this file.
const QString realModule = QStringLiteral(SOUND_MODULE_FILE);

TEST(SoundModule, NothingIsLoadedUntilASoundOrASpeechIsWanted) {
    TestServices services;
    sound::SoundModule module({realModule}, QString());
    platform::MediaControl& media = platform::media();
    platform::Speech& speech = platform::speech();
    EXPECT_NE(&media, &services.media);
    EXPECT_NE(&speech, &services.speech);
    // What the start does (it closes every channel) and what the console asks.
    for (const char* command : {"close MFD-3010S1", "CLOSE MFD-3010S4", "stop MFD-3010S2", "  Stop x"})
        media.sendString(QString::fromLatin1(command));
    EXPECT_TRUE(speech.available()); // the engine's data is installed on the test machine
    speech.stop();
    EXPECT_FALSE(speech.speaking());
    EXPECT_EQ(speech.status(), 0);
    // Closing and stopping cannot need an engine that was never loaded. Letter case and leading
    // spaces make no difference: "CLOSE MFD-3010S4" and "  Stop x" are recognised too. Asking
    // whether speech is available must not load anything either.
    EXPECT_FALSE(module.loaded());
    EXPECT_FALSE(module.loadFailed());
    // None of it reached the silent stand-ins either.
    EXPECT_TRUE(services.media.commands.empty());
    EXPECT_TRUE(services.speech.calls.empty());
}

TEST(SoundModule, TheFirstSoundLoadsTheEngineWhichPlaysIt) {
    TestServices services;
    // Candidates are tried in order. The first does not exist, so loading has to move on to the
    // second instead of giving up.
    sound::SoundModule module({QStringLiteral("/nonexistent/mirutasu-sound.so"), realModule}, QString());
    const QString wav = QDir(services.dir.path()).filePath(QStringLiteral("chime.wav"));
    sound_test::writeWav(wav, 150);
    // Taken before the engine is loaded and used after it, so callers may keep such a reference
    // across loading.
    platform::MediaControl& media = platform::media();
    media.sendString(QStringLiteral("open \"") + wav +
                     QStringLiteral("\" type waveaudio alias MFD-3010S1 wait"));
    // Opening a sound is enough to load the engine; it does not wait for the play command.
    EXPECT_TRUE(module.loaded());
    QElapsedTimer t;
    t.start();
    // The file lasts 150 ms, so a return before that would mean the "wait" had been ignored.
    media.sendString(QStringLiteral("play MFD-3010S1 from 0 wait"));
    // A play that waits returns once the sound has been heard to its end.
    EXPECT_GE(t.elapsed(), 150);
    media.sendString(QStringLiteral("close MFD-3010S1"));
    // The fake was in place before the module; an empty record shows that the engine got the
    // commands and the fake did not.
    EXPECT_TRUE(services.media.commands.empty());
}

TEST(SoundModule, TheFirstSpeechLoadsTheEngineWhichSpeaks) {
    TestServices services;
    sound::SoundModule module({realModule}, QString());
    platform::Speech& speech = platform::speech();
    // Loading happens inside this call, and the text that caused it is spoken, not lost.
    ASSERT_TRUE(speech.speak(QStringLiteral("次は、中央駅前です。")));
    EXPECT_TRUE(module.loaded());
    EXPECT_TRUE(speech.speaking());
    EXPECT_EQ(speech.status(), 0);
    speech.stop();
    EXPECT_FALSE(speech.speaking());
    // Neither the speech nor the stop reached the recording engine.
    EXPECT_TRUE(services.speech.calls.empty());
}

TEST(SoundModule, WithoutAUsableModuleTheProgramGoesOnSilentAndSaysWhyOnce) {
    QTemporaryDir dir;
    const QString notAModule = QDir(dir.path()).filePath(QStringLiteral("mirutasu-sound.so"));
    sound_test::writeText(notAModule, "not a library\n");
    // Two ways to fail: a path with nothing there, and a file that exists but cannot be loaded.
    // The last field is a piece of the path that the error must mention.
    const struct {
        const char* what;
        QStringList candidates;
        QString named; // in the message
    } cases[] = {
        {"missing",
         {QDir(dir.path()).filePath(QStringLiteral("gone/mirutasu-sound.so"))},
         QStringLiteral("gone")},
        {"not a library", {notAModule}, notAModule},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestServices services;
        services.speech.isAvailable = false; // the silent stand-in: no engine
        sound::SoundModule module(c.candidates, QString());
        // Captures standard error across the next three calls. Each of them wants the engine, so
        // each could repeat the message.
        testing::internal::CaptureStderr();
        platform::media().sendString(QStringLiteral("open \"a.wav\" type waveaudio alias MFD-3010S1 wait"));
        platform::media().sendString(QStringLiteral("play MFD-3010S1 from 0"));
        // The first command has already failed to load the module; this call meets the same
        // failure and returns false.
        EXPECT_FALSE(platform::speech().speak(QStringLiteral("次は")));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(module.loadFailed());
        EXPECT_TRUE(module.loadError().contains(c.named)) << module.loadError().toStdString();
        // Said once, naming the cause.
        const QString said = QString::fromLocal8Bit(err.c_str());
        // Exactly one: three calls wanted the engine, but only the first failure is reported.
        EXPECT_EQ(said.count(QStringLiteral("音のモジュールを読み込めません")), 1) << err;
        EXPECT_TRUE(said.contains(c.named)) << err;
        // The commands went to the silent media control, the speech failed.
        EXPECT_EQ(services.media.commands.size(), 2u);
        EXPECT_FALSE(platform::speech().available());
        // After a failed load the status is -1, whereas before any load it is 0.
        EXPECT_EQ(platform::speech().status(), -1);
        EXPECT_FALSE(platform::speech().speaking());
    }
}

TEST(SoundModule, IsLookedForBesideTheExecutableThenInTheInstalledLibraryFolder) {
    const QStringList c = sound::soundModuleCandidates(QStringLiteral("/opt/mirutasu/bin"));
    // Fatal, since both entries are read by index below.
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[0], QStringLiteral("/opt/mirutasu/bin/mirutasu-sound.so"));
    // Only the start and the end are checked, which leaves room for library folders such as lib64.
    EXPECT_TRUE(c[1].startsWith(QStringLiteral("/opt/mirutasu/lib"))) << c[1].toStdString();
    EXPECT_TRUE(c[1].endsWith(QStringLiteral("/mirutasu/mirutasu-sound.so"))) << c[1].toStdString();
}

TEST(SoundModule, TheServicesGoBackWhenItEnds) {
    TestServices services;
    {
        sound::SoundModule module({realModule}, QString());
        // Loads the engine, so the return of the services is tested after real use and not only
        // for an idle module.
        platform::speech().speak(QStringLiteral("テスト"));
        EXPECT_NE(&platform::speech(), &services.speech);
    }
    EXPECT_EQ(&platform::media(), &services.media);
    EXPECT_EQ(&platform::speech(), &services.speech);
}

} // namespace

namespace {

TEST(SoundModule, ADamagedModuleFileMeansNoSpeechBeforeAnythingIsLoaded) {
    QTemporaryDir dir;
    QFile real(realModule);
    // Fatal: without the bytes of the real module, the first case would test an empty file and
    // fail for the wrong reason.
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QByteArray whole = real.readAll();
    // Both cut files begin with the module's real bytes, so recognising the start of the file is
    // not enough to call it usable.
    const struct {
        const char* what;
        QByteArray bytes;
        bool usable;
    } cases[] = {
        {"the real module", whole, true},
        {"cut short", whole.left(whole.size() / 2), false},
        {"cut after its header", whole.left(64), false},
        {"not a library", QByteArray("not a library\n"), false},
        {"empty", QByteArray(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = QDir(dir.path()).filePath(QStringLiteral("mirutasu-sound.so"));
        sound_test::writeText(file, c.bytes);
        TestServices services;
        // The fake would otherwise answer that speech is available and could mask a wrong answer.
        services.speech.isAvailable = false;
        sound::SoundModule module({file}, QString());
        // Existing and being usable are separate answers: even the empty file exists.
        EXPECT_TRUE(module.moduleFileExists());
        EXPECT_EQ(module.moduleFileUsable(), c.usable);
        // What the console's announcement group shows comes from here.
        EXPECT_EQ(platform::speech().available(), c.usable);
        // The verdict is reached without loading the library, for the good file as well.
        EXPECT_FALSE(module.loaded());
    }
}

} // namespace
