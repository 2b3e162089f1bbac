// hy3tool: route data for the simulator. Makes fare files (.hy3) from a
// spreadsheet's CSV or from a bus operator's GTFS-JP feed, turns them back into
// CSV, checks announcement files or makes them from templates and writes a
// first settings file.
//
// Exit status: 0 done, 1 the data is wrong (nothing was written), 2 the command
// line is wrong. Messages go to standard error as FILE:LINE:COLUMN: ...
#include "ReadingCommand.h"
#include "model/ChimeiLayout.h"
#include "model/SettingsFile.h"
#include "model/TripFile.h"
#include "platform/core/RuntimeError.h"
#include "routetools/AnnouncementMaker.h"
#include "routetools/Announcements.h"
#include "routetools/Files.h"
#include "routetools/FirstSettings.h"
#include "routetools/Gtfs.h"
#include "routetools/Messages.h"
#include "routetools/Readings.h"
#include "routetools/Ride.h"
#include "routetools/RouteCsv.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTextStream>
#include <QTranslator>
#include <cstdio>
#include <functional>
#include <map>

using namespace routetools;

namespace {

constexpr int ExitOk = 0;
constexpr int ExitData = 1;
// Also returned when announcementsAvailable() says no, though the command line itself is right.
constexpr int ExitUsage = 2;

// The largest fare file: 301 records with the longest names.
constexpr qint64 MaxHy3Bytes = 2 + 301LL * (304 + 65535);
// A route CSV of 301 stops and 152 columns is well under this.
constexpr qint64 MaxCsvBytes = 64LL * 1024 * 1024;
// 16 MiB, the limit for check-announcements and for the announcements of a ride.
constexpr qint64 MaxAnnouncementBytes = 16LL * 1024 * 1024;

// Follows the locale's encoding. Messages of success go this way too, which leaves standard output
// to the tables and the CSV.
void err(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// For the tables of --list and --show. The CSV of dump does not pass here, since its encoding is
// chosen on the command line.
void out(const QString& text) {
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
}

// Prints the findings; returns whether there was an error.
bool report(const Diagnostics& diags) {
    // Warnings alone give false, so they are shown but do not stop a command. The findings are not
    // cleared: a second call prints them again.
    for (const Diagnostic& d : diags.items())
        err(d.text());
    if (diags.dropped() > 0) err(msg(QStringLiteral("moreMessages")).arg(diags.dropped()));
    return diags.hasErrors();
}

// Tells whether a name of this many bytes scrolls on the display. It is handed on as a function,
// and only when --warn-scroll is given.
bool scrolls(qsizetype bytes, bool prefix) {
    return model::chimei::layoutLine(static_cast<int>(bytes), prefix).scrolls;
}

// Adds options to a parser with their descriptions in the tool's language.
class Options {
  public:
    explicit Options(QCommandLineParser& p) : p_(p) {}
    // The option constants below are built before main() and hold message ids as descriptions. The
    // text is looked up here, on a copy, because the constants cannot change. The parser finds
    // options by name, so handlers can still ask with the constant.
    void addOption(const QCommandLineOption& o) {
        QCommandLineOption local = o;
        local.setDescription(msg(o.description()));
        p_.addOption(local);
    }

  private:
    // The parser has to outlive this object; runCommand() declares it first.
    QCommandLineParser& p_;
};

// One row of the table in commands(): what the help shows, which options the parser learns and how
// many arguments are let through.
struct Command {
    const char* name;
    // Shown as it stands in usage lines; nothing parses it, so it has to be kept in step with
    // options and the argument counts by hand.
    const char* arguments;
    // A message id, not the text itself.
    const char* summary;
    std::function<void(class Options&)> options;
    // Both bounds are inclusive. Handlers read args[0] and args[1] relying on them, so a lower
    // minimum needs a check in the handler, as gtfs has.
    int minArgs, maxArgs;
};

// For csv2hy3 this gives "hy3tool csv2hy3 IN.csv OUT.hy3".
QString usageLine(const Command& c) {
    return QStringLiteral("hy3tool %1 %2").arg(QLatin1String(c.name), QLatin1String(c.arguments));
}

// Returns the status as well as printing, so a handler can end with "return usageError(...)".
int usageError(const Command& c, const QString& message) {
    err(QStringLiteral("hy3tool %1: %2").arg(QLatin1String(c.name), message));
    err(msg(QStringLiteral("usage.line")).arg(usageLine(c), QLatin1String(c.name)));
    return ExitUsage;
}

// Three options share the name --encoding and differ in default and help. A command adds just one
// of them to its parser.
const QCommandLineOption encodingOption(QStringList{QStringLiteral("encoding")},
                                        QStringLiteral("opt.encodingOption"), QStringLiteral("ENC"),
                                        QStringLiteral("auto"));

// The --encoding value, or nullopt after printing the usage error.
std::optional<Encoding> inputEncoding(const Command& c, QCommandLineParser& p) {
    // The default "auto" goes through the same lookup as a typed name.
    const std::optional<Encoding> e = encodingFromName(p.value(encodingOption));
    if (!e) usageError(c, msg(QStringLiteral("usage.inEncoding")).arg(p.value(encodingOption)));
    return e;
}

// ---------------------------------------------------------------- readings

// Writes the readings beside the fare file just written. A failure here is
// said as such: the fare file stays, and is usable without its readings.
int writeReadings(const QString& hy3, const Readings& readings, const QString& doneId) {
    // A route without readings gets no file, and that counts as success.
    if (readings.empty()) return ExitOk;
    const QString yomi = readingsPath(hy3);
    try {
        writeOutput(yomi, readingsCsv(readings));
    } catch (const DataError& e) {
        err(e.diagnostic().text());
        err(msg(QStringLiteral("readings.failed")).arg(hy3, yomi));
        // Status 1, although the fare file is already in place by now.
        return ExitData;
    }
    err(msg(doneId).arg(yomi).arg(readings.size()));
    return ExitOk;
}

// ---------------------------------------------------------------- csv2hy3

const QCommandLineOption fullWidthOption(QStringList{QStringLiteral("full-width")},
                                         QStringLiteral("opt.fullWidthOption"));

const QCommandLineOption warnScrollOption(QStringList{QStringLiteral("warn-scroll")},
                                          QStringLiteral("opt.warnScrollOption"));

// Reads and checks the whole CSV before anything is written: one error among the findings ends the
// command with no fare file, while warnings are printed and let it go on. The readings come last,
// since they are of use only beside a fare file.
int csv2hy3(const Command& c, QCommandLineParser& p, const QStringList& args) {
    const std::optional<Encoding> enc = inputEncoding(c, p);
    if (!enc) return ExitUsage;
    // Outside the try block, so that the handlers can still print what was found before the
    // exception.
    Diagnostics diags;
    try {
        const QByteArray bytes = readInput(args[0], MaxCsvBytes);
        RouteCsvOptions options;
        options.encoding = *enc;
        if (p.isSet(warnScrollOption)) options.scrolls = scrolls;
        options.fullWidth = p.isSet(fullWidthOption);
        const RouteRows route = readRouteCsv(bytes, args[0], options, diags);
        if (report(diags)) {
            err(msg(QStringLiteral("notWritten")).arg(args[1]));
            return ExitData;
        }
        // The bytes are built in full before writeOutput() is entered, so an exception while
        // building them comes before the output is touched.
        writeOutput(args[1], model::Hy3Format::write(route.rows));
        return writeReadings(args[1], route.readings, QStringLiteral("readings.fromCsv"));
    } catch (const DataError& e) {
        report(diags);
        err(e.diagnostic().text());
    } catch (const platform::RuntimeError& e) {
        report(diags);
        // A RuntimeError carries no place in a file, so it is shown against the output with line
        // and column 0.
        err(Diagnostic{Diagnostic::Error, args[1], 0, 0, e.description()}.text());
    }
    // Both handlers come down here. The early returns above do not, and print the message
    // themselves where it applies.
    err(msg(QStringLiteral("notWritten")).arg(args[1]));
    return ExitData;
}

// ---------------------------------------------------------------- hy3tocsv, dump

const QCommandLineOption outEncodingOption(QStringList{QStringLiteral("encoding")},
                                           QStringLiteral("opt.outEncodingOption"), QStringLiteral("ENC"),
                                           QStringLiteral("utf-8-bom"));

// Without a byte order mark by default, where hy3tocsv writes one.
const QCommandLineOption dumpEncodingOption(QStringList{QStringLiteral("encoding")},
                                            QStringLiteral("opt.dumpEncodingOption"), QStringLiteral("ENC"),
                                            QStringLiteral("utf-8"));

// Used by hy3tocsv and dump, which register different option objects, hence the lookup by the name
// they share. Case does not matter. Other spellings of CP932 are left to encodingFromName(), and a
// name that matches none of the three outputs is a usage error.
std::optional<CsvOutput> outputEncoding(const Command& c, QCommandLineParser& p) {
    const QString v = p.value(QStringLiteral("encoding")).toLower();
    if (v == QLatin1String("utf-8-bom") || v == QLatin1String("utf8-bom")) return CsvOutput::Utf8Bom;
    if (v == QLatin1String("utf-8") || v == QLatin1String("utf8")) return CsvOutput::Utf8;
    if (encodingFromName(v) == Encoding::Cp932) return CsvOutput::Cp932;
    usageError(c, msg(QStringLiteral("usage.outEncoding")).arg(v));
    return std::nullopt;
}

// Serves both hy3tocsv and dump. With toStdout there is one argument, so args[1] must not be read
// before toStdout has been tested.
int hy3tocsv(const Command& c, QCommandLineParser& p, const QStringList& args, bool toStdout) {
    const std::optional<CsvOutput> enc = outputEncoding(c, p);
    if (!enc) return ExitUsage;
    Diagnostics diags;
    try {
        const std::vector<model::FareRow> rows = readHy3(readInput(args[0], MaxHy3Bytes), args[0], diags);
        if (report(diags)) {
            if (!toStdout) err(msg(QStringLiteral("notWritten")).arg(args[1]));
            return ExitData;
        }
        const QByteArray csv = writeRouteCsv(rows, *enc);
        if (toStdout) {
            // The bytes go out as they are, since the text is already in the encoding asked for;
            // out() would convert it again.
            std::fwrite(csv.constData(), 1, static_cast<size_t>(csv.size()), stdout);
            // Buffered output may fail only when it is flushed, for instance on a full disk, so
            // the status depends on the flush.
            return std::fflush(stdout) == 0 ? ExitOk : ExitData;
        }
        writeOutput(args[1], csv);
        return ExitOk;
    } catch (const DataError& e) {
        report(diags);
        err(e.diagnostic().text());
    }
    if (!toStdout) err(msg(QStringLiteral("notWritten")).arg(args[1]));
    return ExitData;
}

// ---------------------------------------------------------------- gtfs

const QCommandLineOption listOption(QStringList{QStringLiteral("list")}, QStringLiteral("opt.listOption"));
// Needed for an import but not for --list, so the parser cannot demand it; gtfsImport() does.
const QCommandLineOption routeOption(QStringList{QStringLiteral("route")}, QStringLiteral("opt.routeOption"),
                                     QStringLiteral("ROUTE_ID"));
// The value name is help text only. The parser accepts other values, and gtfsImport() refuses
// them.
const QCommandLineOption directionOption(QStringList{QStringLiteral("direction")},
                                         QStringLiteral("opt.directionOption"), QStringLiteral("0|1"));
const QCommandLineOption tripOption(QStringList{QStringLiteral("trip")}, QStringLiteral("opt.tripOption"),
                                    QStringLiteral("TRIP_ID"));
const QCommandLineOption allowMissingOption(QStringList{QStringLiteral("allow-missing")},
                                            QStringLiteral("opt.allowMissingOption"));

// The default makes value() return a valid word when the option is left out, so gtfsImport() needs
// no case for that.
const QCommandLineOption conflictsOption(QStringList{QStringLiteral("conflicts")},
                                         QStringLiteral("opt.conflictsOption"),
                                         QStringLiteral("refuse|lowest|highest"), QStringLiteral("refuse"));
const QCommandLineOption ticketsOption(QStringList{QStringLiteral("tickets")},
                                       QStringLiteral("opt.ticketsOption"), QStringLiteral("shared|per-stop"),
                                       QStringLiteral("shared"));

// Its presence turns the ride on. The four options after it mean nothing without it and are then
// refused.
const QCommandLineOption rideOption(QStringList{QStringLiteral("ride")}, QStringLiteral("opt.rideOption"),
                                    QStringLiteral("OUT.trip"));
// A default does not make isSet() true, so leaving --speed out is not taken for using it without
// --ride.
const QCommandLineOption speedOption(QStringList{QStringLiteral("speed")}, QStringLiteral("opt.speedOption"),
                                     QStringLiteral("N"), QStringLiteral("1"));
// No default: left out, the dwell time stays unset in the ride's options, which differs from a
// given 0.
const QCommandLineOption dwellOption(QStringList{QStringLiteral("dwell")}, QStringLiteral("opt.dwellOption"),
                                     QStringLiteral("S"));
const QCommandLineOption numberOption(QStringList{QStringLiteral("number")},
                                      QStringLiteral("opt.numberOption"), QStringLiteral("N"));
const QCommandLineOption announcementsOption(QStringList{QStringLiteral("announcements")},
                                             QStringLiteral("opt.announcementsOption"),
                                             QStringLiteral("NNNtp.csv"));

// A whole number from the command line within [low, high].
std::optional<int> wholeNumber(const QString& text, int low, int high) {
    // Digits alone are let through, because toInt() would also take a sign or spaces around the
    // number: "+5" is refused here. An empty text passes the loop and fails in toInt().
    for (QChar ch : text)
        if (ch < u'0' || ch > u'9') return std::nullopt;
    bool ok = false;
    const int v = text.toInt(&ok);
    // ok is also false for a number too large for int. The bounds themselves are accepted.
    if (!ok || v < low || v > high) return std::nullopt;
    return v;
}

// Says where the files were when they were one folder down.
void feedFoundIn(const gtfs::Feed& feed, const QString& path) {
    if (!feed.subfolder().isEmpty()) err(msg(QStringLiteral("feed.foundIn")).arg(feed.subfolder(), path));
}

// A negative number stands for no direction and prints as "-", the same mark that a route without
// directions gets.
QString directionLabel(int d) {
    return d < 0 ? QStringLiteral("-") : QString::number(d);
}

// Prints one line for each direction of each route, in seven columns parted by tabs. Findings are
// printed before the table and do not hold it back, but an error among them makes the status 1.
int gtfsList(const QString& feedPath, Encoding enc) {
    Diagnostics diags;
    try {
        const auto feed = gtfs::Feed::open(feedPath);
        feedFoundIn(*feed, feedPath);
        const std::vector<gtfs::ListedRoute> routes = gtfs::listRoutes(*feed, enc, diags);
        report(diags);
        out(msg(QStringLiteral("list.header")));
        for (const gtfs::ListedRoute& r : routes) {
            // Short name "7" and long name "Station" give "7 Station". With one of them empty
            // there is no stray space.
            QString name = r.shortName;
            if (!r.longName.isEmpty())
                name += (name.isEmpty() ? QString() : QStringLiteral(" ")) + r.longName;
            // A route with no directions still gets a line with all seven columns, so it does not
            // vanish from the list.
            if (r.directions.empty()) out(QStringLiteral("%1\t%2\t-\t0\t0\t-\t-").arg(r.id, name));
            for (const gtfs::ListedDirection& d : r.directions) {
                // With 12 stops, a least of 10 and a most of 14, this reads "12 (10-14)"; with
                // equal bounds just "12".
                QString stops = QString::number(d.stops);
                if (d.minStops != d.maxStops)
                    stops += QStringLiteral(" (%1-%2)").arg(d.minStops).arg(d.maxStops);
                // arg() fills the lowest markers left: three texts take %1 to %3, the trips %4,
                // and the last four texts %5 to %8. The calls have to keep this order.
                out(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7 → %8")
                        .arg(r.id, name, directionLabel(d.direction))
                        .arg(d.trips)
                        .arg(stops, d.firstTrip, d.from, d.to));
            }
        }
        return diags.hasErrors() ? ExitData : ExitOk;
    } catch (const DataError& e) {
        report(diags);
        err(e.diagnostic().text());
    }
    return ExitData;
}

// Works in stages: the command line is checked in full, then the feed is read, then the route and
// the ride are built in memory, and only then are files written. Mistakes of the first stage give
// status 2, later ones status 1. The listing leaves early through gtfsList().
int gtfsImport(const Command& c, QCommandLineParser& p, const QStringList& args) {
    const std::optional<Encoding> enc = inputEncoding(c, p);
    if (!enc) return ExitUsage;
    // The listing uses the feed and the encoding; a --route given with it has no effect.
    if (p.isSet(listOption)) {
        // A ride is written with a fare file, never by the listing.
        if (args.size() != 1 || p.isSet(rideOption))
            return usageError(c, msg(QStringLiteral("usage.listAlone")));
        return gtfsList(args[0], *enc);
    }
    // The table lets a single argument through for the sake of --list, so the import asks for both
    // here.
    if (args.size() != 2) return usageError(c, msg(QStringLiteral("usage.feedAndOutput")));
    if (!p.isSet(routeOption)) return usageError(c, msg(QStringLiteral("usage.routeNeeded")));
    gtfs::ImportOptions options;
    options.route = p.value(routeOption);
    options.encoding = *enc;
    options.allowMissing = p.isSet(allowMissingOption);
    options.trip = p.value(tripOption);
    options.fullWidth = p.isSet(fullWidthOption);
    {
        // The words have to match exactly, in lower case. Anything else is a usage error and does
        // not fall back to the default.
        const QString v = p.value(conflictsOption);
        if (v == QLatin1String("refuse"))
            options.conflicts = gtfs::ConflictPolicy::Refuse;
        else if (v == QLatin1String("lowest"))
            options.conflicts = gtfs::ConflictPolicy::Lowest;
        else if (v == QLatin1String("highest"))
            options.conflicts = gtfs::ConflictPolicy::Highest;
        else
            return usageError(c, msg(QStringLiteral("usage.conflicts")).arg(v));
        const QString t = p.value(ticketsOption);
        if (t == QLatin1String("shared"))
            options.tickets = gtfs::TicketScheme::Shared;
        else if (t == QLatin1String("per-stop"))
            options.tickets = gtfs::TicketScheme::PerStop;
        else
            return usageError(c, msg(QStringLiteral("usage.tickets")).arg(t));
    }
    if (p.isSet(directionOption)) {
        // Compared as text, so toInt() below cannot fail. Without the option the direction keeps
        // its initial value.
        const QString d = p.value(directionOption);
        if (d != QLatin1String("0") && d != QLatin1String("1"))
            return usageError(c, msg(QStringLiteral("usage.direction")).arg(d));
        options.direction = d.toInt();
    }
    // The ride of the same trip, written with the fare file or not at all.
    const bool ride = p.isSet(rideOption);
    // Filled only when --ride is given, and read only then.
    RideOptions rideOptions;
    for (const QCommandLineOption* o : {&speedOption, &dwellOption, &numberOption, &announcementsOption})
        if (!ride && p.isSet(*o))
            return usageError(
                c, msg(QStringLiteral("usage.rideOnly")).arg(QStringLiteral("--") + o->names().first()));
    if (ride) {
        // Both outputs at one path would write over each other. They are compared as absolute
        // paths, so a relative and an absolute spelling of the same file are caught.
        if (QFileInfo(p.value(rideOption)).absoluteFilePath() == QFileInfo(args[1]).absoluteFilePath())
            return usageError(c, msg(QStringLiteral("usage.rideSamePath")));
        const std::optional<int> speed = wholeNumber(p.value(speedOption), 1, MaxRideSpeed);
        if (!speed) return usageError(c, msg(QStringLiteral("usage.speed")).arg(p.value(speedOption)));
        rideOptions.speed = *speed;
        if (p.isSet(dwellOption)) {
            // wholeNumber() returns an optional that is stored as it is; empty here means a bad
            // value, since the option is known to be set.
            rideOptions.dwellSeconds = wholeNumber(p.value(dwellOption), 0, MaxRideDwellSeconds);
            if (!rideOptions.dwellSeconds)
                return usageError(c, msg(QStringLiteral("usage.dwell")).arg(p.value(dwellOption)));
        }
        // The ride needs a route number: --number comes first, then the number in the fare file's
        // name, and with neither the command is refused.
        const QString named = routeNumberOfFile(args[1]);
        if (p.isSet(numberOption)) {
            rideOptions.number = p.value(numberOption);
            if (!isRouteNumber(rideOptions.number))
                return usageError(c, msg(QStringLiteral("usage.number")).arg(rideOptions.number));
        } else if (named.isEmpty()) {
            return usageError(c, msg(QStringLiteral("usage.noNumber")).arg(QFileInfo(args[1]).fileName()));
        } else {
            rideOptions.number = named;
        }
        // Set after the import's options are complete, so the ride is made with the same choices
        // as the fare file.
        rideOptions.import = options;
        rideOptions.announcementsFile = p.value(announcementsOption);
    }
    // From here on the command line is in order, and failures are failures of the data.
    Diagnostics diags;
    try {
        const auto feed = gtfs::Feed::open(args[0]);
        feedFoundIn(*feed, args[0]);
        // Errors are gathered in diags as well as thrown, so the steps after this one ask
        // hasErrors() before they use the route.
        const gtfs::ImportedRoute route = gtfs::importRoute(*feed, options, diags);
        if (!diags.hasErrors() && p.isSet(warnScrollOption))
            checkRoute(route.rows, route.stopLines, route.stopsFile, scrolls, diags);
        // Made before either file is written, so a fault in the ride also keeps the fare file from
        // being written.
        QByteArray rideBytes;
        RideSummary summary;
        // The announcement file is read only now, after the route has come through without errors.
        if (ride && !diags.hasErrors()) {
            if (!rideOptions.announcementsFile.isEmpty())
                rideOptions.announcements = readInput(rideOptions.announcementsFile, MaxAnnouncementBytes);
            const QString named = routeNumberOfFile(args[1]);
            // Can differ only when --number was given. A ride for route 12 beside a fare file
            // named for 7 gets a warning, not a refusal.
            if (!named.isEmpty() && named != rideOptions.number)
                diags.warning(p.value(rideOption), 0, 0,
                              msg(QStringLiteral("ride.otherNumber")).arg(rideOptions.number, named));
            rideBytes = rideOfImport(route, rideOptions, diags, &summary);
        }
        // The one check for errors before writing; it covers the route, the scroll check and the
        // ride together.
        if (report(diags)) {
            err(msg(QStringLiteral("notWritten")).arg(args[1]));
            if (ride) err(msg(QStringLiteral("notWritten")).arg(p.value(rideOption)));
            return ExitData;
        }
        if (ride) {
            try {
                // Both files go in one call, and a failure names both as not written.
                writeOutputs(
                    {{args[1], model::Hy3Format::write(route.rows)}, {p.value(rideOption), rideBytes}});
            } catch (const DataError& e) {
                err(e.diagnostic().text());
                err(msg(QStringLiteral("notWritten")).arg(args[1]));
                err(msg(QStringLiteral("notWritten")).arg(p.value(rideOption)));
                return ExitData;
            }
        } else {
            writeOutput(args[1], model::Hy3Format::write(route.rows));
        }
        err(msg(QStringLiteral("import.done"))
                .arg(args[1], route.trip)
                .arg(route.rows.size())
                .arg(route.tickets));
        // Stop n issues ticket n only while n is at most 30.
        if (options.tickets == gtfs::TicketScheme::Shared)
            err(msg(route.sections.size() == 1 ? QStringLiteral("import.section")
                                               : QStringLiteral("import.sections"))
                    .arg(args[1], gtfs::ranges(route.sections),
                         route.rows.size() <= 31 && route.sections.size() < route.rows.size() - 1
                             ? msg(QStringLiteral("import.perStopHint"))
                             : QString()));
        if (ride) {
            // Collects the optional parts of the closing message and stays empty when there are
            // none.
            QString more;
            if (rideOptions.announcements)
                more += msg(QStringLiteral("ride.doneAnnounced"))
                            .arg(summary.announced)
                            .arg(QFileInfo(rideOptions.announcementsFile).fileName());
            if (summary.interpolated > 0)
                more += msg(QStringLiteral("ride.doneGuessed")).arg(summary.interpolated);
            // Seconds since the start of the service day. 32405 gives 9:00:05: 32405 / 3600 is 9,
            // 32405 / 60 % 60 is 0 and 32405 % 60 is 5. Hours are not wrapped at 24, so 90600
            // gives 25:10:00.
            const int s = summary.firstDeparture;
            err(msg(QStringLiteral("ride.done"))
                    .arg(p.value(rideOption), summary.trip)
                    .arg(summary.stops)
                    .arg(QStringLiteral("%1:%2:%3")
                             .arg(s / 3600)
                             .arg(s / 60 % 60, 2, 10, QChar(u'0'))
                             .arg(s % 60, 2, 10, QChar(u'0')),
                         model::formatTripTime(summary.lengthMs))
                    .arg(rideOptions.speed)
                    .arg(more));
        }
        // Comes after the closing messages, and its status becomes that of the command: a failure
        // here gives 1 with the fare file already written.
        return writeReadings(args[1], route.readings, QStringLiteral("readings.fromFeed"));
    } catch (const DataError& e) {
        report(diags);
        err(e.diagnostic().text());
    } catch (const platform::RuntimeError& e) {
        report(diags);
        err(Diagnostic{Diagnostic::Error, args[1], 0, 0, e.description()}.text());
    }
    err(msg(QStringLiteral("notWritten")).arg(args[1]));
    // The ride is named as well, since it goes with the fare file.
    if (ride) err(msg(QStringLiteral("notWritten")).arg(p.value(rideOption)));
    return ExitData;
}

// ---------------------------------------------------------------- check-announcements

const QCommandLineOption sectionOption(QStringList{QStringLiteral("section")},
                                       QStringLiteral("opt.sectionOption"), QStringLiteral("N"),
                                       QStringLiteral("1"));
// Prints how the announcements walk along the stops, one line for each step of the walk.
const QCommandLineOption showOption(QStringList{QStringLiteral("show")}, QStringLiteral("opt.showOption"));

// Checks an announcement file against the stops of a fare file, so the fare file is read first.
// Nothing is written; the results are the status and the printed lines.
int checkAnnouncementsCommand(const Command& c, QCommandLineParser& p, const QStringList& args) {
    bool ok = false;
    const int section = p.value(sectionOption).toInt(&ok);
    // The default "1" passes through the same check. Both ends, 1 and 300, are allowed.
    if (!ok || section < 1 || section > 300) return usageError(c, msg(QStringLiteral("usage.section")));
    // Asked before a file is opened, so the answer does not depend on the files given.
    if (!announcementsAvailable()) {
        err(msg(QStringLiteral("ann.unsupportedBuild")));
        return ExitUsage;
    }
    Diagnostics diags;
    try {
        const std::vector<model::FareRow> rows = readHy3(readInput(args[0], MaxHy3Bytes), args[0], diags);
        // Without usable rows there is nothing to check against. Mere warnings stay in diags and
        // are printed later, together with those of the announcements.
        if (diags.hasErrors()) {
            report(diags);
            return ExitData;
        }
        // Filled by checkAnnouncements() and used for --show and for the count in the closing
        // message.
        std::vector<AnnouncementStep> walk;
        checkAnnouncements(readInput(args[1], MaxAnnouncementBytes), args[1], rows, args[0], section, diags,
                           &walk);
        // Printed before the findings are judged, so the walk can be seen for a file with errors
        // too. Stops count from 1: stop 3 takes rows[2], and a stop outside the table gets an
        // empty name.
        if (p.isSet(showOption))
            for (const AnnouncementStep& s : walk)
                out(QStringLiteral("%1\t%2\t%3 %4\t%5")
                        .arg(s.line)
                        .arg(s.steps ? QStringLiteral("→") : QStringLiteral(" "))
                        .arg(s.stop)
                        .arg(s.stop >= 1 && s.stop <= static_cast<int>(rows.size())
                                 ? rows[static_cast<size_t>(s.stop - 1)].Name
                                 : QString(),
                             s.text));
        const bool bad = report(diags);
        if (!bad) err(msg(QStringLiteral("announcements.ok")).arg(args[1]).arg(walk.size()));
        // Done even when the check found errors. A failure here makes the status 1 by itself, also
        // for a file that passed.
        if (p.isSet(readingtool::readingsOption()) &&
            readingtool::printAnnouncementReadings(args[1], p.value(readingtool::readingsOption())) != 0)
            return ExitData;
        return bad ? ExitData : ExitOk;
    } catch (const DataError& e) {
        report(diags);
        err(e.diagnostic().text());
    }
    return ExitData;
}

// ---------------------------------------------------------------- announce

const QCommandLineOption templatesOption(QStringList{QStringLiteral("templates")},
                                         QStringLiteral("opt.templatesOption"), QStringLiteral("FILE"));
// May be given several times, one kind each; announceCommand() reads the whole list.
const QCommandLineOption chimeOption(QStringList{QStringLiteral("chime")}, QStringLiteral("opt.chimeOption"),
                                     QStringLiteral("KIND=N"));
// The same name as the option of check-announcements, with a help text of its own. The two are
// added to different parsers.
const QCommandLineOption announceSectionOption(QStringList{QStringLiteral("section")},
                                               QStringLiteral("opt.announceSectionOption"),
                                               QStringLiteral("N"), QStringLiteral("1"));
const QCommandLineOption announceShowOption(QStringList{QStringLiteral("show")},
                                            QStringLiteral("opt.announceShowOption"));
const QCommandLineOption announceForceOption(QStringList{QStringLiteral("force")},
                                             QStringLiteral("opt.announceForceOption"));

// Makes an announcement file from a fare file and templates. The text is built in memory, and the
// target is tested just before writing, so an error in the fare file or the made lines leaves an
// existing output alone.
int announceCommand(const Command& c, QCommandLineParser& p, const QStringList& args) {
    bool ok = false;
    const int section = p.value(announceSectionOption).toInt(&ok);
    if (!ok || section < 1 || section > 300) return usageError(c, msg(QStringLiteral("usage.section")));
    // Read before a file is opened, so that a bad --chime is a usage error, and kept until the
    // templates are loaded.
    std::vector<std::pair<AnnouncementKind, int>> chimes;
    for (const QString& v : p.values(chimeOption)) {
        // In "KIND=2" the sign is at 4, so left(4) is the kind and mid(5) the number. Without a
        // sign, or with nothing before it, there is no kind and the value is refused. Numbers from
        // 0 to 3 are allowed.
        const qsizetype eq = v.indexOf(u'=');
        const std::optional<AnnouncementKind> kind =
            eq > 0 ? announcementKindFromKey(v.left(eq)) : std::nullopt;
        bool numberOk = false;
        const int n = v.mid(eq + 1).trimmed().toInt(&numberOk);
        if (!kind || !numberOk || n < 0 || n > 3)
            return usageError(c, msg(QStringLiteral("usage.chime")).arg(v));
        // value_or: GCC 12 takes *kind for possibly unset here.
        chimes.emplace_back(kind.value_or(AnnouncementKind::Next), n);
    }
    if (!announcementsAvailable()) {
        err(msg(QStringLiteral("ann.unsupportedBuild")));
        return ExitUsage;
    }
    const QString route = routeOfFareFile(args[0]);
    QString outPath = args[1];
    // With a folder as target the file is named after the route, which comes from the fare file's
    // name.
    if (QFileInfo(outPath).isDir()) outPath = QDir(outPath).filePath(announcementFileName(route));

    Diagnostics diags;
    try {
        AnnouncementTemplates templates = AnnouncementTemplates::defaults();
        const QString templatesFile = p.value(templatesOption);
        if (!templatesFile.isEmpty()) {
            // The user's file: written with the built-in set when it is not
            // there, never changed when it is.
            TemplatesLoad load = loadTemplates(templatesFile);
            // Findings in the templates are printed but do not stop the command, as the result of
            // report() is not used.
            report(load.diags);
            templates = load.templates;
        }
        // After the file is loaded, so the command line wins over it. When a kind is given twice,
        // the later number stays.
        for (const auto& [kind, n] : chimes)
            templates[kind].chime = n;

        const std::vector<model::FareRow> rows = readHy3(readInput(args[0], MaxHy3Bytes), args[0], diags);
        if (report(diags)) {
            err(msg(QStringLiteral("notWritten")).arg(outPath));
            return ExitData;
        }
        AnnouncementOptions options;
        options.section = section;
        options.route = route;
        options.source = args[0];
        options.templatesFile = templatesFile;
        const MadeAnnouncements made = makeAnnouncements(rows, templates, options);
        // These findings are kept apart from diags, which has been printed already.
        if (report(made.diags)) {
            err(msg(QStringLiteral("notWritten")).arg(outPath));
            return ExitData;
        }
        // --force must not let a slip of the arguments write over the fare file.
        if (QFileInfo(outPath).canonicalFilePath() == QFileInfo(args[0]).canonicalFilePath()) {
            // canonicalFilePath() resolves links, so another route to the same file is caught. For
            // a file that does not exist it is empty, so a new output cannot match the fare file,
            // which has just been read.
            err(Diagnostic{Diagnostic::Error, outPath, 0, 0, msg(QStringLiteral("announce.isInput"))}.text());
            return ExitData;
        }
        if (QFileInfo::exists(outPath) && !p.isSet(announceForceOption)) {
            err(Diagnostic{Diagnostic::Error, outPath, 0, 0, msg(QStringLiteral("announce.exists"))}.text());
            return ExitData;
        }
        writeAnnouncementFiles(outPath, made.bytes);
        if (p.isSet(announceShowOption))
            for (size_t i = 0; i < made.lines.size(); ++i) {
                // l.stop counts from 1, so stop 1 takes rows[0]. The lines were made from these
                // same rows.
                const AnnouncementLine& l = made.lines[i];
                out(QStringLiteral("%1\t%2\t%3 %4\t%5\t%6,%7")
                        .arg(i + 1)
                        .arg(l.stepFlag == 1 ? QStringLiteral("→") : QStringLiteral(" "))
                        .arg(l.stop)
                        .arg(rows[static_cast<size_t>(l.stop - 1)].Name, l.text)
                        .arg(l.stepFlag)
                        .arg(l.soundFlag));
            }
        // Counts the lines that move on to the next stop, for the closing message.
        int steps = 0;
        for (const AnnouncementLine& l : made.lines)
            steps += l.stepFlag == 1 ? 1 : 0;
        err(msg(QStringLiteral("announce.done"))
                .arg(outPath)
                .arg(made.lines.size())
                .arg(steps)
                .arg(section)
                .arg(rows.size()));
        // Reads the file back from where it was just written. If that fails the status is 1, but
        // the file stays.
        if (p.isSet(readingtool::readingsOption()) &&
            readingtool::printAnnouncementReadings(outPath, p.value(readingtool::readingsOption())) != 0)
            return ExitData;
        return ExitOk;
    } catch (const DataError& e) {
        report(diags);
        err(e.diagnostic().text());
    }
    err(msg(QStringLiteral("notWritten")).arg(outPath));
    return ExitData;
}

// ---------------------------------------------------------------- settings

const QCommandLineOption fareFolderOption(QStringList{QStringLiteral("fare-folder")},
                                          QStringLiteral("opt.fareFolderOption"), QStringLiteral("DIR"));
const QCommandLineOption announceFolderOption(QStringList{QStringLiteral("announce-folder")},
                                              QStringLiteral("opt.announceFolderOption"),
                                              QStringLiteral("DIR"));
// May be repeated, one sound each.
const QCommandLineOption soundOption(QStringList{QStringLiteral("sound")}, QStringLiteral("opt.soundOption"),
                                     QStringLiteral("NAME=FILE"));
const QCommandLineOption stepColumnOption(QStringList{QStringLiteral("step-sound-column")},
                                          QStringLiteral("opt.stepColumnOption"), QStringLiteral("N"));
const QCommandLineOption announceByFlagOption(QStringList{QStringLiteral("announce-sound-by-flag")},
                                              QStringLiteral("opt.announceByFlagOption"));
const QCommandLineOption pluginOption(QStringList{QStringLiteral("ticket-plugin")},
                                      QStringLiteral("opt.pluginOption"), QStringLiteral("FILE"));
const QCommandLineOption previewOption(QStringList{QStringLiteral("ticket-preview")},
                                       QStringLiteral("opt.previewOption"));
const QCommandLineOption panelOption(QStringList{QStringLiteral("panel-picture")},
                                     QStringLiteral("opt.panelOption"), QStringLiteral("STATE=FILE"));
const QCommandLineOption consoleOption(QStringList{QStringLiteral("console-position")},
                                       QStringLiteral("opt.consoleOption"), QStringLiteral("X,Y"));
// Makes an existing file a success instead of an error, so it cannot go together with --force.
const QCommandLineOption ifMissingOption(QStringList{QStringLiteral("if-missing")},
                                         QStringLiteral("opt.ifMissingOption"));
const QCommandLineOption forceOption(QStringList{QStringLiteral("force")}, QStringLiteral("opt.forceOption"));

// Paths go into the file absolute, so the program finds them from any folder.
QString absolute(const QString& path) {
    // An empty path stays empty, because it means that nothing was chosen; made absolute, it would
    // turn into a folder.
    return path.isEmpty() ? path : QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Reads all choices first, then looks at the output, warns of missing paths, builds the records
// and writes them. A wrong option therefore gives status 2 even when the file exists and
// --if-missing is set.
int settingsCommand(const Command& c, QCommandLineParser& p, const QStringList& args) {
    const QString outPath = args[0];
    if (p.isSet(ifMissingOption) && p.isSet(forceOption))
        return usageError(c, msg(QStringLiteral("usage.ifMissingAndForce")));
    SettingsChoices choices;
    choices.fareFolder = absolute(p.value(fareFolderOption));
    choices.announceFolder = absolute(p.value(announceFolderOption));
    for (const QString& s : p.values(soundOption)) {
        // Split at the first sign, so the file name may hold more of them: "NAME=a=b.wav" gives
        // a=b.wav. When a name is given twice, the later file stays.
        const qsizetype eq = s.indexOf(u'=');
        const std::optional<int> index = eq > 0 ? soundIndex(s.left(eq)) : std::nullopt;
        if (!index) return usageError(c, msg(QStringLiteral("usage.sound")).arg(s));
        choices.sounds[*index] = absolute(s.mid(eq + 1));
    }
    // Left unset when the option is not given, so a column is passed on only if the user chose
    // one.
    if (p.isSet(stepColumnOption)) {
        bool ok = false;
        const int col = p.value(stepColumnOption).toInt(&ok);
        if (!ok || col < 1 || col > 150) return usageError(c, msg(QStringLiteral("usage.stepColumn")));
        choices.stepSoundColumn = col;
    }
    choices.preAnnounceByFlag = p.isSet(announceByFlagOption);
    choices.ticketPlugin = absolute(p.value(pluginOption));
    choices.ticketPreview = p.isSet(previewOption);
    for (const QString& s : p.values(panelOption)) {
        // The names are in lower case and the typed one is lowered before the lookup, so "ON1"
        // works. The number is the index into panelPictures.
        static const std::map<QString, int> states = {
            {QStringLiteral("off"), 0}, {QStringLiteral("on1"), 1}, {QStringLiteral("on2"), 2}};
        const qsizetype eq = s.indexOf(u'=');
        const auto it = eq > 0 ? states.find(s.left(eq).toLower()) : states.end();
        if (it == states.end()) return usageError(c, msg(QStringLiteral("usage.panel")).arg(s));
        choices.panelPictures[static_cast<size_t>(it->second)] = absolute(s.mid(eq + 1));
    }
    if (p.isSet(consoleOption)) {
        // "10, 20" gives 10 and 20, as spaces are trimmed. With fewer or more than two parts okx
        // and oky stay false, and the check below refuses the value. Negative positions are
        // allowed.
        const QStringList xy = p.value(consoleOption).split(u',');
        bool okx = false, oky = false;
        const int x = xy.size() == 2 ? xy[0].trimmed().toInt(&okx) : 0;
        const int y = xy.size() == 2 ? xy[1].trimmed().toInt(&oky) : 0;
        if (!okx || !oky || x < -100000 || x > 100000 || y < -100000 || y > 100000)
            return usageError(c, msg(QStringLiteral("usage.console")));
        choices.consolePosition = QPoint(x, y);
    }

    // Three ways for a file that exists: --if-missing leaves it and succeeds, --force goes on to
    // write, and with neither it is an error.
    if (QFileInfo::exists(outPath)) {
        if (p.isSet(ifMissingOption)) {
            err(msg(QStringLiteral("settings.leftAsIs")).arg(outPath));
            return ExitOk;
        }
        if (!p.isSet(forceOption)) {
            err(Diagnostic{Diagnostic::Error, outPath, 0, 0, msg(QStringLiteral("settings.exists"))}.text());
            return ExitData;
        }
    }
    // Folders and files that are not there are written all the same (they may
    // be made later), but said.
    auto warnMissing = [](const QString& what, const QString& path, bool folder) {
        const QFileInfo fi(path);
        // An empty path was not chosen and needs no warning. A file where a folder is expected
        // counts as missing, and the other way round.
        if (!path.isEmpty() && (folder ? !fi.isDir() : !fi.isFile()))
            err(Diagnostic{Diagnostic::Warning, path, 0, 0,
                           msg(QStringLiteral("settings.notThere")).arg(what)}
                    .text());
    };
    warnMissing(msg(QStringLiteral("settings.fareFolder")), choices.fareFolder, true);
    warnMissing(msg(QStringLiteral("settings.announceFolder")), choices.announceFolder, true);
    for (const auto& [index, file] : choices.sounds)
        warnMissing(msg(QStringLiteral("settings.sound")), file, false);
    warnMissing(msg(QStringLiteral("settings.plugin")), choices.ticketPlugin, false);
    for (const QString& f : choices.panelPictures)
        warnMissing(msg(QStringLiteral("settings.panel")), f, false);

    // Starts from the values of a first start, not from the file at outPath, so with --force the
    // earlier choices are not read and carried over.
    model::SettingsRecords records = firstStartSettings(QDate::currentDate());
    applyChoices(choices, records);
    // A path with a character that cannot be encoded ends the command before writing, and the
    // message names the first such character.
    for (const QString& text : {choices.fareFolder, choices.announceFolder, choices.ticketPlugin})
        if (const auto bad = firstUnencodable(text)) {
            err(Diagnostic{Diagnostic::Error, text, 0, 0,
                           msg(QStringLiteral("settings.unencodable")).arg(describeCharacter(bad->codePoint))}
                    .text());
            return ExitData;
        }
    try {
        model::writeSettingsFile(outPath, records);
    } catch (const platform::RuntimeError& e) {
        err(Diagnostic{Diagnostic::Error, outPath, 0, 0, e.description()}.text());
        return ExitData;
    }
    return ExitOk;
}

// ---------------------------------------------------------------- dispatch

std::vector<Command> commands() {
    // A name here must also have its branch in runCommand(), because a name without one ends up in
    // settingsCommand(). An option that a handler reads has to be added in the row's function, or
    // the parser does not know it.
    return {
        {"csv2hy3", "IN.csv OUT.hy3", "cmd.csv2hy3",
         [](Options& p) {
             p.addOption(encodingOption);
             p.addOption(warnScrollOption);
             p.addOption(fullWidthOption);
         },
         2, 2},
        {"hy3tocsv", "IN.hy3 OUT.csv", "cmd.hy3tocsv", [](Options& p) { p.addOption(outEncodingOption); }, 2,
         2},
        {"dump", "IN.hy3", "cmd.dump", [](Options& p) { p.addOption(dumpEncodingOption); }, 1, 1},
        {"gtfs",
         "FEED --route ROUTE_ID [--direction 0|1] [--trip TRIP_ID] [--ride OUT.trip [--speed N] [--dwell S] "
         "[--number N] [--announcements NNNtp.csv]] OUT.hy3   |   hy3tool gtfs FEED --list",
         "cmd.gtfs",
         [](Options& p) {
             // The options of the listing, the import and the ride share one parser. Which of them
             // go together is checked in gtfsImport().
             p.addOption(listOption);
             p.addOption(routeOption);
             p.addOption(directionOption);
             p.addOption(tripOption);
             p.addOption(allowMissingOption);
             p.addOption(ticketsOption);
             p.addOption(conflictsOption);
             p.addOption(fullWidthOption);
             p.addOption(warnScrollOption);
             // The input kind of --encoding, with the default "auto". A second option of that name
             // cannot be added to the same parser.
             p.addOption(encodingOption);
             p.addOption(rideOption);
             p.addOption(speedOption);
             p.addOption(dwellOption);
             p.addOption(numberOption);
             p.addOption(announcementsOption);
         },
         1, 2},
        {"check-announcements", "FARES.hy3 ANNOUNCE.csv", "cmd.check-announcements",
         [](Options& p) {
             p.addOption(sectionOption);
             p.addOption(showOption);
             // Shared by three commands and defined in ReadingCommand.cpp, where it is built on
             // its first use.
             p.addOption(readingtool::readingsOption());
         },
         2, 2},
        {"announce", "FARES.hy3 [--templates FILE] [--chime KIND=N]... [--section N] OUT.csv|FOLDER",
         "cmd.announce",
         [](Options& p) {
             p.addOption(templatesOption);
             p.addOption(chimeOption);
             p.addOption(announceSectionOption);
             p.addOption(announceShowOption);
             p.addOption(announceForceOption);
             p.addOption(readingtool::readingsOption());
         },
         2, 2},
        {"reading", "\"TEXT\"... [--readings FILE]", "cmd.reading",
         [](Options& p) { p.addOption(readingtool::readingsOption()); }, 1, 1000},
        {"settings", "[OPTIONS] OUT.in4", "cmd.settings",
         [](Options& p) {
             p.addOption(fareFolderOption);
             p.addOption(announceFolderOption);
             p.addOption(soundOption);
             p.addOption(stepColumnOption);
             p.addOption(announceByFlagOption);
             p.addOption(pluginOption);
             p.addOption(previewOption);
             p.addOption(panelOption);
             p.addOption(consoleOption);
             p.addOption(ifMissingOption);
             p.addOption(forceOption);
         },
         1, 1},
    };
}

// Parses the options of one command and hands over to its handler. Help is answered first, then
// the number of arguments is checked, so the handlers can index args within the bounds of their
// row.
int runCommand(const Command& c, const QStringList& argv) {
    QCommandLineParser p;
    p.setApplicationDescription(msg(QLatin1String(c.summary)));
    // Makes "-route" mean the same as "--route" instead of a row of one-letter options.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  msg(QStringLiteral("help.help")));
    p.addOption(help);
    Options adder(p);
    // The parser has to know the options before parse(), as an unknown one is an error.
    c.options(adder);
    // parse() takes the first element for the program's name, which here is the command's name.
    // Unlike process(), it does not end the program on an error, so the message and the status
    // come from usageError().
    if (!p.parse(argv)) return usageError(c, p.errorText());
    // Before the argument count, so that "hy3tool gtfs --help" works with no further arguments.
    if (p.isSet(help)) {
        QString text = p.helpText();
        // Qt's first line names the program alone; the command's own usage is clearer.
        const qsizetype nl = text.indexOf(u'\n');
        // Replaces the first line of the text and keeps the rest from the line break on.
        text = msg(QStringLiteral("usage.heading")) + usageLine(c) + text.mid(nl);
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return ExitOk;
    }
    const QStringList args = p.positionalArguments();
    if (args.size() < c.minArgs || args.size() > c.maxArgs)
        return usageError(c, args.size() < c.minArgs ? msg(QStringLiteral("usage.tooFew"))
                                                     : msg(QStringLiteral("usage.tooMany")));
    // The names have to match the table in commands(). dump is hy3tocsv with its output on
    // standard output.
    const QString name = QLatin1String(c.name);
    if (name == QLatin1String("csv2hy3")) return csv2hy3(c, p, args);
    if (name == QLatin1String("hy3tocsv")) return hy3tocsv(c, p, args, false);
    if (name == QLatin1String("dump")) return hy3tocsv(c, p, args, true);
    if (name == QLatin1String("gtfs")) return gtfsImport(c, p, args);
    if (name == QLatin1String("check-announcements")) return checkAnnouncementsCommand(c, p, args);
    if (name == QLatin1String("announce")) return announceCommand(c, p, args);
    if (name == QLatin1String("reading"))
        return readingtool::readingCommand(args, p.value(readingtool::readingsOption()));
    // The last command left, reached when no name above matched.
    return settingsCommand(c, p, args);
}

// The caller picks the stream: standard output when help was asked for, standard error after a
// mistake.
void generalHelp(std::FILE* to) {
    QString text = msg(QStringLiteral("help.title")) + QStringLiteral("\n\n") +
                   msg(QStringLiteral("help.usage")) + u'\n';
    for (const Command& c : commands())
        text += QStringLiteral("  %1\n").arg(usageLine(c));
    text += u'\n' + msg(QStringLiteral("help.more")) + u'\n' + msg(QStringLiteral("help.exit")) + u'\n';
    std::fputs(text.toLocal8Bit().constData(), to);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("hy3tool"));
    // Qt's own texts of the command line (「オプション:」, an unknown option) follow the tool's language.
    QTranslator qtTexts;
    // When the translation cannot be loaded nothing is installed, and Qt's texts stay in English.
    // The translator lives until main() ends, as long as it is in use.
    if (language() == Language::Japanese &&
        qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
    const QStringList a = QCoreApplication::arguments();
    if (a.size() < 2) {
        generalHelp(stderr);
        return ExitUsage;
    }
    if (a[1] == QLatin1String("--help") || a[1] == QLatin1String("-h") || a[1] == QLatin1String("help")) {
        generalHelp(stdout);
        return ExitOk;
    }
    // The loop keeps the temporary table alive, so the reference c stays valid while the command
    // runs. mid(1) drops the program's name and leaves the command's name in front, where parse()
    // expects a name to skip.
    for (const Command& c : commands())
        if (a[1] == QLatin1String(c.name)) return runCommand(c, a.mid(1));
    // Reached when no row has this name; options placed before the command end here too.
    err(msg(QStringLiteral("noCommand")).arg(a[1]));
    generalHelp(stderr);
    return ExitUsage;
}
