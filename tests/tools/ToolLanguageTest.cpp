// The tool's own texts follow the locale: Japanese under ja_JP (whichever of
// LC_ALL, LC_MESSAGES and LANG says so first), English otherwise.
#include "ToolRun.h"
#include "routetools/Messages.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

using tools_test::runTool;
using tools_test::writeBytes;

// Runs four commands under each locale: the general help, a subcommand's help, a conversion that
// fails and a wrong option. Together they cover the tool's own texts, its findings and the
// messages that come from Qt, and they pin the exit statuses 0, 1 and 2.
TEST(ToolLanguage, HelpUsageAndFindingsInTheLocalesLanguage) {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("r.csv"));
    // The x stands where the second line has the fare 170, so the conversion ends with an error
    // and there is a finding to look for.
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
    // The expected texts are UTF-8, and runTool decodes the output as UTF-8 whatever the locale.
    // The ja_JP.eucJP case therefore also shows that the locale picks the language but not the
    // encoding of the output.
    for (const auto& c : cases) {
        const QString locale = QString::fromLatin1(c.locale);
        // The empty second argument leaves the working directory as it is; it is there to reach
        // the locale parameter.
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
        // The output is trimmed so that the final line break does not hide the ending. This text
        // has to be the last thing printed, after the findings.
        EXPECT_TRUE(bad.err.trimmed().endsWith(QString::fromUtf8(c.done))) << c.locale << "\n"
                                                                           << bad.err.toStdString();
        // No files are given: the unknown option alone must end the run with status 2, apart from
        // the 1 of bad data.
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
    // The same input in the default locale: file, line, column and stop name stay as they were,
    // and the words around them change.
    const auto en = runTool({"csv2hy3", in, dir.filePath(QStringLiteral("r.hy3"))});
    EXPECT_TRUE(en.err.contains(QStringLiteral("r.csv:2:1: warning: the stop name \"白鳥台4丁目\" mixes")))
        << en.err.toStdString();

    // The import's report goes to standard error like the findings, so both assertions below read
    // err.
    const auto feed = runTool({"gtfs", QStringLiteral(FIXTURES_DIR "/gtfs-jp-sample"), "--route", "21000-0",
                               dir.filePath(QStringLiteral("57.hy3"))},
                              QString(), QStringLiteral("ja_JP.UTF-8"));
    EXPECT_EQ(feed.exitCode, 0);
    EXPECT_TRUE(
        feed.err.contains(QStringLiteral("すべての運賃の枠が出るのは、区間 1-2 からリセットしたときです")))
        << feed.err.toStdString();
    EXPECT_TRUE(feed.err.contains(QStringLiteral("translations.txt の読み 4 件")));
}

// Calls the library in this process instead of starting the tool, so the test changes its own
// environment. Tool runs do not depend on what is left behind, as runTool sets LC_ALL and removes
// the other two for its child.
TEST(ToolLanguage, TheFirstSetOfLcAllLcMessagesAndLangDecides) {
    // A null pointer means the variable is unset. In the third case LC_ALL=C beats two Japanese
    // settings, and jam_JM shows that the language code must be ja itself, not just start with it.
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
    // The order must match that of values below, as the two arrays are walked with one index.
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const auto& c : cases) {
        const char* values[] = {c.all, c.messages, c.lang};
        // Unsetting matters as much as setting: LC_MESSAGES=ja_JP.UTF-8 left over from the third
        // case would turn the fifth one Japanese.
        for (int i = 0; i < 3; ++i)
            values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        EXPECT_EQ(routetools::languageFromEnvironment(), c.expected)
            << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}
