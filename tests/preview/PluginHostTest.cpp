/*
 * Runs the ticket plugin functions on sample files and on small plugins written to a temporary
 * folder. A path goes in, the file is read and checked or taken from a cache, and the result fills
 * a record, a control or a painter. A refused file must leave the caller's data as it was, and
 * pluginRefusal gives the reason, with the line number where one applies. The cache outlives a
 * single call, so the fixture empties it around each test, and the last test follows when a file
 * is read again.
 */
#include "preview/PluginHost.h"
#include "PreviewTestHelpers.h"
#include "preview/Codabar.h"

#include "platform/Controls.h"
#include <QComboBox>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

using namespace preview;
using namespace preview_test;

namespace {

class PluginHost : public ::testing::Test {
  protected:
    void SetUp() override { clearPluginCache(); }
    void TearDown() override { clearPluginCache(); }

    // Returns a value, so it has to use EXPECT: the ASSERT macros work only in functions returning
    // void. The file is closed when f goes out of scope, so the bytes are on disk before the
    // caller uses the path.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    // Qt sets file times only on an open file. ReadWrite is used because, unlike WriteOnly alone,
    // it does not empty the file.
    static void setModified(const QString& path, const QDateTime& when) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }

    QTemporaryDir dir;
};

// Widths with the same number of digits give files of the same size, which the rereading test
// below depends on.
QByteArray ticketOfWidth(int width) {
    return QStringLiteral("TICKET-PLUGIN 1\n[plugin]\nwidth = %1\nheight = 40\n"
                          "[text]\nx = 0\ny = 0\nwidth = 40\nheight = 40\nsize = 30\ncontent = {ticket}\n")
        .arg(width)
        .toUtf8();
}

struct Drawn {
    int32_t result;
    QImage image;
    QString name;
};

// Draws on a white image of 220 by 93, so dark pixels can only come from the plugin. The name goes
// in through d.name and is kept there, so a test can see what the call left in it.
Drawn draw(const QString& path, const QString& date = QStringLiteral("12-20-2026")) {
    Drawn d{0, QImage(220, 93, QImage::Format_RGB32), QStringLiteral("市役所前")};
    d.image.fill(Qt::white);
    QPainter p(&d.image);
    d.result = ZK4_DrawSeiriken(path, &p, d.name, date, QStringLiteral("09:05:30"), 105, 12, 12, 0);
    return d;
}

} // namespace

TEST_F(PluginHost, InfoOfTheSamples) {
    PluginInfoRecord info;
    ASSERT_NE(ZK4_GetPlgInfo(samplePath("full.4SP"), info), 0);
    const int32_t expected[14] = {1, 220, 93, 1, 1, 1, 1, 1, 1, 999, 2, 1, 99, 3};
    // The comparison below takes the record as 14 packed 32-bit numbers in the order of its
    // fields. Adding a field stops the build here until the expected list is extended too.
    static_assert(sizeof(PluginInfoRecord) == sizeof(expected));
    EXPECT_EQ(std::memcmp(&info, expected, sizeof expected), 0);

    PluginInfoRecord plain;
    ASSERT_NE(ZK4_GetPlgInfo(samplePath("plain.4SP"), plain), 0);
    EXPECT_EQ(plain.PrintsDate, 1);
    EXPECT_EQ(plain.PrintsTime, 0);
    EXPECT_EQ(plain.PrintsBarcode, 0);
    EXPECT_EQ(plain.CompanyCount, 0);
}

TEST_F(PluginHost, ANonPluginChangesNothing) {
    const QString notPlugin = write(QStringLiteral("readme.4SP"), "just some notes\n");
    // Three ways of not being a plugin: no path, a file without the header line, and a file that
    // is not there.
    for (const QString& path : {QString(), notPlugin, dir.filePath(QStringLiteral("missing.4SP"))}) {
        PluginInfoRecord info;
        // A value no plugin here supplies, so it shows whether a refused call wrote to the record.
        info.PreviewWidth = 77;
        EXPECT_EQ(ZK4_GetPlgInfo(path, info), 0) << path.toStdString();
        EXPECT_EQ(info.PreviewWidth, 77);
        EXPECT_EQ(info.PrintsDate, 0);

        platform::NoteBox box;
        box.setPlainText(QStringLiteral("前の特記事項"));
        ZK4_SetPlgComment(path, &box);
        EXPECT_EQ(box.toPlainText(), QStringLiteral("前の特記事項"));

        QComboBox list;
        list.addItem(QStringLiteral("前の社名"));
        ZK4_SetCorpAddList(path, &list);
        ASSERT_EQ(list.count(), 1);
        EXPECT_EQ(list.itemText(0), QStringLiteral("前の社名"));

        const Drawn d = draw(path);
        EXPECT_EQ(d.result, 0);
        EXPECT_EQ(darkPixels(d.image, d.image.rect()), 0);
    }
    EXPECT_TRUE(pluginRefusal(notPlugin).contains(QStringLiteral("整理券プラグインではありません")));
    EXPECT_TRUE(pluginRefusal(samplePath("full.4SP")).isEmpty());
}

TEST_F(PluginHost, RemarksAndCompaniesGoIntoTheControls) {
    platform::NoteBox box;
    box.setPlainText(QStringLiteral("前の特記事項"));
    ZK4_SetPlgComment(samplePath("full.4SP"), &box);
    EXPECT_TRUE(box.toPlainText().startsWith(QStringLiteral("番号・乗車停留所名・乗車日時")));
    // Three line breaks, so the remarks have four lines.
    EXPECT_EQ(box.toPlainText().count(QLatin1Char('\n')), 3);

    QComboBox list;
    list.addItem(QStringLiteral("前の社名"));
    ZK4_SetCorpAddList(samplePath("full.4SP"), &list);
    // Three and not four: the company that was in the list before has been replaced, not added to.
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.itemText(0), QStringLiteral("みどり交通"));
    EXPECT_EQ(list.itemText(2), QStringLiteral("緑ヶ丘市営バス"));
    // Filling it again does not add the names twice.
    ZK4_SetCorpAddList(samplePath("full.4SP"), &list);
    EXPECT_EQ(list.count(), 3);
}

TEST_F(PluginHost, DrawsTheTicketAndHandsTheNameBack) {
    const Drawn d = draw(samplePath("plain.4SP"));
    EXPECT_NE(d.result, 0);
    EXPECT_EQ(d.name, QStringLiteral("市役所前"));
    // The number frame of the plain sample holds the number.
    EXPECT_GT(darkPixels(d.image, QRect(132, 10, 76, 44)), 100);
    // Both date forms give the same ticket.
    EXPECT_EQ(draw(samplePath("plain.4SP"), QStringLiteral("2026/12/20")).image, d.image);

    // Without a painter, or with one that was not begun on a device, there is nothing to draw on
    // and the result is 0.
    QString name = QStringLiteral("市役所前");
    EXPECT_EQ(ZK4_DrawSeiriken(samplePath("plain.4SP"), nullptr, name, {}, {}, 1, 1, 1, -1), 0);
    QPainter idle;
    EXPECT_EQ(ZK4_DrawSeiriken(samplePath("plain.4SP"), &idle, name, {}, {}, 1, 1, 1, -1), 0);
}

TEST_F(PluginHost, ABarcodeThatCannotFitIsRefused) {
    const QString path = write(QStringLiteral("narrow.4SP"),
                               "TICKET-PLUGIN 1\n[plugin]\nwidth = 200\nheight = 40\nbarcode = yes\n"
                               "barcode-scheme = route\nroute-max = 99999\n"
                               "[barcode]\nx = 0\ny = 0\nwidth = 80\nheight = 30\ncontent = {code}\n");
    PluginInfoRecord info;
    EXPECT_EQ(ZK4_GetPlgInfo(path, info), 0);
    EXPECT_TRUE(pluginRefusal(path).startsWith(QStringLiteral("8行目: バーコード「A99999099A」")))
        << pluginRefusal(path).toStdString();
    EXPECT_TRUE(pluginRefusal(path).contains(QStringLiteral("収まりません")));
}

TEST_F(PluginHost, ABarcodeWithoutEmptyPaperOnBothSidesIsRefused) {
    // The serial scheme's widest number with stop-to = 99 is 99: "A99A".
    const int narrow = 2;
    // For A99A at widths 2 and 5 this is 23 + 20 + 20 + 23 and three gaps of 2, 92 in all. With 20
    // of empty paper on each side the box needs 132, so 131 is refused and 132 accepted. The width
    // is computed rather than written out so that it follows the encoder.
    const int bars =
        codabar::width(QChar(u'A'), QStringLiteral("99"), QChar(u'A'), narrow, codabar::wideFor(narrow, 2.5));
    const int quiet = 10 * narrow;
    auto plugin = [&](int boxWidth) {
        return QStringLiteral(
                   "TICKET-PLUGIN 1\n[plugin]\nwidth = 400\nheight = 40\nbarcode = yes\n"
                   "[barcode]\nx = 0\ny = 0\nwidth = %1\nheight = 30\nnarrow = %2\ncontent = {code}\n")
            .arg(boxWidth)
            .arg(narrow)
            .toUtf8();
    };
    PluginInfoRecord info;
    const QString tight = write(QStringLiteral("tight.4SP"), plugin(bars + 2 * quiet - 1));
    EXPECT_EQ(ZK4_GetPlgInfo(tight, info), 0);
    EXPECT_TRUE(pluginRefusal(tight).startsWith(QStringLiteral("6行目: バーコードの左右に余白")))
        << pluginRefusal(tight).toStdString();
    const QString roomy = write(QStringLiteral("roomy.4SP"), plugin(bars + 2 * quiet));
    EXPECT_NE(ZK4_GetPlgInfo(roomy, info), 0) << pluginRefusal(roomy).toStdString();
}

TEST_F(PluginHost, APluginIsReadAgainOnlyWhenItsFileChanges) {
    const QString path = write(QStringLiteral("t.4SP"), ticketOfWidth(100));
    // A fixed time in the past, which the later writes are set back to; a fresh write would
    // otherwise carry the current time and look changed.
    const QDateTime when = QDateTime::currentDateTime().addSecs(-60);
    setModified(path, when);
    const auto first = cachedTicketPlugin(path);
    ASSERT_TRUE(first->ok());
    // Compares the pointers: the second call must hand out the very same object, not an equal one
    // read anew.
    EXPECT_EQ(cachedTicketPlugin(path), first);

    // Same size and time: what was read is used, the file is not read again.
    write(QStringLiteral("t.4SP"), ticketOfWidth(120));
    // The rewritten file now matches the cached one in size and time, though its width is 120.
    // Getting 100 below shows that the content was not looked at.
    setModified(path, when);
    PluginInfoRecord info;
    ASSERT_NE(ZK4_GetPlgInfo(path, info), 0);
    EXPECT_EQ(info.PreviewWidth, 100);

    // A newer time: read again.
    setModified(path, when.addSecs(1));
    ASSERT_NE(ZK4_GetPlgInfo(path, info), 0);
    EXPECT_EQ(info.PreviewWidth, 120);

    // Another size with the same time: read again, and now it is refused.
    write(QStringLiteral("t.4SP"), ticketOfWidth(120) + "oops\n");
    // The same time as at the last reading, so only the five added bytes tell the files apart.
    setModified(path, when.addSecs(1));
    EXPECT_EQ(ZK4_GetPlgInfo(path, info), 0);
    EXPECT_FALSE(pluginRefusal(path).isEmpty());

    // Removed: refused, and a file put back is seen.
    QFile::remove(path);
    // The cached result must not hide that the file is gone.
    EXPECT_TRUE(pluginRefusal(path).contains(QStringLiteral("見つかりません")));
    write(QStringLiteral("t.4SP"), ticketOfWidth(140));
    ASSERT_NE(ZK4_GetPlgInfo(path, info), 0);
    EXPECT_EQ(info.PreviewWidth, 140);
}
