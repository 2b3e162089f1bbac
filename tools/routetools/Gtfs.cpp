/*
 * Reads a GTFS feed from a folder or a zip archive and turns one trip of a route into the rows of
 * a fare file. Feed hides where the bytes come from, and readTable passes a table's records to
 * small readers that fill the stops, routes, trips, stop times and fare rules. importRoute then
 * picks the trip, resolves its stops and zones, prices the pairs of stops, numbers the tickets and
 * builds rows and readings. listRoutes shares the readers and the trip choice. Faulty rows are
 * reported to Diagnostics, while a table that cannot be used throws DataError.
 */
#include "Gtfs.h"

#include "Messages.h"

#include "Csv.h"
#include "Files.h"
#include "RouteCsv.h"
#include "platform/core/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>
#include <map>
#include <unistd.h>
#include <zip.h>

namespace routetools::gtfs {

namespace {

// ---------------------------------------------------------------- feed sources

class FolderFeed : public Feed {
  public:
    // dir_ is the folder that really holds the files. sub_ keeps the subfolder name that
    // Feed::open found, and is empty when the files sit directly in path.
    FolderFeed(const QString& path, const QString& sub)
        : dir_(sub.isEmpty() ? path : QDir(path).filePath(sub)), sub_(sub) {}
    bool has(const QString& name) const override { return QFileInfo(dir_.filePath(name)).isFile(); }
    QByteArray read(const QString& name) const override {
        return readInput(dir_.filePath(name), MaxFeedFileBytes);
    }
    QString where(const QString& name) const override { return QDir::cleanPath(dir_.path() + u'/' + name); }
    QString subfolder() const override { return sub_; }

  private:
    QDir dir_;
    QString sub_;
};

// Owns the archive handle: the destructor closes it with zip_discard, which writes nothing back.
// The constructor indexes the entries once by base name, so has, where and read can look a file up
// without going through the archive again.
class ZipFeed : public Feed {
  public:
    ZipFeed(const QString& path, zip_t* archive) : path_(path), zip_(archive) {
        // The feed's files sit at the top of the archive or inside one folder of it.
        const zip_int64_t n = zip_get_num_entries(zip_, 0);
        // "stops.txt" goes to top, "feed/stops.txt" to nested, and "a/b/stops.txt" to neither,
        // because it has two slashes.
        QHash<QString, Entry> top, nested;
        for (zip_int64_t i = 0; i < n; ++i) {
            const char* raw = zip_get_name(zip_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
            if (!raw) continue;
            const QString name = QString::fromUtf8(raw);
            const qsizetype slash = name.lastIndexOf(u'/');
            const QString base = name.mid(slash + 1);
            // A path that ends in a slash is a folder and leaves an empty base name. __MACOSX/
            // holds the companion files that macOS adds to archives; left in, they would count as
            // nested files and could turn the choice below away from the top level.
            if (base.isEmpty() || name.startsWith(QLatin1String("__MACOSX/"))) continue;
            if (slash < 0)
                top.insert(base, {name, static_cast<zip_uint64_t>(i)});
            else if (name.count(u'/') == 1)
                nested.insert(base, {name, static_cast<zip_uint64_t>(i)});
        }
        // One layout is taken and the other ignored, so files from the top and from a folder are
        // not mixed. The top level wins when it has stops.txt, and also when there is nothing
        // nested to choose.
        const bool atTop = top.contains(QStringLiteral("stops.txt")) || nested.isEmpty();
        entries_ = atTop ? top : nested;
        if (!atTop && entries_.contains(QStringLiteral("stops.txt"))) {
            const QString n = entries_.value(QStringLiteral("stops.txt")).name;
            sub_ = n.left(n.indexOf(u'/'));
        }
    }
    QString subfolder() const override { return sub_; }
    ~ZipFeed() override { zip_discard(zip_); }
    bool has(const QString& name) const override { return entries_.contains(name); }
    QString where(const QString& name) const override {
        // A name that is not in the archive still gets a path, so that an error about its absence
        // can say where it was expected.
        return path_ + u'/' + (entries_.contains(name) ? entries_.value(name).name : name);
    }
    QByteArray read(const QString& name) const override {
        if (!entries_.contains(name))
            throw DataError(where(name), 0, 0, msg(QStringLiteral("gtfs.noSuchFile")));
        const zip_uint64_t index = entries_.value(name).index;
        zip_stat_t st;
        zip_stat_init(&st);
        // The valid bits tell which fields libzip filled in. Without ZIP_STAT_SIZE, st.size would
        // be no basis for the limit and the buffer below.
        if (zip_stat_index(zip_, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            throw DataError(
                where(name), 0, 0,
                msg(QStringLiteral("file.cannotRead")).arg(QString::fromUtf8(zip_strerror(zip_))));
        // The size the archive claims is checked before anything is unpacked, and
        // never more than that is read.
        if (st.size > static_cast<zip_uint64_t>(MaxFeedFileBytes))
            throw DataError(where(name), 0, 0,
                            msg(QStringLiteral("gtfs.unpackedTooLarge")).arg(st.size).arg(MaxFeedFileBytes));
        zip_file_t* f = zip_fopen_index(zip_, index, 0);
        if (!f)
            throw DataError(
                where(name), 0, 0,
                msg(QStringLiteral("file.cannotRead")).arg(QString::fromUtf8(zip_strerror(zip_))));
        QByteArray bytes;
        // The buffer gets its full size first, and the loop asks for what is still missing,
        // because zip_fread may return less than requested. A result of 0 before the end means
        // that the data ran out, and counts as a failure just like a negative one.
        bytes.resize(static_cast<qsizetype>(st.size));
        zip_uint64_t done = 0;
        bool failed = false;
        while (done < st.size) {
            const zip_int64_t r = zip_fread(f, bytes.data() + done, st.size - done);
            if (r <= 0) {
                failed = true;
                break;
            }
            done += static_cast<zip_uint64_t>(r);
        }
        // A damaged archive shows here: the data ends early or fails its checksum.
        const QString why = QString::fromUtf8(zip_file_strerror(f));
        // The error text is taken before this call because zip_fclose frees f. Its own result
        // matters too: a fault noticed on closing rejects the bytes even when their number is
        // right.
        if (zip_fclose(f) != 0) failed = true;
        if (failed) throw DataError(where(name), 0, 0, msg(QStringLiteral("gtfs.cannotUnpack")).arg(why));
        return bytes;
    }

  private:
    // name is the full path inside the archive, used for messages; index is the entry number that
    // the libzip calls take.
    struct Entry {
        QString name;
        zip_uint64_t index = 0;
    };
    QString path_;
    QString sub_;
    zip_t* zip_;
    QHash<QString, Entry> entries_; // by base name
};

// ---------------------------------------------------------------- tables

// One file of the feed: its header names its columns.
class Table {
  public:
    QString file;
    std::vector<QString> header;
    // When a header repeats a name, the first column of that name is used.
    int column(const QString& name) const {
        for (size_t i = 0; i < header.size(); ++i)
            if (header[i] == name) return static_cast<int>(i);
        return -1;
    }
};

// Reads 'name' and hands every record after the header to 'each'. The
// 'required' columns must be in the header.
Table readTable(const Feed& feed, const QString& name, Encoding encoding, const QStringList& required,
                Diagnostics& diags, const std::function<void(const Table&, const CsvRecord&)>& each) {
    // A missing file, a missing required column and a file without records throw, so a caller that
    // gets a Table back knows its required columns exist. A row of the wrong width is reported and
    // left out, and reading goes on.
    Table t;
    t.file = feed.where(name);
    if (!feed.has(name)) throw DataError(t.file, 0, 0, msg(QStringLiteral("gtfs.noFile")).arg(name));
    const QByteArray bytes = feed.read(name);
    bool first = true;
    qint64 mismatched = 0;
    int lastMismatch = 0;
    CsvOptions options;
    options.encoding = encoding;
    // The first record that readCsv hands over is the header, whatever line it is on. It returns
    // early, so 'each' sees a Table whose header is already complete.
    readCsv(bytes, t.file, options, [&](const CsvRecord& r) {
        if (first) {
            first = false;
            for (const CsvField& f : r.fields)
                t.header.push_back(f.text.trimmed());
            for (const QString& col : required)
                if (t.column(col) < 0)
                    throw DataError(t.file, r.line, 0, msg(QStringLiteral("gtfs.noColumn")).arg(col, name));
            return;
        }
        // A row whose fields do not line up with the header cannot be read
        // safely: its values would land in the wrong columns or be dropped.
        if (r.fields.size() != t.header.size()) {
            // The first such row is said; the rest, one cause, in one line at the end.
            if (mismatched++ == 0)
                diags.error(t.file, r.line, 0,
                            msg(QStringLiteral("feed.rowFields")).arg(r.fields.size()).arg(t.header.size()));
            else
                lastMismatch = r.line;
            return;
        }
        each(t, r);
    });
    if (first) throw DataError(t.file, 0, 0, msg(QStringLiteral("gtfs.empty")));
    // One bad row has already been reported in full. With five of them, this line speaks of the
    // other 4 and gives the line of the last.
    if (mismatched > 1)
        diags.error(t.file, 0, 0,
                    msg(QStringLiteral("feed.moreRowFields"))
                        .arg(mismatched - 1)
                        .arg(lastMismatch)
                        .arg(t.header.size()));
    return t;
}

// A column that the header lacks reads as empty text, so callers treat an absent optional column
// and an empty cell alike.
QString field(const Table& t, const CsvRecord& r, const QString& name) {
    const int c = t.column(name);
    return c < 0 ? QString() : r.at(static_cast<size_t>(c)).trimmed();
}

// Turns the 0-based column into the 1-based one that messages use. A missing column gives -1 + 1 =
// 0, which a Diagnostic takes as the whole line.
int columnOf(const Table& t, const QString& name) {
    return t.column(name) + 1;
}

// ---------------------------------------------------------------- the feed's data

struct Stop {
    QString name, zone, parent;
    int line = 0;
};

struct Route {
    QString id, shortName, longName;
};

// direction stays -1 when the feed gives none. fileOrder is the trip's place among the accepted
// trips and settles ties in firstTrip.
struct Trip {
    QString id, route;
    int direction = -1;
    int line = 0;
    int fileOrder = 0;
};

struct StopTime {
    QString stop;
    int sequence = 0;
    // The time that trips are ordered by, in seconds, or -1 when it is not known. Unlike the two
    // fields below, it does not tell an empty time from an unreadable one.
    int departure = -1;
    // Each time on its own, for the ride: seconds, or NoTime / BadTime (whose
    // text is kept aside: a feed of a million rows must not keep a million texts).
    int arrivalAt = ImportedRoute::StopTiming::NoTime;
    int departureAt = ImportedRoute::StopTiming::NoTime;
    bool pickup = true;
    int line = 0;
};

struct Feeds {
    QHash<QString, Stop> stops;
    QString stopsFile;
    int stopNameColumn = 0;
    std::vector<Route> routes;
    std::vector<Trip> trips;
    QString tripsFile;
};

// Empty text, negative numbers and numbers too large for int give nullopt; 0 is accepted.
std::optional<int> parseSequence(const QString& text) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < 0) return std::nullopt;
    return v;
}

// Fills f.stops by stop_id. The first row with an id keeps it, and a repeat is reported with the
// line of that first row and left out. It has to run before the readings are read and the trip's
// stops are resolved, as both look stops up here.
void readStops(const Feed& feed, Encoding enc, Feeds& f, Diagnostics& diags) {
    const Table t = readTable(
        feed, QStringLiteral("stops.txt"), enc, {QStringLiteral("stop_id"), QStringLiteral("stop_name")},
        diags, [&](const Table& t, const CsvRecord& r) {
            const QString id = field(t, r, QStringLiteral("stop_id"));
            if (id.isEmpty()) {
                diags.error(t.file, r.line, columnOf(t, QStringLiteral("stop_id")),
                            msg(QStringLiteral("gtfs.noStopId")));
                return;
            }
            if (f.stops.contains(id)) {
                diags.error(t.file, r.line, columnOf(t, QStringLiteral("stop_id")),
                            msg(QStringLiteral("gtfs.stopTwice")).arg(id).arg(f.stops.value(id).line));
                return;
            }
            // The name is taken as it stands: spaces inside it are part of it.
            const int nc = t.column(QStringLiteral("stop_name"));
            // readTable has already thrown if stop_name is missing from the header, so nc is not
            // negative here. The other two columns are optional and may give empty text.
            f.stops.insert(id, Stop{r.at(static_cast<size_t>(nc)).trimmed(),
                                    field(t, r, QStringLiteral("zone_id")),
                                    field(t, r, QStringLiteral("parent_station")), r.line});
        });
    f.stopsFile = t.file;
    f.stopNameColumn = columnOf(t, QStringLiteral("stop_name"));
}

void readRoutes(const Feed& feed, Encoding enc, Feeds& f, Diagnostics& diags) {
    // The routes are kept in a vector in file order, so this set does the check for repeated ids.
    QSet<QString> seen;
    readTable(feed, QStringLiteral("routes.txt"), enc, {QStringLiteral("route_id")}, diags,
              [&](const Table& t, const CsvRecord& r) {
                  const QString id = field(t, r, QStringLiteral("route_id"));
                  if (id.isEmpty() || seen.contains(id)) {
                      diags.error(t.file, r.line, columnOf(t, QStringLiteral("route_id")),
                                  id.isEmpty() ? msg(QStringLiteral("gtfs.noRouteId"))
                                               : msg(QStringLiteral("gtfs.routeTwice")).arg(id));
                      return;
                  }
                  seen.insert(id);
                  f.routes.push_back({id, field(t, r, QStringLiteral("route_short_name")),
                                      field(t, r, QStringLiteral("route_long_name"))});
              });
}

void readTrips(const Feed& feed, Encoding enc, Feeds& f, Diagnostics& diags) {
    QSet<QString> seen;
    const Table t = readTable(
        feed, QStringLiteral("trips.txt"), enc, {QStringLiteral("route_id"), QStringLiteral("trip_id")},
        diags, [&](const Table& t, const CsvRecord& r) {
            Trip trip;
            trip.id = field(t, r, QStringLiteral("trip_id"));
            trip.route = field(t, r, QStringLiteral("route_id"));
            trip.line = r.line;
            trip.fileOrder = static_cast<int>(f.trips.size());
            if (trip.id.isEmpty() || seen.contains(trip.id)) {
                diags.error(t.file, r.line, columnOf(t, QStringLiteral("trip_id")),
                            trip.id.isEmpty() ? msg(QStringLiteral("gtfs.noTripId"))
                                              : msg(QStringLiteral("gtfs.tripTwice")).arg(trip.id));
                return;
            }
            const QString dir = field(t, r, QStringLiteral("direction_id"));
            // An empty direction is accepted and leaves -1, while any text other than 0 and 1
            // drops the trip with an error.
            if (dir == QLatin1String("0") || dir == QLatin1String("1"))
                trip.direction = dir.toInt();
            else if (!dir.isEmpty()) {
                diags.error(t.file, r.line, columnOf(t, QStringLiteral("direction_id")),
                            msg(QStringLiteral("gtfs.badDirection")).arg(dir));
                return;
            }
            // The id is marked as taken only after the row has passed its checks, so a later row
            // may still use the id of a row that was refused.
            seen.insert(trip.id);
            f.trips.push_back(trip);
        });
    f.tripsFile = t.file;
}

qint64 badTimeKey(int line, bool departure) {
    return qint64{line} * 2 + (departure ? 1 : 0);
}

// The stop times of the trips in 'wanted', by trip.
QHash<QString, std::vector<StopTime>> readStopTimes(const Feed& feed, Encoding enc,
                                                    const QSet<QString>& wanted, Diagnostics& diags,
                                                    QString* file, int* arrivalColumn = nullptr,
                                                    int* departureColumn = nullptr,
                                                    QHash<qint64, QString>* badTimes = nullptr) {
    QHash<QString, std::vector<StopTime>> byTrip;
    const Table t =
        readTable(feed, QStringLiteral("stop_times.txt"), enc,
                  {QStringLiteral("trip_id"), QStringLiteral("stop_id"), QStringLiteral("stop_sequence")},
                  diags, [&](const Table& t, const CsvRecord& r) {
                      const QString trip = field(t, r, QStringLiteral("trip_id"));
                      // Rows of other trips go before their fields are looked at, so a bad
                      // sequence there gives no finding and memory grows with the trips asked for
                      // rather than with the feed.
                      if (!wanted.contains(trip)) return;
                      StopTime st;
                      st.stop = field(t, r, QStringLiteral("stop_id"));
                      st.line = r.line;
                      const QString seq = field(t, r, QStringLiteral("stop_sequence"));
                      const std::optional<int> s = parseSequence(seq);
                      if (!s) {
                          diags.error(t.file, r.line, columnOf(t, QStringLiteral("stop_sequence")),
                                      msg(QStringLiteral("gtfs.badSequence")).arg(seq));
                          return;
                      }
                      st.sequence = *s;
                      const QString arrival = field(t, r, QStringLiteral("arrival_time"));
                      const QString departure = field(t, r, QStringLiteral("departure_time"));
                      // Gives seconds, or one of the two marks for an empty and an unreadable
                      // text; the unreadable text goes to badTimes when the caller passed one. The
                      // returns must agree on one type, hence the int{...} around the constants.
                      auto at = [&](const QString& text, bool isDeparture) {
                          if (text.isEmpty()) return int{ImportedRoute::StopTiming::NoTime};
                          if (const std::optional<int> v = parseTime(text)) return *v;
                          if (badTimes) badTimes->insert(badTimeKey(r.line, isDeparture), text);
                          return int{ImportedRoute::StopTiming::BadTime};
                      };
                      st.arrivalAt = at(arrival, false);
                      st.departureAt = at(departure, true);
                      // The arrival stands in when the departure cell is empty, but not when it
                      // holds text that fails to parse. Whatever is negative then becomes -1, the
                      // one value for an unknown time.
                      const int first = departure.isEmpty() ? st.arrivalAt : st.departureAt;
                      st.departure = first >= 0 ? first : -1;
                      // The value 1 means that no one can board. An empty cell or any other value
                      // counts as boarding.
                      st.pickup = field(t, r, QStringLiteral("pickup_type")) != QLatin1String("1");
                      byTrip[trip].push_back(st);
                  });
    // The rows of a trip need not stand in order in the file, so the sequence numbers decide. The
    // stable sort keeps equal numbers in file order and side by side, which is what importRoute
    // relies on when it compares neighbours to find repeats.
    for (auto it = byTrip.begin(); it != byTrip.end(); ++it)
        std::stable_sort(it->begin(), it->end(),
                         [](const StopTime& a, const StopTime& b) { return a.sequence < b.sequence; });
    if (file) *file = t.file;
    // Both columns come out as 0 when the header lacks them, since neither is required.
    if (arrivalColumn) *arrivalColumn = columnOf(t, QStringLiteral("arrival_time"));
    if (departureColumn) *departureColumn = columnOf(t, QStringLiteral("departure_time"));
    return byTrip;
}

// A stop_id that stops.txt does not have is shown as itself.
QString stopName(const Feeds& f, const QString& id) {
    return f.stops.contains(id) ? f.stops.value(id).name : id;
}

// ---------------------------------------------------------------- fares

struct Fare {
    // In whole yen, from 0 to 32767, as parsePrice allows.
    int price = 0;
    int line = 0;
};

// An empty route, origin or destination puts no condition on that part of the trip. line is kept
// for messages and to settle ties between equal prices.
struct Rule {
    QString fare, route, origin, destination;
    int line = 0;
};

// What the rules say for one pair of zones.
struct Resolution {
    std::optional<int> price; // by the conflict policy; nullopt when no rule applies
    // When rules of the same rank give different prices: the cheapest and the
    // dearest of them.
    const Rule* low = nullptr;
    // low and high are both set or both null, so testing one of them tells whether there is a
    // conflict. They point into FareRules::rules and are valid as long as that vector is left
    // alone.
    const Rule* high = nullptr;
};

// Works in three stages: readFares fills fares and rules, prepare sorts the rules that concern one
// route into indexes, and price answers from those. The indexes hold pointers into rules, so the
// vector must not change after prepare, and a copy made after it would still point into the
// original.
class FareRules {
  public:
    // True when the feed has both fare files.
    bool present = false;
    QString attributesFile, rulesFile;
    QHash<QString, Fare> fares;
    std::vector<Rule> rules;

    // Only the rules that can apply to 'route' are looked at from here on. A rule
    // that leaves origin_id or destination_id empty matches any zone there, also
    // a stop without a zone.
    void prepare(const QString& route, ConflictPolicy policy) {
        policy_ = policy;
        for (const Rule& r : rules) {
            if (!r.route.isEmpty() && r.route != route) continue;
            if (!fares.contains(r.fare)) continue; // reported when the rules were read
            ++applying_;
            if (!r.origin.isEmpty() || !r.destination.isEmpty()) namesZones_ = true;
            // A rule goes into one of four lists by the zones it names, so price looks at a few
            // lists and not at the whole rule set. The QChar(0) between the zones keeps the keys
            // apart: joined without it, "1" and "23" would give the same key as "12" and "3".
            if (!r.origin.isEmpty() && !r.destination.isEmpty())
                byPair_[r.origin + QChar(0) + r.destination].push_back(&r);
            else if (!r.origin.isEmpty())
                byOrigin_[r.origin].push_back(&r);
            else if (!r.destination.isEmpty())
                byDestination_[r.destination].push_back(&r);
            else
                anyZone_.push_back(&r);
        }
        // The rules that match every pair are resolved once, however many there are.
        anyZoneBest_ = best(anyZone_);
    }

    // Whether any rule of the route names a zone (only then does a stop need one).
    bool namesZones() const { return namesZones_; }
    // How many rules can apply to the route.
    int applying() const { return applying_; }

    // The price from zone 'origin' to zone 'destination': a rule that names
    // the route wins over one that does not; then the one that names more of
    // origin and destination.
    Resolution price(const QString& origin, const QString& destination) {
        const QString key = origin + QChar(0) + destination;
        // Stops share zones, so the same pair comes up again and again. A pair without a matching
        // rule is stored as well, and is not searched for twice. A stored result holds for the
        // route and policy given to prepare.
        const auto cached = cache_.constFind(key);
        if (cached != cache_.constEnd()) return *cached;
        std::vector<const Rule*> candidates;
        // A stop without a zone is not looked up in the lists that name a zone at its end. With an
        // empty origin, the rules that name just the destination and those that name no zone can
        // still match.
        if (!origin.isEmpty() && !destination.isEmpty()) {
            const auto& v = byPair_.value(key);
            candidates.insert(candidates.end(), v.begin(), v.end());
        }
        if (!origin.isEmpty()) {
            const auto& v = byOrigin_.value(origin);
            candidates.insert(candidates.end(), v.begin(), v.end());
        }
        if (!destination.isEmpty()) {
            const auto& v = byDestination_.value(destination);
            candidates.insert(candidates.end(), v.begin(), v.end());
        }
        candidates.insert(candidates.end(), anyZoneBest_.begin(), anyZoneBest_.end());
        // best cuts the candidates down to one rank and at most two rules, the cheapest and the
        // dearest.
        std::vector<const Rule*> top = best(candidates);
        Resolution r;
        if (!top.empty()) {
            r.low = r.high = top.front();
            for (const Rule* rule : top) {
                if (priceOf(rule) < priceOf(r.low)) r.low = rule;
                if (priceOf(rule) > priceOf(r.high)) r.high = rule;
            }
            // Under Refuse the lower price is returned too; the refusal itself comes from
            // importRoute, which reports the conflict as an error.
            r.price = priceOf(policy_ == ConflictPolicy::Highest ? r.high : r.low);
            // One common price is no conflict, so the two pointers are cleared and the caller sees
            // a plain result.
            if (priceOf(r.low) == priceOf(r.high)) r.low = r.high = nullptr;
        }
        cache_.insert(key, r);
        return r;
    }

    int priceOf(const Rule* r) const { return fares.value(r->fare).price; }

  private:
    // A route weighs 4, more than both zones together, so a rule with the route alone (4) beats
    // one with two zones and no route (2). Among rules with the route, two zones give 6, one gives
    // 5 and none 4. Origin alone and destination alone rank the same, and their prices may
    // therefore conflict.
    static int rank(const Rule* r) {
        return (r->route.isEmpty() ? 0 : 4) + (r->origin.isEmpty() ? 0 : 1) +
               (r->destination.isEmpty() ? 0 : 1);
    }
    // Of the rules of the highest rank among 'rules': the cheapest and the
    // dearest (the first in file order of each price), which is all a
    // resolution needs, however many rules tie.
    std::vector<const Rule*> best(const std::vector<const Rule*>& rules) const {
        int top = -1;
        for (const Rule* r : rules)
            top = std::max(top, rank(r));
        const Rule* low = nullptr;
        const Rule* high = nullptr;
        // At equal prices the smaller line comes first. The candidates are joined from several
        // lists, so without this rule the choice would depend on the order of joining and not on
        // the file.
        auto before = [&](const Rule* a, const Rule* b, bool lower) {
            const int pa = priceOf(a), pb = priceOf(b);
            if (pa != pb) return lower ? pa < pb : pa > pb;
            return a->line < b->line;
        };
        for (const Rule* r : rules)
            if (rank(r) == top) {
                if (!low || before(r, low, true)) low = r;
                if (!high || before(r, high, false)) high = r;
            }
        std::vector<const Rule*> out;
        // No rules give an empty result, and a rule that is both cheapest and dearest is listed
        // once.
        if (low) out.push_back(low);
        if (high && high != low) out.push_back(high);
        return out;
    }

    ConflictPolicy policy_ = ConflictPolicy::Refuse;
    bool namesZones_ = false;
    int applying_ = 0;
    QHash<QString, std::vector<const Rule*>> byPair_, byOrigin_, byDestination_;
    std::vector<const Rule*> anyZone_, anyZoneBest_;
    QHash<QString, Resolution> cache_;
};

std::optional<int> parsePrice(const QString& text) {
    // Yen have no fraction: "170" and "170.0" are 170; "170.5" is no fare.
    QString t = text.trimmed();
    // "170." passes as 170, since nothing but zeros may follow the point and nothing does. ".0"
    // leaves no digits in front and is refused below.
    const qsizetype dot = t.indexOf(u'.');
    if (dot >= 0) {
        for (qsizetype i = dot + 1; i < t.size(); ++i)
            if (t[i] != u'0') return std::nullopt;
        t.truncate(dot);
    }
    if (t.isEmpty()) return std::nullopt;
    // toLongLong would take a sign, so the digits are checked first and "-170" is refused here.
    for (QChar c : t)
        if (c < u'0' || c > u'9') return std::nullopt;
    bool ok = false;
    const long long v = t.toLongLong(&ok);
    // 32767 is the largest value of int16_t, the type importRoute casts the fares to when it fills
    // the rows.
    if (!ok || v > 32767) return std::nullopt;
    return static_cast<int>(v);
}

FareRules readFares(const Feed& feed, Encoding enc, Diagnostics& diags) {
    FareRules fr;
    const bool hasAttributes = feed.has(QStringLiteral("fare_attributes.txt"));
    const bool hasRules = feed.has(QStringLiteral("fare_rules.txt"));
    fr.attributesFile = feed.where(QStringLiteral("fare_attributes.txt"));
    fr.rulesFile = feed.where(QStringLiteral("fare_rules.txt"));
    // The prices come from one file and the zones from the other, so with either missing neither
    // is read and present stays false.
    if (!hasAttributes || !hasRules) return fr;
    fr.present = true;
    // The prices have to be read before the rules, because each rule's fare_id is checked against
    // them. A fare refused here for its price therefore also makes the rules that use it unknown.
    readTable(feed, QStringLiteral("fare_attributes.txt"), enc,
              {QStringLiteral("fare_id"), QStringLiteral("price")}, diags,
              [&](const Table& t, const CsvRecord& r) {
                  const QString id = field(t, r, QStringLiteral("fare_id"));
                  const QString price = field(t, r, QStringLiteral("price"));
                  const std::optional<int> p = parsePrice(price);
                  if (!p) {
                      diags.error(t.file, r.line, columnOf(t, QStringLiteral("price")),
                                  msg(QStringLiteral("gtfs.badPrice")).arg(price, id));
                      return;
                  }
                  if (fr.fares.contains(id)) {
                      diags.error(t.file, r.line, columnOf(t, QStringLiteral("fare_id")),
                                  msg(QStringLiteral("gtfs.fareTwice")).arg(id).arg(fr.fares.value(id).line));
                      return;
                  }
                  fr.fares.insert(id, Fare{*p, r.line});
              });
    readTable(feed, QStringLiteral("fare_rules.txt"), enc, {QStringLiteral("fare_id")}, diags,
              [&](const Table& t, const CsvRecord& r) {
                  Rule rule{field(t, r, QStringLiteral("fare_id")), field(t, r, QStringLiteral("route_id")),
                            field(t, r, QStringLiteral("origin_id")),
                            field(t, r, QStringLiteral("destination_id")), r.line};
                  // A rule that depends on the zones a trip passes through is not
                  // a fare between two stops: such rules are left out.
                  if (!field(t, r, QStringLiteral("contains_id")).isEmpty()) return;
                  if (!fr.fares.contains(rule.fare)) {
                      diags.error(t.file, r.line, columnOf(t, QStringLiteral("fare_id")),
                                  msg(QStringLiteral("gtfs.unknownFare")).arg(rule.fare));
                      return;
                  }
                  fr.rules.push_back(rule);
              });
    return fr;
}

// The kana readings (lang ja-Hrkt) of translations.txt, by the text they
// read: GTFS-JP's own layout (trans_id, lang, translation: the text itself is
// the key) or GTFS's (table_name, field_name, language, translation,
// record_id, field_value).
QHash<QString, QString> readReadings(const Feed& feed, const Feeds& f, Encoding enc, Diagnostics& diags) {
    // The key is the written text and not a stop, so stops of the same name share one reading. A
    // later row for the same text replaces an earlier one.
    QHash<QString, QString> out;
    if (!feed.has(QStringLiteral("translations.txt"))) return out;
    readTable(feed, QStringLiteral("translations.txt"), enc, {QStringLiteral("translation")}, diags,
              [&](const Table& t, const CsvRecord& r) {
                  const QString reading = field(t, r, QStringLiteral("translation"));
                  if (reading.isEmpty()) return;
                  // The trans_id column tells the two layouts apart, and does so for the file as a
                  // whole.
                  if (t.column(QStringLiteral("trans_id")) >= 0) {
                      // compare gives 0 on a match, so any other result means another language and
                      // skips the row.
                      if (field(t, r, QStringLiteral("lang"))
                              .compare(QLatin1String("ja-Hrkt"), Qt::CaseInsensitive))
                          return;
                      const QString written = field(t, r, QStringLiteral("trans_id"));
                      if (!written.isEmpty()) out.insert(written, reading);
                      return;
                  }
                  if (field(t, r, QStringLiteral("language"))
                          .compare(QLatin1String("ja-Hrkt"), Qt::CaseInsensitive) ||
                      field(t, r, QStringLiteral("table_name")) != QLatin1String("stops") ||
                      field(t, r, QStringLiteral("field_name")) != QLatin1String("stop_name"))
                      return;
                  // A row may name its stop by record_id instead of by text. The stop's name then
                  // becomes the key, which is why the stops must be read by now; an unknown id
                  // leaves the text empty and the row is dropped.
                  QString written = field(t, r, QStringLiteral("field_value"));
                  if (written.isEmpty()) {
                      const QString id = field(t, r, QStringLiteral("record_id"));
                      if (f.stops.contains(id)) written = f.stops.value(id).name;
                  }
                  if (!written.isEmpty()) out.insert(written, reading);
              });
    return out;
}

// The result points into f.trips, which must not grow while it is in use. Without a direction the
// route's trips of both directions are taken, and those that state none; with one, the trips that
// state none are left out.
std::vector<const Trip*> tripsOf(const Feeds& f, const QString& route, std::optional<int> direction) {
    std::vector<const Trip*> out;
    for (const Trip& t : f.trips)
        if (t.route == route && (!direction || t.direction == *direction)) out.push_back(&t);
    return out;
}

// Joins the candidates with their stop times and leaves the choice to firstTrip. The times must
// already be sorted by sequence, so that the front one is the first stop.
QString pickFirstTrip(const std::vector<const Trip*>& trips,
                      const QHash<QString, std::vector<StopTime>>& times) {
    std::vector<TripStart> starts;
    for (const Trip* t : trips) {
        // A trip without stop times enters with departure -1, so it is chosen only when no
        // candidate has a known time.
        const auto it = times.constFind(t->id);
        const int dep = it == times.constEnd() || it->empty() ? -1 : it->front().departure;
        starts.push_back({t->id, dep, t->fileOrder});
    }
    return firstTrip(starts);
}

} // namespace

// The largest .zip feed opened: four times the largest file read from one.
constexpr qint64 MaxFeedZipBytes = 4 * MaxFeedFileBytes;

std::unique_ptr<Feed> Feed::open(const QString& path) {
    const QFileInfo fi(path);
    if (fi.isDir()) {
        // A feed unpacked from a .zip often sits one folder down; that folder is
        // taken when it is the only one that holds stops.txt.
        QString sub;
        // The folder itself is tried first, then the folders directly inside it. When none has
        // stops.txt, sub stays empty and the missing file is reported once a table is read.
        if (!QFileInfo(QDir(path).filePath(QStringLiteral("stops.txt"))).isFile()) {
            QStringList found;
            for (const QString& d : QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
                if (QFileInfo(QDir(path).filePath(d + QStringLiteral("/stops.txt"))).isFile()) found << d;
            // With several feeds there is no rule to prefer one, so their folders are named and
            // the caller has to open one of them directly.
            if (found.size() > 1)
                throw DataError(
                    path, 0, 0,
                    msg(QStringLiteral("gtfs.severalFeeds")).arg(found.join(QStringLiteral(", "))));
            if (found.size() == 1) sub = found.front();
        }
        return std::make_unique<FolderFeed>(path, sub);
    }
    if (!fi.exists()) throw DataError(path, 0, 0, msg(QStringLiteral("gtfs.noSuchPath")));
    if (!fi.isFile()) throw DataError(path, 0, 0, msg(QStringLiteral("gtfs.notFeed")));
    // Opened the one safe way (what is opened must be a regular file of a
    // sane size), then handed to the zip reader, which owns it from here.
    platform::OutsideFile refused;
    // A negative descriptor means refusal, and the reason is in refused. A good one belongs to
    // this function until zip_fdopen takes it over.
    const int fd = platform::openOutsideFile(path, MaxFeedZipBytes, refused);
    if (fd < 0)
        throw DataError(path, 0, 0,
                        refused.refusal == platform::ReadRefusal::TooLarge
                            ? msg(QStringLiteral("gtfs.zipTooLarge")).arg(MaxFeedZipBytes)
                            : msg(QStringLiteral("gtfs.unreadableFeed")));
    int err = 0;
    zip_t* z = zip_fdopen(fd, ZIP_RDONLY, &err);
    // On failure zip_fdopen leaves the descriptor open, so it must be closed here or it would
    // leak. On success closing the archive closes it.
    if (!z) ::close(fd);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, err);
        const QString why = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        throw DataError(path, 0, 0, msg(QStringLiteral("gtfs.notZip")).arg(why));
    }
    return std::make_unique<ZipFeed>(path, z);
}

// Gives seconds from the start of the service day. GTFS lets hours run past 23 for a trip after
// midnight, so "25:10:00" is 25 * 3600 + 10 * 60 = 90600. Hours take one to three digits, minutes
// and seconds exactly two and at most 59: "8:05:00" is 29100, while "8:5:00" gives nullopt.
std::optional<int> parseTime(const QString& text) {
    const QStringList parts = text.trimmed().split(u':');
    if (parts.size() != 3) return std::nullopt;
    int v[3];
    for (int i = 0; i < 3; ++i) {
        const QString& p = parts[i];
        if (p.isEmpty() || p.size() > 3 || (i > 0 && p.size() != 2)) return std::nullopt;
        for (QChar c : p)
            if (c < u'0' || c > u'9') return std::nullopt;
        v[i] = p.toInt();
    }
    if (v[1] > 59 || v[2] > 59) return std::nullopt;
    return v[0] * 3600 + v[1] * 60 + v[2];
}

// Picks the earliest known departure and, between equal ones, the trip that stands first in the
// file. An empty list gives an empty id.
QString firstTrip(const std::vector<TripStart>& trips) {
    const TripStart* best = nullptr;
    for (const TripStart& t : trips) {
        if (!best) {
            best = &t;
            continue;
        }
        // A known time beats an unknown one whatever its value. With departures -1, 30000 and
        // 28800, the second trip replaces the first and the third replaces the second.
        const bool known = t.departure >= 0, bestKnown = best->departure >= 0;
        if (known != bestKnown) {
            if (known) best = &t;
            continue;
        }
        // Two trips without a time both carry -1, so the second half of the test decides between
        // them by file order.
        if ((known && t.departure < best->departure) ||
            (t.departure == best->departure && t.fileOrder < best->fileOrder))
            best = &t;
    }
    return best ? best->trip : QString();
}

// Summarises the whole feed, so the stop times of every accepted trip are read and kept at once.
// The readers run in the same order as in importRoute, and the first trip is chosen by the same
// function.
std::vector<ListedRoute> listRoutes(const Feed& feed, Encoding encoding, Diagnostics& diags) {
    Feeds f;
    readStops(feed, encoding, f, diags);
    readRoutes(feed, encoding, f, diags);
    readTrips(feed, encoding, f, diags);
    QSet<QString> all;
    for (const Trip& t : f.trips)
        all.insert(t.id);
    const auto times = readStopTimes(feed, encoding, all, diags, nullptr);

    std::vector<ListedRoute> out;
    for (const Route& r : f.routes) {
        ListedRoute lr{r.id, r.shortName, r.longName, {}};
        // The map keeps the directions sorted, so trips that state none (-1) come ahead of 0 and
        // 1.
        std::map<int, std::vector<const Trip*>> byDirection;
        for (const Trip& t : f.trips)
            if (t.route == r.id) byDirection[t.direction].push_back(&t);
        for (const auto& [dir, trips] : byDirection) {
            ListedDirection d;
            d.direction = dir;
            d.trips = static_cast<int>(trips.size());
            d.firstTrip = pickFirstTrip(trips, times);
            // -1 stands for no trip counted yet. Starting from 0 would leave the minimum at 0 for
            // good.
            d.minStops = -1;
            for (const Trip* t : trips) {
                const int n = static_cast<int>(times.value(t->id).size());
                d.minStops = d.minStops < 0 ? n : std::min(d.minStops, n);
                d.maxStops = std::max(d.maxStops, n);
            }
            for (const Trip* t : trips) {
                // A trip without stop times stays in the list with departure -1, 0 stops and empty
                // end names.
                const std::vector<StopTime> ts = times.value(t->id);
                ListedTrip lt{
                    t->id, ts.empty() ? -1 : ts.front().departure, static_cast<int>(ts.size()), {}, {}};
                if (!ts.empty()) {
                    lt.from = stopName(f, ts.front().stop);
                    lt.to = stopName(f, ts.back().stop);
                }
                d.tripList.push_back(lt);
            }
            // The order firstTrip() picks by: the earliest known departure first.
            std::stable_sort(d.tripList.begin(), d.tripList.end(),
                             [](const ListedTrip& a, const ListedTrip& b) {
                                 // When just one time is unknown, the trip with the known time
                                 // goes first. A plain comparison would put -1 at the head of the
                                 // list.
                                 if ((a.departure < 0) != (b.departure < 0)) return b.departure < 0;
                                 return a.departure < b.departure;
                             });
            // The direction's own stop count and end names are those of its first trip, while
            // minStops and maxStops span its trips.
            const std::vector<StopTime> st = times.value(d.firstTrip);
            d.stops = static_cast<int>(st.size());
            if (!st.empty()) {
                d.from = stopName(f, st.front().stop);
                d.to = stopName(f, st.back().stop);
            }
            lr.directions.push_back(d);
        }
        out.push_back(lr);
    }
    return out;
}

// Some errors end the work with the result partly filled, and others let it go on so that more
// findings come out of one run. A filled result is therefore no sign of success: the caller has to
// look at diags for errors.
ImportedRoute importRoute(const Feed& feed, const ImportOptions& options, Diagnostics& diags) {
    ImportedRoute out;
    Feeds f;
    readStops(feed, options.encoding, f, diags);
    readRoutes(feed, options.encoding, f, diags);
    readTrips(feed, options.encoding, f, diags);
    out.stopsFile = f.stopsFile;

    const auto route =
        std::find_if(f.routes.begin(), f.routes.end(), [&](const Route& r) { return r.id == options.route; });
    if (route == f.routes.end()) {
        diags.error(feed.where(QStringLiteral("routes.txt")), 0, 0,
                    msg(QStringLiteral("gtfs.noRoute")).arg(options.route));
        return out;
    }
    // These are pointers into f.trips, which does not change from here on.
    const std::vector<const Trip*> candidates = tripsOf(f, options.route, options.direction);
    QSet<QString> wanted;
    for (const Trip* t : candidates)
        wanted.insert(t->id);
    // A trip given by name must exist and must also belong to the route and direction asked for.
    // The two cases are told apart, so that the message can say which route the trip really
    // belongs to.
    if (!options.trip.isEmpty()) {
        const auto trip =
            std::find_if(f.trips.begin(), f.trips.end(), [&](const Trip& t) { return t.id == options.trip; });
        if (trip == f.trips.end()) {
            diags.error(f.tripsFile, 0, 0, msg(QStringLiteral("gtfs.noTrip")).arg(options.trip));
            return out;
        }
        if (!wanted.contains(options.trip)) {
            diags.error(
                f.tripsFile, trip->line, 0,
                msg(QStringLiteral("gtfs.otherRoute"))
                    .arg(trip->id, trip->route)
                    .arg(trip->direction >= 0 ? msg(QStringLiteral("gtfs.ofDirection")).arg(trip->direction)
                                              : QString())
                    .arg(options.route)
                    .arg(options.direction ? msg(QStringLiteral("gtfs.ofDirection")).arg(*options.direction)
                                           : QString()));
            return out;
        }
    }
    // Tested after the named trip, so that a trip of another route gets its own message even when
    // this route has no trips.
    if (candidates.empty()) {
        diags.error(f.tripsFile, 0, 0,
                    msg(QStringLiteral("gtfs.noTrips"))
                        .arg(options.route)
                        .arg(options.direction
                                 ? msg(QStringLiteral("gtfs.inDirection")).arg(*options.direction)
                                 : QString()));
        return out;
    }

    QString stopTimesFile;
    QHash<qint64, QString> badTimes;
    // The stop times of the candidates are all read, because the choice of the first trip depends
    // on their departures.
    const auto times = readStopTimes(feed, options.encoding, wanted, diags, &stopTimesFile,
                                     &out.arrivalColumn, &out.departureColumn, &badTimes);
    out.stopTimesFile = stopTimesFile;
    out.trip = options.trip.isEmpty() ? pickFirstTrip(candidates, times) : options.trip;
    // A trip without stop times gives an empty list here, and n is then 0.
    const std::vector<StopTime> stops = times.value(out.trip);
    const int n = static_cast<int>(stops.size());

    // The trip's stops.
    for (int i = 1; i < n; ++i)
        if (stops[static_cast<size_t>(i)].sequence == stops[static_cast<size_t>(i - 1)].sequence)
            diags.error(stopTimesFile, stops[static_cast<size_t>(i)].line, 0,
                        msg(QStringLiteral("gtfs.sequenceTwice"))
                            .arg(out.trip)
                            .arg(stops[static_cast<size_t>(i)].sequence)
                            .arg(stops[static_cast<size_t>(i - 1)].line));
    if (n < MinStops || n > MaxStops) {
        diags.error(stopTimesFile, 0, 0,
                    msg(QStringLiteral("gtfs.stopCount")).arg(out.trip).arg(n).arg(MinStops).arg(MaxStops));
        return out;
    }
    // stop, zone and stops run in parallel, by position in the trip. An unknown stop leaves a null
    // pointer in stop, so the function returns after the loop, when the unknown stops have been
    // reported together and before a pointer is followed.
    std::vector<const Stop*> stop(static_cast<size_t>(n), nullptr);
    std::vector<QString> zone(static_cast<size_t>(n));
    bool stopsKnown = true;
    for (int i = 0; i < n; ++i) {
        const StopTime& st = stops[static_cast<size_t>(i)];
        const auto it = f.stops.constFind(st.stop);
        if (it == f.stops.constEnd()) {
            diags.error(stopTimesFile, st.line, 0, msg(QStringLiteral("gtfs.unknownStop")).arg(st.stop));
            stopsKnown = false;
            continue;
        }
        // Points into f.stops, so the hash must not be changed after this.
        stop[static_cast<size_t>(i)] = &*it;
        // The parent is asked one level up and no further. When neither has a zone, z stays empty
        // and only rules that leave this end open can match.
        QString z = it->zone;
        // A stop pole without a zone of its own takes its station's.
        if (z.isEmpty() && !it->parent.isEmpty() && f.stops.contains(it->parent))
            z = f.stops.value(it->parent).zone;
        zone[static_cast<size_t>(i)] = z;
        out.stopLines.push_back(it->line);
        // The two texts are empty unless the time was unreadable, because only those times were
        // stored in badTimes.
        out.timings.push_back({st.arrivalAt, st.departureAt, badTimes.value(badTimeKey(st.line, false)),
                               badTimes.value(badTimeKey(st.line, true)), st.line});
    }
    if (!stopsKnown) return out;

    FareRules fares = readFares(feed, options.encoding, diags);
    // Must come before applying and price, which read what prepare builds.
    fares.prepare(options.route, options.conflicts);
    // One finding with two weights: a warning when missing fares are allowed, otherwise an error.
    // When allowed, the gap becomes 0 through the value_or(0) calls that fill the rows.
    auto missing = [&](const QString& file, int line, const QString& message) {
        if (options.allowMissing)
            diags.warning(file, line, 0, message + msg(QStringLiteral("gtfs.writtenAs0")));
        else
            diags.error(file, line, 0, message + msg(QStringLiteral("gtfs.allowMissingHint")));
    };
    if (!fares.present)
        missing(feed.where(QStringLiteral("fare_rules.txt")), 0, msg(QStringLiteral("gtfs.noFares")));
    // No rule for the route at all is one finding, not one per zone.
    const bool noRule = fares.present && fares.applying() == 0;
    if (noRule) missing(fares.rulesFile, 0, msg(QStringLiteral("gtfs.noRule")).arg(options.route));
    // Lets the loops below index by int without a cast at each use. It returns a reference, so it
    // can stand on the left of an assignment; it does not check the range.
    auto at = [](auto& v, int i) -> auto& {
        return v[static_cast<size_t>(i)];
    };
    auto label = [&](int i) {
        return msg(QStringLiteral("gtfs.stopOfTrip")).arg(at(stop, i)->name).arg(i + 1);
    };
    // Where a loop route comes back to a zone after others: rules by zone cannot
    // tell the visits apart. Neighbouring stops in one zone are one visit.
    auto revisit = [&](const QString& z) -> QString {
        // Collects the stops where a run of zone z begins. For zones A, A, B, A and z = A these
        // are 0 and 3, and the message names stops 1 and 4. Fewer than two runs give an empty
        // text.
        std::vector<int> starts;
        for (int i = 0; i < n; ++i)
            if (at(zone, i) == z && (i == 0 || at(zone, i - 1) != z)) starts.push_back(i);
        if (starts.size() < 2) return QString();
        return msg(QStringLiteral("gtfs.revisit")).arg(z).arg(starts[0] + 1).arg(starts[1] + 1);
    };

    // fare[j][k]: from stop j to a later stop k. Findings that repeat over many
    // pairs are gathered and said once per cause.
    struct Gathered {
        // Counts how many pairs of stops share the cause; the message gives this number and the
        // first pair as its example.
        int pairs = 0;
        int from = 0, to = 0; // the first pair
        // Filled for conflicts and left null for missing fares.
        const Rule* low = nullptr;
        const Rule* high = nullptr;
    };
    std::map<QString, Gathered> noFare;    // by origin zone (empty: the stop has none)
    std::map<QString, Gathered> conflicts; // by the two fare_ids
    // The maps sort by key, so these lists remember in which order the causes were met, and the
    // messages follow the order of the stops.
    std::vector<QString> noFareOrder, conflictOrder;
    // An n by n table in which only cells with k > j are filled. An empty cell means that the feed
    // gives no fare for the pair, which is not the same as a fare of 0.
    std::vector<std::vector<std::optional<int>>> fare(
        static_cast<size_t>(n), std::vector<std::optional<int>>(static_cast<size_t>(n)));
    if (fares.present && !noRule)
        for (int j = 0; j < n; ++j)
            for (int k = j + 1; k < n; ++k) {
                // The zones and not the stops decide the price, so two stops of one zone get the
                // same answer here.
                const Resolution r = fares.price(at(zone, j), at(zone, k));
                at(fare, j)[static_cast<size_t>(k)] = r.price;
                if (!r.price) {
                    // By the stop without a zone when there is one, else by the origin zone.
                    const int bare = at(zone, j).isEmpty() ? j : at(zone, k).isEmpty() ? k : -1;
                    // The "\1" in front keeps a stop_id apart from a zone with the same text, so
                    // the two kinds of cause do not fall together under one key.
                    const QString key = bare >= 0 ? QStringLiteral("\1") + at(stops, bare).stop : at(zone, j);
                    // try_emplace leaves an existing entry alone, so from and to stay those of the
                    // first pair. The count starts at 0 because the increment below takes in the
                    // first pair too.
                    auto [it, added] = noFare.try_emplace(key, Gathered{0, j, k, nullptr, nullptr});
                    if (added) noFareOrder.push_back(key);
                    ++it->second.pairs;
                } else if (r.low) {
                    // The two fare_ids form the key, so many pairs of zones that disagree between
                    // the same two fares give one message.
                    const QString key = r.low->fare + QChar(0) + r.high->fare;
                    auto [it, added] = conflicts.try_emplace(key, Gathered{0, j, k, r.low, r.high});
                    if (added) conflictOrder.push_back(key);
                    ++it->second.pairs;
                }
            }
    for (const QString& key : noFareOrder) {
        const Gathered& g = noFare.at(key);
        const int j = g.from, k = g.to;
        const QString pairs = g.pairs == 1 ? msg(QStringLiteral("gtfs.onePair"))
                                           : msg(QStringLiteral("gtfs.pairs")).arg(g.pairs);
        const QString have =
            g.pairs == 1 ? msg(QStringLiteral("gtfs.has")) : msg(QStringLiteral("gtfs.have"));
        // The same choice as when the pair was gathered, so it finds the stop from which the key
        // was made.
        const int bare = at(zone, j).isEmpty() ? j : at(zone, k).isEmpty() ? k : -1;
        if (bare >= 0) {
            // A stop needs a zone only because some rule of the route names zones.
            missing(f.stopsFile, at(stop, bare)->line,
                    msg(QStringLiteral("gtfs.noZone"))
                        .arg(at(stops, bare).stop, at(stop, bare)->name)
                        .arg(bare + 1)
                        .arg(pairs, have, label(j), label(k)));
        } else {
            missing(fares.rulesFile, 0,
                    msg(QStringLiteral("gtfs.noFare"))
                        .arg(pairs, at(zone, j), have, options.route, at(zone, k), label(j), label(k)));
        }
    }
    for (const QString& key : conflictOrder) {
        const Gathered& g = conflicts.at(key);
        const int j = g.from, k = g.to;
        // Offers a loop as the reason for the conflict. The origin's zone is tried first, and the
        // destination's only if it is another one, since the same zone would give the same empty
        // answer.
        QString why = revisit(at(zone, j));
        if (why.isEmpty() && at(zone, k) != at(zone, j)) why = revisit(at(zone, k));
        const QString text = msg(QStringLiteral("gtfs.conflict"))
                                 .arg(g.low->line)
                                 .arg(fares.priceOf(g.low))
                                 .arg(g.high->line)
                                 .arg(fares.priceOf(g.high))
                                 .arg(g.pairs)
                                 .arg(g.pairs == 1 ? QString() : msg(QStringLiteral("plural.s")))
                                 .arg(label(j), at(zone, j), label(k), at(zone, k), why);
        // The finding points at the line of the rule whose price was taken, or at the dearer one
        // when the conflict is refused. The price itself was already chosen by FareRules::price.
        switch (options.conflicts) {
        case ConflictPolicy::Refuse:
            diags.error(fares.rulesFile, g.high->line, 0, text + msg(QStringLiteral("gtfs.conflictRefused")));
            break;
        case ConflictPolicy::Lowest:
            diags.warning(fares.rulesFile, g.low->line, 0, text + msg(QStringLiteral("gtfs.tookLower")));
            break;
        case ConflictPolicy::Highest:
            diags.warning(fares.rulesFile, g.high->line, 0, text + msg(QStringLiteral("gtfs.tookHigher")));
            break;
        }
    }

    // Ticket numbers.
    std::vector<int> ticket(static_cast<size_t>(n), 0);
    // The entry at index 0 is a filler, so that a ticket's number is its own index and the number
    // of tickets is the size less one.
    std::vector<int> firstStopOf{-1}; // ticket c -> its first stop (-1: no stop issues it)
    if (options.tickets == TicketScheme::PerStop) {
        // The stop numbered n issues ticket n; a stop without boarding issues none.
        int last = -1;
        // The loop stops short of the last stop, because no fare leads on from there. last stays
        // -1 when no stop allows boarding, and no ticket is then issued.
        for (int j = 0; j + 1 < n; ++j)
            if (at(stops, j).pickup) last = j;
        // last counts from 0, so last + 1 is the highest ticket number: last = 29 gives ticket 30
        // and passes, last = 30 gives 31 and is refused.
        if (last + 1 > 30) {
            diags.error(f.stopsFile, at(stop, last)->line, 0,
                        msg(QStringLiteral("gtfs.perStopTooMany")).arg(label(last)));
            return out;
        }
        for (int j = 0; j <= last; ++j) {
            // A stop without boarding still takes up an entry, which keeps the numbers in step
            // with the stops. With boarding at stops 1 and 3 but not at 2, firstStopOf becomes -1,
            // 0, -1, 2 and the stops get tickets 1, 0 and 3.
            firstStopOf.push_back(at(stops, j).pickup ? j : -1);
            if (at(stops, j).pickup) at(ticket, j) = j + 1;
        }
    } else {
        // A boarding stop shares its predecessor's when both have the same fare
        // to every stop after them.
        for (int j = 0; j + 1 < n; ++j) {
            if (!at(stops, j).pickup) continue;
            // Only the stop directly before can be shared with, and it must have a ticket itself.
            // A stop without boarding in between therefore starts a new ticket.
            bool share = j > 0 && at(ticket, j - 1) > 0;
            // A fare the feed does not give is not known to be the same as another.
            for (int k = j + 1; share && k < n; ++k) {
                // The comparison starts at the stop after j, because the predecessor's fare to j
                // has no counterpart. If stops 1 and 2 both pay 200 to stop 3 and 250 to stop 4,
                // stop 2 shares ticket 1; if stop 2 pays 240 to stop 4, it gets ticket 2.
                const std::optional<int>& a = at(fare, j - 1)[static_cast<size_t>(k)];
                const std::optional<int>& b = at(fare, j)[static_cast<size_t>(k)];
                share = a && b && *a == *b;
            }
            if (share) {
                at(ticket, j) = at(ticket, j - 1);
            } else {
                firstStopOf.push_back(j);
                at(ticket, j) = static_cast<int>(firstStopOf.size()) - 1;
            }
        }
    }
    out.tickets = static_cast<int>(firstStopOf.size()) - 1;
    if (out.tickets > 30) {
        // Index 31 is the first ticket over the limit, and it exists because more than 30 tickets
        // plus the filler make at least 32 entries. The PerStop scheme has returned before this
        // with its own message, so the entry is a real stop and not -1.
        const int j = firstStopOf[31];
        diags.error(f.stopsFile, at(stop, j)->line, 0,
                    msg(QStringLiteral("gtfs.tooManyTickets")).arg(out.trip).arg(out.tickets).arg(label(j)));
        return out;
    }
    // Section s fills the cells from s up, so it works when every passenger
    // boarding from stop s on holds a ticket of s or more.
    for (int s = 1; s <= std::min(30, n - 1); ++s) {
        // Stops without a ticket do not count against a section. With tickets 1, 1, 2 at stops 1
        // to 3, section 1 works, section 2 fails on the ticket 1 of stop 2, and section 3 fails
        // because stop 3 holds ticket 2.
        bool ok = true;
        for (int j = s - 1; ok && j + 1 < n; ++j)
            if (at(ticket, j) > 0 && at(ticket, j) < s) ok = false;
        if (ok) out.sections.push_back(s);
    }

    // At the stop that issues a ticket, its cell shows the fare within the
    // stop's own zone when the feed has one (the fare a passenger boarding
    // there pays at the least), else 0.
    std::vector<std::optional<int>> own(static_cast<size_t>(n));
    // Asked with the same zone at both ends. Without fare files the entry stays empty, and the
    // rows below write it as 0.
    for (int j = 0; j < n; ++j)
        if (fares.present) at(own, j) = fares.price(at(zone, j), at(zone, j)).price;

    for (int i = 0; i < n; ++i) {
        model::FareRow row;
        row.Name = options.fullWidth ? toFullWidth(stop[static_cast<size_t>(i)]->name)
                                     : stop[static_cast<size_t>(i)]->name;
        row.TicketNumber = static_cast<int16_t>(ticket[static_cast<size_t>(i)]);
        for (int c = 1; c <= out.tickets; ++c) {
            // A shared ticket is priced from the first stop that issues it, which is enough
            // because sharing needed equal fares to the stops after. A number that no stop issues
            // gives -1, and its column is left as it is.
            const int from = firstStopOf[static_cast<size_t>(c)];
            if (from < 0) continue;
            // Column c - 1 belongs to ticket c. For a ticket first issued at stop 2, the row of
            // stop 1 is not touched, the row of stop 2 gets the own-zone fare and the row of stop
            // 3 the fare from 2 to 3. The casts lose nothing, because parsePrice stops at 32767.
            if (from < i)
                row.Data[static_cast<size_t>(c - 1)] =
                    static_cast<int16_t>(fare[static_cast<size_t>(from)][static_cast<size_t>(i)].value_or(0));
            else if (from == i)
                row.Data[static_cast<size_t>(c - 1)] =
                    static_cast<int16_t>(own[static_cast<size_t>(i)].value_or(0));
        }
        // The name is checked as it will be written, after any widening, while the finding points
        // at the stop's line in stops.txt.
        checkStopName(row.Name, f.stopsFile, stop[static_cast<size_t>(i)]->line, f.stopNameColumn, diags);
        out.rows.push_back(row);
    }

    // The readings of whatever text of the feed's translations occurs in the
    // route's names (a whole name, or a part such as 「番のりば」), sorted by that text.
    // Readings are a help, not the route: a translations.txt the tool cannot
    // use gives warnings and no readings, and the fare file is written all the same.
    QHash<QString, QString> readings;
    {
        Diagnostics local;
        try {
            // The findings are gathered apart so that errors can be lowered to warnings before
            // they reach diags, where they would count as errors of the import. If the reader
            // throws, the assignment does not happen and readings stays empty, even when some rows
            // had been read.
            readings = readReadings(feed, f, options.encoding, local);
        } catch (const DataError& e) {
            local.add(e.diagnostic());
        }
        for (Diagnostic d : local.items()) {
            if (d.kind == Diagnostic::Error) {
                d.kind = Diagnostic::Warning;
                d.message += msg(QStringLiteral("gtfs.readingsUnused"));
            }
            diags.add(std::move(d));
        }
    }
    // A QHash has no fixed order, so the keys are sorted to give the same output from run to run.
    QStringList keys = readings.keys();
    keys.sort();
    for (const QString& written : keys) {
        // The text has to be widened just as the row names were, or contains would not find it.
        // The reading is still looked up by the text as the feed wrote it.
        const QString w = options.fullWidth ? toFullWidth(written) : written;
        if (std::any_of(out.rows.begin(), out.rows.end(),
                        [&](const model::FareRow& r) { return r.Name.contains(w); }))
            out.readings.emplace_back(w, readings.value(written));
    }
    return out;
}

} // namespace routetools::gtfs

namespace routetools::gtfs {

// Joins runs of consecutive numbers: 1, 2, 3, 5, 7, 8 gives "1-3, 5, 7-8". The numbers are
// expected in rising order, since a run grows only while the next one is exactly 1 higher. An
// empty list gives empty text. The for has no step of its own because i jumps past the run at the
// end of the body.
QString ranges(const std::vector<int>& numbers) {
    QStringList parts;
    for (size_t i = 0; i < numbers.size();) {
        size_t k = i;
        while (k + 1 < numbers.size() && numbers[k + 1] == numbers[k] + 1)
            ++k;
        parts << (k == i ? QString::number(numbers[i])
                         : QStringLiteral("%1-%2").arg(numbers[i]).arg(numbers[k]));
        i = k + 1;
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace routetools::gtfs
