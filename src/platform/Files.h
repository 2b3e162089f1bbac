#pragma once
// Reading outside files the same way everywhere: what counts as an existing
// file, and reading one whole with the numbered failures the handlers report.
#include <QByteArray>
#include <QString>

namespace platform {

// True for an existing regular file (a folder, a device or a missing name is not one).
bool FileExists(const QString& path);

// Reads the regular file at path whole and closes it at once. A missing file is
// failure 53 (76 when its folder is missing too); a folder, a device, a pipe or a
// file that cannot be opened is 75. A file larger than maxBytes is 75 as well,
// without reading it: no valid file of its kind is that large, and reading a huge
// or endless one would freeze the program or exhaust its memory.
QByteArray readRegularFile(const QString& path, qint64 maxBytes);

// The folder of the program's own files (the settings file and its
// companions): the executable's folder when the program may write there (a
// copy kept in a folder of its own, as the settings have always lived), and
// otherwise the user's configuration folder, made when missing, since an
// installed program's folder is not its user's to write and every change
// would be lost at each quit.
QString settingsFolder(const QString& executableDir);

} // namespace platform
