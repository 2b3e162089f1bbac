// Importing a route from a GTFS-JP feed: our own small feed in feed/ (zones
// shared by neighbouring stops, a fare rule for one route only, a missing rule,
// a stop without a zone, a drop-off-only stop), as a folder and as a .zip.
#include "routetools/Gtfs.h"
#include "DiagnosticsText.h"
#include "ToolRun.h"
#include "platform/core/Cp932.h"
#include "routetools/RouteCsv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <zip.h>

using namespace routetools;
using namespace routetools::gtfs;
using tools_test::all;
using tools_test::find;
using tools_test::readBytes;
using tools_test::runTool;
using tools_test::writeBytes;

namespace {

// Imports bus routes from a small fixture feed and compares stops, ticket numbers and fares with
// tables written by hand. The helper import() opens a folder or .zip and runs importRoute on it,
// and expectRows checks the result column by column. FeedCopy builds a changed copy of the feed,
// so a test can spoil one file and leave the others as they are. Faults in the data are looked up
// in a Diagnostics object, while a feed that cannot be used throws DataError. The last tests list
// routes, parse times and run the command line tool on the same feed.
const QString FeedDir = QStringLiteral(FIXTURES_DIR "/feed");

// One stop as the test expects it: name, ticket number, data columns 1..n.
struct Row {
    const char* name;
    int ticket;
    // fares[0] is data column 1. Columns after the end of the list are expected to be 0, so
    // trailing zeros may be left out.
    std::vector<int> fares;
};

// A wrong row count ends this helper but not the test that called it, because ASSERT_EQ returns
// from the function it stands in.
void expectRows(const ImportedRoute& r, const std::vector<Row>& expected) {
    ASSERT_EQ(r.rows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(r.rows[i].Name, QString::fromUtf8(expected[i].name)) << "row " << i + 1;
        EXPECT_EQ(r.rows[i].TicketNumber, expected[i].ticket) << "row " << i + 1;
        // Goes on past the listed fares, so a stray value in a later column fails too: with {170,
        // 0, 0}, columns 4 to 150 must be 0.
        for (int c = 1; c <= 150; ++c) {
            const int want = c <= static_cast<int>(expected[i].fares.size()) ? expected[i].fares[c - 1] : 0;
            EXPECT_EQ(r.rows[i].column(c), want) << "row " << i + 1 << " column " << c;
        }
    }
}

// A feed that cannot be used leaves here as a DataError. Other faults are added to diags and a
// route is still returned, so callers check diags before they rely on the rows.
ImportedRoute import(const QString& feed, ImportOptions o, Diagnostics& diags) {
    const auto f = Feed::open(feed);
    return importRoute(*f, o, diags);
}

ImportOptions route(const char* id) {
    ImportOptions o;
    o.route = QString::fromUtf8(id);
    return o;
}

// A copy of the fixture feed with some files replaced, in a folder of its own.
class FeedCopy {
  public:
    // Keys are file names inside the feed. A null QByteArray as value leaves that file out of the
    // copy; an empty one that is not null is still written.
    explicit FeedCopy(const std::map<QString, QByteArray>& replace = {}) {
        for (const QString& name : QDir(FeedDir).entryList(QDir::Files))
            files_[name] = readBytes(FeedDir + u'/' + name);
        // Runs after the fixture files are loaded, so a replacement wins over the file of the same
        // name, and a new name adds a file.
        for (const auto& [name, bytes] : replace)
            files_[name] = bytes;
        for (const auto& [name, bytes] : files_)
            if (!bytes.isNull()) writeBytes(dir_.filePath(name), bytes);
    }
    QString path() const { return dir_.path(); }
    // The same files in a .zip, at its top or inside one folder.
    QString zip(const QString& folder = QString()) {
        // The archive lies in the same folder as the loose files. Its contents come from files_,
        // not from the folder, so an archive made earlier does not get into the next one.
        const QString path = dir_.filePath(folder.isEmpty() ? QStringLiteral("feed.zip") : folder + ".zip");
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        EXPECT_NE(z, nullptr);
        for (const auto& [name, bytes] : files_) {
            if (bytes.isNull()) continue;
            // libzip reads the bytes at zip_close and, with the last argument 0, neither copies
            // nor frees them. keep_ holds them until then; growing the vector moves the QByteArray
            // objects but not the data they point to.
            keep_.push_back(bytes);
            zip_source_t* s =
                zip_source_buffer(z, keep_.back().constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
            // Inside one folder the entry becomes "kitanomori/stops.txt", with a forward slash on
            // every platform.
            const QByteArray entry = (folder.isEmpty() ? name : folder + u'/' + name).toUtf8();
            EXPECT_GE(zip_file_add(z, entry.constData(), s, ZIP_FL_ENC_UTF_8), 0);
        }
        // The archive is written to disk here, so the path can be opened only after this call.
        EXPECT_EQ(zip_close(z), 0);
        return path;
    }

  private:
    // Removes the folder when the FeedCopy is destroyed, so the object must outlive every use of
    // path() or of a zip made from it.
    QTemporaryDir dir_;
    std::map<QString, QByteArray> files_;
    std::vector<QByteArray> keep_;
};

// Zones A, A, B, B, C, C; fares A-A 170, A-B 210, A-C 250, B-B 170, B-C 210, C-C 170.
const std::vector<Row> R1 = {
    {"一番町", 1, {170, 0, 0}},   // ticket 1 issued here: the fare within zone A
    {"二番町", 1, {170, 0, 0}},   // same zone, same fares onwards: shares ticket 1
    {"三番町", 2, {210, 170, 0}}, // zone B
    {"四番町", 2, {210, 170, 0}},   {"五番町", 3, {250, 210, 170}}, // zone C
    {"六番町", 0, {250, 210, 170}},                                 // the last stop issues no ticket
};

} // namespace

TEST(GtfsImport, StopsOfTheFirstTripInSequenceWithTicketsSharedByZone) {
    Diagnostics diags;
    const ImportedRoute r = import(FeedDir, route("R1"), diags);
    ASSERT_FALSE(diags.hasErrors()) << all(diags).toStdString();
    // T1_late comes first in trips.txt, T1_early leaves earlier and has a stop more.
    EXPECT_EQ(r.trip, "T1_early");
    // One ticket for each of the zones A, B and C. Column k of a row is the fare from where ticket
    // k starts: for 三番町, column 1 is A-B 210 and column 2 is B-B 170.
    EXPECT_EQ(r.tickets, 3);
    expectRows(r, R1);
}

TEST(GtfsImport, ARuleForTheRouteWinsOverTheZoneRule) {
    // The express R2 charges 300 between zones A and C (the zone rule says 250).
    Diagnostics diags;
    ImportOptions o = route("R2");
    // R2 runs both ways, so each import names its direction. Both share diags, and the one check
    // after them covers the two.
    o.direction = 0;
    expectRows(import(FeedDir, o, diags),
               {{"一番町", 1, {170, 0}}, {"三番町", 2, {210, 170}}, {"五番町", 0, {300, 210}}});
    // The way back starts in zone C, where 六番町 and 五番町 share ticket 1. 一番町 then costs 300 from C,
    // so the rule of the route counts in this direction as well.
    o.direction = 1;
    expectRows(import(FeedDir, o, diags), {{"六番町", 1, {170, 0}},
                                           {"五番町", 1, {170, 0}},
                                           {"三番町", 2, {210, 170}},
                                           {"一番町", 0, {300, 210}}});
    EXPECT_FALSE(diags.hasErrors()) << all(diags).toStdString();
    // The other routes keep the zone fare.
    Diagnostics d1;
    // rows[4] is 五番町 in zone C and column 1 starts in zone A, the same pair that costs 300 on R2.
    EXPECT_EQ(import(FeedDir, route("R1"), d1).rows[4].column(1), 250);
}

TEST(GtfsImport, AMissingRuleAndAStopWithoutZoneAreErrorsUnlessAllowed) {
    Diagnostics diags;
    const ImportedRoute r = import(FeedDir, route("R3"), diags);
    EXPECT_TRUE(diags.hasErrors());
    // 八番町's pole has no zone: its station's zone D counts.
    const Diagnostic* rule =
        find(diags, Diagnostic::Error,
             "from zone \"B\" has no fare on route \"R3\" (first: no fare from zone \"B\" to zone \"D\"");
    // An assertion and not an expectation, since the lines below follow the pointer, and find
    // gives null when no message matches.
    ASSERT_NE(rule, nullptr) << all(diags).toStdString();
    EXPECT_TRUE(rule->file.endsWith("fare_rules.txt"));
    EXPECT_TRUE(rule->message.contains("--allow-missing"));
    const Diagnostic* zone =
        find(diags, Diagnostic::Error, "stop \"S7\" (七番町, stop 3 of the trip) has no zone_id");
    ASSERT_NE(zone, nullptr) << all(diags).toStdString();
    EXPECT_TRUE(zone->file.endsWith("stops.txt"));
    EXPECT_EQ(zone->line, 8);

    Diagnostics allowed;
    ImportOptions o = route("R3");
    // Turns the same two faults into warnings and lets the route through, with 0 where a fare is
    // unknown.
    o.allowMissing = true;
    // 八番町 has 0 from zone B, where the rule is missing, and 170 within its own zone D. 七番町 has no
    // zone, so both of its fares are 0.
    const ImportedRoute a = import(FeedDir, o, allowed);
    EXPECT_FALSE(allowed.hasErrors()) << all(allowed).toStdString();
    EXPECT_EQ(allowed.count(Diagnostic::Warning), 2) << all(allowed).toStdString();
    EXPECT_NE(find(allowed, Diagnostic::Warning, "zone \"B\" to zone \"D\""), nullptr);
    // Unknown fares are never taken as equal, so 八番町 gets a ticket of its own.
    expectRows(a, {{"三番町", 1, {170, 0}}, {"八番町", 2, {0, 170}}, {"七番町", 0, {0, 0}}});
}

TEST(GtfsImport, AStopWithoutPickupIssuesNoTicket) {
    Diagnostics diags;
    // 二番町 keeps its fares, because passengers still get off there, but shows ticket 0. Numbering
    // goes on without a gap: the next ticket, at 三番町, is 2.
    expectRows(import(FeedDir, route("R4"), diags), {{"一番町", 1, {170, 0}},
                                                     {"二番町", 0, {170, 0}},
                                                     {"三番町", 2, {210, 170}},
                                                     {"四番町", 0, {210, 170}}});
    EXPECT_FALSE(diags.hasErrors()) << all(diags).toStdString();
}

TEST(GtfsImport, AZipGivesTheSameRouteAsTheFolder) {
    FeedCopy copy;
    // Both archives are made before the loop starts, from one copy that stays alive until the test
    // ends.
    for (const QString& zip : {copy.zip(), copy.zip(QStringLiteral("kitanomori"))}) {
        Diagnostics diags;
        const ImportedRoute r = import(zip, route("R1"), diags);
        EXPECT_FALSE(diags.hasErrors()) << all(diags).toStdString();
        expectRows(r, R1);
        // Opened again to ask for the place used in messages: the path of the archive followed by
        // the entry name, as if the .zip were a folder.
        const auto feed = Feed::open(zip);
        EXPECT_TRUE(feed->where(QStringLiteral("stops.txt")).endsWith(".zip/stops.txt") ||
                    feed->where(QStringLiteral("stops.txt")).endsWith(".zip/kitanomori/stops.txt"));
    }
}

TEST(GtfsImport, WhatIsNotAFeedIsRefusedByName) {
    QTemporaryDir dir;
    // Starts with the signature of a zip entry but has no directory at the end, so a look at the
    // first bytes alone would take it for an archive.
    writeBytes(dir.filePath("bad.zip"), "PK\x03\x04 not really");
    EXPECT_THROW(Feed::open(dir.filePath("bad.zip")), DataError);
    EXPECT_THROW(Feed::open(dir.filePath("none")), DataError);
    Diagnostics diags;
    // The folder holds nothing but bad.zip, so the first thing missed is stops.txt, and the error
    // has to name it.
    try {
        import(dir.path(), route("R1"), diags);
        // Reached when nothing was thrown. Without it, an import that wrongly succeeds would pass
        // unnoticed.
        ADD_FAILURE() << "imported from an empty folder";
    } catch (const DataError& e) {
        EXPECT_TRUE(e.diagnostic().file.endsWith("stops.txt"));
        EXPECT_TRUE(e.diagnostic().message.contains("the feed has no stops.txt"));
    }
    FeedCopy noName({{QStringLiteral("stops.txt"), "stop_id,zone_id\nS1,A\n"}});
    try {
        import(noName.path(), route("R1"), diags);
        ADD_FAILURE() << "imported stops without names";
    } catch (const DataError& e) {
        EXPECT_EQ(e.diagnostic().line, 1);
        EXPECT_TRUE(e.diagnostic().message.contains("no column \"stop_name\"")) << e.what();
    }
}

TEST(GtfsImport, RouteAndTripMustExistAndBelongTogether) {
    struct Case {
        const char* route;
        // Without a value the direction is left open; in the same way an empty trip name leaves
        // the trip to the importer.
        std::optional<int> direction;
        const char* trip;
        const char* says;
    } cases[] = {
        {"R9", {}, "", "no route \"R9\" in the feed"},
        {"R1", {}, "T9", "no trip \"T9\" in the feed"},
        {"R1", {}, "T2", "trip \"T2\" belongs to route \"R2\" direction 0, not to route \"R1\""},
        {"R2", 1, "T2", "not to route \"R2\" direction 1"},
        {"R1", 1, "", "route \"R1\" has no trips in direction 1"},
    };
    // New diagnostics for each case, so a message from an earlier one cannot satisfy the search.
    for (const Case& c : cases) {
        Diagnostics diags;
        ImportOptions o = route(c.route);
        o.direction = c.direction;
        o.trip = QString::fromUtf8(c.trip);
        import(FeedDir, o, diags);
        EXPECT_NE(find(diags, Diagnostic::Error, QString::fromUtf8(c.says)), nullptr)
            << c.says << "\n"
            << all(diags).toStdString();
    }
    Diagnostics diags;
    ImportOptions o = route("R1");
    // Naming a trip overrides the choice of the earliest: T1_late has 5 stops, where T1_early
    // would give 6.
    o.trip = QStringLiteral("T1_late");
    EXPECT_EQ(import(FeedDir, o, diags).rows.size(), 5u);
}

TEST(GtfsImport, MoreThanThirtyTicketsIsRefusedNamingWhereTicket31Starts) {
    // 32 stops, each in a zone of its own, fares rising by zone.
    QByteArray stops = "stop_id,stop_name,zone_id\n", times = "trip_id,stop_id,stop_sequence\n",
               attrs = "fare_id,price\n", rules = "fare_id,origin_id,destination_id\n";
    // Stop i is Si in zone Zi, and fare Fi costs 100 + 10 * i yen. The times are left out of
    // stop_times.txt, which does no harm with a single trip.
    for (int i = 1; i <= 32; ++i) {
        stops +=
            "S" + QByteArray::number(i) + ",停" + QByteArray::number(i) + ",Z" + QByteArray::number(i) + "\n";
        times += "T1,S" + QByteArray::number(i) + "," + QByteArray::number(i) + "\n";
        attrs += "F" + QByteArray::number(i) + "," + QByteArray::number(100 + 10 * i) + "\n";
    }
    // The fare depends on the distance: Z1 to Z3 is F3, 130 yen, and within one zone F1, 110 yen.
    // Neighbouring zones thus differ in their fares onwards and no two stops can share a ticket.
    for (int a = 1; a <= 32; ++a)
        for (int b = a; b <= 32; ++b)
            rules += "F" + QByteArray::number(b - a + 1) + ",Z" + QByteArray::number(a) + ",Z" +
                     QByteArray::number(b) + "\n";
    FeedCopy feed({{QStringLiteral("stops.txt"), stops},
                   {QStringLiteral("trips.txt"), "route_id,trip_id\nR1,T1\n"},
                   {QStringLiteral("stop_times.txt"), times},
                   {QStringLiteral("fare_attributes.txt"), attrs},
                   {QStringLiteral("fare_rules.txt"), rules}});
    Diagnostics diags;
    import(feed.path(), route("R1"), diags);
    // The last of the 32 stops issues no ticket, which leaves 31, one more than fits.
    const Diagnostic* d =
        find(diags, Diagnostic::Error, "needs 31 ticket numbers and the display has 30 fare cells");
    ASSERT_NE(d, nullptr) << all(diags).toStdString();
    EXPECT_TRUE(d->message.contains("ticket 31 would start at 停31 (stop 31 of the trip)"));
    EXPECT_EQ(d->line, 32);
}

TEST(GtfsImport, BadFaresAndNamesAreNamedWithTheirLine) {
    // One price is not a whole number of yen, another is too large, and one stop name holds a
    // character that CP932 does not have. A single import must report all three.
    FeedCopy feed(
        {{QStringLiteral("fare_attributes.txt"),
          "fare_id,price\nF170,170\nF210,210.5\nF250,250\nF300,40000\n"},
         {QStringLiteral("stops.txt"), readBytes(FeedDir + "/stops.txt").replace("六番町", "六番町😀")}});
    Diagnostics diags;
    import(feed.path(), route("R1"), diags);
    const Diagnostic* price = find(diags, Diagnostic::Error, "price \"210.5\" of fare \"F210\"");
    ASSERT_NE(price, nullptr) << all(diags).toStdString();
    EXPECT_EQ(price->line, 3);
    EXPECT_EQ(price->column, 2);
    // No stop of R1 costs 300, yet the price of F300 is reported: fares are checked even when the
    // imported trip does not charge them.
    EXPECT_NE(find(diags, Diagnostic::Error, "price \"40000\""), nullptr);
    const Diagnostic* name = find(diags, Diagnostic::Error, "「😀」 (U+1F600)");
    ASSERT_NE(name, nullptr) << all(diags).toStdString();
    EXPECT_EQ(name->line, 7);
    EXPECT_EQ(name->column, 2);
}

TEST(GtfsImport, TwoRulesOfTheSameRankWithDifferentPricesAreAnError) {
    // The appended rule leaves the route empty, so it is a plain zone rule from A to B, of the
    // same rank as the one that gives 210. Neither can win over the other.
    FeedCopy feed(
        {{QStringLiteral("fare_rules.txt"), readBytes(FeedDir + "/fare_rules.txt") + "F300,,A,B,\n"}});
    Diagnostics diags;
    import(feed.path(), route("R1"), diags);
    const Diagnostic* d = find(diags, Diagnostic::Error, "the rule on line 14 gives 300 yen");
    ASSERT_NE(d, nullptr) << all(diags).toStdString();
    EXPECT_EQ(d->line, 14);
    EXPECT_TRUE(d->message.contains("zone \"A\", to ")) << d->message.toStdString();
    EXPECT_TRUE(d->message.contains("--conflicts lowest|highest"));
    // Neighbouring stops in one zone are not a loop.
    EXPECT_FALSE(d->message.contains("comes back"));
}

TEST(GtfsImport, ACodePage932FeedReadsLikeAUtf8One) {
    std::map<QString, QByteArray> files;
    // Every file of the feed is converted, so the copy holds no UTF-8 Japanese text that could
    // hint at the wrong encoding.
    for (const QString& name : QDir(FeedDir).entryList(QDir::Files))
        files[name] = platform::Cp932::encode(QString::fromUtf8(readBytes(FeedDir + u'/' + name)));
    FeedCopy feed(files);
    Diagnostics diags;
    // The options name no encoding, so the importer has to tell it from the bytes.
    expectRows(import(feed.path(), route("R1"), diags), R1);
    EXPECT_FALSE(diags.hasErrors()) << all(diags).toStdString();
}

TEST(GtfsList, RoutesWithDirectionsTripsAndStops) {
    Diagnostics diags;
    const auto feed = Feed::open(FeedDir);
    const std::vector<ListedRoute> routes = listRoutes(*feed, Encoding::Auto, diags);
    ASSERT_EQ(routes.size(), 4u);
    EXPECT_EQ(routes[0].id, "R1");
    EXPECT_EQ(routes[0].longName, "一番町-六番町");
    // Sizes are asserted before indexing, since a missing direction would otherwise be read past
    // the end.
    ASSERT_EQ(routes[0].directions.size(), 1u);
    const ListedDirection& d = routes[0].directions[0];
    EXPECT_EQ(d.trips, 2);
    EXPECT_EQ(d.firstTrip, "T1_early");
    // The 6 stops are those of T1_early, the first trip; the minimum of 5 comes from T1_late.
    EXPECT_EQ(d.stops, 6);
    EXPECT_EQ(d.minStops, 5);
    EXPECT_EQ(d.from, "一番町");
    EXPECT_EQ(d.to, "六番町");
    ASSERT_EQ(routes[1].directions.size(), 2u);
    EXPECT_EQ(routes[1].directions[1].direction, 1);
    EXPECT_EQ(routes[1].directions[1].from, "六番町");
}

TEST(GtfsTimes, TimesAndTheFirstTrip) {
    EXPECT_EQ(parseTime(QStringLiteral("7:05:00")), 7 * 3600 + 300);
    // GTFS counts hours on past 24 for trips that run after midnight: 25:10:30 is 90000 + 630 =
    // 90630 seconds.
    EXPECT_EQ(parseTime(QStringLiteral("25:10:30")), 25 * 3600 + 630);
    // The hour may have one digit, as in 7:05:00, but minutes need two and stay below 60, and the
    // seconds cannot be left out.
    for (const char* bad : {"", "7:5:00", "07:60:00", "x:00:00", "07:00"})
        EXPECT_FALSE(parseTime(QString::fromUtf8(bad))) << bad;
    // b and c both leave at 700, and the one listed earlier wins.
    EXPECT_EQ(firstTrip({{"a", 800, 0}, {"b", 700, 1}, {"c", 700, 2}}), "b");
    // -1 means no time. A plain minimum would pick a, so trips with a time must come first; when
    // none has one, the first listed is taken.
    EXPECT_EQ(firstTrip({{"a", -1, 0}, {"b", 900, 1}}), "b");
    EXPECT_EQ(firstTrip({{"a", -1, 0}, {"b", -1, 1}}), "a");
}

TEST(GtfsCommand, WritesTheRouteOrNothing) {
    QTemporaryDir dir;
    const QString out = dir.filePath("3.hy3");
    // R3 has errors unless they are allowed, so the tool must exit with 1 and leave no file.
    tools_test::ToolResult r = runTool({"gtfs", FeedDir, "--route", "R3", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("was not written")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));

    r = runTool({"gtfs", FeedDir, "--route", "R1", out});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    Diagnostics diags;
    const std::vector<model::FareRow> rows = readHy3(readBytes(out), out, diags);
    ASSERT_EQ(rows.size(), 6u);
    // 五番町 from where ticket 2 starts: zone B to zone C, 210.
    EXPECT_EQ(rows[4].column(2), 210);

    r = runTool({"gtfs", FeedDir, "--list"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains("R2\t急行 一番町-五番町 急行\t1\t1\t4\tT2r\t六番町 → 一番町"))
        << r.out.toStdString();

    // Wrong usage, not wrong data: no route named, a direction other than 0 or 1, and a listing
    // that is also given an output file.
    for (const QStringList& bad : {QStringList{"gtfs", FeedDir, out},
                                   QStringList{"gtfs", FeedDir, "--route", "R1", "--direction", "2", out},
                                   QStringList{"gtfs", FeedDir, "--list", out}})
        EXPECT_EQ(runTool(bad).exitCode, 2) << bad.join(u' ').toStdString();
}
