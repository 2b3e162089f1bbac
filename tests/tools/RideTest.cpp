// The ride of a real timetable: a trip file made from a GTFS-JP trip, read back
// with the program's own trip reader. Its steps come at the times the feed's
// stop_times.txt gives (read here on its own, not through the importer),
// divided by the speed; after midnight, between timepoints, with dwell times
// and with an announcement file; and it is refused, with nothing written, for
// a timetable it cannot ride.
#include "routetools/Ride.h"
#include "DiagnosticsText.h"
#include "ToolRun.h"
#include "model/Hy3Format.h"
#include "model/TripFile.h"
#include "platform/core/Cp932.h"
#include "routetools/RouteCsv.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace routetools;
using model::TripAction;
using tools_test::all;
using tools_test::find;
using tools_test::readBytes;
using tools_test::runTool;
using tools_test::writeBytes;
using tools_test::writeFeed;

namespace {

const QString SampleFeed = QStringLiteral(FIXTURES_DIR "/gtfs-jp-sample");

// "6:28:00" in seconds, by hand.
int seconds(const QString& t) {
    // Hours are not wrapped at 24, since a service day runs on past midnight: "24:05:30" gives
    // 86730, which stays larger than any time before midnight.
    const QStringList p = t.split(u':');
    return p[0].toInt() * 3600 + p[1].toInt() * 60 + p[2].toInt();
}

// The arrival times of a trip of stop_times.txt in stop_sequence order, read
// straight from the file (the sample has no quoted fields).
std::vector<int> arrivals(const QString& feed, const QString& trip) {
    const QStringList lines = QString::fromUtf8(readBytes(feed + QStringLiteral("/stop_times.txt")))
                                  .split(u'\n', Qt::SkipEmptyParts);
    // trimmed() takes off the carriage return that split(u'\n') leaves on lines ending in CRLF;
    // without it the last column's name would not match.
    const QStringList header = lines[0].trimmed().split(u',');
    // Columns are found by their header name, so their order in the feed does not matter. A name
    // the header lacks gives -1, which is no valid index for the fields below.
    const auto col = [&](const char* name) { return header.indexOf(QString::fromUtf8(name)); };
    std::vector<std::pair<int, int>> bySequence;
    for (const QString& l : lines.mid(1)) {
        // The plain split at commas would cut a quoted field that holds a comma, so a quote
        // anywhere in the file fails the test instead of shifting the columns.
        EXPECT_FALSE(l.contains(u'"'));
        const QStringList f = l.trimmed().split(u',');
        if (f[col("trip_id")] == trip)
            bySequence.emplace_back(f[col("stop_sequence")].toInt(), seconds(f[col("arrival_time")]));
    }
    // Rows need not stand in order of travel in the file. The pairs are compared by sequence
    // number and not by time, so two stops at the same minute keep their order.
    std::stable_sort(bySequence.begin(), bySequence.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> out;
    for (const auto& [seq, t] : bySequence)
        out.push_back(t);
    return out;
}

// A trip entry reduced to its time and the text of its action, so that whole rides can be compared
// with == and a failed comparison prints readable times instead of raw bytes.
struct Step {
    int64_t atMs;
    QString action;
    friend bool operator==(const Step&, const Step&) = default;
    friend std::ostream& operator<<(std::ostream& o, const Step& s) {
        return o << model::formatTripTime(s.atMs).toStdString() << " " << s.action.toStdString();
    }
};

std::vector<Step> stepsOf(const QByteArray& bytes) {
    std::vector<Step> out;
    // Going through the program's own parser means these tests compare what a player of the file
    // would see; the comments in the trip file play no part here.
    const model::Trip trip = model::parseTrip(bytes);
    for (const model::TripEntry& e : trip.entries)
        out.push_back({e.atMs, model::actionText(e.action)});
    return out;
}

// The lines every ride starts with: the unit's state, then the reset after the lead-in.
std::vector<Step> opening(const char* number = "12") {
    // All three entries come before the first step. The first two are at 0 and the reset is at the
    // end of the lead-in, so the times of later steps are counted from RideLeadInMs.
    return {{0, "backlight off"},
            {0, "latenight off"},
            {RideLeadInMs, QStringLiteral("reset %1 1").arg(QString::fromUtf8(number))}};
}

// dwellSeconds is left at its default, with which the steps fall on the arrival times. Tests of
// the dwell set it themselves.
RideOptions options(const char* route, int speed = 1) {
    RideOptions o;
    o.import.route = QString::fromUtf8(route);
    o.import.allowMissing = true;
    o.number = QStringLiteral("12");
    o.speed = speed;
    return o;
}

// A small feed of its own: stops 一番町 .. 八番町, one route R with a flat
// fare, one trip T whose stop_times rows are given.
class MiniFeed {
  public:
    // The ids run S1 to S8, the same ones times() gives to its rows, so a timetable for this feed
    // can have at most eight stops.
    explicit MiniFeed(const QByteArray& stopTimes) {
        QByteArray stops = "stop_id,stop_name\n";
        const char* names[] = {"一番町", "二番町", "三番町", "四番町",
                               "五番町", "六番町", "七番町", "八番町"};
        for (int i = 0; i < 8; ++i)
            stops += QByteArray("S") + QByteArray::number(i + 1) + "," + names[i] + "\n";
        // The flat fare of 200 covers the whole route, so the tests can vary the timetable alone
        // while the other tables stay the same.
        writeFeed(dir.path(), {{"stops.txt", stops},
                               {"routes.txt", "route_id,route_short_name\nR,R\n"},
                               {"trips.txt", "route_id,service_id,trip_id\nR,WD,T\n"},
                               {"fare_attributes.txt", "fare_id,price,currency_type\nF,200,JPY\n"},
                               {"fare_rules.txt", "fare_id,route_id\nF,R\n"},
                               {"stop_times.txt",
                                "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n" + stopTimes}});
    }
    // The options are taken by value, so setting the route here does not change the caller's copy.
    // The feed is opened again for each ride, which lets one MiniFeed serve several rides with
    // different options.
    QByteArray ride(RideOptions o, Diagnostics& diags) const {
        o.import.route = QStringLiteral("R");
        const auto feed = gtfs::Feed::open(dir.path());
        return rideTrip(*feed, o, diags);
    }
    QString path() const { return dir.path(); }

  private:
    // The folder is deleted with this object, so the MiniFeed has to outlive each ride made from
    // it.
    QTemporaryDir dir;
};

// stop_times rows of trip T from "arrival departure" pairs ("-" for an empty time).
QByteArray times(const std::vector<std::pair<const char*, const char*>>& at) {
    QByteArray out;
    for (size_t i = 0; i < at.size(); ++i) {
        auto t = [](const char* s) { return QByteArray(s) == "-" ? QByteArray() : QByteArray(s); };
        out += "T," + t(at[i].first) + "," + t(at[i].second) + ",S" + QByteArray::number(int(i) + 1) + "," +
               QByteArray::number(int(i) + 1) + "\n";
    }
    return out;
}

// The times are absolute times of the trip file, with the lead-in already added by the caller.
// There is one for each stop after the first, because the reset shows the first.
std::vector<Step> forwardsAt(std::vector<int64_t> ms, const char* number = "12") {
    std::vector<Step> out = opening(number);
    for (int64_t t : ms)
        out.push_back({t, QStringLiteral("forward")});
    return out;
}

} // namespace

TEST(Ride, TheSampleFeedsTripsStepAtTheirTimetableTimesDividedByTheSpeed) {
    struct Case {
        const char* route;
        const char* trip;
        int speed;
    };
    // 21000-0 has two stops at the same minute: they keep their order.
    for (const Case c :
         {Case{"25000-1", "25000-1-平日（月～金）-001", 1}, Case{"25000-1", "25000-1-平日（月～金）-001", 10},
          Case{"21000-0", "21000-0-平日（月～金）-001", 1},
          Case{"21000-0", "21000-0-平日（月～金）-002", 10}}) {
        SCOPED_TRACE(std::string(c.trip) + " x" + std::to_string(c.speed));
        const std::vector<int> at = arrivals(SampleFeed, QString::fromUtf8(c.trip));
        // Guards against a trip name that matches nothing: two empty lists would otherwise compare
        // as equal further down.
        ASSERT_GE(at.size(), 20u);
        RideOptions o = options(c.route, c.speed);
        o.import.trip = QString::fromUtf8(c.trip);
        // Full-width names are asked for in the one options object used by both the import and the
        // ride, so the names compared at the end are spelled alike.
        o.import.fullWidth = true;
        const auto feed = gtfs::Feed::open(SampleFeed);
        Diagnostics importDiags, diags;
        const gtfs::ImportedRoute route = gtfs::importRoute(*feed, o.import, importDiags);
        ASSERT_FALSE(importDiags.hasErrors()) << all(importDiags).toStdString();
        // The loops below use one index for both lists, so the importer's rows and the times read
        // here must be equal in number.
        ASSERT_EQ(route.rows.size(), at.size());
        const QByteArray bytes = rideTrip(*feed, o, diags);
        ASSERT_FALSE(diags.hasErrors()) << all(diags).toStdString();

        std::vector<int64_t> expected;
        // Starts at 1 because the first stop is shown by the reset. The difference is turned into
        // milliseconds before the division, so a fraction of a second survives: 125 seconds at x10
        // is 12500 ms, where dividing first would give 12000.
        for (size_t i = 1; i < at.size(); ++i)
            expected.push_back(RideLeadInMs + (at[i] - at[0]) * 1000LL / c.speed);
        EXPECT_EQ(stepsOf(bytes), forwardsAt(expected));
        // Each step names the stop it shows, which is the fare file's row.
        const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
        int forward = 0;
        for (const QString& l : lines)
            if (l.contains(QStringLiteral("  forward  # "))) {
                // The count is raised before it is used, so the first forward is matched with row
                // 1, the stop after the one the reset shows.
                EXPECT_TRUE(l.endsWith(route.rows[static_cast<size_t>(++forward)].Name)) << l.toStdString();
            }
        // Without this count the loop above would pass on a file that has no forward line with a
        // comment.
        EXPECT_EQ(forward, static_cast<int>(at.size()) - 1);
    }
}

TEST(Ride, TimesAfterMidnightAndStopsBetweenTimepoints) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> at;
        std::vector<int64_t> expected; // ms after the first departure
        int speed;
    };
    // An expected list is one shorter than its stop list, as the first stop needs no step.
    // 24:05:30 less 23:50:00 is 15 minutes 30 seconds. From 24:50 to 25:10 is 20 minutes, 120000
    // ms at x10. The two untimed stops cut the 9 minutes up to 8:09 into three parts of 180000 ms;
    // the departure at 8:10 does not move the next arrival. One second halved is 500 ms.
    const std::vector<Case> cases = {
        {"after midnight of the service day",
         {{"23:50:00", "23:50:00"}, {"24:05:30", "24:06:00"}, {"25:10:00", "25:10:00"}},
         {15 * 60000 + 30000, 80 * 60000},
         1},
        {"past midnight at x10",
         {{"24:50:00", "24:50:00"}, {"25:10:00", "25:10:00"}, {"25:30:00", "25:30:00"}},
         {120000, 240000},
         10},
        // Evenly by count between the departure before and the arrival after.
        {"two stops between timepoints",
         {{"8:00:00", "8:00:00"}, {"-", "-"}, {"-", "-"}, {"8:09:00", "8:10:00"}, {"8:20:00", "8:20:00"}},
         {180000, 360000, 540000, 1200000},
         1},
        {"one stop between, a fraction of a second",
         {{"8:00:00", "8:00:00"}, {"-", "-"}, {"8:00:01", "8:00:01"}},
         {500, 1000},
         1},
        // A feed that gives only one of the two times.
        {"arrival only or departure only",
         {{"-", "7:00:00"}, {"7:02:00", "-"}, {"7:04:00", "7:04:00"}},
         {120000, 240000},
         1},
        {"equal times keep their order",
         {{"9:00:00", "9:00:00"}, {"9:01:00", "9:01:00"}, {"9:01:00", "9:01:00"}, {"9:03:00", "9:03:00"}},
         {60000, 60000, 180000},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MiniFeed feed(times(c.at));
        Diagnostics diags;
        const QByteArray bytes = feed.ride(options("R", c.speed), diags);
        ASSERT_FALSE(diags.hasErrors()) << all(diags).toStdString();
        std::vector<int64_t> expected;
        // The cases give their times after scaling by the speed. The lead-in is added whole, since
        // it is not divided by the speed.
        for (int64_t t : c.expected)
            expected.push_back(RideLeadInMs + t);
        EXPECT_EQ(stepsOf(bytes), forwardsAt(expected));
    }
    // The file says which stops had no time.
    const MiniFeed feed(times({{"8:00:00", "8:00:00"}, {"-", "-"}, {"8:02:00", "8:02:00"}}));
    Diagnostics diags;
    // This reads the raw text and not the parsed steps, because the remark about a missing time is
    // in a part of the file that stepsOf() leaves out. 8:01:00 is halfway between 8:00:00 and
    // 8:02:00.
    const QString text = QString::fromUtf8(feed.ride(options("R"), diags));
    EXPECT_TRUE(text.contains(QStringLiteral("8:01:00 着 二番町（時刻の記載なし、前後の時刻から等分）")))
        << text.toStdString();
}

TEST(Ride, ADwellShowsEachStopThatLongAfterTheDepartureBeforeAndNeverAfterItsArrival) {
    // Legs of 3 minutes, 20 seconds (shorter than the dwell), and a stop of 2 minutes at 三番町.
    const MiniFeed feed(times({{"10:00:00", "10:00:00"},
                               {"10:03:00", "10:03:00"},
                               {"10:03:20", "10:05:20"},
                               {"10:08:00", "10:08:00"}}));
    // With a dwell of 30 the first step is 30 seconds after 10:00:00. The second would be at
    // 10:03:30, but the bus arrives at 10:03:20, so it is capped at 200 seconds. The third counts
    // from the departure at 10:05:20, 320 + 30 = 350 seconds, and not from the arrival.
    RideOptions o = options("R");
    o.dwellSeconds = 30;
    Diagnostics diags;
    EXPECT_EQ(stepsOf(feed.ride(o, diags)),
              forwardsAt({RideLeadInMs + 30000, RideLeadInMs + 200000, RideLeadInMs + 350000}));
    // The speed divides the dwell as well as the legs: 30 seconds become 3000 ms, and the order of
    // the steps is kept.
    o.speed = 10;
    EXPECT_EQ(stepsOf(feed.ride(o, diags)),
              forwardsAt({RideLeadInMs + 3000, RideLeadInMs + 20000, RideLeadInMs + 35000}));
    // A dwell of 0 is a setting of its own and differs from the default. The steps then fall on
    // the departures at 0, 180 and 320 seconds, the first of them at the same millisecond as the
    // reset.
    o.dwellSeconds = 0; // as the bus leaves
    o.speed = 1;
    EXPECT_EQ(stepsOf(feed.ride(o, diags)),
              forwardsAt({RideLeadInMs, RideLeadInMs + 180000, RideLeadInMs + 320000}));
    // The three rides share one Diagnostics, so a single check at the end covers them all.
    EXPECT_FALSE(diags.hasErrors()) << all(diags).toStdString();
}

TEST(Ride, AnnouncementsThatStepThePanelArePressedAloneAndTheOthersAfterAForward) {
    // Arrivals are a minute apart and equal to the departures, so what differs between the cases
    // comes from the announcement file alone.
    const MiniFeed feed(times({{"7:00:00", "7:00:00"},
                               {"7:01:00", "7:01:00"},
                               {"7:02:00", "7:02:00"},
                               {"7:03:00", "7:03:00"},
                               {"7:04:00", "7:04:00"}}));
    struct Case {
        const char* what;
        const char* file;
        std::vector<Step> after; // after the reset
        bool misfit;
    };
    // A short name for the time of the reset, from which the tables below count.
    const int64_t L = RideLeadInMs;
    // After an opening line the bus leaves this much later than the reset.
    const int64_t Opened = RideOpeningAfterResetMs + RideAnnouncementGapMs;
    // A 1 in a line's second field makes the announcement step the panel, so it stands in place of
    // a forward. Lines with 0 before the first stepping line are said before departure, and each
    // further one delays the rest of the ride by another RideAnnouncementGapMs. In a file with no
    // stepping line, each line follows its stop's forward at the same millisecond; stops left
    // without a line get a plain forward.
    const std::vector<Case> cases = {
        // The departure's line is said before the bus leaves, the terminal's
        // after the line that announced it.
        {"as made from templates: departure, one stepping line a stop, arrival",
         "このバスは、五番町行きです。,0,0\r\n次は、二番町です。,1,1\r\n次は、三番町です。,1,1\r\n"
         "次は、四番町です。,1,1\r\n次は、終点、五番町です。,1,1\r\n終点、五番町です。お忘れ物のないよう,0,"
         "0\r\n",
         {{L + RideOpeningAfterResetMs, "announce next"},
          {L + Opened + 60000, "announce next"},
          {L + Opened + 120000, "announce next"},
          {L + Opened + 180000, "announce next"},
          {L + Opened + 240000, "announce next"},
          {L + Opened + 240000 + RideAnnouncementGapMs, "announce next"}},
         false},
        {"two opening lines, a few seconds apart",
         "このバスは,0,0\r\n五番町行きです,0,0\r\n次は二番町,1,0\r\n次は三番町,1,0\r\n次は四番町,1,0\r\n"
         "次は五番町,1,0\r\n",
         {{L + RideOpeningAfterResetMs, "announce next"},
          {L + RideOpeningAfterResetMs + RideAnnouncementGapMs, "announce next"},
          {L + Opened + RideAnnouncementGapMs + 60000, "announce next"},
          {L + Opened + RideAnnouncementGapMs + 120000, "announce next"},
          {L + Opened + RideAnnouncementGapMs + 180000, "announce next"},
          {L + Opened + RideAnnouncementGapMs + 240000, "announce next"}},
         false},
        {"lines that do not step",
         "二番町です,0,0\r\n三番町です,0,0\r\n",
         {{L + 60000, "forward"},
          {L + 60000, "announce next"},
          {L + 120000, "forward"},
          {L + 120000, "announce next"},
          {L + 180000, "forward"},
          {L + 240000, "forward"}},
         true},
        // Past the list's end 送り would say (and step by) its last line again.
        {"fewer stepping lines than stops",
         "次は二番町,1,0\r\n次は三番町,1,0\r\n",
         {{L + 60000, "announce next"},
          {L + 120000, "announce next"},
          {L + 180000, "forward"},
          {L + 240000, "forward"}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RideOptions o = options("R");
        // The bytes are handed over directly in code page 932, so no file of the name set below
        // has to exist.
        o.announcements = platform::Cp932::encode(QString::fromUtf8(c.file));
        o.announcementsFile = QStringLiteral("/x/12tp.csv");
        Diagnostics diags;
        const QByteArray bytes = feed.ride(o, diags);
        ASSERT_FALSE(diags.hasErrors()) << all(diags).toStdString();
        std::vector<Step> expected = opening();
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(stepsOf(bytes), expected);
        // Lines that do not fit the number of stops give a warning and not an error, so the ride
        // is still made. A file that fits must give no warning.
        EXPECT_EQ(diags.count(Diagnostic::Warning) > 0, c.misfit) << all(diags).toStdString();
    }
    // A file the program would not use is refused: announcements that never come would leave the panel
    // standing.
    for (const QByteArray& bad : {QByteArray(), QByteArray("次は,1,1\r\n次は,x,1\r\n")}) {
        // One case has no lines at all, the other a good first line and a bad second one. A single
        // bad line refuses the whole file; the good lines are not used without it.
        RideOptions o = options("R");
        o.announcements = bad;
        o.announcementsFile = QStringLiteral("12tp.csv");
        Diagnostics diags;
        // An empty result is how rideTrip reports a refusal; the reason is in the diagnostics.
        EXPECT_TRUE(feed.ride(o, diags).isEmpty());
        EXPECT_TRUE(diags.hasErrors());
        // The error carries the name given in announcementsFile, so the user is sent to the
        // announcement file and not to the timetable.
        EXPECT_EQ(diags.items().front().file, QStringLiteral("12tp.csv"));
    }
}

TEST(Ride, ATimetableItCannotRideIsRefusedWithItsLine) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> at;
        int line; // of stop_times.txt
        const char* says;
        int speed;
    };
    const std::vector<Case> cases = {
        {"not a time",
         {{"8:00:00", "8:00:00"}, {"8:0:00", "8:0:00"}, {"8:09:00", "8:09:00"}},
         3,
         "is not a time",
         1},
        {"no time at the first stop",
         {{"-", "-"}, {"8:03:00", "8:03:00"}, {"8:09:00", "8:09:00"}},
         2,
         "no time at its first stop",
         1},
        {"no time at the last stop",
         {{"8:00:00", "8:00:00"}, {"8:03:00", "8:03:00"}, {"-", "-"}},
         4,
         "no time at its last stop",
         1},
        {"backwards",
         {{"8:00:00", "8:05:00"}, {"8:03:00", "8:03:00"}, {"8:09:00", "8:09:00"}},
         3,
         "before it leaves 一番町 at 8:05:00",
         1},
        {"leaves before it arrives",
         {{"8:00:00", "8:00:00"}, {"8:03:00", "8:02:00"}, {"8:09:00", "8:09:00"}},
         3,
         "leaves 二番町 at 8:02:00, before it arrives",
         1},
        // 99:59:59.999 is the last time a trip file holds, lead-in included.
        {"longer than a trip file",
         {{"0:00:00", "0:00:00"}, {"50:00:00", "50:00:00"}, {"99:59:55", "99:59:55"}},
         4,
         "would last 100:00:00.000",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MiniFeed feed(times(c.at));
        Diagnostics diags;
        // Nothing is returned even when just one stop is at fault, so no ride is made that skips
        // or guesses a stop.
        EXPECT_TRUE(feed.ride(options("R", c.speed), diags).isEmpty());
        ASSERT_TRUE(diags.hasErrors());
        // The first item is the one checked, so the fault has to be reported ahead of anything
        // else.
        const Diagnostic& d = diags.items().front();
        EXPECT_EQ(d.line, c.line) << d.text().toStdString();
        // The file name is compared without its folder, because the feed lives in a temporary
        // folder whose path differs from run to run.
        EXPECT_TRUE(QFileInfo(d.file).fileName() == QStringLiteral("stop_times.txt"))
            << d.text().toStdString();
        EXPECT_TRUE(d.message.contains(QString::fromUtf8(c.says))) << d.text().toStdString();
    }
    // The long one fits at twice the speed.
    const MiniFeed feed(times({{"0:00:00", "0:00:00"}, {"50:00:00", "50:00:00"}, {"99:59:55", "99:59:55"}}));
    Diagnostics diags;
    // 99:59:55 is 359995 seconds. Half of that is 179997.5 seconds, or 179997500 ms, with the
    // lead-in added undivided.
    EXPECT_EQ(model::parseTrip(feed.ride(options("R", 2), diags)).lengthMs(), RideLeadInMs + 179997500);

    // Options outside their range.
    for (const auto& [number, speed, dwell] :
         std::vector<std::tuple<const char*, int, int>>{{"012", 1, -1},
                                                        {"123456", 1, -1},
                                                        {"", 1, -1},
                                                        {"1a", 1, -1},
                                                        {"12", 0, -1},
                                                        {"12", 101, -1},
                                                        {"12", 1, 3601}}) {
        RideOptions o = options("R", speed);
        o.number = QString::fromUtf8(number);
        // -1 in the table means that the dwell is not set and keeps its default.
        if (dwell >= 0) o.dwellSeconds = dwell;
        Diagnostics d;
        EXPECT_TRUE(feed.ride(o, d).isEmpty()) << number << " " << speed << " " << dwell;
        EXPECT_TRUE(d.hasErrors());
    }
}

TEST(Ride, RouteNumbersComeFromTheFareFilesName) {
    // Folder and extension are dropped, and what is left must be a number of one to five digits
    // without a leading zero. A single 0 is a number too.
    EXPECT_EQ(routeNumberOfFile(QStringLiteral("/a/b/12.hy3")), QStringLiteral("12"));
    EXPECT_EQ(routeNumberOfFile(QStringLiteral("0.hy3")), QStringLiteral("0"));
    EXPECT_EQ(routeNumberOfFile(QStringLiteral("99999.hy3")), QStringLiteral("99999"));
    // In turn: a leading zero, letters, six digits, a second dot, and no name at all. An empty
    // result tells the caller that the number has to come from elsewhere, such as the tool's
    // --number.
    for (const char* p : {"012.hy3", "route.hy3", "123456.hy3", "1.2.hy3", ".hy3"})
        EXPECT_TRUE(routeNumberOfFile(QString::fromUtf8(p)).isEmpty()) << p;
}

// ---------------------------------------------------------------- hy3tool gtfs --ride

namespace {

// Each test gets a fresh temporary folder, so files left by one cannot be seen by another.
class RideTool : public ::testing::Test {
  protected:
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QStringList gtfs(const QStringList& more) const {
        // The arguments common to these runs. The caller's come after them, ending with the fare
        // file to write. --allow-missing is needed because the sample feed is refused without it.
        return QStringList{"gtfs", SampleFeed, "--route", "25000-1", "--allow-missing"} + more;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(RideTool, WritesTheFareFileAndItsRideWhichReadBackAsTheSameTrip) {
    const tools_test::ToolResult r =
        runTool(gtfs({"--ride", path("r.trip"), "--speed", "10", "--dwell", "20", path("12.hy3")}));
    // An ASSERT, since the checks that follow read both files.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(
        QStringLiteral("r.trip: ride of trip 25000-1-平日（月～金）-001, 22 stops from 6:28:00")))
        << r.err.toStdString();
    // The same as the library makes, and with as many steps as the fare file has stops after the first.
    RideOptions o = options("25000-1", 10);
    o.dwellSeconds = 20;
    Diagnostics diags;
    const auto feed = gtfs::Feed::open(SampleFeed);
    // The comparison is byte for byte, comments included. options() sets the number 12, which the
    // tool has to find by itself from the name 12.hy3, and neither side names a trip, so both must
    // choose the same one.
    EXPECT_EQ(readBytes(path("r.trip")), rideTrip(*feed, o, diags));
    Diagnostics readDiags;
    const std::vector<model::FareRow> rows = readHy3(readBytes(path("12.hy3")), path("12.hy3"), readDiags);
    ASSERT_EQ(rows.size(), 22u);
    const model::Trip trip = model::parseTrip(readBytes(path("r.trip")));
    // Three opening entries and one step for each stop after the first: 3 + 22 - 1 = 24.
    EXPECT_EQ(trip.entries.size(), 3 + rows.size() - 1);
    // Entry 2 is the reset, the first entry to carry the route number. If it differed from the
    // fare file's name, the ride would ask for another route.
    EXPECT_EQ(trip.entries[2].action, TripAction::reset(QStringLiteral("12"), QStringLiteral("1")));

    // --number for a fare file named otherwise; a name that is no number without it is a usage error.
    const tools_test::ToolResult named =
        runTool(gtfs({"--ride", path("n.trip"), "--number", "7", path("x.hy3")}));
    EXPECT_EQ(named.exitCode, 0) << named.err.toStdString();
    // The number given on the command line is used, although x.hy3 yields none.
    EXPECT_EQ(model::parseTrip(readBytes(path("n.trip"))).entries[2].action.route, QStringLiteral("7"));
    const tools_test::ToolResult unnamed = runTool(gtfs({"--ride", path("u.trip"), path("route.hy3")}));
    // Status 2 is for a command line that cannot be carried out. The number is settled before any
    // output, so neither file may exist afterwards.
    EXPECT_EQ(unnamed.exitCode, 2);
    EXPECT_TRUE(unnamed.err.contains(QStringLiteral("--number N"))) << unnamed.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("u.trip")));
    EXPECT_FALSE(QFileInfo::exists(path("route.hy3")));
}

TEST_F(RideTool, OnAnyErrorNeitherFileIsWritten) {
    // Known old contents make any write visible, even one that is followed by an error.
    writeBytes(path("12.hy3"), "old fares");
    writeBytes(path("r.trip"), "old ride");
    writeBytes(path("bad.csv"), "次は,x,1\r\n");
    // Status 2 stands for a wrong command line, such as --speed without --ride, --ride together
    // with --list, or one path for both outputs. Status 1 stands for data or files that fail. The
    // last two runs fail late: one folder does not exist, and a name of 300 letters is longer than
    // common file systems allow.
    const std::vector<std::pair<QStringList, int>> runs = {
        {gtfs({"--ride", path("r.trip"), "--speed", "0", path("12.hy3")}), 2},
        {gtfs({"--ride", path("r.trip"), "--dwell", "soon", path("12.hy3")}), 2},
        {gtfs({"--ride", path("r.trip"), "--number", "012", path("12.hy3")}), 2},
        {gtfs({"--speed", "10", path("12.hy3")}), 2},
        {QStringList{"gtfs", SampleFeed, "--list", "--ride", path("r.trip")}, 2},
        {gtfs({"--ride", path("12.hy3"), path("12.hy3")}), 2},
        {gtfs({"--ride", path("r.trip"), "--announcements", path("bad.csv"), path("12.hy3")}), 1},
        {gtfs({"--ride", path("r.trip"), "--announcements", path("none.csv"), path("12.hy3")}), 1},
        // The fare file's data is wrong (no --allow-missing).
        {QStringList{"gtfs", SampleFeed, "--route", "25000-1", "--ride", path("r.trip"), path("12.hy3")}, 1},
        // The ride cannot be written after the fare file was: the fare file gets its old bytes back.
        {gtfs({"--ride", path("no-folder/r.trip"), path("12.hy3")}), 1},
        {gtfs({"--ride", dir.filePath(QString(300, u'r')), path("12.hy3")}), 1},
    };
    for (const auto& [args, status] : runs) {
        const tools_test::ToolResult r = runTool(args);
        EXPECT_EQ(r.exitCode, status) << args.join(u' ').toStdString() << "\n" << r.err.toStdString();
        // Checked after each run and not once at the end, so a failure names the command line that
        // caused it.
        EXPECT_EQ(readBytes(path("12.hy3")), QByteArray("old fares")) << args.join(u' ').toStdString();
        EXPECT_EQ(readBytes(path("r.trip")), QByteArray("old ride")) << args.join(u' ').toStdString();
    }
    // The three files are the two outputs and bad.csv. Hidden files are counted as well, so a
    // temporary or backup file left behind by a failed run is noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST_F(RideTool, HelpNamesTheRideOptions) {
    // Asked-for help is looked for on standard output, not among the errors.
    const tools_test::ToolResult r = runTool({"gtfs", "--help"});
    for (const char* o : {"--ride", "--speed", "--dwell", "--number", "--announcements"})
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(o))) << o;
}
