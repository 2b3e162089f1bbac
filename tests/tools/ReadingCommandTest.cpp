// hy3tool reading and check-announcements --readings: what the voice will
// say, with a route's readings file first.
#include "ToolRun.h"

using tools_test::runTool;
using tools_test::writeBytes;

TEST(Hy3ToolReading, PrintsWhatTheVoiceWillSayWithTheRoutesReadingsFirst) {
    // Each text argument gives one line of katakana, in the order given. Without --readings the
    // tool relies on its own readings, and the full-width digit in １日 is read as part of the word,
    // イチニチ.
    const auto plain = runTool(
        {QStringLiteral("reading"), QStringLiteral("次は、本町一丁目です。"), QStringLiteral("１日乗車券")});
    EXPECT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    EXPECT_EQ(plain.out, QStringLiteral("ツギワ、ホンマチイッチョーメデス。\nイチニチジョーシャケン\n"));

    QTemporaryDir dir;
    const QString yomi = QDir(dir.path()).filePath(QStringLiteral("12yomi.csv"));
    writeBytes(yomi, QStringLiteral("桜橋,おうきょう\n緑町,green\n").toUtf8());
    const auto own = runTool(
        {QStringLiteral("reading"), QStringLiteral("--readings"), yomi, QStringLiteral("次は、桜橋です。")});
    EXPECT_EQ(own.out, QStringLiteral("ツギワ、オウキョウデス。\n"));
    // The unusable record is named, and the status says so.
    EXPECT_EQ(own.exitCode, 1);
    EXPECT_TRUE(own.err.contains(QStringLiteral("2 行目"))) << own.err.toStdString();

    // A readings file that is not there ends the run with nothing on standard output, although the
    // text itself could be read.
    const auto missing =
        runTool({QStringLiteral("reading"), QStringLiteral("--readings"),
                 QDir(dir.path()).filePath(QStringLiteral("none.csv")), QStringLiteral("次は")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
}

TEST(Hy3ToolReading, CheckAnnouncementsPrintsEveryAnnouncementsReading) {
    QTemporaryDir dir;
    const QString hy3 = QDir(dir.path()).filePath(QStringLiteral("12.hy3"));
    const QString samples = QStringLiteral(FIXTURES_DIR "/../../samples");
    // An ASSERT, because check-announcements below needs the fare file made here.
    ASSERT_EQ(runTool({QStringLiteral("csv2hy3"), samples + QStringLiteral("/routes/12.csv"), hy3}).exitCode,
              0);
    const QString yomi = QDir(dir.path()).filePath(QStringLiteral("12yomi.csv"));
    writeBytes(yomi, QStringLiteral("桜橋,さくらはし\n").toUtf8());
    const auto r = runTool({QStringLiteral("check-announcements"), QStringLiteral("--readings"), yomi, hy3,
                            samples + QStringLiteral("/announcements/12tp.csv")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 11);
    EXPECT_EQ(lines[0].section(QLatin1Char('\t'), 0, 0), QStringLiteral("1"));
    // A line holds the announcement's number, its text and its reading, parted by tabs. サクラハシ
    // comes from the readings file written above.
    EXPECT_TRUE(lines.contains(QStringLiteral("11\t次は、桜橋です。\tツギワ、サクラハシデス。")))
        << r.out.toStdString();
}
