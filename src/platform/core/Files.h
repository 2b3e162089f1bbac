#pragma once
// Reading outside files the same way everywhere: what counts as an existing
// file, and reading one with the numbered failures the handlers report.
//
// Every file the program and its tools take from outside (fare, settings,
// announcement, plugin, picture, sound, trip, view, voice, CSV, GTFS) is read
// through readOutsideFile or openOutsideFile: the name is opened without
// waiting (a pipe with no writer would block for ever), what was opened is
// looked at (not the name before it, which may change in between), only a
// regular file is read, and never more than the size its kind can have.
#include <QByteArray>
#include <QString>

namespace platform {

// True for an existing regular file (a folder, a device or a missing name is not one).
bool FileExists(const QString& path);

// Why an outside file was not read.
enum class ReadRefusal {
    None,
    Missing,    // no such file (a link that leads nowhere included)
    NoFolder,   // its folder is missing too
    NotAFile,   // a folder, a pipe, a device, a socket
    TooLarge,   // larger than maxBytes (read or not)
    CannotOpen, // the file is there but may not be opened
    CannotRead, // reading it failed part way
};

struct OutsideFile {
    QByteArray bytes;
    ReadRefusal refusal = ReadRefusal::None;
    // The file's size as opened (when refused as too large, its declared size).
    qint64 size = 0;
    // The system's own words for a file that could not be opened or read.
    QString why;
    bool ok() const { return refusal == ReadRefusal::None; }
};

// How long reading one outside file may wait for its bytes in all: a regular
// file never waits, but a kernel pseudo-file that looks like one could keep
// the program waiting for ever. Past it the file is refused as unreadable.
constexpr int ReadTimeoutMs = 1000;

// Reads the outside file at 'path': whole, or only its first 'headBytes' when
// that is 0 or more (a header check). A file larger than maxBytes is refused
// without reading it, also one that grows past it while it is read.
OutsideFile readOutsideFile(const QString& path, qint64 maxBytes, qint64 headBytes = -1);

// Opens the outside file at 'path' for a library that reads it itself (a
// .zip): the same checks as readOutsideFile, and an open descriptor that the
// caller owns, or -1 with the refusal in 'refused'.
int openOutsideFile(const QString& path, qint64 maxBytes, OutsideFile& refused);

// A short Japanese reason for a refusal, for the message that names the file.
QString refusalText(const OutsideFile& file, qint64 maxBytes);

// Reads the regular file at path whole and closes it at once. A missing file is
// failure 53 (76 when its folder is missing too); a folder, a device, a pipe or a
// file that cannot be opened is 75. A file larger than maxBytes is 75 as well,
// without reading it: no valid file of its kind is that large, and reading a huge
// or endless one would freeze the program or exhaust its memory.
QByteArray readRegularFile(const QString& path, qint64 maxBytes);

// The folder of the program's own files (the settings file and its
// companions): the executable's folder when the program may write there or
// when the settings file already lies there (a copy kept in a folder of its
// own, as the settings have always lived), and otherwise the user's
// configuration folder, made when missing, since an installed program's
// folder is not its user's to write and every change would be lost at each
// quit. The program asks once, at start, and keeps the answer for the run.
QString settingsFolder(const QString& executableDir, const QString& baseName = QString());

} // namespace platform
