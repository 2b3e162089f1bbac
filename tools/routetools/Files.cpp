#include "Files.h"

#include "Diagnostics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace routetools {

QByteArray readInput(const QString& path, qint64 maxBytes) {
    const QFileInfo fi(path);
    if (!fi.exists()) {
        if (!fi.absoluteDir().exists()) throw DataError(path, 0, 0, QStringLiteral("no such folder"));
        throw DataError(path, 0, 0, QStringLiteral("no such file"));
    }
    if (fi.isDir()) throw DataError(path, 0, 0, QStringLiteral("this is a folder, not a file"));
    // A pipe would wait for a writer and a device may never end.
    if (!fi.isFile()) throw DataError(path, 0, 0, QStringLiteral("not a regular file"));
    if (fi.size() > maxBytes)
        throw DataError(path, 0, 0,
                        QStringLiteral("%1 bytes: larger than any file of this kind (at most %2)")
                            .arg(fi.size())
                            .arg(maxBytes));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DataError(path, 0, 0, QStringLiteral("cannot be read: %1").arg(f.errorString()));
    QByteArray bytes = f.read(maxBytes + 1);
    if (f.error() != QFileDevice::NoError)
        throw DataError(path, 0, 0, QStringLiteral("cannot be read: %1").arg(f.errorString()));
    if (bytes.size() > maxBytes)
        throw DataError(path, 0, 0,
                        QStringLiteral("larger than any file of this kind (at most %1 bytes)").arg(maxBytes));
    return bytes;
}

void writeOutput(const QString& path, const QByteArray& bytes) {
    const QFileInfo fi(path);
    if (!fi.absoluteDir().exists())
        throw DataError(path, 0, 0, QStringLiteral("no such folder to write into"));
    if (fi.isDir())
        throw DataError(path, 0, 0, QStringLiteral("a folder has this name; nothing was written"));
    QSaveFile file(path);
    // Unbuffered, so that a write cut short (a full disk) shows in its byte
    // count: a buffered QSaveFile may report success for a final flush that failed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw DataError(path, 0, 0, QStringLiteral("cannot be written: %1").arg(file.errorString()));
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            const QString why = file.errorString();
            file.cancelWriting();
            throw DataError(path, 0, 0,
                            QStringLiteral("could not be written whole (%1; is the disk full?); nothing was "
                                           "changed")
                                .arg(why));
        }
        done += n;
    }
    if (!file.commit())
        throw DataError(
            path, 0, 0,
            QStringLiteral("could not be put in place: %1; nothing was changed").arg(file.errorString()));
}

} // namespace routetools
