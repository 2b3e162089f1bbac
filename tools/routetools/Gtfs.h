#pragma once
// A route from a feed in the Japanese standard bus data format (GTFS-JP): a
// folder or a .zip of stops.txt, routes.txt, trips.txt, stop_times.txt,
// fare_attributes.txt and fare_rules.txt.
//
// The rows of the fare file are the stops of one trip in stop_sequence order,
// named by stop_name. Each stop where passengers board gets a ticket number;
// consecutive boarding stops whose fares to every later stop are the same share
// one (the fare zones of a real unit). The last stop, and a stop without pickup
// (pickup_type 1), issue no ticket and keep ticket number 0. Data column c of
// row i is the fare from the stops holding ticket c to stop i, 0 while ticket c
// has not been issued yet; at the stop that issues ticket c, the fare within
// that stop's zone (0 when the feed has none).
#include "Diagnostics.h"
#include "Text.h"
#include "model/Hy3Format.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace routetools::gtfs {

// The files of a feed, from a folder or a .zip: at its top, or inside the one
// folder of it that holds stops.txt.
class Feed {
  public:
    // Throws DataError when 'path' is neither a folder nor a readable .zip.
    static std::unique_ptr<Feed> open(const QString& path);
    virtual ~Feed() = default;
    virtual bool has(const QString& name) const = 0;
    // The file whole; throws DataError when it is missing, unreadable or too large.
    virtual QByteArray read(const QString& name) const = 0;
    // How messages name a file of the feed: "feed/stops.txt", "feed.zip/stops.txt".
    virtual QString where(const QString& name) const = 0;
    // The folder inside the folder or .zip where the files were found; empty when at its top.
    virtual QString subfolder() const = 0;
};

// Largest file of a feed that is read (stop_times.txt of a large operator is
// some hundreds of megabytes).
constexpr qint64 MaxFeedFileBytes = 1LL << 30;

struct ListedTrip {
    QString id;
    int departure = -1; // its first departure in seconds of the service day; -1 unknown
    int stops = 0;
    QString from, to; // its first and last stop names
};

struct ListedDirection {
    int direction = -1; // -1: the trips have no direction_id
    int trips = 0;
    QString firstTrip;              // the trip an import takes by default
    int stops = 0;                  // its stops
    int minStops = 0, maxStops = 0; // over all trips of this direction
    QString from, to;               // its first and last stop names
    // Every trip of this direction by first departure (unknown last, file
    // order breaking ties), so a person can pick one by its time.
    std::vector<ListedTrip> tripList;
};

struct ListedRoute {
    QString id, shortName, longName;
    std::vector<ListedDirection> directions; // in direction order
};

// The routes of the feed in routes.txt order. Throws DataError for a file that
// cannot be read; other findings go to diags.
std::vector<ListedRoute> listRoutes(const Feed& feed, Encoding encoding, Diagnostics& diags);

// What to do when two fare rules of the same rank give a zone pair different prices.
enum class ConflictPolicy { Refuse, Lowest, Highest };

// How stops get ticket numbers. Shared: neighbouring boarding stops with the
// same fares onwards share one (fewest tickets; the route can start only from
// some sections). PerStop: the stop numbered n issues ticket n, as the unit's
// own data does (every section up to 30 works; at most 30 boarding stops).
enum class TicketScheme { Shared, PerStop };

struct ImportOptions {
    QString route;
    std::optional<int> direction;
    QString trip; // empty: the route's first trip (in that direction)
    // Missing fares and stops without a zone give warnings and fares of 0
    // instead of errors.
    bool allowMissing = false;
    ConflictPolicy conflicts = ConflictPolicy::Refuse;
    TicketScheme tickets = TicketScheme::Shared;
    // Half-width letters, digits and signs in stop names become full-width.
    bool fullWidth = false;
    Encoding encoding = Encoding::Auto;
};

struct ImportedRoute {
    std::vector<model::FareRow> rows;
    QString trip;
    int tickets = 0;
    // The sections (区間) the route can be reset to with every fare cell of the
    // trip's passengers filled: section s works when no stop from s on issues a
    // ticket below s.
    std::vector<int> sections;
    // The stops' readings in kana from translations.txt (表記, よみ), for the
    // names of this route; empty when the feed gives none.
    std::vector<std::pair<QString, QString>> readings;
    // For messages about the rows: where each stop is defined.
    QString stopsFile;
    std::vector<int> stopLines;
    // The trip's times at each row's stop in seconds of the service day
    // (25:10:00 is 90600), and the line of stop_times.txt each stands on, for
    // the ride (Ride.h). NoTime where the feed leaves a time empty (it gives
    // times at its timepoints only); BadTime where it is no time, its text then
    // in arrivalText / departureText.
    struct StopTiming {
        static constexpr int NoTime = -1;
        static constexpr int BadTime = -2;
        int arrival = NoTime, departure = NoTime;
        QString arrivalText, departureText;
        int line = 0;
    };
    std::vector<StopTiming> timings;
    QString stopTimesFile;
    int arrivalColumn = 0, departureColumn = 0; // 1-based; 0 when the file has no such column
};

// Builds the fare file's rows. Errors (an unknown route or trip, a trip of
// fewer than 2 or more than 301 stops, more than 30 ticket numbers, a missing
// fare or zone without allowMissing, a fare outside 16 bits, a stop name code
// page 932 cannot hold) go to diags; the rows are only to be written when
// there is none. Throws DataError for a file that cannot be read.
ImportedRoute importRoute(const Feed& feed, const ImportOptions& options, Diagnostics& diags);

// The earliest trip among 'trips' by its first departure, as HH:MM:SS seconds
// (-1 unknown, taken last); file order breaks ties. Exposed for the tests.
struct TripStart {
    QString trip;
    int departure = -1;
    int fileOrder = 0;
};
QString firstTrip(const std::vector<TripStart>& trips);

// "7:05:00" and "25:10:00" (after midnight of the service day) in seconds; nullopt when not a time.
std::optional<int> parseTime(const QString& text);

// "1-5, 7, 9-12" for messages.
QString ranges(const std::vector<int>& numbers);

} // namespace routetools::gtfs
