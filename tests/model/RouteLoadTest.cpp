/*
 * Checks how the operator's typed entries become a file key and section, and how a fare file is
 * loaded or refused. The load tests write real files into a temporary folder and call loadRoute,
 * which either returns the rows with their count or throws RouteRefused. The refusal helper turns
 * that exception into a message and an optional count, so one table can compare both. The last
 * test covers what is refused before any record is read: pipes, devices and oversized files.
 */
#include "model/RouteLoad.h"
#include "RouteRows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace model;
using testing_support::makeRoute;

namespace {

// The QFile is destroyed on return, which flushes and closes it, so the loader sees all the bytes.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    // An ASSERT macro cannot be used in a function that returns a value, so a failed open is only
    // recorded.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// What the reset would tell the operator, and the count it would keep.
std::pair<QString, std::optional<int16_t>> refusal(const QString& path, int16_t section) {
    try {
        loadRoute(path, section);
    } catch (const RouteRefused& e) {
        return {e.message(), e.count()};
    }
    // A load that succeeds yields a text no refusal has, so the comparison fails visibly.
    return {QStringLiteral("(loaded)"), std::nullopt};
}

} // namespace

TEST(RouteEntry, EnteredTextsBecomeFileKeyAndSection) {
    // Leading ASCII digits count after optional spaces; full-width digits do not. The section is
    // held within 1 to 300 but the key is not, so "301" opens file 301 at section 300.
    struct Case {
        const char* text;
        const char* key;
        int section;
    } cases[] = {{"", "0", 1},       {"0", "0", 1},       {"00012", "12", 12}, {" 7", "7", 7},
                 {"12ab", "12", 12}, {"300", "300", 300}, {"301", "301", 300}, {"999", "999", 300},
                 {"abc", "0", 1},    {"１２", "0", 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(routeKey(QString::fromUtf8(c.text)), QString::fromUtf8(c.key)) << c.text;
        EXPECT_EQ(sectionFromText(QString::fromUtf8(c.text)), c.section) << c.text;
    }
    // An empty folder stays empty; adding a separator would turn it into the root.
    EXPECT_EQ(completeFolder(QString()), QString());
    const QString sep = QDir::separator();
    for (const char* typed : {"/data/fares", "/data/fares/", "/data/fares\\"})
        EXPECT_EQ(completeFolder(QString::fromUtf8(typed)), QStringLiteral("/data/fares") + sep) << typed;
    EXPECT_EQ(fareFilePath(QStringLiteral("/f/"), QStringLiteral("12")), QStringLiteral("/f/12.hy3"));
}

TEST(RouteLoad, AcceptedFileGivesItsRows) {
    QTemporaryDir dir;
    const QString path = writeFile(dir, "1.hy3", Hy3Format::write(makeRoute(4)));
    const LoadedRoute r = loadRoute(path, 3);
    EXPECT_EQ(r.count, 4);
    ASSERT_EQ(r.rows.size(), 4u);
    EXPECT_EQ(r.rows[3].Name, QStringLiteral("停留所4"));
}

TEST(RouteLoad, RefusalsTellTheOperatorAndKeepTheCountOnceRead) {
    QTemporaryDir dir;
    const QString section =
        QStringLiteral("指定した区間はデータの数よりも多いです...\r\n  解決法：正しい区間を入力して下さい.");
    const QString none = QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります...");
    // The count is absent while no file has been read, and present once its header was. Section 5
    // of 5 is refused, so a section must be below the count. The 302-row file is one above the
    // limit of 301.
    struct Case {
        QString path;
        int16_t section;
        QString message;
        std::optional<int16_t> count;
    } cases[] = {
        {dir.filePath("missing.hy3"), 1, QStringLiteral("指定した系統のデータがありません..."), std::nullopt},
        {dir.filePath("nowhere/1.hy3"), 1, QStringLiteral("パスが見つかりません。"), std::nullopt},
        {writeFile(dir, "empty.hy3", {}), 1, none, 0},
        {writeFile(dir, "five.hy3", Hy3Format::write(makeRoute(5))), 5, section, 5},
        {writeFile(dir, "min.hy3", Hy3Format::write(makeRoute(1), -32768)), 1,
         QStringLiteral("オーバーフローしました。"), -32768},
        {writeFile(dir, "big.hy3", Hy3Format::write(makeRoute(302))), 1,
         QStringLiteral("インデックスが有効範囲にありません。"), 302},
    };
    for (const Case& c : cases) {
        const auto [message, count] = refusal(c.path, c.section);
        EXPECT_EQ(message, c.message) << c.path.toStdString();
        EXPECT_EQ(count, c.count) << c.path.toStdString();
    }
}

TEST(RouteLoad, OnlyRegularFilesOfAPossibleSizeAreRead) {
    QTemporaryDir dir;
    const QString access = QStringLiteral("パスまたはファイルへのアクセスエラーです。");
    // A pipe would wait forever for a writer.
    const QString fifo = dir.filePath("9.hy3");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(refusal(fifo, 1).first, access);
    // A device never ends.
    const QString zero = dir.filePath("20.hy3");
    // The link leads to a device, so the check must judge the target and not the link.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    EXPECT_EQ(refusal(zero, 1).first, access);
    // A file larger than the largest valid one is refused unread; a valid file
    // with bytes after its records is read as before.
    const QByteArray route = Hy3Format::write(makeRoute(2));
    QFile huge(dir.filePath("21.hy3"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(route);
    ASSERT_TRUE(huge.resize(MaxFareFileBytes + 1)); // sparse: costs no disk
    huge.close();
    EXPECT_EQ(refusal(huge.fileName(), 1).first, access);
    ASSERT_TRUE(huge.resize(MaxFareFileBytes));
    // A file of exactly the largest size is accepted, and the count still comes from its records,
    // not its length.
    EXPECT_EQ(loadRoute(huge.fileName(), 1).count, 2);
    // A link to a regular file is that file.
    const QString link = dir.filePath("22.hy3");
    ASSERT_TRUE(QFile::link(writeFile(dir, "target.hy3", route), link));
    EXPECT_EQ(loadRoute(link, 1).rows[1].Name, QStringLiteral("停留所2"));
}
