#pragma once
// The trip file: a recorded run of operator actions, one action a line, each
// with its time since the recording started. Plain UTF-8 text, meant to be read
// and edited by hand; docs/trip-file.md describes it for users.
//
//   # comment (a line of its own, or after an action)
//   00:04.250  forward
//   1:02:03.5  reset 12 3
//
// Reading refuses a file whole, with the number of the first line that cannot
// be played, so nothing of a damaged file is ever played.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace model {

// One operator action, as the console's controls raise it.
struct TripAction {
    enum class Kind {
        Reset,        // route and section as entered, then リセット
        Key,          // a keypad key: 0..9, KeyRoute (系統), KeySection (区間)
        RouteDigit,   // a route digit list set: position 0..4 from the left, digit
        SectionDigit, // a section digit list set: position 0..2, digit
        Forward,      // データ送り
        Back,         // データ戻し
        Clear,        // 表示消去 pressed down
        Release,      // 表示消去 let up
        LateNight,    // 深夜料金 on (value 1) or off (0)
        Backlight,    // OFF, ON1, ON2: value 0, 1, 2
        AnnounceNext, // the announcement group's 送り
        AnnounceBack, // 戻し
        AnnounceStop, // ■
    };
    static constexpr int KeyRoute = 10;
    static constexpr int KeySection = 11;
    static constexpr int RouteDigits = 5;
    static constexpr int SectionDigits = 3;

    Kind kind = Kind::Forward;
    // Reset: the route and section texts as the entry gave them (digits only,
    // possibly empty).
    QString route, section;
    // Key: the key's index. Digit lists: the list's position.
    int index = 0;
    // Digit lists: the digit. LateNight: 0/1. Backlight: 0..2.
    int value = 0;

    static TripAction reset(const QString& route, const QString& section);
    static TripAction key(int index);
    static TripAction routeDigit(int position, int digit);
    static TripAction sectionDigit(int position, int digit);
    static TripAction simple(Kind kind);
    static TripAction lateNight(bool on);
    static TripAction backlight(int state);

    friend bool operator==(const TripAction&, const TripAction&) = default;
};

struct TripEntry {
    // Milliseconds since the recording started.
    int64_t atMs = 0;
    TripAction action;
    // Where the entry stands in the file it was read from (1-based); 0 for an
    // entry not read from a file.
    int line = 0;
};

struct Trip {
    std::vector<TripEntry> entries;
    // The time of the last entry, or 0.
    int64_t lengthMs() const { return entries.empty() ? 0 : entries.back().atMs; }
};

// A trip file that cannot be played. line is the file's line (1-based), or 0
// when the refusal is about the file as a whole.
class TripRefused : public std::runtime_error {
  public:
    TripRefused(int line, QString reason);
    int line() const { return line_; }
    const QString& reason() const { return reason_; }

  private:
    int line_;
    QString reason_;
};

// The largest trip file read: far beyond any day's driving, small enough to
// hold in memory.
constexpr qsizetype MaxTripFileBytes = 16 * 1024 * 1024;
// Times run up to 99:59:59.999.
constexpr int64_t MaxTripTimeMs = 100LL * 3600 * 1000 - 1;

// "mm:ss.mmm", or "h:mm:ss.mmm" from an hour on.
QString formatTripTime(int64_t ms);
// "m:ss", "h:mm:ss", each with an optional fraction of one to three digits
// after a point; minutes and seconds below 60 where a larger unit precedes
// them. Empty when the text is no such time.
std::optional<int64_t> parseTripTime(QStringView text);

// The action's words as a line carries them after the time ("reset 12 3").
QString actionText(const TripAction& action);
// One line of the file, without its line break.
QString tripLine(const TripEntry& entry);

// Reads a trip file's bytes. Throws TripRefused for the first line that is not
// a comment, a blank line or a valid action with a valid time, for a time
// earlier than the line before, for a file that is not UTF-8, too large, or
// holds no action at all.
Trip parseTrip(const QByteArray& bytes);

// Refuses the trip at the first reset whose route has no fare data, as the
// predicate (given the route's text as entered) says.
void checkTripRoutes(const Trip& trip, const std::function<bool(const QString& route)>& routeExists);

} // namespace model
