// Where the settings go and what the quit may replace: the folder is chosen
// once, at the start, whatever its rights are by the quit; a file the start
// could not take in and could not keep a copy of is never replaced, the quit
// saves beside it under a new name and says so; and a second copy of the
// program on the same settings file says at its start that it will not save,
// and does not.
#include "Fakes.h"
#include "FileSizeLimit.h"
#include "SettingsFolder.h"
#include "model/SettingsFile.h"
#include "windows/Program.h"
#include "windows/frmCtl.h"
#include "windows/frmOption.h"
#include "windows/mdlIniIoEx.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <sys/stat.h>

using namespace testing_support;

namespace {

QString joined(const std::vector<platform::MessageRequest>& shown) {
    QStringList t;
    for (const auto& m : shown)
        t << m.text;
    return t.join(QStringLiteral("|"));
}

} // namespace

// A whole run in a child process, so the folder can change under it between
// its start and its quit, and root's rights can be dropped for it.
class SettingsPlace : public SettingsFolderTest {
  protected:
    void TearDown() override {
        SettingsFolderTest::TearDown();
        if (session.state() != QProcess::NotRunning) {
            session.kill();
            session.waitForFinished();
        }
    }
    // The settings file in the user's configuration folder, wherever below it; empty when there is none.
    QString configFile() const {
        QDirIterator it(config.path(), {QStringLiteral("MFD-3010.in4")}, QDir::Files,
                        QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }
    void setFolderMode(int mode) { ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), mode), 0); }

    // Starts a run; returns the start's messages once it has started.
    QStringList startSession(const QString& text, bool noOverride = true) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        session.setProcessEnvironment(env);
        QStringList args{dir.path(), QStringLiteral("session"), text};
        if (noOverride) args << QStringLiteral("--no-override");
        session.start(QStringLiteral(SETTINGS_SAVER), args);
        EXPECT_TRUE(session.waitForStarted());
        QStringList messages;
        while (session.state() == QProcess::Running || session.canReadLine()) {
            if (!session.canReadLine() && !session.waitForReadyRead(30000)) break;
            const QString line = QString::fromUtf8(session.readLine()).trimmed();
            if (line == QLatin1String("started")) return messages;
            if (line.startsWith(QStringLiteral("message "))) messages << line.mid(8);
        }
        ADD_FAILURE() << "the run never started";
        return messages;
    }
    // Quits the run as the operator's 「はい」 does; returns the quit's messages
    // other than the question itself.
    QStringList quitSession() {
        session.write("quit\n");
        session.closeWriteChannel();
        EXPECT_TRUE(session.waitForFinished(30000));
        QStringList messages;
        for (const QString& line :
             QString::fromUtf8(session.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("message ")) && !line.contains(QStringLiteral("終了しますか")))
                messages << line.mid(8).replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"));
        return messages;
    }
    // A settings file beside the program with marks of its own.
    model::SettingsRecords marked() {
        TestServices services;
        platform::Services here;
        here.location = {dir.path(), QStringLiteral("MFD-3010")};
        platform::ServicesScope scope(here);
        windows::Program program;
        program.start();
        program.optionValues().dataFolder.FareDataFolder = QStringLiteral("/fares/mine");
        program.optionValues().sound.SoundFile[0] = QStringLiteral("/sounds/route-set.wav");
        program.optionValues().sound.SoundFile[1] = QStringLiteral("/sounds/reset.wav");
        program.ini().SaveSettings();
        return model::decode(contents(path()));
    }

    QProcess session;
};

TEST_F(SettingsPlace, AFolderReadOnlyAtTheStartAndWritableAtTheQuitKeepsTheFileBesideTheProgram) {
    const model::SettingsRecords before = marked();
    setFolderMode(0555);
    EXPECT_TRUE(startSession(QStringLiteral("/fares/session")).isEmpty());
    setFolderMode(0755);
    EXPECT_TRUE(quitSession().isEmpty());
    // The start read the file beside the program and the quit saved there:
    // the session's change and everything else the file held.
    const model::SettingsRecords after = model::decode(contents(path()));
    EXPECT_EQ(after.dataFolder.FareDataFolder, QStringLiteral("/fares/session"));
    EXPECT_EQ(after.sound.SoundFile[0], before.sound.SoundFile[0]);
    EXPECT_EQ(after.sound.SoundFile[1], before.sound.SoundFile[1]);
    EXPECT_TRUE(configFile().isEmpty());
}

TEST_F(SettingsPlace, AFolderWritableAtTheStartAndReadOnlyAtTheQuitSaysTheSaveFailedThere) {
    marked();
    const QByteArray before = contents(path());
    EXPECT_TRUE(startSession(QStringLiteral("/fares/session")).isEmpty());
    setFolderMode(0555);
    const QStringList said = quitSession();
    setFolderMode(0755);
    EXPECT_EQ(
        said.join('|').toStdString(),
        "エラー Code:75\r\n内容:設定ファイルを作れませんでした（フォルダーに書き込めない可能性があります）。"
        "前回の設定ファイルはそのまま残っています。");
    EXPECT_EQ(contents(path()), before);
    // Nothing went elsewhere behind the operator's back.
    EXPECT_TRUE(configFile().isEmpty());
}

TEST_F(SettingsPlace, AFolderReadOnlyAtTheStartWithoutAFileKeepsTheUsersConfigurationFolder) {
    setFolderMode(0555);
    EXPECT_TRUE(startSession(QStringLiteral("/fares/session")).isEmpty());
    setFolderMode(0755);
    EXPECT_TRUE(quitSession().isEmpty());
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(model::decode(contents(configFile())).dataFolder.FareDataFolder,
              QStringLiteral("/fares/session"));
}

TEST_F(SettingsPlace, ACopyThatIsRunningKeepsTheSettingsAndAKilledOneDoesNot) {
    marked();
    // The first copy runs in its own process.
    EXPECT_TRUE(startSession(QStringLiteral("/fares/first"), false).isEmpty());
    {
        TestServices services;
        platform::Services here;
        here.location = {dir.path(), QStringLiteral("MFD-3010")};
        platform::ServicesScope scope(here);
        windows::Program second;
        second.start();
        ASSERT_EQ(services.messages.shown.size(), 1u);
        const platform::MessageRequest& m = services.messages.shown[0];
        EXPECT_TRUE(
            m.text.startsWith(QStringLiteral("同じ設定ファイルを使うミルタスが、ほかにも動いています。\r\n"
                                             "こちらのミルタスで変えた設定は、終了するときに保存しません。")))
            << m.text.toStdString();
        EXPECT_EQ(m.flags, platform::mb::OkOnly | platform::mb::Exclamation);
        EXPECT_EQ(second.optionValues().dataFolder.FareDataFolder, QStringLiteral("/fares/mine"));
        // Its quit saves nothing, and says nothing more.
        second.optionValues().dataFolder.FareDataFolder = QStringLiteral("/fares/second");
        services.messages.shown.clear();
        second.ini().SaveSettings();
        EXPECT_TRUE(services.messages.shown.empty()) << joined(services.messages.shown).toStdString();
        EXPECT_EQ(model::decode(contents(path())).dataFolder.FareDataFolder, QStringLiteral("/fares/mine"));
    }
    // The first copy's quit saves as usual.
    EXPECT_TRUE(quitSession().isEmpty());
    EXPECT_EQ(model::decode(contents(path())).dataFolder.FareDataFolder, QStringLiteral("/fares/first"));

    // A copy killed while it runs leaves its lock behind; the next start takes it over.
    EXPECT_TRUE(startSession(QStringLiteral("/fares/killed"), false).isEmpty());
    session.kill();
    session.waitForFinished();
    TestServices services;
    platform::Services here;
    here.location = {dir.path(), QStringLiteral("MFD-3010")};
    platform::ServicesScope scope(here);
    windows::Program next;
    next.start();
    EXPECT_TRUE(services.messages.shown.empty()) << joined(services.messages.shown).toStdString();
    next.optionValues().dataFolder.FareDataFolder = QStringLiteral("/fares/next");
    next.ini().SaveSettings();
    EXPECT_EQ(model::decode(contents(path())).dataFolder.FareDataFolder, QStringLiteral("/fares/next"));
}

TEST(SettingsLock, TwoCopiesInOneFolderOnlyTheFirstSaves) {
    TestServices services;
    const QString path = services.dir.filePath(QStringLiteral("MFD-3010.in4"));
    auto first = std::make_unique<windows::Program>();
    first->start();
    EXPECT_TRUE(services.messages.shown.empty());
    auto second = std::make_unique<windows::Program>();
    second->start();
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_TRUE(services.messages.shown[0].text.contains(QStringLiteral("保存しません")));
    EXPECT_FALSE(second->ini().saves());
    second->optionValues().dataFolder.FareDataFolder = QStringLiteral("/fares/second");
    second->ini().SaveSettings();
    EXPECT_FALSE(QFile::exists(path));
    first->optionValues().dataFolder.FareDataFolder = QStringLiteral("/fares/first");
    first->ini().SaveSettings();
    EXPECT_EQ(model::decode(contents(path)).dataFolder.FareDataFolder, QStringLiteral("/fares/first"));
    second.reset();
    first.reset();
    // Once both have ended, the next start holds the file again.
    services.messages.shown.clear();
    windows::Program third;
    third.start();
    EXPECT_TRUE(services.messages.shown.empty()) << joined(services.messages.shown).toStdString();
    EXPECT_TRUE(third.ini().saves());
}

// A file the start could not take in whole, with no copy of it kept aside
// (a full disk, or every name for a copy taken): the quit leaves it as it was
// and saves the run's settings beside it under a new name, and both the start
// and the quit say so.
class UnkeptSettings : public ::testing::Test {
  protected:
    void SetUp() override { services = std::make_unique<TestServices>(); }
    void TearDown() override {
        program.reset();
        services.reset();
    }
    QString path() const { return services->dir.filePath(QStringLiteral("MFD-3010.in4")); }
    QString aside(int n = 1) const {
        return path() + (n == 1 ? QStringLiteral(".damaged") : QStringLiteral(".damaged-%1").arg(n));
    }
    model::SettingsRecords good() {
        {
            windows::Program p;
            p.start();
            p.optionValues().dataFolder.FareDataFolder = QStringLiteral("/fares/mine");
            p.ini().SaveSettings();
        }
        const model::SettingsRecords r = model::decode(contents(path()));
        QFile::remove(path());
        services->messages.shown.clear();
        return r;
    }
    void start() {
        program = std::make_unique<windows::Program>();
        program->start();
    }

    std::unique_ptr<TestServices> services;
    std::unique_ptr<windows::Program> program;
};

TEST_F(UnkeptSettings, AFileNoCopyCouldBeKeptOfIsNeverReplacedAtTheQuit) {
    const QByteArray whole = model::encode(good());
    model::SettingsRecords refusedValue = model::decode(whole);
    refusedValue.chimei.StopNameFontMode = 5; // a list of five entries
    QByteArray trailing = whole + QByteArray("newer data");
    struct Case {
        const char* what;
        QByteArray bytes;
        bool fullDisk;      // no copy can be written
        bool everyNameUsed; // .damaged up to .damaged-99 all hold other bytes
        const char* startSays;
    };
    const Case cases[] = {
        {"a cut file on a full disk", whole.left(300), true, false,
         "エラー Code:62\r\n内容:設定ファイルが途中で終わっているため、読み込みませんでした。"},
        {"a cut file with every name for a copy taken", whole.left(300), false, true,
         "エラー Code:62\r\n内容:設定ファイルが途中で終わっているため、読み込みませんでした。"},
        {"a value a control refuses, on a full disk", model::encode(refusedValue), true, false,
         "エラー Code:380\r\n内容:プロパティの値が不正です。"},
        {"bytes after the layout, on a full disk", trailing, true, false,
         "設定ファイルの後ろに、このプログラムの使わないデータがあります。"},
    };
    const QString keptNote =
        QStringLiteral("元のファイルの写しを残せなかったため、終了するときの設定は元のファイルに"
                       "上書きせず、「MFD-3010.in4.new」に保存します。");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program.reset();
        QDir folder(services->dir.path());
        for (const QString& n : folder.entryList(QDir::Files | QDir::Hidden))
            QFile::remove(folder.filePath(n));
        put(path(), c.bytes);
        if (c.everyNameUsed)
            for (int n = 1; n <= 99; ++n)
                put(aside(n), QByteArray("another file ") + QByteArray::number(n));
        services->messages.shown.clear();
        {
            std::unique_ptr<FileSizeLimit> full;
            if (c.fullDisk) full = std::make_unique<FileSizeLimit>(0);
            start();
        }
        ASSERT_EQ(services->messages.shown.size(), 1u) << joined(services->messages.shown).toStdString();
        EXPECT_EQ(services->messages.shown[0].text.toStdString(),
                  (QString::fromUtf8(c.startSays) + keptNote).toStdString());
        EXPECT_EQ(program->ini().savePath(), path() + QStringLiteral(".new"));

        // The run goes on, and the quit saves what the operator set.
        program->optionValues().dataFolder.AnnounceDataFolder = QStringLiteral("/tp/session");
        services->messages.shown.clear();
        program->ini().SaveSettings();
        EXPECT_EQ(contents(path()), c.bytes);
        const auto saved = model::readSettingsFile(path() + QStringLiteral(".new"));
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->records.dataFolder.AnnounceDataFolder, QStringLiteral("/tp/session"));
        ASSERT_EQ(services->messages.shown.size(), 1u);
        EXPECT_EQ(
            services->messages.shown[0].text.toStdString(),
            "今回の設定は「MFD-3010.in4.new」に保存しました。\r\n"
            "設定ファイル「MFD-3010.in4」は読み込めなかったため、変えずに残してあります。\r\n"
            "次から今回の設定を使うには、「MFD-3010.in4」を別の場所へ移してから、「MFD-3010.in4.new」の名前を"
            "「MFD-3010.in4」に変えてください。");
        EXPECT_EQ(services->messages.shown[0].flags, platform::mb::OkOnly);

        // A second run the same way does not write over the first one's settings.
        program.reset();
        {
            std::unique_ptr<FileSizeLimit> full;
            if (c.fullDisk) full = std::make_unique<FileSizeLimit>(0);
            start();
        }
        EXPECT_EQ(program->ini().savePath(), path() + QStringLiteral(".new-2"));
        program->ini().SaveSettings();
        EXPECT_EQ(contents(path()), c.bytes);
        EXPECT_TRUE(QFile::exists(path() + QStringLiteral(".new")));
        EXPECT_TRUE(QFile::exists(path() + QStringLiteral(".new-2")));
    }
}

TEST_F(UnkeptSettings, AFileKeptAsideIsSavedOverAsBefore) {
    const QByteArray whole = model::encode(good());
    put(path(), whole.left(300));
    start();
    ASSERT_EQ(services->messages.shown.size(), 1u);
    EXPECT_TRUE(
        services->messages.shown[0].text.contains(QStringLiteral("「MFD-3010.in4.damaged」として残して")));
    EXPECT_EQ(program->ini().savePath(), path());
    services->messages.shown.clear();
    program->ini().SaveSettings();
    EXPECT_TRUE(services->messages.shown.empty());
    EXPECT_EQ(contents(aside()), whole.left(300));
    EXPECT_TRUE(model::readSettingsFile(path()).has_value());
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".new")));
}
