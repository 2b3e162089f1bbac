/*
 * Turns one imported trip into the text of a trip file. rideTrip does the import and hands over to
 * rideOfImport, which works in passes: check the options, read the times, check their order, fill
 * the gaps, decide when each stop is shown, place the actions, print them. The order of the passes
 * matters: gaps can be filled only once the first and last stops are known to have times and the
 * times are known to run forwards. An error goes to diags and gives an empty result.
 */
#include "Ride.h"

#include "Messages.h"
#include "model/AnnouncementFile.h"
#include "model/TripFile.h"

#include <QFileInfo>
#include <algorithm>

namespace routetools {

namespace {

using model::TripAction;
using model::TripEntry;

// "6:28:00", "25:10:00": a time of the service day as the feed writes it.
QString timetableTime(int64_t ms) {
    // Rounds to the nearest second. The hours are not wrapped at 24, so 90,600,000 ms comes out as
    // 25:10:00.
    const int64_t s = (ms + 500) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QChar(u'0'))
        .arg(s % 60, 2, 10, QChar(u'0'));
}

// One line of the output. The comment is kept apart from the entry and is put behind a "#" at
// printing; an empty one adds nothing.
struct Line {
    TripEntry entry;
    QString comment;
};

} // namespace

bool isRouteNumber(const QString& number) {
    if (number.isEmpty() || number.size() > TripAction::RouteDigits) return false;
    for (QChar c : number)
        if (c < u'0' || c > u'9') return false;
    return number.size() == 1 || number[0] != u'0';
}

QString routeNumberOfFile(const QString& hy3Path) {
    // Only the last suffix is cut off, so "12.old.hy3" leaves "12.old", which is no route number
    // and gives an empty result.
    const QString base = QFileInfo(hy3Path).completeBaseName();
    return isRouteNumber(base) ? base : QString();
}

QByteArray rideOfImport(const gtfs::ImportedRoute& route, const RideOptions& options, Diagnostics& diags,
                        RideSummary* summary) {
    if (!isRouteNumber(options.number)) {
        diags.error(QString(), 0, 0, msg(QStringLiteral("ride.badNumber")).arg(options.number));
        return {};
    }
    if (options.speed < 1 || options.speed > MaxRideSpeed) {
        diags.error(QString(), 0, 0,
                    msg(QStringLiteral("ride.badSpeed")).arg(options.speed).arg(MaxRideSpeed));
        return {};
    }
    if (options.dwellSeconds && (*options.dwellSeconds < 0 || *options.dwellSeconds > MaxRideDwellSeconds)) {
        diags.error(QString(), 0, 0,
                    msg(QStringLiteral("ride.badDwell")).arg(*options.dwellSeconds).arg(MaxRideDwellSeconds));
        return {};
    }
    const int n = static_cast<int>(route.rows.size());
    // The passes below index rows and timings with the same i, so the two must be equally long,
    // and they need a first and a last stop that differ.
    if (n < 2 || route.timings.size() != route.rows.size()) {
        diags.error(route.stopTimesFile, 0, 0, msg(QStringLiteral("ride.noStops")).arg(route.trip));
        return {};
    }
    const QString& file = route.stopTimesFile;

    // The feed's times, in milliseconds of the service day; -1 where it gives none.
    std::vector<int64_t> arrival(static_cast<size_t>(n), -1), departure(static_cast<size_t>(n), -1);
    bool readable = true;
    for (int i = 0; i < n; ++i) {
        const auto& t = route.timings[static_cast<size_t>(i)];
        using Timing = gtfs::ImportedRoute::StopTiming;
        // A time that cannot be read is reported without stopping the loop, so that one run lists
        // them all; readable then ends the ride after the loop. Negative values become -1, the
        // mark the later passes test for.
        auto read = [&](int seconds, const QString& text, int column) -> int64_t {
            if (seconds == Timing::BadTime) {
                diags.error(file, t.line, column, msg(QStringLiteral("ride.badTime")).arg(text));
                readable = false;
            }
            return seconds < 0 ? -1 : int64_t{seconds} * 1000;
        };
        int64_t a = read(t.arrival, t.arrivalText, route.arrivalColumn);
        int64_t d = read(t.departure, t.departureText, route.departureColumn);
        // A feed that gives one of the two means both.
        if (a < 0) a = d;
        if (d < 0) d = a;
        // After the copying above, both times are set or both are -1, so testing a is enough.
        if (a >= 0 && d < a) {
            diags.error(
                file, t.line, route.departureColumn,
                msg(QStringLiteral("ride.leavesBeforeArriving"))
                    .arg(route.rows[static_cast<size_t>(i)].Name, timetableTime(d), timetableTime(a)));
            readable = false;
        }
        arrival[static_cast<size_t>(i)] = a;
        departure[static_cast<size_t>(i)] = d;
    }
    if (!readable) return {};
    // The two ends have a neighbour with a time on one side at most, so they cannot be filled in.
    // The search for the next timepoint further down also relies on the last stop having one.
    for (int i : {0, n - 1})
        if (arrival[static_cast<size_t>(i)] < 0) {
            diags.error(file, route.timings[static_cast<size_t>(i)].line, 0,
                        msg(i == 0 ? QStringLiteral("ride.noFirstTime") : QStringLiteral("ride.noLastTime"))
                            .arg(route.trip, route.rows[static_cast<size_t>(i)].Name));
            readable = false;
        }
    if (!readable) return {};
    // The times given must not run backwards.
    for (int i = 1, known = 0; i < n; ++i) {
        if (arrival[static_cast<size_t>(i)] < 0) continue;
        // The comparison is with the last stop that has a time, not simply the stop before. Equal
        // times pass: a bus may arrive in the same minute it left the previous stop.
        if (arrival[static_cast<size_t>(i)] < departure[static_cast<size_t>(known)]) {
            diags.error(file, route.timings[static_cast<size_t>(i)].line, route.arrivalColumn,
                        msg(QStringLiteral("ride.backwards"))
                            .arg(route.rows[static_cast<size_t>(i)].Name,
                                 timetableTime(arrival[static_cast<size_t>(i)]),
                                 route.rows[static_cast<size_t>(known)].Name,
                                 timetableTime(departure[static_cast<size_t>(known)]))
                            .arg(route.timings[static_cast<size_t>(known)].line));
            readable = false;
        }
        // Moves on after an error too, so a later stop is measured against the one just reported.
        known = i;
    }
    if (!readable) return {};
    // Stops between timepoints: evenly between the departure before and the
    // arrival after, by their count.
    std::vector<bool> guessed(static_cast<size_t>(n), false);
    int interpolated = 0;
    for (int p = 0; p < n - 1;) {
        int q = p + 1;
        // Needs no bound, because the last stop is known to have a time.
        while (arrival[static_cast<size_t>(q)] < 0)
            ++q;
        const int64_t from = departure[static_cast<size_t>(p)], to = arrival[static_cast<size_t>(q)];
        for (int j = p + 1; j < q; ++j) {
            // Multiplies before dividing so that the fraction is not lost. With a departure at
            // 600,000 ms, an arrival at 780,000 ms and two stops between, q - p is 3 and the stops
            // get 660,000 and 720,000. Arrival and departure are the same there, so such a stop
            // has no waiting time.
            const int64_t t = from + (to - from) * (j - p) / (q - p);
            arrival[static_cast<size_t>(j)] = departure[static_cast<size_t>(j)] = t;
            guessed[static_cast<size_t>(j)] = true;
            ++interpolated;
        }
        p = q;
    }

    // When each stop is shown, on the timetable's clock.
    std::vector<int64_t> shownAt(static_cast<size_t>(n));
    shownAt[0] = departure[0];
    for (int i = 1; i < n; ++i) {
        int64_t t = arrival[static_cast<size_t>(i)];
        // With a dwell of 20 s after a departure at 8:00:00, a stop reached at 8:02:00 is shown at
        // 8:00:20, but one reached at 8:00:10 is shown at 8:00:10. Since the dwell is not negative
        // and the times run forwards, shownAt never decreases.
        if (options.dwellSeconds)
            t = std::min(t, departure[static_cast<size_t>(i - 1)] + int64_t{*options.dwellSeconds} * 1000);
        shownAt[static_cast<size_t>(i)] = t;
    }
    // The announcements as the program reads them.
    std::vector<model::AnnouncementRecord> records;
    if (options.announcements) {
        model::AnnouncementParse parsed = model::parseAnnouncements(*options.announcements);
        // Tested before failedAt, so a file that yields no record at all gets this message even
        // when failedAt is set too.
        if (parsed.records.empty()) {
            diags.error(options.announcementsFile, 0, 0, msg(QStringLiteral("ride.noAnnouncements")));
            return {};
        }
        if (parsed.failedAt > 0) {
            diags.error(options.announcementsFile, parsed.failedAt, 0,
                        msg(QStringLiteral("ride.badAnnouncement")));
            return {};
        }
        records = std::move(parsed.records);
    }
    // Announcing a line with this flag also moves the display on one stop, so such a line must not
    // be paired with a forward.
    auto steps = [](const model::AnnouncementRecord& r) { return r.StepFlag == 1; };
    const size_t stepping = static_cast<size_t>(std::count_if(records.begin(), records.end(), steps));
    // Lines before the first that steps (「このバスは…行きです」) are said at the
    // first stop before the bus leaves: after the reset's lamp test, a few
    // seconds apart so that one is not cut off by the next; the bus leaves a
    // few seconds after the last. Without them it leaves as the route is reset.
    size_t opening = 0;
    // Without a stepping line the search would run past the end. Such a file has no opening lines,
    // and its records are matched to the stops one by one.
    if (stepping > 0)
        while (!steps(records[opening]))
            ++opening;
    // With two opening lines, they are said at 8 s and 12 s and the bus leaves at 5 + 3 + 2 × 4 =
    // 16 s.
    const int64_t leavesAt =
        RideLeadInMs + (opening > 0 ? RideOpeningAfterResetMs + int64_t(opening) * RideAnnouncementGapMs : 0);
    auto fileTime = [&](int64_t timetableMs) {
        const int64_t since = timetableMs - departure[0];
        // Only the timetable's intervals are divided by the speed; the lead-in and the gaps
        // between spoken lines keep their length. Adding half the speed rounds to the nearest: at
        // speed 10, a stop 120,000 ms after departure comes 12,000 ms after leavesAt.
        return leavesAt + (since + options.speed / 2) / options.speed;
    };

    std::vector<Line> lines;
    // Appends without sorting, so calls must come in time order: the ride's length is later read
    // from the last line.
    auto add = [&](int64_t at, const TripAction& action, const QString& comment) {
        lines.push_back({TripEntry{at, action, 0}, comment});
    };
    auto name = [&](int i) { return route.rows[static_cast<size_t>(i)].Name; };
    auto announcement = [&](size_t k) {
        return QStringLiteral("放送 %1 行目「%2」").arg(k + 1).arg(records[k].Text);
    };
    add(0, TripAction::backlight(0), QString());
    add(0, TripAction::lateNight(false), QString());
    add(RideLeadInMs, TripAction::reset(options.number, QStringLiteral("1")),
        QStringLiteral("%1 発 %2").arg(timetableTime(departure[0]), name(0)));
    // The next record not yet said. It runs on through the opening lines, the stops and the
    // terminal, so no record is said twice.
    size_t k = 0;
    int64_t saidAt = RideLeadInMs + RideOpeningAfterResetMs;
    for (; k < opening; ++k, saidAt += RideAnnouncementGapMs)
        add(saidAt, TripAction::simple(TripAction::Kind::AnnounceNext), announcement(k));
    int announced = 0;
    size_t plainInWalk = 0;
    for (int i = 1; i < n; ++i) {
        const int64_t at = fileTime(shownAt[static_cast<size_t>(i)]);
        QString when = (guessed[static_cast<size_t>(i)]
                            ? QStringLiteral("%1 着 %2（時刻の記載なし、前後の時刻から等分）")
                            : QStringLiteral("%1 着 %2"))
                           .arg(timetableTime(arrival[static_cast<size_t>(i)]), name(i));
        // Happens only with a dwell. The comment then leads with the time of showing and gives the
        // arrival in brackets.
        if (shownAt[static_cast<size_t>(i)] < arrival[static_cast<size_t>(i)])
            when = QStringLiteral("%1 %2（%3 着）")
                       .arg(timetableTime(shownAt[static_cast<size_t>(i)]), name(i),
                            timetableTime(arrival[static_cast<size_t>(i)]));
        // At the list's end 送り would say its last line again (and step again
        // when that line steps): the rest of the stops are stepped plainly.
        if (k < records.size()) {
            // Each stop moves the display once. A line that does not step needs a forward at the
            // same time, added first so that the display has moved when the line is spoken.
            if (!steps(records[k])) {
                add(at, TripAction::simple(TripAction::Kind::Forward), when);
                ++plainInWalk;
            }
            add(at, TripAction::simple(TripAction::Kind::AnnounceNext),
                (steps(records[k]) ? when + QStringLiteral(" / ") : QString()) + announcement(k));
            ++k;
            ++announced;
        } else {
            add(at, TripAction::simple(TripAction::Kind::Forward), when);
        }
    }
    // Lines after the last that steps (「終点です。お忘れ物の…」) are said at the
    // terminal: at its arrival, and after the line that announced it.
    const bool trailing =
        stepping > 0 && std::none_of(records.begin() + static_cast<qsizetype>(k), records.end(), steps);
    // False when a stepping line is left over, since saying it would move the display past the
    // terminal. The leftover lines are then dropped and appear only as a count in the warning
    // below.
    if (trailing) {
        // If the terminal's own line comes at its arrival, 02:12, the first of these follows at
        // 02:16. If a dwell put that line at 01:00, they wait for the arrival at 02:12.
        saidAt = std::max(fileTime(arrival.back()), lines.back().entry.atMs + RideAnnouncementGapMs);
        for (; k < records.size(); ++k, saidAt += RideAnnouncementGapMs)
            add(saidAt, TripAction::simple(TripAction::Kind::AnnounceNext),
                QStringLiteral("%1 着 %2 / ").arg(timetableTime(arrival.back()), name(n - 1)) +
                    announcement(k));
    }
    // A fitting file has one stepping line for each stop after the first, 9 for 10 stops, and no
    // plain line among them; opening and closing lines do not count. If no line steps, the records
    // must number exactly that many. A misfit is only a warning, and the ride is still written.
    const bool misfit = stepping > 0 ? stepping != static_cast<size_t>(n - 1) || plainInWalk > 0
                                     : records.size() != static_cast<size_t>(n - 1);
    if (options.announcements && misfit)
        diags.warning(
            options.announcementsFile, 0, 0,
            msg(QStringLiteral("ride.announcementsMisfit")).arg(stepping).arg(n - 1).arg(records.size() - k));

    const int64_t length = lines.back().entry.atMs;
    // Can be tested only now, as the lines said at the terminal count towards the length. The
    // message names the speed because a higher one shortens the ride.
    if (length > model::MaxTripTimeMs) {
        diags.error(
            file, route.timings.back().line, 0,
            msg(QStringLiteral("ride.tooLong"))
                .arg(route.trip, model::formatTripTime(length), model::formatTripTime(model::MaxTripTimeMs))
                .arg(options.speed));
        return {};
    }

    QString text = QStringLiteral("# ミルタス 時刻表の乗車（hy3tool gtfs --ride で作成）") + u'\n';
    text += QStringLiteral("# 便 %1（GTFS の系統 %2）、系統番号 %3、速さ ×%4")
                .arg(route.trip, options.import.route.isEmpty() ? QStringLiteral("-") : options.import.route,
                     options.number)
                .arg(options.speed) +
            u'\n';
    // With opening lines the reset and the departure are two different moments, so both are given;
    // otherwise they coincide.
    text +=
        (opening > 0 ? QStringLiteral("# 始発（%1 発）は記録の %2。%3 にリセットし、発車前の放送を流します。")
                           .arg(timetableTime(departure[0]), model::formatTripTime(leavesAt),
                                model::formatTripTime(RideLeadInMs))
                     : QStringLiteral("# 始発（%1 発）は記録の %2 で、そこでリセットします。")
                           .arg(timetableTime(departure[0]), model::formatTripTime(leavesAt))) +
        u'\n' + QStringLiteral("# ") +
        (options.dwellSeconds
             ? QStringLiteral("各停留所を、前の停留所の発車 %1 秒後（遅くとも到着時刻）に表示します")
                   .arg(*options.dwellSeconds)
             : QStringLiteral("各停留所を到着時刻に表示します")) +
        u'\n';
    if (interpolated > 0)
        text += QStringLiteral("# 時刻の記載のない %1 停留所は、前後の時刻のあいだに等分して置きました")
                    .arg(interpolated) +
                u'\n';
    text += (options.announcements
                 ? QStringLiteral("# 放送データ %1 の送りに合わせています（表示を送る行は送りだけ）")
                       .arg(QFileInfo(options.announcementsFile).fileName())
                 : QStringLiteral("# 放送データなし: データ送りだけで進みます")) +
            u'\n';
    for (const Line& l : lines) {
        text += model::tripLine(l.entry);
        if (!l.comment.isEmpty()) text += QStringLiteral("  # ") + l.comment;
        text += u'\n';
    }
    // Reached only when the ride is complete, so after an error the caller's summary is left as it
    // was.
    if (summary) {
        summary->trip = route.trip;
        summary->stops = n;
        // Counts the lines said at the stops after the first, without the opening lines and those
        // added at the terminal.
        summary->announced = announced;
        summary->lengthMs = length;
        summary->firstDeparture = static_cast<int>(departure[0] / 1000);
        summary->interpolated = interpolated;
    }
    return text.toUtf8();
}

QByteArray rideTrip(const gtfs::Feed& feed, const RideOptions& options, Diagnostics& diags,
                    RideSummary* summary) {
    const gtfs::ImportedRoute route = gtfs::importRoute(feed, options.import, diags);
    // Errors already in diags before the call also end the ride here, so pass one that holds none.
    if (diags.hasErrors()) return {};
    return rideOfImport(route, options, diags, summary);
}

} // namespace routetools
