#pragma once
// A ride of a real timetable: from one trip of a GTFS-JP feed, the trip file
// (model/TripFile.h, docs/trip-file.md) that resets the route at the trip's
// first departure and then steps the display, and speaks the announcements,
// at the timetable's times. The ride's stops are the fare file's rows of the
// same import, one for one.
//
// The file, from its time 0:
//   00:00.000  backlight off          the unit as the program starts
//   00:00.000  latenight off
//   00:05.000  reset ROUTE 1          the first departure, after a lead-in
//   00:08.000  announce next          the route's opening lines, when its
//                                     announcement file starts with lines that
//                                     do not step: after the lamp test, and
//                                     the bus leaves 4 s after the last (00:12)
//   02:12.000  announce next          stop 2, its line stepping the display ...
//   04:12.000  forward                ... or a plain step with a line that
//   04:12.000  announce next          does not step, or forward alone
//   06:16.000  announce next          the lines after the last that steps, at
//                                     the terminal (after its own line)
// Each line carries a comment with the timetable's time and the stop's name.
#include "Diagnostics.h"
#include "Gtfs.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace routetools {

// The seconds of the file before the first departure: the replay starts, and
// the route is reset five seconds later.
constexpr int64_t RideLeadInMs = 5000;
// The route's opening announcements come after the reset's three-second lamp test.
constexpr int64_t RideOpeningAfterResetMs = 3000;
// Announcements said one after another without a stop between (the opening
// lines, the terminal's) are this far apart, so that one is not cut off.
constexpr int64_t RideAnnouncementGapMs = 4000;
constexpr int MaxRideSpeed = 100;
constexpr int MaxRideDwellSeconds = 3600;

struct RideOptions {
    // The trip and how its stops become the fare file's rows: the same options
    // as the import of the fare file the ride is played with.
    gtfs::ImportOptions import;
    // The console's route number the fare file is saved under (1 to 5 digits,
    // in plain decimal: the program reads NUMBER.hy3).
    QString number;
    // The timetable's intervals are divided by this (1: real time, 10: a quick look).
    int speed = 1;
    // Without: each stop is shown (and announced) at its arrival. With S: S
    // seconds after the bus leaves the stop before (its departure time), as a
    // driver presses the announcement once under way, so the stop's name and
    // fares are on show while the bus approaches it; never later than the
    // arrival itself.
    std::optional<int> dwellSeconds;
    // The route's announcement file (NUMBERtp.csv) the ride is played with,
    // and its name for messages. Its step flags decide what the ride presses:
    // a line that steps the display is pressed alone (送り then steps, so the
    // ride never steps twice), a line that does not step comes after a
    // forward. Without it the ride steps by forward alone and says nothing.
    std::optional<QByteArray> announcements;
    QString announcementsFile;
};

// What a ride holds, for the message that it was written.
struct RideSummary {
    QString trip;
    int stops = 0;
    int announced = 0;      // stops reached by an announcement
    int64_t lengthMs = 0;   // the time of the file's last line
    int firstDeparture = 0; // seconds of the service day
    int interpolated = 0;   // stops whose time the feed left empty
};

// Imports the trip as gtfs::importRoute does and builds its ride. Errors of
// the import and of the ride go to diags; the result is empty when there is
// one. Throws DataError for a feed file that cannot be read.
QByteArray rideTrip(const gtfs::Feed& feed, const RideOptions& options, Diagnostics& diags,
                    RideSummary* summary = nullptr);

// The ride of a trip imported already (the fare file written beside it comes
// from the same 'route'). Of options.import only the route id is used: the
// file's header names it. Empty with the errors in diags.
QByteArray rideOfImport(const gtfs::ImportedRoute& route, const RideOptions& options, Diagnostics& diags,
                        RideSummary* summary = nullptr);

// Whether the console can enter 'number' as a route and read NUMBER.hy3:
// 1 to 5 digits, in plain decimal ("0", "12"; not "012").
bool isRouteNumber(const QString& number);

// The route number a fare file's path stands for: its base name when that is
// a route number (".../12.hy3" -> "12"); empty otherwise.
QString routeNumberOfFile(const QString& hy3Path);

} // namespace routetools
