#include "platform/Files.h"

#include "platform/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

bool FileExists(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo fi(path);
    return fi.exists() && fi.isFile();
}

QByteArray readRegularFile(const QString& path, qint64 maxBytes) {
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists()) {
        if (!fi.absoluteDir().exists()) throw RuntimeError(err::PathNotFound);
        throw RuntimeError(err::FileNotFound);
    }
    // A pipe would block until somebody writes to it and a device may never
    // end: only a plain file (or a link to one) is read.
    if (!fi.isFile()) throw RuntimeError(err::PathFileAccess);
    if (fi.size() > maxBytes) throw RuntimeError(err::PathFileAccess);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw RuntimeError(err::PathFileAccess);
    // Never more than the limit, even when the file grows while it is read.
    QByteArray bytes = f.read(maxBytes + 1);
    f.close();
    if (bytes.size() > maxBytes) throw RuntimeError(err::PathFileAccess);
    return bytes;
}

QString settingsFolder(const QString& executableDir) {
    const QFileInfo exe(executableDir);
    if (!executableDir.isEmpty() && exe.isDir() && exe.isWritable()) return executableDir;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (config.isEmpty()) return executableDir;
    QDir().mkpath(config);
    return config;
}

} // namespace platform
