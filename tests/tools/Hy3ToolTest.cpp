// The tool as a user runs it: exit status 0 / 1 (bad data) / 2 (bad usage),
// messages naming file, line and column, help for every command, and never a
// partial or damaged output file.
#include "ToolRun.h"
#include "model/SettingsFile.h"
#include "platform/core/Cp932.h"
#include "routetools/RouteCsv.h"

#include <QDate>
#include <QFileInfo>
#include <gtest/gtest.h>

using tools_test::readBytes;
using tools_test::runTool;
using tools_test::ToolResult;
using tools_test::writeBytes;

namespace {

// Runs hy3tool through runTool on files in a temporary folder and checks exit status, messages and
// the files left behind. Each test gets its own fixture object and so an empty folder, removed
// afterwards; csv() writes an input there and returns the path to pass on. Fare files are checked
// by reading them back with readHy3 or the dump command, or by comparing bytes, and the settings
// file through readSettingsFile.
class Hy3Tool : public ::testing::Test {
  protected:
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QString csv(const char* name, const QByteArray& bytes) const {
        writeBytes(path(name), bytes);
        return path(name);
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(Hy3Tool, EveryCommandHasHelpAndBadUsageExits2) {
    for (const char* command : {"csv2hy3", "hy3tocsv", "dump", "gtfs", "check-announcements", "settings"}) {
        const ToolResult help = runTool({command, "--help"});
        EXPECT_EQ(help.exitCode, 0) << command;
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: hy3tool %1 ").arg(command)))
            << help.out.toStdString();
        EXPECT_TRUE(help.out.contains("--help")) << command;
        // Two operands go along so that the complaint is about the option and not about missing
        // arguments.
        const ToolResult bad = runTool({command, "--no-such-option", "a", "b"});
        EXPECT_EQ(bad.exitCode, 2) << command;
        EXPECT_TRUE(bad.err.contains("Unknown option 'no-such-option'")) << bad.err.toStdString();
        EXPECT_TRUE(bad.err.contains(QStringLiteral("usage: hy3tool %1").arg(command)))
            << bad.err.toStdString();
    }
    EXPECT_EQ(runTool({}).exitCode, 2);
    EXPECT_EQ(runTool({"frobnicate"}).exitCode, 2);
    EXPECT_EQ(runTool({"--help"}).exitCode, 0);
    // csv2hy3 takes exactly two files: one is too few and three are too many.
    EXPECT_EQ(runTool({"csv2hy3", "only-one"}).exitCode, 2);
    EXPECT_EQ(runTool({"csv2hy3", "a", "b", "c"}).exitCode, 2);
    EXPECT_EQ(runTool({"csv2hy3", "--encoding", "latin1", "a", "b"}).exitCode, 2);
}

TEST_F(Hy3Tool, SpreadsheetCsvBecomesAFareFile) {
    // What a spreadsheet saves: quoted names, a comma inside one, CR LF, a BOM.
    const QString in = csv("route.csv", "\xEF\xBB\xBF\"中央駅前\",1,170\r\n\"本町, 一丁目\",2,170,170\r\n");
    const ToolResult r = runTool({"csv2hy3", in, path("1.hy3")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    routetools::Diagnostics diags;
    const auto rows = routetools::readHy3(readBytes(path("1.hy3")), "1.hy3", diags);
    ASSERT_EQ(rows.size(), 2u);
    // A byte order mark that was not skipped would show up here, in front of the first name.
    EXPECT_EQ(rows[0].Name, "中央駅前");
    EXPECT_EQ(rows[1].Name, "本町, 一丁目");
    EXPECT_EQ(rows[1].column(2), 170);
}

TEST_F(Hy3Tool, ACodePage932CsvIsReadAsSuch) {
    // 髙 is in CP932 but not in the basic JIS X 0208 set, so a stricter Shift JIS decoder would
    // fail on the second row.
    const QString in =
        csv("sjis.csv", platform::Cp932::encode(QStringLiteral("中央駅前,1,170\r\n髙島屋前,2,170,170\r\n")));
    EXPECT_EQ(runTool({"csv2hy3", in, path("1.hy3")}).exitCode, 0);
    const ToolResult dump = runTool({"dump", path("1.hy3")});
    EXPECT_EQ(dump.exitCode, 0);
    // Rows are filled up to the widest one: the first row came with a single fare and is printed
    // as 170,0.
    EXPECT_EQ(dump.out, "# 停留所名,整理券番号,1,2\r\n中央駅前,1,170,0\r\n髙島屋前,2,170,170\r\n");
    // Forcing UTF-8 on it names the first byte that is not.
    const ToolResult forced = runTool({"csv2hy3", "--encoding", "utf-8", in, path("2.hy3")});
    EXPECT_EQ(forced.exitCode, 1);
    EXPECT_TRUE(forced.err.contains(in + ":1:1: error: byte 0x92 is not UTF-8 text"))
        << forced.err.toStdString();
}

TEST_F(Hy3Tool, BadDataExits1WithEveryMessageAndWritesNothing) {
    // The first row is good and the three after it each have a fault in another field: ticket
    // number, fare and name. Reading must go on after the first fault to report them all.
    const QString in = csv("bad.csv", "中央駅前,1,170\n本町,x,170\n市役所前,3,70000\n𠮷野,4\n");
    const ToolResult r = runTool({"csv2hy3", in, path("1.hy3")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(in + ":2:2: error: \"x\" in column 2 (B, the ticket number) is not a number"))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(in + ":3:3: error: \"70000\"")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(in + ":4:1: error: the stop name \"𠮷野\" holds 「𠮷」 (U+20BB7)"))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("1.hy3 was not written"));
    EXPECT_FALSE(QFileInfo::exists(path("1.hy3")));
    // Nothing is left beside it either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"bad.csv"});
}

TEST_F(Hy3Tool, AFailedRunLeavesAnEarlierOutputAsItWas) {
    writeBytes(path("1.hy3"), "earlier");
    // A route with a single stop is refused.
    const QString bad = csv("bad.csv", "only,1\n");
    EXPECT_EQ(runTool({"csv2hy3", bad, path("1.hy3")}).exitCode, 1);
    const QString unquoted = csv("q.csv", "a,1\n\"b,2\n");
    EXPECT_EQ(runTool({"csv2hy3", unquoted, path("1.hy3")}).exitCode, 1);
    EXPECT_EQ(readBytes(path("1.hy3")), "earlier");
}

TEST_F(Hy3Tool, FilesThatCannotBeReadOrWrittenAreNamed) {
    // A valid input, so the cases that use it can fail on nothing but the output path.
    const QString good = csv("good.csv", "a,1\nb,2\n");
    struct Case {
        QStringList args;
        QString says;
    } cases[] = {
        {{"csv2hy3", path("missing.csv"), path("1.hy3")}, path("missing.csv") + ": error: no such file"},
        {{"csv2hy3", dir.path(), path("1.hy3")}, dir.path() + ": error: this is a folder, not a file"},
        {{"csv2hy3", good, path("no/such/1.hy3")},
         path("no/such/1.hy3") + ": error: no such folder to write into"},
        {{"csv2hy3", good, dir.path()}, dir.path() + ": error: a folder has this name"},
        {{"hy3tocsv", path("missing.hy3"), path("1.csv")}, path("missing.hy3") + ": error: no such file"},
    };
    for (const Case& c : cases) {
        const ToolResult r = runTool(c.args);
        // The command line itself is well formed, hence 1 and not 2.
        EXPECT_EQ(r.exitCode, 1) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
}

TEST_F(Hy3Tool, RoundTripCsvToFareFileToCsv) {
    // Written exactly as hy3tocsv writes it: header line, CR LF, quotes just where a name needs
    // them, and rows filled up with 0. That allows comparing bytes. The third name holds doubled
    // quotes, and its fare of -1 must survive.
    const QByteArray source = "# 停留所名,整理券番号,1,2,3\r\n"
                              "中央駅前,1,170,0,0\r\n"
                              "\"本町, 一丁目\",2,170,170,0\r\n"
                              "\"市役所\"\"前\"\"\",3,190,-1,170\r\n"
                              "北口,4,210,190,170\r\n";
    const QString in = csv("in.csv", source);
    ASSERT_EQ(runTool({"csv2hy3", in, path("1.hy3")}).exitCode, 0);
    // The same text in each encoding; plain utf-8 must come out without a byte order mark.
    const std::pair<const char*, QByteArray> encodings[] = {
        {"utf-8", source},
        {"utf-8-bom", "\xEF\xBB\xBF" + source},
        {"cp932", platform::Cp932::encode(QString::fromUtf8(source))},
    };
    for (const auto& [enc, expected] : encodings) {
        ASSERT_EQ(runTool({"hy3tocsv", "--encoding", enc, path("1.hy3"), path("out.csv")}).exitCode, 0)
            << enc;
        EXPECT_EQ(readBytes(path("out.csv")), expected) << enc;
        // Reads the output back without naming an encoding, so csv2hy3 has to recognise all three
        // by itself.
        ASSERT_EQ(runTool({"csv2hy3", path("out.csv"), path("2.hy3")}).exitCode, 0) << enc;
        // Comparing the fare files shows that nothing was lost on the way through text.
        EXPECT_EQ(readBytes(path("2.hy3")), readBytes(path("1.hy3"))) << enc;
    }
}

TEST_F(Hy3Tool, Hy3ToCsvWritesNoReadingsAlsoWithAReadingsFileBeside) {
    // A CSV with readings: the fare file and its readings file beside it.
    const QString in = csv("in.csv", "停留所名,よみ,整理券番号,1,2\r\n"
                                     "中央駅前,ちゅうおうえきまえ,1,170,0\r\n"
                                     "北口,きたぐち,2,190,170\r\n");
    ASSERT_EQ(runTool({"csv2hy3", in, path("1.hy3")}).exitCode, 0);
    // The readings file takes its name from the fare file: 1.hy3 gives 1yomi.csv. Without this
    // check the test would prove nothing, as there would be no readings to leave out.
    ASSERT_TRUE(QFileInfo::exists(path("1yomi.csv")));
    // hy3tocsv reads the fare file alone, and writes what it always has.
    ASSERT_EQ(runTool({"hy3tocsv", "--encoding", "utf-8", path("1.hy3"), path("out.csv")}).exitCode, 0);
    EXPECT_EQ(readBytes(path("out.csv")), QByteArray("# 停留所名,整理券番号,1,2\r\n"
                                                     "中央駅前,1,170,0\r\n"
                                                     "北口,2,190,170\r\n"));
}

TEST_F(Hy3Tool, TheDisplaysScrollRuleWarnsButWrites) {
    // Lengths count two bytes for each of these characters: 13 give 26 bytes, 5 give 10 and 7 give
    // 14. The first is too long by itself, the third only together with 「次は」, and the second fits
    // both ways.
    const QString in = csv("long.csv", "城北公園・文化センター入口,1\n若葉台団地,2\n緑ヶ丘小学校前,3\n");
    const ToolResult plain = runTool({"csv2hy3", in, path("1.hy3")});
    EXPECT_EQ(plain.exitCode, 0);
    // Without the option the same file passes in silence.
    EXPECT_TRUE(plain.err.isEmpty()) << plain.err.toStdString();
    const ToolResult r = runTool({"csv2hy3", "--warn-scroll", in, path("2.hy3")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(
        in + ":1:1: warning: \"城北公園・文化センター入口\" (26 bytes) is too long for the display"))
        << r.err.toStdString();
    EXPECT_TRUE(
        r.err.contains(in + ":3:1: warning: \"緑ヶ丘小学校前\" (14 bytes) scrolls when 「次は」 is shown"))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(":2:")) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path("2.hy3")));
}

TEST_F(Hy3Tool, ADamagedFareFileIsNotConverted) {
    // The size 4 is given because the bytes include zeros, where a plain C string would end. The
    // file then stops right after the letter.
    writeBytes(path("cut.hy3"), QByteArray("\x02\x00\x01\x00", 4) + "a");
    const ToolResult r = runTool({"hy3tocsv", path("cut.hy3"), path("out.csv")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("the file ends early")) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("out.csv")));
}

TEST_F(Hy3Tool, SettingsWritesAFirstSettingsFileAndNeverReplacesOneUnasked) {
    // This folder exists while the sound file does not, so a warning must appear for the one and
    // not for the other.
    QDir(dir.path()).mkpath("fares");
    const QString out = path("MFD-3010.in4");
    // The last argument is the folder the tool runs in. The relative paths on the command line are
    // resolved against it, which is why the stored ones equal path(...).
    const ToolResult r =
        runTool({"settings", "--fare-folder", "fares", "--announce-folder", "fares", "--sound",
                 "step1=chime.wav", "--step-sound-column", "31", "--ticket-plugin", "p.4SP",
                 "--ticket-preview", "--panel-picture", "on1=on1.bmp", out},
                dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Files that are not there are written all the same, and said.
    EXPECT_TRUE(r.err.contains("chime.wav: warning: the sound is not there")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("fares: warning")) << r.err.toStdString();

    const auto read = model::readSettingsFile(out);
    ASSERT_TRUE(read.has_value());
    const model::SettingsRecords& s = read->records;
    EXPECT_EQ(read->trailingBytes, 0);
    // Paths are kept absolute, so the program finds them from any folder.
    EXPECT_EQ(s.dataFolder.FareDataFolder, path("fares"));
    EXPECT_EQ(s.dataFolder.AnnounceDataFolder, path("fares"));
    // The name step1 stands for entry 8 of the sound list.
    EXPECT_EQ(s.sound.SoundFile[8], path("chime.wav"));
    // Giving a column also switches the choice from always to by column.
    EXPECT_TRUE(model::isSelected(s.sound.StepSoundByColumn));
    EXPECT_FALSE(model::isSelected(s.sound.StepSoundAlways));
    // Counted from 1 on the command line and from 0 in the file: 31 is stored as 30.
    EXPECT_EQ(s.sound.StepSoundColumn, 30);
    EXPECT_EQ(s.seiriken.TicketPluginPath, path("p.4SP"));
    EXPECT_EQ(s.seiriken.UseTicketPreview, 1);
    EXPECT_TRUE(model::isSelected(s.panel.PanelAssignIndividual));
    EXPECT_TRUE(model::isSelected(s.panel.PanelPictureSource[1].User));
    // on1 changes entry 1 alone; entry 0 keeps its built-in picture.
    EXPECT_TRUE(model::isSelected(s.panel.PanelPictureSource[0].BuiltIn));
    EXPECT_EQ(s.panel.PanelPicturePath[1], path("on1.bmp"));
    // Everything else is what a first start shows.
    EXPECT_EQ(s.panel.AutoTicketNumbers, 1);
    EXPECT_EQ(s.degit.DigitLitColor, 0x72D2F8u);
    EXPECT_EQ(s.chimei.NextPrefixMode, -1);
    EXPECT_TRUE(model::isSelected(s.sound.PreAnnounceSoundSync));
    EXPECT_TRUE(model::isSelected(s.seiriken.TicketDatePerPrint));
    EXPECT_EQ(s.seiriken.TicketFixedDate, QDate::currentDate().toString("yyyy/MM/dd"));
    EXPECT_EQ(s.ctrlData.ScrollSpeed, 1);

    // An existing file stays as it is.
    const QByteArray before = readBytes(out);
    const ToolResult again = runTool({"settings", "--fare-folder", "/elsewhere", out});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("a settings file is there already; it was left as it is"))
        << again.err.toStdString();
    EXPECT_EQ(readBytes(out), before);
    // With --if-missing an existing file counts as success, so a script can call this each time;
    // the new folder is still not written.
    const ToolResult ifMissing = runTool({"settings", "--if-missing", "--fare-folder", "/elsewhere", out});
    EXPECT_EQ(ifMissing.exitCode, 0);
    EXPECT_EQ(readBytes(out), before);
    // --force is the one way here to replace the file, and the new folder shows that it was.
    EXPECT_EQ(runTool({"settings", "--force", "--fare-folder", "/elsewhere", out}).exitCode, 0);
    EXPECT_EQ(model::readSettingsFile(out)->records.dataFolder.FareDataFolder, "/elsewhere");

    // An unknown sound name, a column beyond 150, a panel picture that does not exist, and two
    // options that contradict each other.
    for (const QStringList& bad : {QStringList{"settings", "--sound", "bell=x.wav", out},
                                   QStringList{"settings", "--step-sound-column", "151", out},
                                   QStringList{"settings", "--panel-picture", "on3=x.bmp", out},
                                   QStringList{"settings", "--force", "--if-missing", out}})
        EXPECT_EQ(runTool(bad).exitCode, 2) << bad.join(u' ').toStdString();
}
