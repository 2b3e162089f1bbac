#pragma once
// hy3tool's readings: what the voice will say for an announcement, so an
// author can hear it in the mind before riding. The text goes through the
// program's own speech engine (numbers, counters, bus phrases, the
// dictionary), with a route's readings file first when one is given.
#include <QCommandLineOption>
#include <QString>
#include <QStringList>

namespace readingtool {

// --readings FILE: a readings file (表記,よみ) read before the voice's own rules.
const QCommandLineOption& readingsOption();

// hy3tool reading "TEXT" [--readings FILE]: prints the katakana reading of
// each argument, one a line. Returns the exit status.
int readingCommand(const QStringList& texts, const QString& readingsFile);

// After check-announcements: prints every announcement of the file as
// LINE<TAB>TEXT<TAB>READING. Returns the exit status (1 when the readings
// file or the announcement file cannot be used).
int printAnnouncementReadings(const QString& announcementFile, const QString& readingsFile);

} // namespace readingtool
