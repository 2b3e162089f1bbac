// The samples, built from their sources by the tool as a user would: every
// route converts without an error, shows what it is there to show, matches what
// the build made, and its announcement file walks its stops.
#include "ToolRun.h"
#include "routetools/Announcements.h"
#include "routetools/RouteCsv.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>

using tools_test::readBytes;
using tools_test::runTool;
using tools_test::ToolResult;

namespace {

const QString Samples = QStringLiteral(SAMPLES_DIR);
const QString Built = QStringLiteral(SAMPLES_BUILD_DIR);

// Converts the samples once for the whole suite. The tests share the resulting folder and warnings
// and just read them, so their order does not matter; a test that wrote into dir would upset the
// comparison with the build's files.
class SampleRoutes : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        warnings = new std::map<int, QString>;
        for (const QString& name : QDir(Samples + "/routes").entryList({"*.csv"})) {
            // The digits give both the output name and the warning key: 12.csv becomes 12.hy3 and
            // entry 12. Other CSV names are skipped.
            static const QRegularExpression route(QStringLiteral("^(\\d+)\\.csv$"));
            const auto m = route.match(name);
            if (!m.hasMatch()) continue;
            const ToolResult r = runTool({"csv2hy3", "--warn-scroll", Samples + "/routes/" + name,
                                          dir->filePath(m.captured(1) + ".hy3")});
            ASSERT_EQ(r.exitCode, 0) << name.toStdString() << "\n" << r.err.toStdString();
            // Looking for the English word works because runTool defaults to the C.UTF-8 locale.
            EXPECT_FALSE(r.err.contains("error")) << r.err.toStdString();
            (*warnings)[m.captured(1).toInt()] = r.err;
        }
        // Route 3 is imported from a feed. Its messages appear if the import fails but are not
        // kept in warnings, so warnings->at(3) is not filled from here.
        const ToolResult r = runTool({"gtfs", Samples + "/gtfs/kitanomori", "--route", "MORI01",
                                      "--direction", "0", dir->filePath("3.hy3")});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    static void TearDownTestSuite() {
        // Deleting the QTemporaryDir also removes the folder with the converted files.
        delete dir;
        delete warnings;
    }
    // Reads a converted route back through the library. Errors are reported but do not stop the
    // caller, so tests that index the rows assert their number first.
    static std::vector<model::FareRow> route(int n) {
        routetools::Diagnostics diags;
        const QString path = dir->filePath(QString::number(n) + ".hy3");
        auto rows = routetools::readHy3(readBytes(path), path, diags);
        EXPECT_FALSE(diags.hasErrors()) << n;
        return rows;
    }
    static inline QTemporaryDir* dir = nullptr;
    static inline std::map<int, QString>* warnings = nullptr;
};

} // namespace

TEST_F(SampleRoutes, TheBuildMadeTheSameFilesFromTheSameSources) {
    for (const QString& name : QDir(dir->path()).entryList({"*.hy3"})) {
        // A file missing from the build reads as empty bytes, so it fails here as a difference
        // from any converted file with content.
        EXPECT_EQ(readBytes(Built + "/routes/" + name), readBytes(dir->filePath(name)))
            << name.toStdString() << ": the build's sample is out of date";
    }
    // The loop above passes over an empty folder without a check; this list makes sure the
    // expected routes were there to compare.
    for (int n : {1, 2, 3, 12, 91})
        EXPECT_TRUE(QFile::exists(dir->filePath(QString::number(n) + ".hy3"))) << n;
}

TEST_F(SampleRoutes, LongNamesScrollOnTheLongRoutes) {
    EXPECT_TRUE(warnings->at(1).contains("城北公園・文化センター入口")) << warnings->at(1).toStdString();
    EXPECT_TRUE(warnings->at(12).contains("市民体育館・総合運動公園前")) << warnings->at(12).toStdString();
    // Route 2 must print nothing at all, which shows that --warn-scroll stays silent when no name
    // is too long.
    EXPECT_TRUE(warnings->at(2).isEmpty()) << warnings->at(2).toStdString();
}

TEST_F(SampleRoutes, TheLongRouteCanStartAtALaterSectionAndItsFaresRiseBySection) {
    const auto rows = route(12);
    ASSERT_EQ(rows.size(), 30u);
    // A trip that starts at section s shows row s first and gives fares from
    // cell s on: ticket numbers follow the rows.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].TicketNumber, static_cast<int>(i) + 1);
    EXPECT_EQ(rows[3].Name, "中央駅前");
    // The table is a triangle: row i has fares in cells 1 to i + 1. For i = 2, cells 1 and 2 are
    // compared with the row above, while cell 3 starts there and is compared with cell 2 alone.
    int steps = 0;
    for (size_t i = 1; i < rows.size(); ++i)
        for (int c = 1; c <= static_cast<int>(i) + 1; ++c) {
            // Further is never cheaper; an earlier ticket never pays less.
            if (c <= static_cast<int>(i)) {
                EXPECT_GE(rows[i].column(c), rows[i - 1].column(c));
            }
            if (c > 1) {
                EXPECT_LE(rows[i].column(c), rows[i].column(c - 1));
            }
            // Counts cells that differ from the row above, so one boundary can add several. A
            // table with one flat fare would pass the two order checks but leave this at 0.
            if (c <= static_cast<int>(i) && rows[i].column(c) != rows[i - 1].column(c)) ++steps;
        }
    // Fares rise at section boundaries only, not at every stop.
    EXPECT_GT(steps, 0);
    // As fares do not fall down a column, equal first and third rows mean the second is equal too:
    // no rise within the first three stops.
    EXPECT_EQ(rows[2].column(1), rows[0].column(1));
}

TEST_F(SampleRoutes, TheLateNightRouteKeepsItsMarkersAndFitsTheCellsDoubled) {
    const auto rows = route(91);
    bool marker = false;
    int highest = 0;
    for (const model::FareRow& r : rows)
        for (int c = 1; c <= 30; ++c) {
            marker = marker || r.column(c) == -1;
            // Starting from 0 keeps the -1 markers out of the maximum.
            highest = std::max<int>(highest, r.column(c));
        }
    EXPECT_TRUE(marker);
    EXPECT_GT(highest, 0);
    // The highest fare that passes is 4999, doubled to 9998; 5000 would need five digits.
    EXPECT_LE(highest * 2, 9999) << "the doubled fare must fit a four-digit cell";
}

TEST_F(SampleRoutes, TheImportedRouteSharesTicketsByZone) {
    const auto rows = route(3);
    // The loop below indexes tickets by row, so more than ten rows would run past the array.
    ASSERT_EQ(rows.size(), 10u);
    const int tickets[] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 0};
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].TicketNumber, tickets[i]) << i;
    // Cells go by ticket, not by stop: at the last stop ticket 1 pays 340 and ticket 5, taken at
    // the ninth stop, pays 180.
    EXPECT_EQ(rows[9].column(1), 340);
    EXPECT_EQ(rows[9].column(5), 180);
}

#ifdef ROUTETOOLS_HAVE_ANNOUNCEMENTS
TEST_F(SampleRoutes, EveryAnnouncementFileWalksItsRoute) {
    for (int n : {1, 2, 3, 12, 91}) {
        // The announcement files come straight from the sample sources, while the routes they are
        // checked against are the converted ones in dir.
        const QString tp = Samples + QStringLiteral("/announcements/%1tp.csv").arg(n);
        const ToolResult r = runTool({"check-announcements", dir->filePath(QString::number(n) + ".hy3"), tp});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Every stepping announcement names the stop it steps to, and the last one reaches the last stop.
        for (const char* wrong : {"speaks of", "steps past", "are reached by データ送り alone"})
            EXPECT_FALSE(r.err.contains(QString::fromUtf8(wrong))) << n << ": " << r.err.toStdString();
    }
}
#endif
