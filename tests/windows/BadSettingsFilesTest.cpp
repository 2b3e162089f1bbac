// Damaged and hostile settings files, through a whole start and the save at
// the quit: the message the start gives, whether the options came from the
// file, and that the previous file is still there, byte for byte, after the
// save has written a new one.
#include "NamedControls.h"
#include "ProgramFixture.h"
#include "SettingsFolder.h"
#include "elements/M_Degit.h"
#include "model/SettingsFile.h"
#include "windows/mdlIniIoEx.h"

#include <QDirIterator>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace testing_support;

namespace {

const QString kCut =
    QStringLiteral("エラー Code:62\r\n内容:設定ファイルが途中で終わっているため、読み込みませんでした。"
                   "元のファイルは「MFD-3010.in4.damaged」として残してあります。");
const QString kRefused =
    QStringLiteral("エラー Code:380\r\n内容:プロパティの値が不正です。元のファイルは「MFD-3010."
                   "in4.damaged」として残してあります。");
const QString kAccess = QStringLiteral("エラー Code:75\r\n内容:パスまたはファイルへのアクセスエラーです。");
const QString kNotAFile =
    QStringLiteral("エラー Code:75\r\n内容:設定ファイルの場所にフォルダーや装置などファイルで"
                   "ないものがあるため、保存できませんでした。");

enum class Thing { File, Fifo, Folder, Link };

} // namespace

class BadSettingsFiles : public ::testing::Test {
  protected:
    void SetUp() override { services = std::make_unique<TestServices>(); }
    void TearDown() override {
        program.reset();
        services.reset();
    }
    void start() {
        program.reset();
        services->messages.shown.clear();
        program = std::make_unique<windows::Program>();
        program->start();
    }
    std::string save() {
        services->messages.shown.clear();
        program->ini().SaveSettings();
        return messages();
    }
    QString path() const { return services->dir.filePath(QStringLiteral("MFD-3010.in4")); }
    QString aside(int n = 1) const {
        return path() + (n == 1 ? QStringLiteral(".damaged") : QStringLiteral(".damaged-%1").arg(n));
    }
    // What the message boxes said, in order, as text a failure can print.
    std::string messages() const {
        QStringList t;
        for (const auto& m : services->messages.shown)
            t << m.text;
        return t.join(QStringLiteral("|")).toStdString();
    }
    // Everything in the executable's folder goes, for the next case.
    void emptyFolder() {
        program.reset();
        QDir dir(services->dir.path());
        for (const QFileInfo& fi :
             dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
            if (fi.isDir() && !fi.isSymLink())
                QDir(fi.filePath()).removeRecursively();
            else
                QFile::remove(fi.filePath());
        }
    }
    // The file a run writes with a scroll speed of 7 and an announcement folder
    // of "/tp": the marks of a file that was read whole.
    model::SettingsRecords good() {
        start();
        program->ini().SaveSettings();
        model::SettingsRecords r = model::decode(contents(path()));
        emptyFolder();
        r.dataFolder.AnnounceDataFolder = QStringLiteral("/tp");
        r.ctrlData.ScrollSpeed = 7;
        r.seiriken.TicketPluginPath = QStringLiteral("/plugins/none.4SP");
        return r;
    }
    bool loadedWhole() {
        return control<platform::HScrollBar>(*program->frmCtl(), "HScroll1_0")->value() == 7;
    }

    std::unique_ptr<TestServices> services;
    std::unique_ptr<windows::Program> program;
};

TEST_F(BadSettingsFiles, EachDamagedFileIsReportedKeptAsideAndSurvivesTheNextSave) {
    // What a first start writes: the save after a file that gave nothing.
    start();
    program->ini().SaveSettings();
    const QByteArray firstStart = contents(path());
    emptyFolder();
    const model::SettingsRecords r = good();
    const QByteArray whole = model::encode(r);
    // The plugin path's byte count, found by its text.
    const qsizetype pluginCount = whole.indexOf("/plugins/none.4SP") - 2;
    ASSERT_GT(pluginCount, 0);
    auto withCount = [&](qsizetype at, int count) {
        QByteArray b = whole;
        b[at] = static_cast<char>(count & 0xFF);
        b[at + 1] = static_cast<char>(count >> 8);
        return b;
    };
    auto with = [&](const std::function<void(model::SettingsRecords&)>& change) {
        model::SettingsRecords changed = r;
        change(changed);
        return model::encode(changed);
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        QString message; // empty: the start says nothing
        bool kept;       // a copy beside it holds these bytes, before and after the save
        bool loaded;     // every option came from the file
    };
    const Case cases[] = {
        {"empty", QByteArray(),
         QStringLiteral("エラー Code:62\r\n内容:設定ファイルが空のため、読み込みませんでした。"), false,
         false},
        {"one byte", whole.left(1), kCut, true, false},
        {"two bytes: a text count and nothing after it", whole.left(2), kCut, true, false},
        {"one byte short of its layout", whole.left(whole.size() - 1), kCut, true, false},
        {"the first text's length past the end", withCount(0, 0xFFFF), kCut, true, false},
        {"the plugin path's length past the end", withCount(pluginCount, 0x7FFF), kCut, true, false},
        {"longer than this program writes", whole + QByteArray(5000, 'Z'), QString(), true, true},
        {"a check state of 3", with([](auto& x) { x.panel.AutoTicketNumbers = 3; }), kRefused, true, false},
        {"an index outside its list", with([](auto& x) { x.panel.TicketNumberStyle = 12; }), kRefused, true,
         false},
        {"a 「次は」 mode outside its list", with([](auto& x) { x.chimei.NextPrefixMode = 3; }), kRefused,
         true, false},
        {"a data column of -2", with([](auto& x) { x.degit.InfoDataColumnColumn = -2; }), kRefused, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emptyFolder();
        put(path(), c.bytes);
        start();
        EXPECT_EQ(messages(), QString(c.message).toStdString());
        EXPECT_EQ(loadedWhole(), c.loaded);
        // A file read whole sets the cells to blanks; one that gave nothing (code 62)
        // leaves start-up's 0.
        const bool gaveNothing = QString(c.message).contains(QStringLiteral("Code:62"));
        if (c.loaded || gaveNothing) {
            EXPECT_EQ(control<elements::M_Degit>(*program->form1(), "Degit_1")->Value() ==
                          elements::DegitValue(QStringLiteral(" ")),
                      c.loaded);
        }
        EXPECT_EQ(QFile::exists(aside()), c.kept);
        if (c.kept) {
            EXPECT_EQ(contents(aside()), c.bytes);
        }
        // The file itself is left alone until the quit.
        EXPECT_EQ(contents(path()), c.bytes);

        EXPECT_EQ(save(), "");
        const auto saved = model::readSettingsFile(path());
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->trailingBytes, 0);
        EXPECT_EQ(saved->records.ctrlData.ScrollSpeed, c.loaded ? 7 : 1);
        // A file read whole is written back as it was read, without what followed it;
        // one that gave nothing (code 62) leaves the first start's file.
        if (c.loaded) {
            EXPECT_EQ(contents(path()).toHex(' ').toStdString(), whole.toHex(' ').toStdString());
        } else if (gaveNothing) {
            EXPECT_EQ(contents(path()).toHex(' ').toStdString(), firstStart.toHex(' ').toStdString());
        }
        if (c.kept) {
            EXPECT_EQ(contents(aside()), c.bytes);
        }
        // The next start takes the new file without a word.
        start();
        EXPECT_EQ(messages(), "");
        EXPECT_EQ(loadedWhole(), c.loaded);
    }
}

TEST_F(BadSettingsFiles, ASecondDamagedFileIsKeptBesideTheFirst) {
    const QByteArray whole = model::encode(good());
    const std::string second =
        QString(kCut).replace(QStringLiteral(".damaged"), QStringLiteral(".damaged-2")).toStdString();
    put(path(), whole.left(100));
    start();
    put(path(), whole.left(200));
    start();
    EXPECT_EQ(messages(), second);
    EXPECT_EQ(contents(aside(1)), whole.left(100));
    EXPECT_EQ(contents(aside(2)), whole.left(200));
    // The same damage again reuses its copy.
    start();
    EXPECT_EQ(messages(), second);
    EXPECT_FALSE(QFile::exists(aside(3)));
    EXPECT_EQ(save(), "");
    EXPECT_EQ(contents(aside(1)), whole.left(100));
    EXPECT_EQ(contents(aside(2)), whole.left(200));
}

TEST_F(BadSettingsFiles, AFileFarTooLargeIsMovedAsideUnread) {
    // Sparse: it costs no disk, and reading it would cost the program its memory.
    const QByteArray whole = model::encode(good());
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(whole);
        ASSERT_TRUE(f.resize(model::MaxSettingsFileBytes + 1));
    }
    start();
    EXPECT_EQ(messages(),
              QStringLiteral("エラー Code:75\r\n内容:設定ファイルが大きすぎるため、読み込みませんでした。"
                             "元のファイルは「MFD-3010.in4.damaged」として残してあります。")
                  .toStdString());
    EXPECT_FALSE(loadedWhole());
    EXPECT_EQ(QFileInfo(aside()).size(), model::MaxSettingsFileBytes + 1);
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(save(), "");
    ASSERT_TRUE(model::readSettingsFile(path()).has_value());
    EXPECT_EQ(QFileInfo(aside()).size(), model::MaxSettingsFileBytes + 1);
    // A file of the largest size read is read.
    emptyFolder();
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(whole);
        ASSERT_TRUE(f.resize(model::MaxSettingsFileBytes));
    }
    start();
    EXPECT_EQ(messages(), "");
    EXPECT_TRUE(loadedWhole());
}

TEST_F(BadSettingsFiles, ThingsThatAreNotFilesAreNeitherReadNorReplaced) {
    // A device of our own, so a save that wrongly replaced it could not harm
    // the system's; without the right to make one a pipe stands in.
    const QString device = services->dir.filePath(QStringLiteral("zero"));
    const bool haveDevice = mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 5)) == 0;
    if (!haveDevice) {
        ASSERT_EQ(mkfifo(QFile::encodeName(device).constData(), 0600), 0);
    }
    struct Case {
        const char* what;
        std::function<void()> make;
        std::function<bool()> stillThere;
    };
    auto type = [](const QString& p) {
        struct stat st {};
        return lstat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0u;
    };
    const QString p = path();
    const Case cases[] = {
        {"a pipe", [&] { ASSERT_EQ(mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
         [&] { return type(p) == S_IFIFO; }},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(p)); }, [&] { return type(p) == S_IFDIR; }},
        {"a link to a device", [&] { ASSERT_TRUE(QFile::link(device, p)); },
         [&] {
             return type(p) == S_IFLNK && type(device) == (haveDevice ? S_IFCHR : S_IFIFO) &&
                    QFileInfo(p).symLinkTarget() == device;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program.reset();
        QFile::remove(p);
        QDir().rmdir(p);
        c.make();
        start();
        EXPECT_EQ(messages(), QString(kAccess).toStdString());
        EXPECT_FALSE(loadedWhole());
        EXPECT_EQ(save(), QString(kNotAFile).toStdString());
        EXPECT_TRUE(c.stillThere());
        EXPECT_FALSE(QFile::exists(aside()));
    }
    // The system's own endless device is read no more than ours.
    program.reset();
    QFile::remove(p);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), p));
    start();
    EXPECT_EQ(messages(), QString(kAccess).toStdString());
    program.reset();
    QFile::remove(p);
}

TEST_F(BadSettingsFiles, ALinkToARealFileIsReadAndSavedThroughIt) {
    const QByteArray whole = model::encode(good());
    const QString target = services->dir.filePath(QStringLiteral("kept/settings.bin"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
    put(target, whole);
    ASSERT_TRUE(QFile::link(target, path()));
    start();
    EXPECT_EQ(messages(), "");
    EXPECT_TRUE(loadedWhole());
    control<platform::HScrollBar>(*program->frmCtl(), "HScroll1_0")->setValue(9);
    EXPECT_EQ(save(), "");
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(model::decode(contents(target)).ctrlData.ScrollSpeed, 9);
}
