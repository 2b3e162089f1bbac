// A settings save cut off from outside: the program killed at each step of the
// save and at random moments while it saves over and over, the disk full, the
// folder or the file read-only. Whatever happened, the file beside the program
// is whole, loads at the next start without a word, and is one of the two
// versions: the one before the save or the one it was writing.
#include "Fakes.h"
#include "NamedControls.h"
#include "SettingsFolder.h"
#include "model/SettingsFile.h"
#include "windows/Program.h"
#include "windows/frmOption.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <csignal>
#include <sys/stat.h>

using namespace testing_support;

namespace {

const QString kOld = QStringLiteral("/fares/before");
// Long enough that the file is written in a good many pages.
const QString kNew = QStringLiteral("/fares/after/") + QString(30000, QLatin1Char('n'));

} // namespace

class InterruptedSave : public SettingsFolderTest {
  protected:
    struct Run {
        bool killed = false;
        int steps = -1;
        QStringList messages;
    };
    Run save(const QStringList& args) {
        QProcess p;
        // A program that cannot write its own folder saves in the user's
        // configuration folder: a private one here.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(SETTINGS_SAVER), QStringList{dir.path(), QStringLiteral("once")} + args);
        EXPECT_TRUE(p.waitForFinished(60000));
        Run r;
        r.killed = p.exitStatus() == QProcess::CrashExit;
        for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("steps "))) r.steps = line.mid(6).toInt();
            if (line.startsWith(QStringLiteral("message ")))
                r.messages << line.mid(8).replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"));
        }
        return r;
    }
    // What a start on the folder shows now: the fare folder it restored (empty
    // when there was no file) and every message it gave.
    std::pair<QString, QStringList> startHere() {
        TestServices services;
        platform::Services here;
        here.location = {dir.path(), QStringLiteral("MFD-3010")};
        platform::ServicesScope scope(here);
        windows::Program program;
        program.start();
        QStringList messages;
        for (const auto& m : services.messages.shown)
            messages << m.text;
        return {control<platform::TextBox>(*program.frmOption(), "Text2_0")->text(), messages};
    }
    // The file is a whole settings file, nothing more, and holds one of the versions.
    void expectWhole(const std::vector<QString>& versions) {
        const auto read = model::readSettingsFile(path());
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->trailingBytes, 0);
        EXPECT_NE(std::find(versions.begin(), versions.end(), read->records.dataFolder.FareDataFolder),
                  versions.end());
    }
    // What lies beside the file: names of new files a killed save left.
    QStringList leftBeside() const {
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.removeAll(QStringLiteral("MFD-3010.in4"));
        // The lock a running copy holds on the file; a killed copy leaves it,
        // and the next start takes it over.
        names.removeAll(QStringLiteral(".MFD-3010.in4.lock"));
        return names;
    }
    void removeLeftBeside() {
        for (const QString& n : leftBeside())
            QFile::remove(dir.filePath(n));
    }
};

TEST_F(InterruptedSave, KilledAtEachStepOverAnOldFileTheOldOneStaysUntilTheNewOneIsWhole) {
    ASSERT_FALSE(save({kOld}).killed);
    const Run whole = save({kNew});
    ASSERT_FALSE(whole.killed);
    // Write, sync, link and rename at least; the count says where the file is replaced.
    ASSERT_GE(whole.steps, 4);
    ASSERT_TRUE(save({kOld}).messages.isEmpty());
    bool sawNew = false;
    for (int k = 1; k <= whole.steps + 1; ++k) {
        SCOPED_TRACE("killed at step " + std::to_string(k));
        const Run r = save({kNew, QStringLiteral("--kill-at"), QString::number(k)});
        EXPECT_EQ(r.killed, k <= whole.steps);
        // Until the last step the old file stands whole; only a save that got
        // past its rename shows the new one.
        expectWhole(k <= whole.steps ? std::vector<QString>{kOld} : std::vector<QString>{kNew});
        // What a kill leaves beside it is a whole copy of the new file, never a part.
        for (const QString& n : leftBeside()) {
            const auto extra = model::readSettingsFile(dir.filePath(n));
            ASSERT_TRUE(extra.has_value()) << n.toStdString();
            EXPECT_EQ(extra->records.dataFolder.FareDataFolder, kNew) << n.toStdString();
        }
        const auto [folder, messages] = startHere();
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        EXPECT_EQ(folder, k <= whole.steps ? kOld : kNew);
        sawNew = sawNew || folder == kNew;
        removeLeftBeside();
        if (!r.killed) break;
    }
    EXPECT_TRUE(sawNew);
}

TEST_F(InterruptedSave, KilledAtEachStepOfTheFirstSaveThereIsNoFileOrAWholeOne) {
    const Run whole = save({kNew});
    ASSERT_GE(whole.steps, 3);
    for (int k = 1; k <= whole.steps; ++k) {
        SCOPED_TRACE("killed at step " + std::to_string(k));
        QFile::remove(path());
        removeLeftBeside();
        EXPECT_TRUE(save({kNew, QStringLiteral("--kill-at"), QString::number(k)}).killed);
        EXPECT_TRUE(leftBeside().isEmpty()) << leftBeside().join(' ').toStdString();
        if (QFile::exists(path())) expectWhole({kNew});
        const auto [folder, messages] = startHere();
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_TRUE(folder == kNew || (folder.isEmpty() && !QFile::exists(path())));
    }
}

TEST_F(InterruptedSave, KilledAtRandomMomentsWhileSavingOverAndOver) {
    const QString a = QStringLiteral("/fares/a/") + QString(20000, QLatin1Char('a'));
    const QString b = QStringLiteral("/fares/b/") + QString(20000, QLatin1Char('b'));
    QRandomGenerator random(20261220);
    int sawA = 0, sawB = 0;
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        QProcess p;
        p.start(QStringLiteral(SETTINGS_SAVER), {dir.path(), QStringLiteral("loop"), a, b});
        ASSERT_TRUE(p.waitForStarted());
        // Once it has saved once it saves without a pause; the kill falls anywhere.
        while (!p.readAllStandardOutput().contains("ready"))
            ASSERT_TRUE(p.waitForReadyRead(30000));
        QThread::usleep(random.bounded(20000));
        ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
        expectWhole({a, b});
        const auto read = model::readSettingsFile(path());
        ASSERT_TRUE(read.has_value());
        (read->records.dataFolder.FareDataFolder == a ? sawA : sawB) += 1;
        removeLeftBeside();
    }
    const auto [folder, messages] = startHere();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(folder == a || folder == b);
    std::printf("random kills: the file held the first version %d times, the second %d times\n", sawA, sawB);
}

TEST_F(InterruptedSave, AFullDiskOrAReadOnlyPlaceKeepsTheOldFileAndSaysSo) {
    const QString kept = QStringLiteral("前回の設定ファイルはそのまま残っています。");
    struct Case {
        const char* what;
        QStringList options;
        std::function<void()> before, after;
        QString message;
    };
    const QString folder = dir.path();
    const QString file = path();
    auto mode = [](const QString& p, mode_t m) {
        return [p, m] { chmod(QFile::encodeName(p).constData(), m); };
    };
    const Case cases[] = {
        {"the disk full",
         {QStringLiteral("--file-size"), QStringLiteral("4096")},
         [] {},
         [] {},
         QStringLiteral(
             "エラー Code:61\r\n内容:設定ファイルを最後まで書き込めませんでした（ディスクの空きが足りない"
             "可能性があります）。") +
             kept},
        // The program's folder cannot be written, and the settings file lies
        // there: the start read it there, so the quit saves there too, and
        // says it could not; the file beside stays.
        {"the folder read-only",
         {QStringLiteral("--no-override")},
         mode(folder, 0555),
         mode(folder, 0755),
         QStringLiteral(
             "エラー Code:75\r\n内容:設定ファイルを作れませんでした（フォルダーに書き込めない可能性が"
             "あります）。") +
             kept},
        {"the file read-only",
         {QStringLiteral("--no-override")},
         mode(file, 0444),
         mode(file, 0644),
         QStringLiteral(
             "エラー Code:75\r\n内容:設定ファイルを作れませんでした（フォルダーに書き込めない可能性が"
             "あります）。") +
             kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(save({kOld}).killed);
        c.before();
        const Run r = save(QStringList{kNew} + c.options);
        c.after();
        EXPECT_FALSE(r.killed);
        EXPECT_EQ(r.messages.join('|').toStdString(), c.message.toStdString());
        expectWhole({kOld});
        EXPECT_TRUE(leftBeside().isEmpty()) << leftBeside().join(' ').toStdString();
        const auto [restored, messages] = startHere();
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(restored, kOld);
    }
}
