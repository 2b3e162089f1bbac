// The tool's own texts follow the locale: Japanese under ja_JP (whichever of
// LC_ALL, LC_MESSAGES and LANG says so first), English otherwise.
#include "ToolRun.h"
#include "routetools/Messages.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

using tools_test::runTool;
using tools_test::writeBytes;

TEST(ToolLanguage, HelpUsageAndFindingsInTheLocalesLanguage) {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("r.csv"));
    writeBytes(in, "中央駅前,1,x\n本町,0,170\n");
    const QString out = dir.filePath(QStringLiteral("r.hy3"));
    const struct {
        const char* locale;
        const char* help;    // in "hy3tool --help"
        const char* option;  // in "hy3tool gtfs --help"
        const char* finding; // the kind of a finding
        const char* done;    // the last line of a failed run
        const char* qt;      // Qt's own text for an unknown option
    } cases[] = {
        {"C.UTF-8", "hy3tool: route data for the simulator.", "The route_id of the route to import.",
         ": error: ", "was not written", "Unknown option 'bogus'."},
        {"en_US.UTF-8", "Exit status: 0 done", "How stops get ticket numbers.",
         ": error: ", "was not written", "Unknown option"},
        {"ja_JP.UTF-8", "シミュレーターの運賃データ作成ツール", "取り込む系統の route_id。",
         ": エラー: ", "は書きませんでした", "は未知のオプションです"},
        {"ja_JP.eucJP", "終了コード: 0 できた", "整理券番号の付け方。", ": エラー: ", "は書きませんでした",
         "未知のオプション"},
    };
    for (const auto& c : cases) {
        const QString locale = QString::fromLatin1(c.locale);
        const auto help = runTool({"--help"}, QString(), locale);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.out.contains(QString::fromUtf8(c.help))) << c.locale << "\n"
                                                                  << help.out.toStdString();
        const auto gtfs = runTool({"gtfs", "--help"}, QString(), locale);
        EXPECT_TRUE(gtfs.out.contains(QString::fromUtf8(c.option))) << c.locale << "\n"
                                                                    << gtfs.out.toStdString();
        const auto bad = runTool({"csv2hy3", in, out}, QString(), locale);
        EXPECT_EQ(bad.exitCode, 1);
        EXPECT_TRUE(bad.err.contains(QString::fromUtf8(c.finding))) << c.locale << "\n"
                                                                    << bad.err.toStdString();
        EXPECT_TRUE(bad.err.trimmed().endsWith(QString::fromUtf8(c.done))) << c.locale << "\n"
                                                                           << bad.err.toStdString();
        const auto usage = runTool({"csv2hy3", "--bogus"}, QString(), locale);
        EXPECT_EQ(usage.exitCode, 2);
        EXPECT_TRUE(usage.err.contains(QString::fromUtf8(c.qt))) << c.locale << "\n"
                                                                 << usage.err.toStdString();
    }
}

TEST(ToolLanguage, FindingsAndTheImportsReportInJapanese) {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("r.csv"));
    writeBytes(in, "停留所名,整理券番号,1\n白鳥台4丁目,1,0\n本町,0,170\n");
    const auto ja = runTool({"csv2hy3", in, dir.filePath(QStringLiteral("r.hy3"))}, QString(),
                            QStringLiteral("ja_JP.UTF-8"));
    EXPECT_EQ(ja.exitCode, 0);
    EXPECT_TRUE(ja.err.contains(QStringLiteral("r.csv:1: 注意: この行は見出しとして読み飛ばしました")))
        << ja.err.toStdString();
    EXPECT_TRUE(ja.err.contains(
        QStringLiteral("r.csv:2:1: 警告: 停留所名「白鳥台4丁目」に半角と全角の文字がまじっています")))
        << ja.err.toStdString();
    const auto en = runTool({"csv2hy3", in, dir.filePath(QStringLiteral("r.hy3"))});
    EXPECT_TRUE(en.err.contains(QStringLiteral("r.csv:2:1: warning: the stop name \"白鳥台4丁目\" mixes")))
        << en.err.toStdString();

    const auto feed = runTool({"gtfs", QStringLiteral(FIXTURES_DIR "/gtfs-jp-sample"), "--route", "21000-0",
                               dir.filePath(QStringLiteral("57.hy3"))},
                              QString(), QStringLiteral("ja_JP.UTF-8"));
    EXPECT_EQ(feed.exitCode, 0);
    EXPECT_TRUE(
        feed.err.contains(QStringLiteral("すべての運賃の枠が出るのは、区間 1-2 からリセットしたときです")))
        << feed.err.toStdString();
    EXPECT_TRUE(feed.err.contains(QStringLiteral("translations.txt の読み 4 件")));
}

TEST(ToolLanguage, TheFirstSetOfLcAllLcMessagesAndLangDecides) {
    const struct {
        const char *all, *messages, *lang;
        routetools::Language expected;
    } cases[] = {
        {nullptr, nullptr, "ja_JP.UTF-8", routetools::Language::Japanese},
        {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", routetools::Language::Japanese},
        {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", routetools::Language::English},
        {"", nullptr, "ja", routetools::Language::Japanese},
        {nullptr, nullptr, "jam_JM", routetools::Language::English},
        {nullptr, nullptr, nullptr, routetools::Language::English},
    };
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const auto& c : cases) {
        const char* values[] = {c.all, c.messages, c.lang};
        for (int i = 0; i < 3; ++i)
            values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        EXPECT_EQ(routetools::languageFromEnvironment(), c.expected)
            << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

// A finding of each kind of input, as a user sees it in either language: the
// place stays as it is, the sentence is the locale's.
TEST(ToolLanguage, TheImportersFindingsInTheLocalesLanguage) {
    QTemporaryDir dir;
    const QString feed = QStringLiteral(FIXTURES_DIR "/feed");
    // The feed with a second rule of the same rank for zones A to B.
    const QString conflicting = dir.filePath(QStringLiteral("conflicting"));
    ASSERT_TRUE(QDir().mkpath(conflicting));
    for (const QString& name : QDir(feed).entryList(QDir::Files)) {
        QByteArray bytes = tools_test::readBytes(feed + u'/' + name);
        if (name == QStringLiteral("fare_rules.txt")) bytes += "F300,,A,B,\n";
        writeBytes(conflicting + u'/' + name, bytes);
    }
    const QString csv = dir.filePath(QStringLiteral("bad.csv"));
    writeBytes(csv, "中央駅前,1,l70\n本町,0,170\n");
    const QString hy3 = dir.filePath(QStringLiteral("2.hy3"));
    writeBytes(dir.filePath(QStringLiteral("2.csv")), "中央駅前,1\n本町,0,170\n");
    ASSERT_EQ(runTool({"csv2hy3", dir.filePath(QStringLiteral("2.csv")), hy3}).exitCode, 0);
    const QString tp = dir.filePath(QStringLiteral("2tp.csv"));
    writeBytes(tp, "a,1,1\r\nb,1,1\r\n");
    const QString out = dir.filePath(QStringLiteral("out.hy3"));

    const struct {
        const char* what;
        QStringList args;
        int exitCode;
        const char* en; // under C
        const char* ja; // under ja_JP.UTF-8
    } cases[] = {
        {"a missing fare",
         {"gtfs", feed, "--route", "R3", out},
         1,
         "fare_rules.txt: error: 1 boarding/alighting pair from zone \"B\" has no fare on route \"R3\" "
         "(first: no fare from zone \"B\" to zone \"D\", from 三番町 (stop 1 of the trip) to 八番町 (stop 2 "
         "of the trip)) (--allow-missing writes 0 there)",
         "fare_rules.txt: エラー: 系統「R3」で、区間「B」からの乗車と降車の組 1 "
         "つに運賃がありません（最初は区間「B」から区間「D」まで、三番町（便の 1 "
         "番目の停留所）から八番町（便の 2 番目の停留所）まで）（--allow-missing でそこに 0 を書きます）"},
        {"a stop without a zone",
         {"gtfs", feed, "--route", "R3", "--allow-missing", out},
         0,
         "stops.txt:8: warning: stop \"S7\" (七番町, stop 3 of the trip) has no zone_id",
         "stops.txt:8: 警告: 停留所「S7」（七番町、便の 3 番目の停留所）に zone_id がなく"},
        {"a conflict",
         {"gtfs", conflicting, "--route", "R1", out},
         1,
         "fare_rules.txt:14: error: the rule on line 5 gives 210 yen and the rule on line 14 gives 300 yen "
         "for 4 boarding/alighting pairs",
         "fare_rules.txt:14: エラー: 乗車と降車の組 4 つで、5 行目の規則は 210 円、14 行目の規則は 300 "
         "円です"},
        {"a bad number",
         {"csv2hy3", csv, out},
         1,
         "bad.csv:1:3: error: \"l70\" in column 3 (C, data column 1, the fare for ticket 1) is not a number",
         "bad.csv:1:3: エラー: 3 列（C、データの 1 列目、整理券 1 の運賃）の「l70」は数ではありません"},
        {"an unknown route",
         {"gtfs", feed, "--route", "R9", out},
         1,
         "routes.txt: error: no route \"R9\" in the feed (\"gtfs FEED --list\" shows its routes)",
         "routes.txt: エラー: フィードに系統「R9」はありません（「gtfs FEED --list」で系統の一覧が出ます）"},
        {"an announcement past the last stop",
         {"check-announcements", hy3, tp},
         0,
         "2tp.csv:2:2: warning: this announcement steps past the last stop (2 of 2 in ",
         "2tp.csv:2:2: 警告: この放送は最後の停留所（"},
        {"a bad option value",
         {"gtfs", feed, "--route", "R1", "--tickets", "every", out},
         2,
         "--tickets must be shared or per-stop, not \"every\"",
         "--tickets は shared か per-stop です。「every」は使えません"},
        {"reading without its readings file",
         {"reading", "--readings", dir.filePath(QStringLiteral("none.csv")), "次は"},
         1,
         "none.csv: no such readings file",
         "none.csv: 読みのファイルがありません"},
    };
    for (const auto& c : cases)
        for (const bool japanese : {false, true}) {
            const auto r = runTool(c.args, QString(),
                                   japanese ? QStringLiteral("ja_JP.UTF-8") : QStringLiteral("C.UTF-8"));
            EXPECT_EQ(r.exitCode, c.exitCode)
                << c.what << (japanese ? " (ja)\n" : " (C)\n") << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(japanese ? c.ja : c.en)))
                << c.what << (japanese ? " (ja)\n" : " (C)\n") << r.err.toStdString();
            // No English sentence is left in a Japanese run, and no Japanese one in an English run.
            if (japanese)
                EXPECT_FALSE(r.err.contains(QStringLiteral(" the "))) << c.what << "\n"
                                                                      << r.err.toStdString();
            else
                EXPECT_FALSE(r.err.contains(QStringLiteral("ません"))) << c.what << "\n"
                                                                       << r.err.toStdString();
        }
}

// A Japanese text without one of the English text's %1..%n would lose what
// the code fills in (and Qt would complain on standard error); two texts under
// one id would leave one of them unused.
TEST(ToolLanguage, EveryTextHasItsPlaceholdersInBothLanguagesAndAnIdOfItsOwn) {
    const QRegularExpression placeholder(QStringLiteral("%[0-9]+"));
    auto placeholders = [&](const QString& text) {
        QStringList found;
        for (const QRegularExpressionMatch& m : placeholder.globalMatch(text))
            found << m.captured();
        found.removeDuplicates();
        found.sort();
        return found;
    };
    QSet<QString> ids;
    const QList<routetools::TextPair> texts = routetools::allTexts();
    ASSERT_GT(texts.size(), 150);
    for (const routetools::TextPair& t : texts) {
        EXPECT_FALSE(ids.contains(t.id)) << t.id.toStdString();
        ids.insert(t.id);
        EXPECT_FALSE(t.english.isEmpty()) << t.id.toStdString();
        EXPECT_EQ(placeholders(t.english), placeholders(t.japanese)) << t.id.toStdString();
    }
}
