// The readings files: plain CSV of 表記,よみ in UTF-8 (a BOM allowed) or code
// page 932, comments and empty lines skipped, readings kept in katakana, and
// every odd file read through the program's one file reader.
#include "model/ReadingsFile.h"
#include "platform/core/Cp932.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using model::ReadingEntry;
using model::ReadingsFile;

namespace {
// Gives the entries alone; tests that care about refused lines call parse themselves and look at
// problems too.
std::vector<ReadingEntry> entries(const QByteArray& bytes) {
    return ReadingsFile::parse(bytes).entries();
}
ReadingEntry e(const char16_t* t, const char16_t* r) {
    return {QString::fromUtf16(t), QString::fromUtf16(r)};
}
} // namespace

// The same four-part text goes through three encodings and must give the same entries. Hiragana
// becomes katakana, a reading already in katakana stays as it is, the space inside えきまえ きたぐち is
// dropped, and the comma inside quotes stays part of the name.
TEST(ReadingsFile, RecordsCommentsQuotesAndEncodings) {
    const QByteArray utf8 =
        QStringLiteral(
            "# 停留所のよみ\r\n桜橋,さくらばし\r\n\r\n\"北の森温泉郷\",キタノモリオンセンキョー\r\n"
            "\"駅前, 北口\",えきまえ きたぐち\n")
            .toUtf8();
    const std::vector<ReadingEntry> expected = {e(u"桜橋", u"サクラバシ"),
                                                e(u"北の森温泉郷", u"キタノモリオンセンキョー"),
                                                e(u"駅前, 北口", u"エキマエキタグチ")};
    EXPECT_EQ(entries(utf8), expected);
    EXPECT_EQ(entries("\xEF\xBB\xBF" + utf8), expected);
    // parse is not told the encoding, so it has to recognise code page 932 from the bytes
    // themselves.
    EXPECT_EQ(entries(platform::Cp932::encode(QString::fromUtf8(utf8))), expected);
    EXPECT_TRUE(ReadingsFile::parse(utf8).problems().isEmpty());
}

TEST(ReadingsFile, UnusableRecordsAreLeftOutAndNamedByLine) {
    const ReadingsFile f = ReadingsFile::parse(QStringLiteral("桜橋,サクラバシ\n"
                                                              "緑町\n"
                                                              ",みどりまち\n"
                                                              "東町,east\n"
                                                              "西町,にしまち\n")
                                                   .toUtf8());
    EXPECT_EQ(f.entries(), (std::vector<ReadingEntry>{e(u"桜橋", u"サクラバシ"), e(u"西町", u"ニシマチ")}));
    ASSERT_EQ(f.problems().size(), 3);
    EXPECT_TRUE(f.problems()[0].startsWith(QStringLiteral("2 行目")));
    EXPECT_TRUE(f.problems()[1].startsWith(QStringLiteral("3 行目")));
    EXPECT_TRUE(f.problems()[2].startsWith(QStringLiteral("4 行目")));
}

// A folder may end in a slash, a backslash or neither, and exactly one slash joins it to the name.
// The route file puts the route number before yomi.csv. An empty folder gives an empty path and
// not a file in the root folder.
TEST(ReadingsFile, FileNamesBesideTheFareFileAndInTheAnnouncementFolder) {
    EXPECT_EQ(ReadingsFile::routeFile(QStringLiteral("/data/fare/"), QStringLiteral("12")),
              QStringLiteral("/data/fare/12yomi.csv"));
    EXPECT_EQ(ReadingsFile::routeFile(QStringLiteral("/data/fare\\"), QStringLiteral("12")),
              QStringLiteral("/data/fare/12yomi.csv"));
    EXPECT_EQ(ReadingsFile::userFile(QStringLiteral("/data/tp")), QStringLiteral("/data/tp/yomi.csv"));
    EXPECT_TRUE(ReadingsFile::userFile(QString()).isEmpty());
}

TEST(ReadingsFile, OddFilesAreNeverReadAndAMissingOneIsNoProblem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("fifo.csv"));
    // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does
    // here, so a loader that simply opened it would hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString dangling = dir.filePath(QStringLiteral("dangling.csv"));
    ASSERT_EQ(symlink("/nonexistent/yomi.csv", QFile::encodeName(dangling).constData()), 0);
    const QString zero = dir.filePath(QStringLiteral("zero.csv"));
    // Reading /dev/zero never reaches an end, and the link hides it behind an ordinary file name,
    // so the loader has to judge what the link leads to.
    ASSERT_EQ(symlink("/dev/zero", QFile::encodeName(zero).constData()), 0);
    const QString huge = dir.filePath(QStringLiteral("huge.csv"));
    {
        // resize sets the length without writing any data, one byte past the limit. The block
        // closes the file before it is loaded.
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(ReadingsFile::MaxBytes + 1));
    }
    // Each of these exists but cannot be used, the last being the folder itself, so the user is
    // told once and no entry is kept.
    for (const QString& path : {fifo, zero, huge, dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        const ReadingsFile f = ReadingsFile::load(path);
        EXPECT_TRUE(f.isEmpty());
        EXPECT_EQ(f.problems().size(), 1);
    }
    // A link whose target does not exist counts as missing. Readings files are optional, so both
    // cases give no entries and no message.
    for (const QString& path : {dangling, dir.filePath(QStringLiteral("missing.csv"))}) {
        const ReadingsFile f = ReadingsFile::load(path);
        EXPECT_TRUE(f.isEmpty());
        EXPECT_TRUE(f.problems().isEmpty());
    }
}
