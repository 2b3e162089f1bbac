// The settings file on disk: where it lies, what a missing, damaged or longer
// file does, and that a save is whole or not made at all.
#include "model/SettingsFile.h"
#include "FileSizeLimit.h"
#include "platform/core/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace model;
using testing_support::FileSizeLimit;

namespace {

// Non-ASCII text, late array slots and several nested records are filled in, so a round trip that
// loses or shifts one of these values shows up as an inequality.
SettingsRecords sample() {
    SettingsRecords r;
    r.dataFolder.FareDataFolder = QStringLiteral("/home/運転士/運賃①");
    r.panel.AutoTicketNumbers = 1;
    r.panel.TicketNumberColor = {0xFFFFFF, 0xC0FFC0, 0xC0FFC0};
    r.chimei.StopNameFontMode = 2;
    r.sound.SoundFile[7] = QStringLiteral("/snd/送り～.wav");
    r.seiriken.TicketFixedDate = QStringLiteral("2025/04/01");
    r.ctrlData = {1, 5, 1500, 0, 1, 9000, 6000};
    r.form = {0, 0};
    r.custColors[3] = 0x123456;
    r.degitFormat[29] = {2, 1, 1};
    return r;
}

// A missing file and an empty one both give an empty array, so tests that must tell them apart
// also look at entries().
QByteArray contentsOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// The ASSERT macros need a void function and return from this helper alone: a failed write marks
// the test as failed, but the caller carries on.
void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Hidden entries are listed too, so a leftover temporary file with a leading dot would be noticed.
// Sorting by name lets the result be compared with a fixed list.
QStringList entries(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Hands the exception back as a value so that number and description can both be checked. If
// nothing is thrown the number is 0, which fails a comparison with an expected error code; other
// exception types pass through to GoogleTest.
platform::RuntimeError failureOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::RuntimeError& e) {
        return e;
    }
    return platform::RuntimeError(0, QStringLiteral("no failure"));
}

class SettingsFileTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so each one starts with an empty folder,
    // which is deleted when the fixture is destroyed.
    QTemporaryDir dir;
    // Just composes the name; the file exists once a test writes it.
    QString path() const { return dir.filePath(QStringLiteral("MFD-3010.in4")); }
};

} // namespace

// A trailing slash on the folder must not be doubled, and the root folder must give "/sim.in4",
// not "//sim.in4".
TEST(SettingsPath, IsTheBaseNameWithIn4BesideTheExecutable) {
    struct Case {
        QString directory, baseName, expected;
    } cases[] = {
        {"/opt/mirutasu", "MFD-3010", "/opt/mirutasu/MFD-3010.in4"},
        {"/opt/mirutasu/", "MFD-3010", "/opt/mirutasu/MFD-3010.in4"},
        {"/home/運転士/bin", "MFD-3020", "/home/運転士/bin/MFD-3020.in4"},
        {"/", "sim", "/sim.in4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settingsPath(c.directory, c.baseName), c.expected) << c.directory.toStdString();
}

TEST(SettingsErrorMessage, HasTheCodeThenTheDescriptionOnTheNextLine) {
    EXPECT_EQ(errorMessageText(platform::RuntimeError(380)),
              QStringLiteral("エラー Code:380\r\n内容:プロパティの値が不正です。"));
}

TEST_F(SettingsFileTest, NoFileReadsNothingAndLeavesNothingBehind) {
    EXPECT_FALSE(readSettingsFile(path()).has_value());
    // An empty path counts as no file: the result is an empty optional, not an exception.
    EXPECT_FALSE(readSettingsFile(QString()).has_value());
    EXPECT_TRUE(entries(dir).isEmpty());
}

TEST_F(SettingsFileTest, ASavedFileIsTheEncodedRecordsAndReadsBackTheSame) {
    writeSettingsFile(path(), sample());
    // The save adds nothing around the output of encode, so both can be compared byte for byte.
    EXPECT_EQ(contentsOf(path()), encode(sample()));
    EXPECT_EQ(entries(dir), QStringList{"MFD-3010.in4"}); // nothing left beside it
    const auto read = readSettingsFile(path());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->records, sample());
    EXPECT_EQ(read->trailingBytes, 0);
    EXPECT_TRUE(read->keptAside.isEmpty());
}

TEST_F(SettingsFileTest, SavingOverALongerFileLeavesNoTrailingBytes) {
    // The default records take 428 bytes, so overwriting in place without truncation would leave
    // 4572 of these bytes behind them.
    put(path(), QByteArray(5000, 'Z'));
    writeSettingsFile(path(), SettingsRecords{});
    EXPECT_EQ(contentsOf(path()), encode(SettingsRecords{}));
    EXPECT_EQ(contentsOf(path()).size(), 428);
}

TEST_F(SettingsFileTest, ASaveThatRunsOutOfSpaceKeepsThePreviousFile) {
    writeSettingsFile(path(), sample());
    const QByteArray before = contentsOf(path());
    SettingsRecords changed = sample();
    changed.dataFolder.FareDataFolder = QString(300, QChar(u'x'));
    // Declared outside the block so that it outlives the limit; the starting 0 cannot pass for the
    // expected 61.
    platform::RuntimeError failure(0);
    {
        // The limit must end with this block, because the second save below has to succeed.
        FileSizeLimit limit(64);
        failure = failureOf([&] { writeSettingsFile(path(), changed); });
    }
    EXPECT_EQ(failure.number(), 61);
    EXPECT_TRUE(failure.description().contains(QStringLiteral("前回の設定ファイルはそのまま残っています。")))
        << failure.description().toStdString();
    EXPECT_EQ(contentsOf(path()), before);
    // The failed attempt must not leave a partly written file beside the old one.
    EXPECT_EQ(entries(dir), QStringList{"MFD-3010.in4"});
    // Once there is room again the same save goes through.
    writeSettingsFile(path(), changed);
    EXPECT_EQ(readSettingsFile(path())->records, changed);
}

TEST_F(SettingsFileTest, ASaveIntoAMissingFolderOrOverAFolderFails) {
    const QString nowhere = dir.filePath(QStringLiteral("gone/MFD-3010.in4"));
    EXPECT_EQ(failureOf([&] { writeSettingsFile(nowhere, sample()); }).number(), platform::err::PathNotFound);
    // The save does not create the missing "gone" folder on its way to failing.
    EXPECT_TRUE(entries(dir).isEmpty());

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("MFD-3010.in4")));
    EXPECT_EQ(failureOf([&] { writeSettingsFile(path(), sample()); }).number(),
              platform::err::PathFileAccess);
    // The folder in the way must survive the failed save, with no temporary file next to it.
    EXPECT_TRUE(QFileInfo(path()).isDir());
    EXPECT_EQ(entries(dir), QStringList{"MFD-3010.in4"});
}

TEST_F(SettingsFileTest, AFolderInThePlaceOfTheFileCannotBeRead) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("MFD-3010.in4")));
    // This must throw, unlike a missing file: an empty result would look like a first start
    // without settings.
    EXPECT_EQ(failureOf([&] { readSettingsFile(path()); }).number(), platform::err::PathFileAccess);
}

TEST_F(SettingsFileTest, AShortFileIsRefusedAndKeptAsideBeforeTheNextSaveReplacesIt) {
    // 300 bytes are fewer than the records need, so decoding runs out of input.
    const QByteArray damaged = encode(sample()).left(300);
    put(path(), damaged);

    const platform::RuntimeError failure = failureOf([&] { readSettingsFile(path()); });
    EXPECT_EQ(failure.number(), platform::err::InputPastEnd);
    EXPECT_EQ(
        errorMessageText(failure),
        QStringLiteral("エラー Code:62\r\n内容:設定ファイルが途中で終わっているため、読み込みませんでした。"
                       "元のファイルは「MFD-3010.in4.damaged」として残してあります。"));
    EXPECT_EQ(contentsOf(path()), damaged); // the file itself is not touched
    EXPECT_EQ(contentsOf(path() + ".damaged"), damaged);

    // A second start with the same file reuses the copy.
    EXPECT_EQ(failureOf([&] { readSettingsFile(path()); }).number(), platform::err::InputPastEnd);
    // The bytes match the existing copy, so no numbered second copy appears.
    EXPECT_EQ(entries(dir), (QStringList{"MFD-3010.in4", "MFD-3010.in4.damaged"}));

    // The save at the end of the run writes a whole file; the damaged one stays aside.
    writeSettingsFile(path(), SettingsRecords{});
    EXPECT_EQ(readSettingsFile(path())->records, SettingsRecords{});
    EXPECT_EQ(contentsOf(path() + ".damaged"), damaged);

    // Another damaged file does not overwrite the first copy.
    put(path(), damaged.left(100));
    // These 100 bytes differ from the 300 already kept, so a new name is needed. The first copy
    // has no number, and the next one gets "-2".
    const platform::RuntimeError second = failureOf([&] { readSettingsFile(path()); });
    EXPECT_TRUE(second.description().contains(QStringLiteral("「MFD-3010.in4.damaged-2」")))
        << second.description().toStdString();
    EXPECT_EQ(contentsOf(path() + ".damaged"), damaged);
    EXPECT_EQ(contentsOf(path() + ".damaged-2"), damaged.left(100));
}

TEST_F(SettingsFileTest, AnEmptyFileIsRefusedWithNothingToKeep) {
    put(path(), QByteArray());
    const platform::RuntimeError failure = failureOf([&] { readSettingsFile(path()); });
    EXPECT_EQ(failure.number(), platform::err::InputPastEnd);
    // The error number is the same as for a cut-off file, but the text mentions no copy because
    // there are no bytes to preserve.
    EXPECT_EQ(failure.description(), QStringLiteral("設定ファイルが空のため、読み込みませんでした。"));
    EXPECT_EQ(entries(dir), QStringList{"MFD-3010.in4"});
}

TEST_F(SettingsFileTest, ALongerFileIsReadAndACopyKeepsTheBytesTheNextSaveDrops) {
    const QByteArray longer = encode(sample()) + QByteArray("more fields");
    put(path(), longer);
    const auto read = readSettingsFile(path());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->records, sample());
    // "more fields" is 11 bytes long. Extra bytes are counted and do not stop the read, whereas
    // missing ones do.
    EXPECT_EQ(read->trailingBytes, 11);
    EXPECT_EQ(read->keptAside, path() + ".damaged");
    // The copy holds the whole file, not just the tail, and keptAside is a full path that can be
    // opened directly.
    EXPECT_EQ(contentsOf(read->keptAside), longer);
    EXPECT_EQ(contentsOf(path()), longer);
}

TEST_F(SettingsFileTest, KeepAsideHasNothingToCopyWithoutAFile) {
    // An empty name reports that no copy was made; a missing source is not an error here.
    EXPECT_TRUE(keepAside(path()).isEmpty());
    EXPECT_TRUE(entries(dir).isEmpty());
}
