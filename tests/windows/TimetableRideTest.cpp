// A ride made from a GTFS-JP timetable, played in the program: the fare file
// and the ride of a small feed go into the fare folder, the replay runs on the
// fake clock, and the panel shows each stop's name and fares at the time the
// timetable gives, stepping once a stop also when the announcements step it.
#include "NamedControls.h"
#include "ProgramFixture.h"
#include "platform/core/Cp932.h"
#include "routetools/Gtfs.h"
#include "routetools/Ride.h"
#include "windows/TripPlayer.h"

#include <QCoreApplication>
#include <QFile>
#include <cmath>

using namespace testing_support;
using windows::TripPlayer;

namespace {

// Four stops, each in a zone of its own; the fare grows with the zones passed.
// 三番町 has no time of its own: the ride places it halfway (8:03:30).
const char* const StopTimes = "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
                              "T,8:00:00,8:00:00,A,1\n"
                              "T,8:02:00,8:02:00,B,2\n"
                              "T,,,C,3\n"
                              "T,8:05:00,8:05:00,D,4\n";

struct Expected {
    const char* name;
    int64_t sinceDepartureMs; // on the timetable's clock
    std::vector<const char*> cells;
};
const std::vector<Expected> Stops = {
    {"二番町", 120000, {"170"}},
    {"三番町", 210000, {"210", "170"}},
    {"四番町", 300000, {"250", "210", "170"}},
};

class TimetableRide : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        control<platform::TextBox>(opt(), "Text2_0")->setText(fareDir);
        control<platform::TextBox>(opt(), "Text2_1")->setText(fareDir);
        opt().store();
        feedDir = services->dir.filePath(QStringLiteral("feed"));
        QDir().mkpath(feedDir);
        feedFile("stops.txt",
                 "stop_id,stop_name,zone_id\nA,一番町,Z1\nB,二番町,Z2\nC,三番町,Z3\nD,四番町,Z4\n");
        feedFile("routes.txt", "route_id,route_short_name\nR,R\n");
        feedFile("trips.txt", "route_id,service_id,trip_id\nR,WD,T\n");
        feedFile("fare_attributes.txt",
                 "fare_id,price,currency_type\nF170,170,JPY\nF210,210,JPY\nF250,250,JPY\n");
        feedFile("fare_rules.txt", "fare_id,route_id,origin_id,destination_id\n"
                                   "F170,R,Z1,Z2\nF210,R,Z1,Z3\nF250,R,Z1,Z4\n"
                                   "F170,R,Z2,Z3\nF210,R,Z2,Z4\nF170,R,Z3,Z4\n");
        feedFile("stop_times.txt", StopTimes);
        ridePath = services->dir.filePath(QStringLiteral("7.trip"));
    }
    void feedFile(const char* name, const char* text) {
        QFile f(feedDir + u'/' + QString::fromUtf8(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // What an import with --ride writes: 7.hy3 in the fare folder and the ride beside.
    void writeFareFileAndRide(int speed, const std::optional<QByteArray>& announcements = std::nullopt) {
        routetools::RideOptions o;
        o.import.route = QStringLiteral("R");
        o.number = QStringLiteral("7");
        o.speed = speed;
        o.announcements = announcements;
        o.announcementsFile = fareDir + QStringLiteral("/7tp.csv");
        const auto feed = routetools::gtfs::Feed::open(feedDir);
        routetools::Diagnostics diags;
        const routetools::gtfs::ImportedRoute route = routetools::gtfs::importRoute(*feed, o.import, diags);
        const QByteArray ride = routetools::rideOfImport(route, o, diags);
        for (const routetools::Diagnostic& d : diags.items())
            ASSERT_NE(d.kind, routetools::Diagnostic::Error) << d.text().toStdString();
        writeRoute(QStringLiteral("7"), route.rows);
        QFile f(ridePath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ride);
    }
    void moveTo(double ms) {
        FakeClock& c = services->clock;
        if (ms <= c.mono) return;
        c.current = c.current.addMSecs(static_cast<qint64>(std::llround(ms - c.mono)));
        c.mono = ms;
    }
    struct Seen {
        double atMs; // when the action began, since the replay started
        int16_t row;
        QString name;
        std::vector<QString> cells;
    };
    // Plays the ride to its end; what the panel shows after each action.
    std::vector<Seen> replay() {
        TripPlayer& player = program->player();
        std::vector<Seen> seen;
        player.setWaitHook([this](double due) { moveTo(due); });
        player.onActionDone = [&](size_t) {
            std::vector<QString> cells;
            for (int c = 1; c <= 3; ++c)
                cells.push_back(cell(c));
            seen.push_back({player.timings().back().startedMs, data().CurrentRow, stopName(), cells});
        };
        EXPECT_TRUE(player.play(ridePath, false)) << services->messages.lastText().toStdString();
        for (int turns = 0; player.active() && turns < 100000; ++turns)
            QCoreApplication::processEvents();
        EXPECT_FALSE(player.active());
        return seen;
    }
    // The moments the panel moved on to another stop after the reset showed
    // the first one, and what it showed then.
    static std::vector<Seen> steps(const std::vector<Seen>& seen) {
        std::vector<Seen> out;
        size_t first = 0;
        while (first < seen.size() && seen[first].name != QStringLiteral("一番町"))
            ++first;
        EXPECT_LT(first, seen.size()) << "the reset never showed the first stop";
        int16_t row = first < seen.size() ? seen[first].row : 0;
        for (size_t i = first + 1; i < seen.size(); ++i)
            if (const Seen& s = seen[i]; s.row != row) {
                out.push_back(s);
                row = s.row;
            }
        return out;
    }
    // 'leaves': when the bus leaves the first stop, after the reset.
    void expectTimetable(const std::vector<Seen>& moved, int speed, int64_t leaves = 0) {
        ASSERT_EQ(moved.size(), Stops.size());
        for (size_t i = 0; i < Stops.size(); ++i) {
            SCOPED_TRACE(Stops[i].name);
            EXPECT_EQ(moved[i].row, static_cast<int16_t>(i + 1)); // counted from 0
            EXPECT_DOUBLE_EQ(moved[i].atMs, static_cast<double>(routetools::RideLeadInMs + leaves +
                                                                Stops[i].sinceDepartureMs / speed));
            EXPECT_EQ(moved[i].name, QString::fromUtf8(Stops[i].name));
            for (size_t c = 0; c < Stops[i].cells.size(); ++c)
                EXPECT_EQ(moved[i].cells[c], QString::fromUtf8(Stops[i].cells[c])) << "cell " << c + 1;
        }
    }
    QString feedDir, ridePath;
};

} // namespace

TEST_F(TimetableRide, ThePanelShowsEachStopAtItsTimetableTime) {
    for (int speed : {10, 1}) {
        SCOPED_TRACE(speed);
        writeFareFileAndRide(speed);
        const std::vector<Seen> seen = replay();
        // The reset came after the lead-in and showed the first stop.
        ASSERT_GE(seen.size(), 3u);
        EXPECT_DOUBLE_EQ(seen[2].atMs, static_cast<double>(routetools::RideLeadInMs));
        EXPECT_EQ(seen[2].name, QStringLiteral("一番町"));
        EXPECT_EQ(seen[2].row, 0);
        expectTimetable(steps(seen), speed);
        EXPECT_EQ(data().RouteNumber, QStringLiteral("7"));
    }
}

TEST_F(TimetableRide, AnnouncementsThatStepThePanelStepItOnceAStop) {
    // The layout 放送を作る writes: the departure, a stepping line a stop, the arrival at the terminal.
    const QByteArray announcements = platform::Cp932::encode(
        QStringLiteral("四番町行きです。,0,0\r\n次は、二番町です。,1,1\r\n次は、三番町です。,1,1\r\n"
                       "次は、終点、四番町です。,1,1\r\n終点、四番町です。お忘れ物のないよう,0,0\r\n"));
    writeFile(QStringLiteral("7tp.csv"), announcements);
    writeFareFileAndRide(10, announcements);
    const std::vector<Seen> seen = replay();
    // The departure's line is said at the first stop, after the reset's lamp test; then the bus leaves.
    expectTimetable(steps(seen), 10, routetools::RideOpeningAfterResetMs + routetools::RideAnnouncementGapMs);
    EXPECT_EQ(data().CurrentRow, 3); // the last stop, counted from 0
    std::vector<QString> spoken = services->speech.spoken;
    EXPECT_EQ(spoken,
              (std::vector<QString>{"四番町行きです。", "次は、二番町です。", "次は、三番町です。",
                                    "次は、終点、四番町です。", "終点、四番町です。お忘れ物のないよう"}));
}
