#pragma once
// A route's announcement file (route number + "tp.csv") made from templates:
// one announcement as the bus leaves its first stop, one 「次は」 for every
// stop after it (the last one in its own words), one on arrival at the
// terminal. Every 「次は」 line carries step flag 1, so 送り on it moves the
// display to the stop it names, and the file walks the route's stops exactly.
//
// The templates are a small UTF-8 text file a person edits by hand
// ("発車 = このバスは、{terminal}行きです。", docs/announcement-templates.md);
// a built-in Japanese set stands in for a missing or damaged one.
#include "Diagnostics.h"
#include "Readings.h"
#include "model/Hy3Format.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace routetools {

// The kinds of announcement, in the order a trip plays them.
enum class AnnouncementKind {
    Departure, // 発車: at the first stop, before the bus leaves (no step)
    Next,      // 次: the next stop, for every stop but the last (steps the display)
    Last,      // 次が終点: the next stop is the terminal (steps the display)
    Arrival,   // 終点: at the terminal (no step)
};
constexpr int AnnouncementKindCount = 4;
constexpr std::array<AnnouncementKind, AnnouncementKindCount> AllAnnouncementKinds = {
    AnnouncementKind::Departure, AnnouncementKind::Next, AnnouncementKind::Last, AnnouncementKind::Arrival};

// The key of a kind in the templates file: 「発車」「次」「次が終点」「終点」.
QString announcementKindKey(AnnouncementKind kind);
// The kind of a key: the file's Japanese key, or departure, next, last,
// arrival (for the command line); nullopt for anything else.
std::optional<AnnouncementKind> announcementKindFromKey(const QString& key);

struct AnnouncementTemplate {
    // The text with placeholders: {name} the stop the announcement is about,
    // {next} the stop after it, {terminal} the trip's last stop, {first} its
    // first stop, {route} the route number; {{ and }} are a brace. Empty: the
    // announcement is left out (allowed for 発車 and 終点 only).
    QString text;
    // The chime before it: 0 none, 1..3 the pre-announcement sound 4..6
    // (the file's sound flag).
    int chime = 0;
    friend bool operator==(const AnnouncementTemplate&, const AnnouncementTemplate&) = default;
};

struct AnnouncementTemplates {
    std::array<AnnouncementTemplate, AnnouncementKindCount> kinds;

    AnnouncementTemplate& operator[](AnnouncementKind k) { return kinds[static_cast<size_t>(k)]; }
    const AnnouncementTemplate& operator[](AnnouncementKind k) const { return kinds[static_cast<size_t>(k)]; }

    // The built-in set, in the words of a Japanese route bus.
    static AnnouncementTemplates defaults();
    friend bool operator==(const AnnouncementTemplates&, const AnnouncementTemplates&) = default;
};

// What is wrong with one template's text for its kind (an unknown
// placeholder, a lone brace, a 次 without {name}, an empty text where one is
// needed, a character code page 932 cannot hold); nullopt when it is usable.
// The same check the file's reader makes, for an edit field.
std::optional<QString> templateProblem(AnnouncementKind kind, const QString& text);

// The values the placeholders take.
struct TemplateValues {
    QString name, next, terminal, first, route;
};
// The text with its placeholders filled (a usable template assumed; an
// unknown placeholder stays as it is written).
QString fillTemplate(const QString& text, const TemplateValues& values);

// ---------------------------------------------------------------- the templates file

struct TemplatesLoad {
    AnnouncementTemplates templates;
    // What was wrong with the file, each naming its line; a line that could not
    // be used left its kind at the built-in template.
    Diagnostics diags;
    bool usedDefaults = false; // some or all templates are the built-in ones because of a fault
    bool created = false;      // there was no file, and the built-in set was written to it
};

// The largest templates file that is read (a few hundred bytes is usual).
constexpr qint64 MaxTemplatesFileBytes = 64 * 1024;

// Reads a templates file's bytes ('file' names it in the messages). Never fails
// and never gives an error (the announcements can always be made): bytes that
// are not UTF-8 give the built-in set with a warning; a line that
// cannot be used gives a warning and its kind keeps the built-in template;
// a kind the file does not mention keeps it too (a note).
TemplatesLoad parseTemplates(const QByteArray& bytes, const QString& file);

// Reads the user's templates file. A missing file gets the built-in set
// written to it (created); a file that cannot be read or is damaged falls back
// as parseTemplates says, and is left exactly as it is: it is the user's.
// Never throws; a failure to write the first file is a warning. An empty path
// gives the built-in set and writes nothing.
TemplatesLoad loadTemplates(const QString& path);

// The file's text for a set: UTF-8, LF, comments explaining the keys and the
// placeholders, then one line a template and one a chime.
QByteArray templatesFileBytes(const AnnouncementTemplates& templates);

// Writes the set to 'path' whole or not at all. Throws DataError naming 'path'
// (also for a text with a line break or a chime outside 0..3, which the file
// cannot hold; other problems are kept as written, for the user to correct).
void saveTemplates(const QString& path, const AnnouncementTemplates& templates);

// The user's templates file in the announcement folder: "<folder>/announce-templates.txt";
// empty when no folder is set.
QString templatesPath(const QString& announceFolder);

// ---------------------------------------------------------------- the announcement file

struct AnnouncementLine {
    AnnouncementKind kind = AnnouncementKind::Next;
    int stop = 0; // the stop (1-based row) the display shows once this line is reached
    QString text; // as spoken
    int16_t stepFlag = 0;
    int16_t soundFlag = 0;
    friend bool operator==(const AnnouncementLine&, const AnnouncementLine&) = default;
};

struct AnnouncementOptions {
    int section = 1;       // the stop the trip starts at (区間), 1-based
    QString route;         // the route number for {route}; may be empty
    QString source;        // the fare file's name, for messages about its stops
    QString templatesFile; // the templates file's name, for messages about a template
};

struct MadeAnnouncements {
    // Line by line, for a preview; filled as far as possible also when there are errors.
    std::vector<AnnouncementLine> lines;
    // The file's bytes (code page 932, CR LF, the text quoted where it must be);
    // empty when diags has errors.
    QByteArray bytes;
    // Errors (a route without a stop after the section, a name or a text code
    // page 932 cannot hold, a name with a line break) and warnings (a stop
    // without a name).
    Diagnostics diags;
};

// The announcements of the trip from 'section' to the route's last stop.
MadeAnnouncements makeAnnouncements(const std::vector<model::FareRow>& rows,
                                    const AnnouncementTemplates& templates,
                                    const AnnouncementOptions& options = {});

// One line of the file for a text and its flags, without the line end: the
// text in double quotes (and its quotes doubled) when it holds a comma, a
// quote or blanks at either end. nullopt when code page 932 cannot hold it
// ('bad' then receives the first such character).
std::optional<QByteArray> announcementFileLine(const QString& text, int stepFlag, int soundFlag,
                                               char32_t* bad = nullptr);

// "12" → "12tp.csv".
QString announcementFileName(const QString& route);
// The file the program reads for the route: "<folder>/12tp.csv", either
// separator at the folder's end working the same; just the name for an empty folder.
QString announcementPath(const QString& announceFolder, const QString& route);
// The route number of a fare file: "dir/12.hy3" → "12".
QString routeOfFareFile(const QString& hy3Path);

// Writes the announcement file and, when 'readings' is given, the readings
// file (routetools::readingsCsv) as one: both are written out in full beside
// their places first, then put in place. When the readings file cannot be
// put in place, the announcement file that was there before is put back (or
// the new one removed). Throws DataError naming the file that failed and
// saying what became of the other; nothing is changed before every byte is
// written. Without 'readings' the readings file is not touched.
void writeAnnouncementFiles(const QString& announcementPath, const QByteArray& announcementBytes,
                            const QString& readingsFile = {}, const std::optional<Readings>& readings = {});

} // namespace routetools
