#include "platform/core/Files.h"

#include "platform/core/RuntimeError.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool FileExists(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo fi(path);
    return fi.exists() && fi.isFile();
}

namespace {

ReadRefusal missingOr(const QString& path) {
    return QFileInfo(path).absoluteDir().exists() ? ReadRefusal::Missing : ReadRefusal::NoFolder;
}

} // namespace

namespace {

// Opened without waiting, and checked for what was opened. A descriptor that
// keepNonBlocking leaves non-blocking never waits on a read either: a file
// that only looks regular (a kernel pseudo-file such as /proc/kmsg) answers
// "try again" instead of holding the program.
int openChecked(const QString& path, qint64 maxBytes, OutsideFile& refused, bool keepNonBlocking) {
    refused = OutsideFile{};
    if (path.isEmpty()) {
        refused.refusal = ReadRefusal::Missing;
        return -1;
    }
    // Without waiting: a pipe opens at once here instead of waiting for a
    // writer, and is then refused for what it is.
    int fd = -1;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int e = errno;
        switch (e) {
        case ENOENT:
        case ENOTDIR:
            refused.refusal = missingOr(path);
            break;
        case ENXIO: // a socket, or a device with nothing behind it
        case ENODEV:
        case ELOOP:
            refused.refusal = ReadRefusal::NotAFile;
            break;
        default:
            refused.refusal = ReadRefusal::CannotOpen;
            break;
        }
        refused.why = QString::fromLocal8Bit(std::strerror(e));
        return -1;
    }
    // What was opened is what counts, not what the name showed before.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        refused.refusal = ReadRefusal::NotAFile;
        return -1;
    }
    refused.size = static_cast<qint64>(st.st_size);
    if (refused.size > maxBytes) {
        ::close(fd);
        refused.refusal = ReadRefusal::TooLarge;
        return -1;
    }
    if (!keepNonBlocking) {
        // For a library that reads for itself: blocking, as it expects of a file.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    return fd;
}

} // namespace

int openOutsideFile(const QString& path, qint64 maxBytes, OutsideFile& refused) {
    return openChecked(path, maxBytes, refused, false);
}

OutsideFile readOutsideFile(const QString& path, qint64 maxBytes, qint64 headBytes) {
    OutsideFile file;
    const int fd = openChecked(path, maxBytes, file, true);
    if (fd < 0) return file;
    const QDeadlineTimer deadline(ReadTimeoutMs);
    // Never more than the limit (and one byte to tell), even when the file
    // grows while it is read.
    const qint64 want = headBytes >= 0                                  ? std::min(headBytes, maxBytes)
                        : maxBytes < std::numeric_limits<qint64>::max() ? maxBytes + 1
                                                                        : maxBytes;
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(std::min<qint64>(want, file.size + 1)));
    qint64 got = 0;
    while (got < want) {
        if (got == bytes.size()) bytes.resize(static_cast<qsizetype>(std::min<qint64>(want, got * 2 + 4096)));
        const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && !deadline.hasExpired()) {
            // Only a file that is not what it looks like has nothing to give now.
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
            continue;
        }
        if (n < 0) {
            file.refusal = ReadRefusal::CannotRead;
            file.why = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            return file;
        }
        if (n == 0) break;
        got += n;
    }
    ::close(fd);
    bytes.resize(static_cast<qsizetype>(got));
    if (headBytes < 0 && got > maxBytes) {
        file.refusal = ReadRefusal::TooLarge;
        file.size = got;
        return file;
    }
    file.bytes = std::move(bytes);
    return file;
}

QString refusalText(const OutsideFile& file, qint64 maxBytes) {
    switch (file.refusal) {
    case ReadRefusal::None:
        return {};
    case ReadRefusal::Missing:
        return QStringLiteral("ファイルが見つかりません");
    case ReadRefusal::NoFolder:
        return QStringLiteral("フォルダーが見つかりません");
    case ReadRefusal::NotAFile:
        return QStringLiteral("普通のファイルではありません（フォルダー、パイプ、装置など）");
    case ReadRefusal::TooLarge:
        return maxBytes >= 1024 * 1024
                   ? QStringLiteral("ファイルが大きすぎます（%1 MB まで）").arg(maxBytes / (1024 * 1024))
                   : QStringLiteral("ファイルが大きすぎます（%1 KB まで）").arg(maxBytes / 1024);
    case ReadRefusal::CannotOpen:
        return QStringLiteral("ファイルを開けません（%1）").arg(file.why);
    case ReadRefusal::CannotRead:
        return QStringLiteral("ファイルを読めません（%1）").arg(file.why);
    }
    return {};
}

QByteArray readRegularFile(const QString& path, qint64 maxBytes) {
    OutsideFile file = readOutsideFile(path, maxBytes);
    switch (file.refusal) {
    case ReadRefusal::None:
        return std::move(file.bytes);
    case ReadRefusal::Missing:
        throw RuntimeError(err::FileNotFound);
    case ReadRefusal::NoFolder:
        throw RuntimeError(err::PathNotFound);
    default:
        throw RuntimeError(err::PathFileAccess);
    }
}

QString settingsFolder(const QString& executableDir, const QString& baseName) {
    const QFileInfo exe(executableDir);
    if (!executableDir.isEmpty() && exe.isDir() && exe.isWritable()) return executableDir;
    // A settings file beside the program is the user's: it is read there, and
    // a quit that cannot write there says so rather than saving elsewhere.
    if (!executableDir.isEmpty() && !baseName.isEmpty() &&
        QFileInfo::exists(QDir(executableDir).filePath(baseName + QStringLiteral(".in4"))))
        return executableDir;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (config.isEmpty()) return executableDir;
    QDir().mkpath(config);
    return config;
}

} // namespace platform
