#include "Files.h"

#include "Diagnostics.h"
#include "Messages.h"
#include "platform/core/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace routetools {

QByteArray readInput(const QString& path, qint64 maxBytes) {
    // The program's one reader: a pipe or a device is refused without
    // waiting on it, and no more than maxBytes is ever read.
    platform::OutsideFile f = platform::readOutsideFile(path, maxBytes);
    switch (f.refusal) {
    case platform::ReadRefusal::None:
        return std::move(f.bytes);
    case platform::ReadRefusal::NoFolder:
        throw DataError(path, 0, 0, msg(QStringLiteral("file.noFolder")));
    case platform::ReadRefusal::Missing:
        throw DataError(path, 0, 0, msg(QStringLiteral("file.noFile")));
    case platform::ReadRefusal::NotAFile:
        if (QFileInfo(path).isDir()) throw DataError(path, 0, 0, msg(QStringLiteral("file.isFolder")));
        throw DataError(path, 0, 0, msg(QStringLiteral("file.notRegular")));
    case platform::ReadRefusal::TooLarge:
        throw DataError(path, 0, 0, msg(QStringLiteral("file.tooLarge")).arg(f.size).arg(maxBytes));
    case platform::ReadRefusal::CannotOpen:
    case platform::ReadRefusal::CannotRead:
        break;
    }
    throw DataError(path, 0, 0, msg(QStringLiteral("file.cannotRead")).arg(f.why));
}

void writeOutput(const QString& path, const QByteArray& bytes) {
    const QFileInfo fi(path);
    if (!fi.absoluteDir().exists()) throw DataError(path, 0, 0, msg(QStringLiteral("file.noFolderToWrite")));
    if (fi.isDir()) throw DataError(path, 0, 0, msg(QStringLiteral("file.folderInTheWay")));
    QSaveFile file(path);
    // Unbuffered, so that a write cut short (a full disk) shows in its byte
    // count: a buffered QSaveFile may report success for a final flush that failed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw DataError(path, 0, 0, msg(QStringLiteral("file.cannotWrite")).arg(file.errorString()));
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            const QString why = file.errorString();
            file.cancelWriting();
            throw DataError(path, 0, 0, msg(QStringLiteral("file.partlyWritten")).arg(why));
        }
        done += n;
    }
    if (!file.commit())
        throw DataError(path, 0, 0, msg(QStringLiteral("file.notReplaced")).arg(file.errorString()));
}

void writeOutputs(const std::vector<std::pair<QString, QByteArray>>& files) {
    // What can be seen before anything is written is checked for all of them first.
    for (const auto& [path, bytes] : files) {
        const QFileInfo fi(path);
        if (!fi.absoluteDir().exists())
            throw DataError(path, 0, 0, msg(QStringLiteral("file.noFolderToWrite")));
        if (fi.isDir()) throw DataError(path, 0, 0, msg(QStringLiteral("file.folderInTheWay")));
    }
    struct Before {
        QString path;
        bool existed = false;
        QByteArray bytes;
    };
    std::vector<Before> written;
    for (const auto& [path, bytes] : files) {
        Before before{path, QFileInfo(path).isFile(), {}};
        if (before.existed) {
            QFile old(path);
            if (!old.open(QIODevice::ReadOnly))
                throw DataError(path, 0, 0, msg(QStringLiteral("file.cannotRead")).arg(old.errorString()));
            before.bytes = old.readAll();
        }
        try {
            writeOutput(path, bytes);
        } catch (const DataError&) {
            for (const Before& b : written) {
                if (!b.existed) {
                    QFile::remove(b.path);
                    continue;
                }
                try {
                    writeOutput(b.path, b.bytes);
                } catch (const DataError&) {
                    // The failure that matters is the one thrown on.
                }
            }
            throw;
        }
        written.push_back(std::move(before));
    }
}

} // namespace routetools
