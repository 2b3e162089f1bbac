// hy3tool: route data for the simulator. Makes fare files (.hy3) from a
// spreadsheet's CSV or from a bus operator's GTFS-JP feed, turns them back into
// CSV, checks announcement files and writes a first settings file.
//
// Exit status: 0 done, 1 the data is wrong (nothing was written), 2 the command
// line is wrong. Messages go to standard error as FILE:LINE:COLUMN: ...
#include "ReadingCommand.h"
#include "model/ChimeiLayout.h"
#include "model/SettingsFile.h"
#include "platform/core/RuntimeError.h"
#include "routetools/Announcements.h"
#include "routetools/Files.h"
#include "routetools/FirstSettings.h"
#include "routetools/Gtfs.h"
#include "routetools/Readings.h"
#include "routetools/RouteCsv.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <map>

using namespace routetools;

namespace {

constexpr int ExitOk = 0;
constexpr int ExitData = 1;
constexpr int ExitUsage = 2;

// The largest fare file: 301 records with the longest names.
constexpr qint64 MaxHy3Bytes = 2 + 301LL * (304 + 65535);
// A route CSV of 301 stops and 152 columns is well under this.
constexpr qint64 MaxCsvBytes = 64LL * 1024 * 1024;
constexpr qint64 MaxAnnouncementBytes = 16LL * 1024 * 1024;

void err(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

void out(const QString& text) {
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
}

// Prints the findings; returns whether there was an error.
bool report(const Diagnostics& diags) {
    for (const Diagnostic& d : diags.items())
        err(d.text());
    if (diags.dropped() > 0) err(QStringLiteral("... and %1 more").arg(diags.dropped()));
    return diags.hasErrors();
}

bool scrolls(qsizetype bytes, bool prefix) {
    return model::chimei::layoutLine(static_cast<int>(bytes), prefix).scrolls;
}

struct Command {
    const char* name;
    const char* arguments;
    const char* summary;
    std::function<void(QCommandLineParser&)> options;
    int minArgs, maxArgs;
};

QString usageLine(const Command& c) {
    return QStringLiteral("hy3tool %1 %2").arg(QLatin1String(c.name), QLatin1String(c.arguments));
}

int usageError(const Command& c, const QString& message) {
    err(QStringLiteral("hy3tool %1: %2").arg(QLatin1String(c.name), message));
    err(QStringLiteral("usage: %1   (hy3tool %2 --help tells more)")
            .arg(usageLine(c), QLatin1String(c.name)));
    return ExitUsage;
}

const QCommandLineOption
    encodingOption(QStringList{QStringLiteral("encoding")},
                   QStringLiteral("Text encoding of the input: auto (the default: UTF-8 with "
                                  "or without a byte-order mark, else code page 932), utf-8 "
                                  "or cp932."),
                   QStringLiteral("ENC"), QStringLiteral("auto"));

// The --encoding value, or nullopt after printing the usage error.
std::optional<Encoding> inputEncoding(const Command& c, QCommandLineParser& p) {
    const std::optional<Encoding> e = encodingFromName(p.value(encodingOption));
    if (!e)
        usageError(c, QStringLiteral("--encoding must be auto, utf-8 or cp932, not \"%1\"")
                          .arg(p.value(encodingOption)));
    return e;
}

// ---------------------------------------------------------------- readings

// Writes the readings beside the fare file just written. A failure here is
// said as such: the fare file stays, and is usable without its readings.
int writeReadings(const QString& hy3, const Readings& readings, const QString& source) {
    if (readings.empty()) return ExitOk;
    const QString yomi = readingsPath(hy3);
    try {
        writeOutput(yomi, readingsCsv(readings));
    } catch (const DataError& e) {
        err(e.diagnostic().text());
        err(QStringLiteral("hy3tool: %1 was written, its readings %2 were not").arg(hy3, yomi));
        return ExitData;
    }
    err(QStringLiteral("hy3tool: %1: %2 readings%3").arg(yomi).arg(readings.size()).arg(source));
    return ExitOk;
}

// ---------------------------------------------------------------- csv2hy3

const QCommandLineOption
    fullWidthOption(QStringList{QStringLiteral("full-width")},
                    QStringLiteral("Write half-width letters, digits and signs of stop names (and "
                                   "half-width katakana) full-width, as a real unit's data has them; "
                                   "without it, a name mixing half-width and full-width characters gets a "
                                   "warning."));

const QCommandLineOption
    warnScrollOption(QStringList{QStringLiteral("warn-scroll")},
                     QStringLiteral("Warn about every stop name too long to show without "
                                    "scrolling (with or without 「次は」 before it)."));

int csv2hy3(const Command& c, QCommandLineParser& p, const QStringList& args) {
    const std::optional<Encoding> enc = inputEncoding(c, p);
    if (!enc) return ExitUsage;
    Diagnostics diags;
    try {
        const QByteArray bytes = readInput(args[0], MaxCsvBytes);
        RouteCsvOptions options;
        options.encoding = *enc;
        if (p.isSet(warnScrollOption)) options.scrolls = scrolls;
        options.fullWidth = p.isSet(fullWidthOption);
        const RouteRows route = readRouteCsv(bytes, args[0], options, diags);
        if (report(diags)) {
            err(QStringLiteral("hy3tool: %1 was not written").arg(args[1]));
            return ExitData;
        }
        writeOutput(args[1], model::Hy3Format::write(route.rows));
        return writeReadings(args[1], route.readings, QString());
    } catch (const DataError& e) {
        report(diags);
        err(e.diagnostic().text());
    } catch (const platform::RuntimeError& e) {
        report(diags);
        err(QStringLiteral("%1: error: %2").arg(args[1], e.description()));
    }
    err(QStringLiteral("hy3tool: %1 was not written").arg(args[1]));
    return ExitData;
}

// ---------------------------------------------------------------- hy3tocsv, dump

const QCommandLineOption
    outEncodingOption(QStringList{QStringLiteral("encoding")},
                      QStringLiteral("Text encoding of the CSV: utf-8-bom (the default, which "
                                     "spreadsheets open as UTF-8), utf-8 or cp932."),
                      QStringLiteral("ENC"), QStringLiteral("utf-8-bom"));

const QCommandLineOption
    dumpEncodingOption(QStringList{QStringLiteral("encoding")},
                       QStringLiteral("Text encoding of the CSV: utf-8 (the default), utf-8-bom "
                                      "or cp932."),
                       QStringLiteral("ENC"), QStringLiteral("utf-8"));

std::optional<CsvOutput> outputEncoding(const Command& c, QCommandLineParser& p) {
    const QString v = p.value(QStringLiteral("encoding")).toLower();
    if (v == QLatin1String("utf-8-bom") || v == QLatin1String("utf8-bom")) return CsvOutput::Utf8Bom;
    if (v == QLatin1String("utf-8") || v == QLatin1String("utf8")) return CsvOutput::Utf8;
    if (encodingFromName(v) == Encoding::Cp932) return CsvOutput::Cp932;
    usageError(c, QStringLiteral("--encoding must be utf-8-bom, utf-8 or cp932, not \"%1\"").arg(v));
    return std::nullopt;
}

int hy3tocsv(const Command& c, QCommandLineParser& p, const QStringList& args, bool toStdout) {
    const std::optional<CsvOutput> enc = outputEncoding(c, p);
    if (!enc) return ExitUsage;
    Diagnostics diags;
    try {
        const std::vector<model::FareRow> rows = readHy3(readInput(args[0], MaxHy3Bytes), args[0], diags);
        if (report(diags)) {
            if (!toStdout) err(QStringLiteral("hy3tool: %1 was not written").arg(args[1]));
            return ExitData;
        }
        const QByteArray csv = writeRouteCsv(rows, *enc);
        if (toStdout) {
            std::fwrite(csv.constData(), 1, static_cast<size_t>(csv.size()), stdout);
            return std::fflush(stdout) == 0 ? ExitOk : ExitData;
        }
        writeOutput(args[1], csv);
        return ExitOk;
    } catch (const DataError& e) {
        report(diags);
        err(e.diagnostic().text());
    }
    if (!toStdout) err(QStringLiteral("hy3tool: %1 was not written").arg(args[1]));
    return ExitData;
}

// ---------------------------------------------------------------- gtfs

const QCommandLineOption
    listOption(QStringList{QStringLiteral("list")},
               QStringLiteral("List the feed's routes with their names, directions, trips and "
                              "stop counts, and write nothing."));
const QCommandLineOption routeOption(QStringList{QStringLiteral("route")},
                                     QStringLiteral("The route_id of the route to import."),
                                     QStringLiteral("ROUTE_ID"));
const QCommandLineOption directionOption(QStringList{QStringLiteral("direction")},
                                         QStringLiteral("Only trips of this direction_id (0 or 1)."),
                                         QStringLiteral("0|1"));
const QCommandLineOption
    tripOption(QStringList{QStringLiteral("trip")},
               QStringLiteral("The trip_id whose stops make the rows (by default the route's "
                              "first trip of the day in that direction)."),
               QStringLiteral("TRIP_ID"));
const QCommandLineOption
    allowMissingOption(QStringList{QStringLiteral("allow-missing")},
                       QStringLiteral("Write 0 for a fare the feed does not give (and for stops "
                                      "without a zone), listing each, instead of failing."));

const QCommandLineOption
    conflictsOption(QStringList{QStringLiteral("conflicts")},
                    QStringLiteral("When two fare rules of the same rank give a pair of zones different "
                                   "prices (a loop route that passes a zone twice, for one): refuse (the "
                                   "default) stops with both rules named; lowest or highest takes that fare "
                                   "and says so."),
                    QStringLiteral("refuse|lowest|highest"), QStringLiteral("refuse"));
const QCommandLineOption
    ticketsOption(QStringList{QStringLiteral("tickets")},
                  QStringLiteral("How stops get ticket numbers. shared (the default): neighbouring stops "
                                 "with the same fares onwards share one, so long routes fit the 30 cells, "
                                 "but a reset works only from the sections the tool lists. per-stop: stop n "
                                 "issues ticket n, as the unit's own data does; every section works, for "
                                 "routes whose boarding stops are all within the first 30."),
                  QStringLiteral("shared|per-stop"), QStringLiteral("shared"));

// Says where the files were when they were one folder down.
void feedFoundIn(const gtfs::Feed& feed, const QString& path) {
    if (!feed.subfolder().isEmpty())
        err(QStringLiteral("hy3tool: the feed's files are in %1, inside %2").arg(feed.subfolder(), path));
}

QString directionLabel(int d) {
    return d < 0 ? QStringLiteral("-") : QString::number(d);
}

int gtfsList(const QString& feedPath, Encoding enc) {
    Diagnostics diags;
    try {
        const auto feed = gtfs::Feed::open(feedPath);
        feedFoundIn(*feed, feedPath);
        const std::vector<gtfs::ListedRoute> routes = gtfs::listRoutes(*feed, enc, diags);
        report(diags);
        out(QStringLiteral("route_id\tname\tdirection\ttrips\tstops\tfirst trip\tfrom → to"));
        for (const gtfs::ListedRoute& r : routes) {
            QString name = r.shortName;
            if (!r.longName.isEmpty())
                name += (name.isEmpty() ? QString() : QStringLiteral(" ")) + r.longName;
            if (r.directions.empty()) out(QStringLiteral("%1\t%2\t-\t0\t0\t-\t-").arg(r.id, name));
            for (const gtfs::ListedDirection& d : r.directions) {
                QString stops = QString::number(d.stops);
                if (d.minStops != d.maxStops)
                    stops += QStringLiteral(" (%1-%2)").arg(d.minStops).arg(d.maxStops);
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

int gtfsImport(const Command& c, QCommandLineParser& p, const QStringList& args) {
    const std::optional<Encoding> enc = inputEncoding(c, p);
    if (!enc) return ExitUsage;
    if (p.isSet(listOption)) {
        if (args.size() != 1) return usageError(c, QStringLiteral("--list takes the feed alone"));
        return gtfsList(args[0], *enc);
    }
    if (args.size() != 2) return usageError(c, QStringLiteral("give the feed and the output file"));
    if (!p.isSet(routeOption))
        return usageError(c, QStringLiteral("--route ROUTE_ID is needed (--list shows them)"));
    gtfs::ImportOptions options;
    options.route = p.value(routeOption);
    options.encoding = *enc;
    options.allowMissing = p.isSet(allowMissingOption);
    options.trip = p.value(tripOption);
    options.fullWidth = p.isSet(fullWidthOption);
    {
        const QString v = p.value(conflictsOption);
        if (v == QLatin1String("refuse"))
            options.conflicts = gtfs::ConflictPolicy::Refuse;
        else if (v == QLatin1String("lowest"))
            options.conflicts = gtfs::ConflictPolicy::Lowest;
        else if (v == QLatin1String("highest"))
            options.conflicts = gtfs::ConflictPolicy::Highest;
        else
            return usageError(
                c, QStringLiteral("--conflicts must be refuse, lowest or highest, not \"%1\"").arg(v));
        const QString t = p.value(ticketsOption);
        if (t == QLatin1String("shared"))
            options.tickets = gtfs::TicketScheme::Shared;
        else if (t == QLatin1String("per-stop"))
            options.tickets = gtfs::TicketScheme::PerStop;
        else
            return usageError(c, QStringLiteral("--tickets must be shared or per-stop, not \"%1\"").arg(t));
    }
    if (p.isSet(directionOption)) {
        const QString d = p.value(directionOption);
        if (d != QLatin1String("0") && d != QLatin1String("1"))
            return usageError(c, QStringLiteral("--direction must be 0 or 1, not \"%1\"").arg(d));
        options.direction = d.toInt();
    }
    Diagnostics diags;
    try {
        const auto feed = gtfs::Feed::open(args[0]);
        if (!feed->subfolder().isEmpty())
            err(QStringLiteral("hy3tool: the feed's files are in %1, inside %2")
                    .arg(feed->subfolder(), args[0]));
        const gtfs::ImportedRoute route = gtfs::importRoute(*feed, options, diags);
        if (!diags.hasErrors() && p.isSet(warnScrollOption))
            checkRoute(route.rows, route.stopLines, route.stopsFile, scrolls, diags);
        if (report(diags)) {
            err(QStringLiteral("hy3tool: %1 was not written").arg(args[1]));
            return ExitData;
        }
        writeOutput(args[1], model::Hy3Format::write(route.rows));
        err(QStringLiteral("hy3tool: %1: trip %2, %3 stops, ticket numbers 1 to %4")
                .arg(args[1], route.trip)
                .arg(route.rows.size())
                .arg(route.tickets));
        // Stop n issues ticket n only while n is at most 30.
        if (options.tickets == gtfs::TicketScheme::Shared)
            err(QStringLiteral("hy3tool: %1: a reset fills every fare cell from section%2 %3%4")
                    .arg(args[1], route.sections.size() == 1 ? QString() : QStringLiteral("s"),
                         gtfs::ranges(route.sections),
                         route.rows.size() <= 31 && route.sections.size() < route.rows.size() - 1
                             ? QStringLiteral(" (--tickets per-stop makes every section work)")
                             : QString()));
        return writeReadings(args[1], route.readings, QStringLiteral(" from translations.txt"));
    } catch (const DataError& e) {
        report(diags);
        err(e.diagnostic().text());
    } catch (const platform::RuntimeError& e) {
        report(diags);
        err(QStringLiteral("%1: error: %2").arg(args[1], e.description()));
    }
    err(QStringLiteral("hy3tool: %1 was not written").arg(args[1]));
    return ExitData;
}

// ---------------------------------------------------------------- check-announcements

const QCommandLineOption sectionOption(QStringList{QStringLiteral("section")},
                                       QStringLiteral("The stop the trip starts at (区間), 1 by default."),
                                       QStringLiteral("N"), QStringLiteral("1"));
const QCommandLineOption
    showOption(QStringList{QStringLiteral("show")},
               QStringLiteral("Print each announcement with the stop the display shows after it."));

int checkAnnouncementsCommand(const Command& c, QCommandLineParser& p, const QStringList& args) {
    bool ok = false;
    const int section = p.value(sectionOption).toInt(&ok);
    if (!ok || section < 1 || section > 300)
        return usageError(c, QStringLiteral("--section must be a number from 1 to 300"));
    if (!announcementsAvailable()) {
        err(QStringLiteral("hy3tool check-announcements: this build cannot read announcement files yet"));
        return ExitUsage;
    }
    Diagnostics diags;
    try {
        const std::vector<model::FareRow> rows = readHy3(readInput(args[0], MaxHy3Bytes), args[0], diags);
        if (diags.hasErrors()) {
            report(diags);
            return ExitData;
        }
        std::vector<AnnouncementStep> walk;
        checkAnnouncements(readInput(args[1], MaxAnnouncementBytes), args[1], rows, args[0], section, diags,
                           &walk);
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
        if (!bad)
            err(QStringLiteral("hy3tool: %1: %2 announcements, no errors").arg(args[1]).arg(walk.size()));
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

// ---------------------------------------------------------------- settings

const QCommandLineOption fareFolderOption(QStringList{QStringLiteral("fare-folder")},
                                          QStringLiteral("Folder of the fare files (.hy3)."),
                                          QStringLiteral("DIR"));
const QCommandLineOption announceFolderOption(QStringList{QStringLiteral("announce-folder")},
                                              QStringLiteral("Folder of the announcement files (NNNtp.csv)."),
                                              QStringLiteral("DIR"));
const QCommandLineOption
    soundOption(QStringList{QStringLiteral("sound")},
                QStringLiteral("A sound: NAME=FILE with NAME route (系統設定時), reset "
                               "(リセット時), step (データ送り/戻し), step1..step3 (by the "
                               "data column's value), announce (before an announcement), "
                               "announce1..announce3 (by its flag). May be repeated."),
                QStringLiteral("NAME=FILE"));
const QCommandLineOption
    stepColumnOption(QStringList{QStringLiteral("step-sound-column")},
                     QStringLiteral("Choose the データ送り/戻し chime by the value (1, 2, 3) of "
                                    "this data column (1..150)."),
                     QStringLiteral("N"));
const QCommandLineOption
    announceByFlagOption(QStringList{QStringLiteral("announce-sound-by-flag")},
                         QStringLiteral("Choose the chime before an announcement by its sound "
                                        "flag."));
const QCommandLineOption pluginOption(QStringList{QStringLiteral("ticket-plugin")},
                                      QStringLiteral("The ticket plugin file."), QStringLiteral("FILE"));
const QCommandLineOption previewOption(QStringList{QStringLiteral("ticket-preview")},
                                       QStringLiteral("Turn the ticket preview on."));
const QCommandLineOption
    panelOption(QStringList{QStringLiteral("panel-picture")},
                QStringLiteral("A user panel picture: STATE=FILE with STATE off, on1 or on2. "
                               "May be repeated."),
                QStringLiteral("STATE=FILE"));
const QCommandLineOption
    consoleOption(QStringList{QStringLiteral("console-position")},
                  QStringLiteral("Where the console opens, X,Y in pixels (by default under the "
                                 "panel)."),
                  QStringLiteral("X,Y"));
const QCommandLineOption
    ifMissingOption(QStringList{QStringLiteral("if-missing")},
                    QStringLiteral("When the output exists already, leave it as it is and "
                                   "succeed."));
const QCommandLineOption forceOption(QStringList{QStringLiteral("force")},
                                     QStringLiteral("Replace an existing settings file."));

// Paths go into the file absolute, so the program finds them from any folder.
QString absolute(const QString& path) {
    return path.isEmpty() ? path : QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

int settingsCommand(const Command& c, QCommandLineParser& p, const QStringList& args) {
    const QString outPath = args[0];
    if (p.isSet(ifMissingOption) && p.isSet(forceOption))
        return usageError(c, QStringLiteral("--if-missing and --force contradict each other"));
    SettingsChoices choices;
    choices.fareFolder = absolute(p.value(fareFolderOption));
    choices.announceFolder = absolute(p.value(announceFolderOption));
    for (const QString& s : p.values(soundOption)) {
        const qsizetype eq = s.indexOf(u'=');
        const std::optional<int> index = eq > 0 ? soundIndex(s.left(eq)) : std::nullopt;
        if (!index)
            return usageError(
                c, QStringLiteral("--sound takes NAME=FILE with a name from --help, not \"%1\"").arg(s));
        choices.sounds[*index] = absolute(s.mid(eq + 1));
    }
    if (p.isSet(stepColumnOption)) {
        bool ok = false;
        const int col = p.value(stepColumnOption).toInt(&ok);
        if (!ok || col < 1 || col > 150)
            return usageError(c, QStringLiteral("--step-sound-column must be 1 to 150"));
        choices.stepSoundColumn = col;
    }
    choices.preAnnounceByFlag = p.isSet(announceByFlagOption);
    choices.ticketPlugin = absolute(p.value(pluginOption));
    choices.ticketPreview = p.isSet(previewOption);
    for (const QString& s : p.values(panelOption)) {
        static const std::map<QString, int> states = {
            {QStringLiteral("off"), 0}, {QStringLiteral("on1"), 1}, {QStringLiteral("on2"), 2}};
        const qsizetype eq = s.indexOf(u'=');
        const auto it = eq > 0 ? states.find(s.left(eq).toLower()) : states.end();
        if (it == states.end())
            return usageError(
                c, QStringLiteral("--panel-picture takes off=FILE, on1=FILE or on2=FILE, not \"%1\"").arg(s));
        choices.panelPictures[static_cast<size_t>(it->second)] = absolute(s.mid(eq + 1));
    }
    if (p.isSet(consoleOption)) {
        const QStringList xy = p.value(consoleOption).split(u',');
        bool okx = false, oky = false;
        const int x = xy.size() == 2 ? xy[0].trimmed().toInt(&okx) : 0;
        const int y = xy.size() == 2 ? xy[1].trimmed().toInt(&oky) : 0;
        if (!okx || !oky || x < -100000 || x > 100000 || y < -100000 || y > 100000)
            return usageError(c, QStringLiteral("--console-position takes X,Y in pixels"));
        choices.consolePosition = QPoint(x, y);
    }

    if (QFileInfo::exists(outPath)) {
        if (p.isSet(ifMissingOption)) {
            err(QStringLiteral("hy3tool: %1 exists already and was left as it is").arg(outPath));
            return ExitOk;
        }
        if (!p.isSet(forceOption)) {
            err(QStringLiteral(
                    "%1: error: a settings file is there already; it was left as it is (--force replaces "
                    "it, --if-missing leaves it and succeeds)")
                    .arg(outPath));
            return ExitData;
        }
    }
    // Folders and files that are not there are written all the same (they may
    // be made later), but said.
    auto warnMissing = [](const QString& what, const QString& path, bool folder) {
        const QFileInfo fi(path);
        if (!path.isEmpty() && (folder ? !fi.isDir() : !fi.isFile()))
            err(QStringLiteral("%1: warning: %2 is not there").arg(path, what));
    };
    warnMissing(QStringLiteral("the fare folder"), choices.fareFolder, true);
    warnMissing(QStringLiteral("the announcement folder"), choices.announceFolder, true);
    for (const auto& [index, file] : choices.sounds)
        warnMissing(QStringLiteral("the sound"), file, false);
    warnMissing(QStringLiteral("the ticket plugin"), choices.ticketPlugin, false);
    for (const QString& f : choices.panelPictures)
        warnMissing(QStringLiteral("the panel picture"), f, false);

    model::SettingsRecords records = firstStartSettings(QDate::currentDate());
    applyChoices(choices, records);
    for (const QString& text : {choices.fareFolder, choices.announceFolder, choices.ticketPlugin})
        if (const auto bad = firstUnencodable(text)) {
            err(QStringLiteral(
                    "%1: error: %2 cannot be kept in the settings file (code page 932); use a path "
                    "without it")
                    .arg(text, describeCharacter(bad->codePoint)));
            return ExitData;
        }
    try {
        model::writeSettingsFile(outPath, records);
    } catch (const platform::RuntimeError& e) {
        err(QStringLiteral("%1: error: %2").arg(outPath, e.description()));
        return ExitData;
    }
    return ExitOk;
}

// ---------------------------------------------------------------- dispatch

std::vector<Command> commands() {
    return {
        {"csv2hy3", "IN.csv OUT.hy3",
         "Make a fare file from a CSV: one line per stop in travel order, the stop name, the ticket number, "
         "then up to 150 data columns (1 to 30: the fare for tickets 1 to 30). Empty cells are 0; a line "
         "whose first cell starts with # is a comment. A first row of titles (停留所名,整理券番号,1,2,3) is "
         "the header; a header cell よみ marks a column of readings, written to NNNyomi.csv beside OUT.hy3 "
         "for the speech.",
         [](QCommandLineParser& p) {
             p.addOption(encodingOption);
             p.addOption(warnScrollOption);
             p.addOption(fullWidthOption);
         },
         2, 2},
        {"hy3tocsv", "IN.hy3 OUT.csv",
         "Turn a fare file into a CSV that csv2hy3 reads back to the same file.",
         [](QCommandLineParser& p) { p.addOption(outEncodingOption); }, 2, 2},
        {"dump", "IN.hy3",
         "Print a fare file as CSV (as hy3tocsv writes it, without a byte-order mark) on standard output.",
         [](QCommandLineParser& p) { p.addOption(dumpEncodingOption); }, 1, 1},
        {"gtfs",
         "FEED --route ROUTE_ID [--direction 0|1] [--trip TRIP_ID] OUT.hy3   |   hy3tool gtfs FEED --list",
         "Make a fare file from a GTFS-JP feed (a folder or a .zip, its files at the top or one folder "
         "down): the stops of one trip in stop_sequence order; ticket numbers by --tickets; the fares from "
         "fare_rules.txt (by origin and destination zone, a rule for the route first; a rule without zones "
         "applies to every stop) and fare_attributes.txt. The kana readings of translations.txt go to "
         "NNNyomi.csv beside OUT.hy3 for the speech.",
         [](QCommandLineParser& p) {
             p.addOption(listOption);
             p.addOption(routeOption);
             p.addOption(directionOption);
             p.addOption(tripOption);
             p.addOption(allowMissingOption);
             p.addOption(ticketsOption);
             p.addOption(conflictsOption);
             p.addOption(fullWidthOption);
             p.addOption(warnScrollOption);
             p.addOption(encodingOption);
         },
         1, 2},
        {"check-announcements", "FARES.hy3 ANNOUNCE.csv",
         "Check a route's announcement file (NNNtp.csv) against its fare file: that the program reads every "
         "line, "
         "what the flags do, and that the announcements that step the display walk the route's stops.",
         [](QCommandLineParser& p) {
             p.addOption(sectionOption);
             p.addOption(showOption);
             p.addOption(readingtool::readingsOption());
         },
         2, 2},
        {"reading", "\"TEXT\"... [--readings FILE]",
         "Print the katakana the voice will say for each text, with a route's readings file first when "
         "given.",
         [](QCommandLineParser& p) { p.addOption(readingtool::readingsOption()); }, 1, 1000},
        {"settings", "[OPTIONS] OUT.in4",
         "Write a first settings file for the simulator (the program's own format): the options a first "
         "start "
         "has, with the folders, sounds, ticket plugin and panel pictures given here. An existing file is "
         "never "
         "replaced without --force.",
         [](QCommandLineParser& p) {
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

int runCommand(const Command& c, const QStringList& argv) {
    QCommandLineParser p;
    p.setApplicationDescription(QLatin1String(c.summary));
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    p.addOption(help);
    c.options(p);
    if (!p.parse(argv)) return usageError(c, p.errorText());
    if (p.isSet(help)) {
        QString text = p.helpText();
        // Qt's first line names the program alone; the command's own usage is clearer.
        const qsizetype nl = text.indexOf(u'\n');
        text = QStringLiteral("Usage: ") + usageLine(c) + text.mid(nl);
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return ExitOk;
    }
    const QStringList args = p.positionalArguments();
    if (args.size() < c.minArgs || args.size() > c.maxArgs)
        return usageError(c, args.size() < c.minArgs ? QStringLiteral("too few arguments")
                                                     : QStringLiteral("too many arguments"));
    const QString name = QLatin1String(c.name);
    if (name == QLatin1String("csv2hy3")) return csv2hy3(c, p, args);
    if (name == QLatin1String("hy3tocsv")) return hy3tocsv(c, p, args, false);
    if (name == QLatin1String("dump")) return hy3tocsv(c, p, args, true);
    if (name == QLatin1String("gtfs")) return gtfsImport(c, p, args);
    if (name == QLatin1String("check-announcements")) return checkAnnouncementsCommand(c, p, args);
    if (name == QLatin1String("reading"))
        return readingtool::readingCommand(args, p.value(readingtool::readingsOption()));
    return settingsCommand(c, p, args);
}

void generalHelp(std::FILE* to) {
    QString text = QStringLiteral("hy3tool: route data for the simulator.\n\nUsage:\n");
    for (const Command& c : commands())
        text += QStringLiteral("  %1\n").arg(usageLine(c));
    text += QStringLiteral(
        "\n\"hy3tool COMMAND --help\" describes a command and its options.\n"
        "Exit status: 0 done, 1 the data is wrong (nothing was written), 2 the command line is "
        "wrong.\n");
    std::fputs(text.toLocal8Bit().constData(), to);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("hy3tool"));
    const QStringList a = QCoreApplication::arguments();
    if (a.size() < 2) {
        generalHelp(stderr);
        return ExitUsage;
    }
    if (a[1] == QLatin1String("--help") || a[1] == QLatin1String("-h") || a[1] == QLatin1String("help")) {
        generalHelp(stdout);
        return ExitOk;
    }
    for (const Command& c : commands())
        if (a[1] == QLatin1String(c.name)) return runCommand(c, a.mid(1));
    err(QStringLiteral("hy3tool: no command \"%1\"").arg(a[1]));
    generalHelp(stderr);
    return ExitUsage;
}
