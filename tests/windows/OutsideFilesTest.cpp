// The program's readers of outside files, each against what may stand in
// the file's place: a pipe nobody writes to, a link to the endless
// /dev/zero, a folder, a link that leads nowhere and a huge sparse file. The
// trip replay refuses each with its message, a start with any of them as its
// view preferences shows its windows with the defaults, and the first sound
// with any of them as its voice settings speaks with the defaults: none waits,
// none reads without end.
#include "Fakes.h"
#include "sound/backends/Backends.h"
#include "windows/Form1.h"
#include "windows/Program.h"
#include "windows/TripPlayer.h"
#include "windows/ViewPrefs.h"
#include "windows/frmCtl.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <sys/stat.h>

using namespace testing_support;

namespace {

struct Stand {
    const char* what;
    std::function<void(const QString&)> make;
};

std::vector<Stand> stands() {
    return {
        {"a pipe nobody writes to",
         [](const QString& p) { ASSERT_EQ(mkfifo(QFile::encodeName(p).constData(), 0600), 0); }},
        {"a link to /dev/zero",
         [](const QString& p) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), p)); }},
        {"a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); }},
        {"a link that leads nowhere",
         [](const QString& p) { ASSERT_TRUE(QFile::link(p + QStringLiteral(".gone"), p)); }},
        {"a sparse file of 64 GB",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_TRUE(f.resize(64LL * 1024 * 1024 * 1024));
         }},
    };
}

void clear(const QString& p) {
    if (!QFile::remove(p)) QDir().rmdir(p);
}

} // namespace

TEST(OutsideFiles, TheTripReplayRefusesWhatIsNotAPlainFileOfASaneSize) {
    TestServices services;
    windows::Program program;
    program.start();
    const QString p = services.dir.filePath(QStringLiteral("trip.txt"));
    for (const Stand& s : stands()) {
        SCOPED_TRACE(s.what);
        clear(p);
        s.make(p);
        services.messages.shown.clear();
        EXPECT_FALSE(program.player().play(p, false));
        EXPECT_FALSE(program.player().active());
        ASSERT_EQ(services.messages.shown.size(), 1u);
        EXPECT_TRUE(
            services.messages.shown[0].text.startsWith(QStringLiteral("この操作記録は再生できません。")))
            << services.messages.shown[0].text.toStdString();
    }
    clear(p);
}

TEST(OutsideFiles, AStartWithAnyOfThemAsItsViewPreferencesShowsItsWindows) {
    TestServices services;
    const QString p = windows::viewPrefsFile(services.dir.path(), QStringLiteral("MFD-3010"));
    for (const Stand& s : stands()) {
        SCOPED_TRACE(s.what);
        clear(p);
        s.make(p);
        windows::Program program;
        program.start();
        EXPECT_TRUE(program.form1()->isVisible());
        EXPECT_TRUE(program.frmCtl()->isVisible());
        EXPECT_TRUE(program.viewPrefs() == windows::ViewPrefs{});
    }
    clear(p);
}

TEST(OutsideFiles, TheFirstSoundWithAnyOfThemAsItsVoiceSettingsKeepsTheDefaults) {
    TestServices services;
    const QString p = services.dir.filePath(QStringLiteral("MFD-3010.voice"));
    const sound::SpeechSettings defaults = sound::EngineSpeech(nullptr, QString()).engine().settings();
    for (const Stand& s : stands()) {
        SCOPED_TRACE(s.what);
        clear(p);
        s.make(p);
        // What the first sound or announcement loads.
        sound::Backends backends(p);
        const sound::SpeechSettings now = backends.speech().engine().settings();
        EXPECT_EQ(now.rate, defaults.rate);
        EXPECT_EQ(now.pitch, defaults.pitch);
        EXPECT_EQ(now.volume, defaults.volume);
    }
    clear(p);
    // A plain file is read as before.
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("rate=" + QByteArray::number(defaults.rate + 10) + "\n");
    f.close();
    sound::Backends backends(p);
    EXPECT_EQ(backends.speech().engine().settings().rate, defaults.rate + 10);
}
