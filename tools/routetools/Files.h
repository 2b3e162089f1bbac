#pragma once
// Input read whole, output written whole or not at all: a failed run never
// leaves a half-written or empty output file, and a file that was there before
// stays as it was.
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace routetools {

// Reads a regular file whole. A missing file, a folder, a pipe or a device, an
// unreadable file and a file larger than maxBytes throw DataError naming it.
QByteArray readInput(const QString& path, qint64 maxBytes);

// Writes 'bytes' to a new file beside 'path' that replaces it only once every
// byte is on disk. Throws DataError naming 'path' (a missing folder, a folder in
// its place, no permission, a full disk); 'path' is then untouched.
void writeOutput(const QString& path, const QByteArray& bytes);

// Writes several files that belong together (a fare file and its ride), each
// as writeOutput does, all or none: when one cannot be written, the ones
// written before it get back what they held, or are removed when they were
// not there. Throws the DataError of the file that failed.
void writeOutputs(const std::vector<std::pair<QString, QByteArray>>& files);

} // namespace routetools
