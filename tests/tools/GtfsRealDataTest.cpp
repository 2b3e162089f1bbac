// Real operators' data: the national GTFS-JP sample feed (MIT, gtfs-jp-sample/
// with its licence), whose every fare is checked against its own rules, and
// small feeds for what real feeds do: a flat fare without zones, a loop route
// that comes back to a zone, rows longer than their header, a feed one folder
// down, readings in translations.txt.
#include "DiagnosticsText.h"
#include "ToolRun.h"
#include "model/ReadingsFile.h"
#include "routetools/Csv.h"
#include "routetools/Gtfs.h"
#include "routetools/RouteCsv.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace routetools;
using namespace routetools::gtfs;
using tools_test::all;
using tools_test::find;
using tools_test::readBytes;
using tools_test::runTool;
using tools_test::writeBytes;
using tools_test::writeFeed;

namespace {

// FIXTURES_DIR is a string literal set by the build, joined to the folder name at compile time.
// Tests that change a feed work on a copy in a temporary folder, because the other tests share
// this one.
const QString Sample = QStringLiteral(FIXTURES_DIR "/gtfs-jp-sample");

// Opens the feed afresh on each call, so a test can rewrite a file between two imports and the
// second one reads the new text.
ImportedRoute import(const QString& feed, ImportOptions o, Diagnostics& diags) {
    return importRoute(*Feed::open(feed), o, diags);
}

// Leaves the other options at their defaults, which the tests below count on: shared tickets, and
// conflicting rules refused.
ImportOptions route(const QString& id) {
    ImportOptions o;
    o.route = id;
    return o;
}

// A file of the sample as rows of named fields.
std::vector<QHash<QString, QString>> table(const QString& name) {
    std::vector<QHash<QString, QString>> rows;
    std::vector<QString> header;
    readCsv(readBytes(Sample + u'/' + name), name, {}, [&](const CsvRecord& r) {
        // The first record supplies the column names, and the header being empty is the sign that
        // it has not come yet. It returns early so that the names do not also become a row.
        if (header.empty()) {
            for (const CsvField& f : r.fields)
                header.push_back(f.text);
            return;
        }
        QHash<QString, QString> row;
        for (size_t i = 0; i < header.size(); ++i)
            row.insert(header[i], r.at(i));
        rows.push_back(row);
    });
    return rows;
}

// The fare of the sample from one stop to another by its rules, read here
// straight from the files: the rule naming route, origin and destination.
class SampleFares {
  public:
    // Three tables are joined here: stop name to zone, route with both zones to fare id, and fare
    // id to price. QHash::insert replaces an earlier value, so if a key occurs twice the last row
    // wins.
    SampleFares() {
        for (const auto& a : table(QStringLiteral("fare_attributes.txt")))
            price_.insert(a.value("fare_id"), a.value("price").toInt());
        for (const auto& s : table(QStringLiteral("stops.txt")))
            zoneByName_.insert(s.value("stop_name"), s.value("zone_id"));
        for (const auto& r : table(QStringLiteral("fare_rules.txt")))
            rule_.insert(r.value("route_id") + u'|' + r.value("origin_id") + u'|' + r.value("destination_id"),
                         r.value("fare_id"));
    }
    // The names must be spelled as in stops.txt, so this works only for an import that leaves the
    // stop names unchanged. A pair without a rule gives nullopt and not 0, so a missing rule
    // cannot pass for a free ride.
    std::optional<int> fare(const QString& route, const QString& from, const QString& to) const {
        const QString key = route + u'|' + zoneByName_.value(from) + u'|' + zoneByName_.value(to);
        if (!rule_.contains(key)) return std::nullopt;
        return price_.value(rule_.value(key));
    }

  private:
    // Price in yen by fare_id.
    QHash<QString, int> price_;
    // The first gives the zone_id for a stop name; the second gives the fare_id for a key of the
    // form "route|origin zone|destination zone".
    QHash<QString, QString> zoneByName_, rule_;
};

// Every cell of every row against the feed's rules: the cell for ticket c at
// stop i holds the fare from the first stop issuing c to stop i.
void expectFaresByRules(const ImportedRoute& r, const QString& routeId) {
    const SampleFares rules;
    // Ticket number to the index of the first row issuing it. try_emplace keeps an entry that is
    // already there, so if rows 1 and 2 both issue ticket 2, row 1 stays. Rows with ticket number
    // 0 or less issue none.
    std::map<int, size_t> firstStop;
    for (size_t i = 0; i < r.rows.size(); ++i)
        if (r.rows[i].TicketNumber > 0) firstStop.try_emplace(r.rows[i].TicketNumber, i);
    // An ASSERT leaves only this helper, not the test that called it, so a caller carries on with
    // its own checks after a failure here.
    ASSERT_EQ(static_cast<int>(firstStop.size()), r.tickets);
    int checked = 0;
    for (size_t i = 0; i < r.rows.size(); ++i)
        for (const auto& [c, from] : firstStop) {
            // Before the ticket's first stop the cell must be 0, because nobody can hold that
            // ticket yet. The cell at the issuing stop itself is passed over without a check; the
            // fares proper start one row later.
            if (from >= i) {
                if (from > i) {
                    EXPECT_EQ(r.rows[i].column(c), 0) << "row " << i + 1 << " ticket " << c;
                }
                continue;
            }
            // The route, the stop that first issued the ticket and the current stop are looked up
            // in the feed's own files, so the expected fare does not come from the importer being
            // tested.
            const std::optional<int> want = rules.fare(routeId, r.rows[from].Name, r.rows[i].Name);
            ASSERT_TRUE(want) << r.rows[from].Name.toStdString() << " → " << r.rows[i].Name.toStdString();
            EXPECT_EQ(r.rows[i].column(c), *want) << "row " << i + 1 << " ticket " << c;
            ++checked;
        }
    // Without this, a result with no fare cells to compare would pass as correct.
    EXPECT_GT(checked, 0);
}

// The single trip that stopTimes() fills, so the small feeds must define route R1 and use these
// two together.
const QByteArray Trips = "route_id,service_id,trip_id\nR1,W,T1\n";

// Stop sequence numbers follow the order of the list, from 1. A stop may be listed twice, which is
// how the loop route is made. The times are all the same, as these tests are about order and
// fares.
QByteArray stopTimes(const std::vector<const char*>& stops) {
    QByteArray out = "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n";
    for (size_t i = 0; i < stops.size(); ++i)
        out += "T1,7:00:00,7:00:00," + QByteArray(stops[i]) + "," + QByteArray::number(i + 1) + "\n";
    return out;
}

} // namespace

TEST(GtfsSample, EveryFareOfTheZoneRouteIsTheOneItsRulesGive) {
    // Both schemes must charge the same fares although they number the tickets differently, so one
    // check by the rules serves for both.
    for (const TicketScheme scheme : {TicketScheme::Shared, TicketScheme::PerStop}) {
        Diagnostics diags;
        ImportOptions o = route(QStringLiteral("21000-0"));
        o.tickets = scheme;
        const ImportedRoute r = import(Sample, o, diags);
        ASSERT_FALSE(diags.hasErrors()) << all(diags).toStdString();
        ASSERT_EQ(r.rows.size(), 21u);
        EXPECT_EQ(r.rows.front().Name, QStringLiteral("川崎駅西口59番のりば"));
        EXPECT_EQ(r.rows.back().Name, QStringLiteral("川崎駅西口１番のりば"));
        expectFaresByRules(r, QStringLiteral("21000-0"));
        if (scheme == TicketScheme::PerStop) {
            // Twenty tickets for 21 stops: nobody boards at the last one. Stop s is row s - 1 and
            // issues ticket s.
            EXPECT_EQ(r.tickets, 20);
            for (int s = 1; s <= 20; ++s)
                EXPECT_EQ(r.rows[static_cast<size_t>(s - 1)].TicketNumber, s);
            EXPECT_EQ(r.sections.size(), 20u);
        } else {
            // The route is the same, but boarding stops may share a ticket here, which halves the
            // number of columns from 20 to 10.
            EXPECT_EQ(r.tickets, 10);
            // Stop 3 already shares ticket 2, so only sections 1 and 2 fill every cell.
            EXPECT_EQ(r.sections, (std::vector<int>{1, 2}));
        }
    }
}

TEST(GtfsSample, TheRouteWhoseRulesGiveOnlyTheStationFareIsRefusedInOneLinePerZone) {
    // 25000-1 has one rule, Z_210 to Z_210: no fare from any other stop of the loop.
    Diagnostics diags;
    import(Sample, route(QStringLiteral("25000-1")), diags);
    EXPECT_TRUE(diags.hasErrors());
    const Diagnostic* d =
        find(diags, Diagnostic::Error, "boarding/alighting pairs from zone \"Z_210\" have no fare");
    // The search returns null when no such message exists; the full list is printed so that a
    // changed wording is easy to spot.
    ASSERT_NE(d, nullptr) << all(diags).toStdString();
    // One line per origin zone, not one per pair.
    EXPECT_LT(diags.count(Diagnostic::Error), 22) << all(diags).toStdString();
}

TEST(GtfsSample, TheToolWritesTheReadingsBesideTheFareFile) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("57.hy3"));
    const auto r = runTool({"gtfs", Sample, "--route", "21000-0", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The readings file takes its name from the fare file, 57.hy3 giving 57yomi.csv in the same
    // folder.
    const QByteArray yomi = readBytes(dir.filePath(QStringLiteral("57yomi.csv")));
    ASSERT_TRUE(yomi.startsWith("\xEF\xBB\xBF")) << yomi.toStdString();
    // The three bytes of the UTF-8 byte-order mark checked above are cut off before decoding.
    const QString text = QString::fromUtf8(yomi.mid(3));
    EXPECT_TRUE(text.contains(QStringLiteral("川崎駅西口,かわさきえきにしぐち\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("番のりば,ばんのりば\r\n")));
    // Only kana readings, and only of text in this route's names (循環 is a route name's).
    EXPECT_FALSE(text.contains(QStringLiteral("Kawasaki")));
    EXPECT_FALSE(text.contains(QStringLiteral("循環")));
    // The program's own reader takes every record, where the program looks for it.
    const model::ReadingsFile read =
        model::ReadingsFile::load(model::ReadingsFile::routeFile(dir.path(), QStringLiteral("57")));
    EXPECT_TRUE(read.problems().isEmpty()) << read.problems().join(u'\n').toStdString();
    // The file holds hiragana, but the reader hands back katakana, so かわさきえきにしぐち is expected as
    // カワサキエキニシグチ. The comparison covers the order of the entries as well.
    const std::vector<model::ReadingEntry> want{
        {QStringLiteral("川崎駅西口"), QStringLiteral("カワサキエキニシグチ")},
        {QStringLiteral("末吉橋"), QStringLiteral("スエヨシバシ")},
        {QStringLiteral("番のりば"), QStringLiteral("バンノリバ")},
        {QStringLiteral("矢向"), QStringLiteral("ヤコウ")}};
    EXPECT_EQ(read.entries(), want);
    EXPECT_TRUE(r.err.contains(QStringLiteral("a reset fills every fare cell from sections 1-2")))
        << r.err.toStdString();
    // Names with half-width digits are said with their stop.
    EXPECT_TRUE(r.err.contains(
        QStringLiteral("stops.txt:7:2: warning: the stop name \"川崎駅西口59番のりば\" mixes")))
        << r.err.toStdString();

    // The same output path is used again, so this run replaces the fare file and the dump below
    // shows the full-width names.
    const auto fw = runTool({"gtfs", Sample, "--route", "21000-0", "--full-width", out});
    ASSERT_EQ(fw.exitCode, 0) << fw.err.toStdString();
    EXPECT_FALSE(fw.err.contains(QStringLiteral("mixes"))) << fw.err.toStdString();
    const auto dump = runTool({"dump", out});
    EXPECT_TRUE(dump.out.startsWith(QStringLiteral("# 停留所名")));
    // The line break in front ties the match to the start of a row; the 59 is now written with
    // full-width digits.
    EXPECT_TRUE(dump.out.contains(QStringLiteral("\r\n川崎駅西口５９番のりば,1,"))) << dump.out.toStdString();
}

TEST(GtfsSample, ReadingsThatCannotBeWrittenAreSaidAndTheFareFileStays) {
    QTemporaryDir dir;
    // A folder with the name of the readings file keeps that file from being written, while the
    // fare file beside it can be. The run then exits with 1 but leaves a complete 57.hy3.
    QDir(dir.path()).mkdir(QStringLiteral("57yomi.csv"));
    const QString out = dir.filePath(QStringLiteral("57.hy3"));
    const auto r = runTool({"gtfs", Sample, "--route", "21000-0", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("57.hy3 was written, its readings "))) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(out).isFile());
}

TEST(GtfsSample, ATranslationsFileTheToolCannotUseOnlyCostsTheReadings) {
    QTemporaryDir dir;
    // The whole sample is copied because one file is about to be replaced, and the shared fixture
    // must stay as it is.
    for (const QString& name : QDir(Sample).entryList(QDir::Files))
        QFile::copy(Sample + u'/' + name, dir.filePath(name));
    // The copy is removed before a new file is written, since QFile::copy can carry over the
    // permissions of a read-only fixture.
    QFile::remove(dir.filePath("translations.txt"));
    // The header names two columns while the row has three fields, so no readings can be taken
    // from it.
    writeBytes(dir.filePath("translations.txt"), "table,text\nstops,x,y\n");
    Diagnostics diags;
    const ImportedRoute r = import(dir.path(), route(QStringLiteral("21000-0")), diags);
    EXPECT_FALSE(diags.hasErrors()) << all(diags).toStdString();
    // It has to be a warning: an error would stop the import, and fares do not depend on readings.
    EXPECT_NE(find(diags, Diagnostic::Warning, "(its readings were not used)"), nullptr)
        << all(diags).toStdString();
    EXPECT_EQ(r.rows.size(), 21u);
    EXPECT_TRUE(r.readings.empty());
}

TEST(GtfsRealData, AFlatFareForTheRouteNeedsNoZones) {
    QTemporaryDir dir;
    // stops.txt has no zone_id column, and the rule for R1 names only the route. F is therefore
    // the fare between any two of the three stops. The second rule is for R2 and must not disturb
    // R1.
    writeFeed(dir.path(),
              {{"stops.txt", "stop_id,stop_name\nA,市役所前\nB,中央通\nC,駅前\n"},
               {"routes.txt", "route_id,route_type\nR1,3\nR2,3\n"},
               {"trips.txt", Trips},
               {"stop_times.txt", stopTimes({"A", "B", "C"})},
               {"fare_attributes.txt", "fare_id,price,currency_type,payment_method\nF,100,JPY,0\n"},
               {"fare_rules.txt", "fare_id,route_id\nF,R1\nF,R2\n"}});
    Diagnostics diags;
    const ImportedRoute r = import(dir.path(), route(QStringLiteral("R1")), diags);
    ASSERT_FALSE(diags.hasErrors()) << all(diags).toStdString();
    ASSERT_EQ(r.rows.size(), 3u);
    // One fare everywhere: one ticket, 100 yen wherever the passenger leaves.
    EXPECT_EQ(r.tickets, 1);
    // The second stop also issues ticket 1, because boarding there costs the same as boarding at
    // the first.
    EXPECT_EQ(r.rows[1].TicketNumber, 1);
    EXPECT_EQ(r.rows[1].column(1), 100);
    EXPECT_EQ(r.rows[2].column(1), 100);

    // Once a rule of the route names zones, a stop without one is named, once.
    writeBytes(dir.filePath("fare_rules.txt"), "fare_id,route_id,origin_id,destination_id\nF,R1,Z1,Z2\n");
    // A fresh list, so that the findings of the first import cannot satisfy the search below.
    Diagnostics zoned;
    import(dir.path(), route(QStringLiteral("R1")), zoned);
    const Diagnostic* d =
        find(zoned, Diagnostic::Error, "stop \"A\" (市役所前, stop 1 of the trip) has no zone_id");
    ASSERT_NE(d, nullptr) << all(zoned).toStdString();
    EXPECT_EQ(d->line, 2);
}

TEST(GtfsRealData, ALoopThatComesBackToAZoneIsNamedAndConflictsCanBeSettled) {
    QTemporaryDir dir;
    writeFeed(
        dir.path(),
        {{"stops.txt", "stop_id,stop_name,zone_id\nS1,一番町,Z1\nS2,二番町,Z2\nS3,三番町,Z3\nS4,四番町,Z4\n"},
         {"routes.txt", "route_id,route_type\nR1,3\n"},
         {"trips.txt", Trips},
         {"stop_times.txt", stopTimes({"S1", "S2", "S3", "S2", "S4"})},
         {"fare_attributes.txt", "fare_id,price\nF170,170\nF210,210\nF250,250\n"},
         {"fare_rules.txt", "fare_id,route_id,origin_id,destination_id\n"
                            "F170,R1,Z1,Z2\nF250,R1,Z1,Z2\nF170,R1,Z2,Z3\nF210,R1,Z1,Z3\nF210,R1,Z1,Z4\n"
                            "F170,R1,Z2,Z2\nF210,R1,Z2,Z4\nF170,R1,Z3,Z2\nF210,R1,Z3,Z4\n"}});
    // The default policy refuses to choose between the two prices.
    Diagnostics refused;
    import(dir.path(), route(QStringLiteral("R1")), refused);
    const Diagnostic* d = find(refused, Diagnostic::Error,
                               "the rule on line 2 gives 170 yen and the rule on line 3 gives 250 yen");
    ASSERT_NE(d, nullptr) << all(refused).toStdString();
    EXPECT_TRUE(d->message.contains(QStringLiteral("comes back to zone \"Z2\" (at stops 2 and 4)")))
        << d->message.toStdString();
    EXPECT_TRUE(d->message.contains(QStringLiteral("--conflicts lowest|highest")));

    // The same feed under both policies; the two rules for Z1 to Z2 offer 170 and 250, so the
    // lowest and the highest are these very numbers.
    const struct {
        ConflictPolicy policy;
        int fare;
    } cases[] = {{ConflictPolicy::Lowest, 170}, {ConflictPolicy::Highest, 250}};
    for (const auto& c : cases) {
        Diagnostics diags;
        ImportOptions o = route(QStringLiteral("R1"));
        o.conflicts = c.policy;
        const ImportedRoute r = import(dir.path(), o, diags);
        ASSERT_FALSE(diags.hasErrors()) << all(diags).toStdString();
        // A conflict settled by policy is still reported, but as a warning, so the import goes
        // through.
        EXPECT_NE(find(diags, Diagnostic::Warning, "comes back to zone \"Z2\""), nullptr)
            << all(diags).toStdString();
        // From 一番町 to 二番町, on both visits.
        EXPECT_EQ(r.rows[1].column(1), c.fare);
        EXPECT_EQ(r.rows[3].column(1), c.fare);
    }
}

TEST(GtfsRealData, RowsLongerThanTheirHeaderFailFastWithTheirCounts) {
    QTemporaryDir dir;
    // The header names two columns but each row has four fields. The rows also alternate between
    // F0 and F1 for the same pair of zones, so if they were kept, 170 and 210 yen would clash as
    // well.
    QByteArray rules = "fare_id,route_id\n";
    for (int i = 0; i < 5000; ++i)
        rules += "F" + QByteArray::number(i % 2) + ",R1,Z1,Z2\n";
    writeFeed(dir.path(), {{"stops.txt", "stop_id,stop_name,zone_id\nS1,一番町,Z1\nS2,二番町,Z2\n"},
                           {"routes.txt", "route_id,route_type\nR1,3\n"},
                           {"trips.txt", Trips},
                           {"stop_times.txt", stopTimes({"S1", "S2"})},
                           {"fare_attributes.txt", "fare_id,price\nF0,170\nF1,210\n"},
                           {"fare_rules.txt", rules}});
    const auto r = runTool({"gtfs", dir.path(), "--route", "R1", dir.filePath("1.hy3")});
    EXPECT_EQ(r.exitCode, 1);
    const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.front().endsWith(QStringLiteral("fare_rules.txt:2: error: the row has 4 fields and the "
                                                      "header names 2 columns; the row was left out")))
        << lines.front().toStdString();
    // One cause: one more line for the other 4,999 rows; no conflict among the rows left out.
    EXPECT_TRUE(r.err.contains(QStringLiteral(
        "fare_rules.txt: error: 4999 more rows (up to line 5001) do not have the header's 2 fields either")))
        << r.err.toStdString();
    // The limit is loose on purpose of the count: what matters is that the output does not grow
    // with the number of rows.
    EXPECT_LE(lines.size(), 5) << r.err.toStdString();
    // A message about clashing prices would mean that the left-out rows had reached the fare rules
    // after all.
    EXPECT_FALSE(r.err.contains(QStringLiteral("gives 170 yen")));
    // After an error no fare file is left behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("1.hy3")));
}

TEST(GtfsRealData, PastAHundredMessagesTheRestAreCounted) {
    QTemporaryDir dir;
    QByteArray times = "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n";
    // Each row has a stop_sequence that is not a number, "x0" to "x999", so each gives one error.
    for (int i = 0; i < 1000; ++i)
        times += "T1,7:00:00,7:00:00,S1,x" + QByteArray::number(i) + "\n";
    writeFeed(dir.path(), {{"stops.txt", "stop_id,stop_name\nS1,一番町\n"},
                           {"routes.txt", "route_id,route_type\nR1,3\n"},
                           {"trips.txt", Trips},
                           {"stop_times.txt", times}});
    const auto r = runTool({"gtfs", dir.path(), "--route", "R1", dir.filePath("1.hy3")});
    EXPECT_EQ(r.exitCode, 1);
    const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
    // A hundred messages, the line with the count, and one closing line. There are 1,001 findings
    // in all, 1,000 for the rows and one for the trip's stops, so 901 remain after the first
    // hundred.
    ASSERT_EQ(lines.size(), 102) << r.err.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("stop_times.txt:2:5: error: stop_sequence \"x0\"")));
    EXPECT_TRUE(lines[99].contains(QStringLiteral("stop_sequence \"x99\"")));
    // The other 900 and the trip's stop count, counted.
    EXPECT_EQ(lines[100], QStringLiteral("... and 901 more"));
}

TEST(GtfsRealData, AFeedOneFolderDownIsFoundAndSaid) {
    QTemporaryDir dir;
    // The tool is given "outer", which holds no feed files itself, only the folder with them.
    const QString inner = dir.filePath(QStringLiteral("outer/feed-2024"));
    QDir().mkpath(inner);
    for (const QString& name : QDir(Sample).entryList(QDir::Files))
        QFile::copy(Sample + u'/' + name, inner + u'/' + name);
    const auto r = runTool({"gtfs", dir.filePath("outer"), "--route", "21000-0", dir.filePath("1.hy3")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("the feed's files are in feed-2024, inside ")))
        << r.err.toStdString();
    // Two candidate folders: the tool does not guess.
    QDir().mkpath(dir.filePath("outer/other"));
    // One stops.txt is enough to make a folder a candidate, although the rest of a feed is missing
    // there.
    QFile::copy(Sample + "/stops.txt", dir.filePath("outer/other/stops.txt"));
    // A different output name keeps this run apart from the fare file written by the first.
    const auto two = runTool({"gtfs", dir.filePath("outer"), "--route", "21000-0", dir.filePath("2.hy3")});
    EXPECT_EQ(two.exitCode, 1);
    EXPECT_TRUE(two.err.contains(QStringLiteral("several folders that do (feed-2024, other)")))
        << two.err.toStdString();
}

TEST(GtfsRealData, PerStopTicketsNeedTheBoardingStopsWithinThirty) {
    QTemporaryDir dir;
    QByteArray stops = "stop_id,stop_name\n";
    // Owns the bytes that the pointers in "order" refer to, so it must stay alive and unchanged
    // until stopTimes() has copied them.
    std::vector<QByteArray> ids;
    // With 32 stops, passengers board at stops 1 to 31, as nobody boards at the last. Stop 31 is
    // then the first to need a ticket above 30; with 31 stops the scheme would still fit.
    for (int i = 1; i <= 32; ++i) {
        stops += "S" + QByteArray::number(i) + ",停" + QByteArray::number(i) + "\n";
        ids.push_back("S" + QByteArray::number(i));
    }
    std::vector<const char*> order;
    for (const QByteArray& id : ids)
        order.push_back(id.constData());
    writeFeed(dir.path(), {{"stops.txt", stops},
                           {"routes.txt", "route_id,route_type\nR1,3\n"},
                           {"trips.txt", Trips},
                           {"stop_times.txt", stopTimes(order)},
                           {"fare_attributes.txt", "fare_id,price\nF,100\n"},
                           {"fare_rules.txt", "fare_id,route_id\nF,R1\n"}});
    Diagnostics diags;
    ImportOptions o = route(QStringLiteral("R1"));
    o.tickets = TicketScheme::PerStop;
    import(dir.path(), o, diags);
    ASSERT_NE(find(diags, Diagnostic::Error,
                   "--tickets per-stop gives stop n ticket n, and 停31 (stop 31 of the trip)"),
              nullptr)
        << all(diags).toStdString();
    // The shared scheme takes the flat route in one ticket, and only section 1 fills its cell.
    Diagnostics shared;
    // The same feed, now with the default scheme. The fare is 100 yen from everywhere, so the
    // number of stops no longer matters.
    const ImportedRoute r = import(dir.path(), route(QStringLiteral("R1")), shared);
    EXPECT_FALSE(shared.hasErrors()) << all(shared).toStdString();
    EXPECT_EQ(r.tickets, 1);
    EXPECT_EQ(r.sections, std::vector<int>{1});
}

TEST(GtfsRealData, TheHelpNamesTheNewChoices) {
    const auto r = runTool({"gtfs", "--help"});
    ASSERT_EQ(r.exitCode, 0);
    // These are matched as whole strings, so a change to the choices or their order in the help
    // text must be made here too.
    for (const char* text :
         {"--tickets <shared|per-stop>", "--conflicts <refuse|lowest|highest>", "--full-width"})
        EXPECT_TRUE(r.out.contains(QLatin1String(text))) << text;
    // An unknown choice is an error in the command line and gives 2, whereas the faulty feeds
    // above give 1.
    const auto bad = runTool({"gtfs", Sample, "--route", "21000-0", "--tickets", "zone", "x.hy3"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("--tickets must be shared or per-stop, not \"zone\"")));
}
