// The one reader of outside files against what may stand in a file's place:
// a pipe nobody writes to, an endless device, a folder, a link that leads
// nowhere, a huge file that takes no room on the disk. Each is refused at
// once (a pipe would otherwise wait for ever, the device fill the memory),
// and a plain file, or a link to one, is read.
#include "platform/core/Files.h"
#include "platform/core/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::ReadRefusal;

constexpr qint64 kLimit = 1024 * 1024;

struct Place {
    const char* what;
    QString path;
    ReadRefusal refusal;
    int errorNumber; // what readRegularFile throws, 0 for none
};

class OutsideFile : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString fifo = dir.filePath(QStringLiteral("pipe"));
        ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        ASSERT_TRUE(QDir().mkdir(dir.filePath(QStringLiteral("folder"))));
        ASSERT_TRUE(
            QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("dangling"))));
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero-link"))));
        ASSERT_TRUE(QFile::link(fifo, dir.filePath(QStringLiteral("pipe-link"))));
        // Far larger than the limit, and no room taken on the disk.
        QFile sparse(dir.filePath(QStringLiteral("sparse")));
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        ASSERT_TRUE(sparse.resize(64LL * 1024 * 1024 * 1024));
        sparse.close();
        QFile plain(dir.filePath(QStringLiteral("plain")));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.write("scale=2\n");
        plain.close();
        ASSERT_TRUE(
            QFile::link(dir.filePath(QStringLiteral("plain")), dir.filePath(QStringLiteral("plain-link"))));
    }
    std::vector<Place> places() const {
        return {
            {"a pipe nobody writes to", dir.filePath(QStringLiteral("pipe")), ReadRefusal::NotAFile, 75},
            {"a link to a pipe", dir.filePath(QStringLiteral("pipe-link")), ReadRefusal::NotAFile, 75},
            {"/dev/zero", QStringLiteral("/dev/zero"), ReadRefusal::NotAFile, 75},
            {"a link to /dev/zero", dir.filePath(QStringLiteral("zero-link")), ReadRefusal::NotAFile, 75},
            {"a folder", dir.filePath(QStringLiteral("folder")), ReadRefusal::NotAFile, 75},
            {"a link that leads nowhere", dir.filePath(QStringLiteral("dangling")), ReadRefusal::Missing, 53},
            {"a sparse file of 64 GB", dir.filePath(QStringLiteral("sparse")), ReadRefusal::TooLarge, 75},
            {"no such file", dir.filePath(QStringLiteral("none")), ReadRefusal::Missing, 53},
            {"no such folder", dir.filePath(QStringLiteral("none/file")), ReadRefusal::NoFolder, 76},
            {"no name", QString(), ReadRefusal::Missing, 53},
            {"a plain file", dir.filePath(QStringLiteral("plain")), ReadRefusal::None, 0},
            {"a link to a plain file", dir.filePath(QStringLiteral("plain-link")), ReadRefusal::None, 0},
        };
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(OutsideFile, OnlyAPlainFileOfASaneSizeIsReadAndNothingWaits) {
    for (const Place& p : places()) {
        SCOPED_TRACE(p.what);
        const platform::OutsideFile f = platform::readOutsideFile(p.path, kLimit);
        EXPECT_EQ(f.refusal, p.refusal);
        if (p.refusal == ReadRefusal::None) {
            EXPECT_EQ(f.bytes, QByteArray("scale=2\n"));
        } else {
            EXPECT_TRUE(f.bytes.isEmpty());
            EXPECT_FALSE(platform::refusalText(f, kLimit).isEmpty());
        }
        // The head of a file: the same checks, and only that much read.
        const platform::OutsideFile head = platform::readOutsideFile(p.path, kLimit, 5);
        EXPECT_EQ(head.refusal, p.refusal);
        if (p.refusal == ReadRefusal::None) {
            EXPECT_EQ(head.bytes, QByteArray("scale"));
        }
        // The numbered failures the handlers report.
        if (p.errorNumber == 0) {
            EXPECT_EQ(platform::readRegularFile(p.path, kLimit), QByteArray("scale=2\n"));
        } else {
            try {
                platform::readRegularFile(p.path, kLimit);
                ADD_FAILURE() << "read";
            } catch (const platform::RuntimeError& e) {
                EXPECT_EQ(e.number(), p.errorNumber);
            }
        }
        // A library that reads for itself gets a descriptor of a plain file only.
        platform::OutsideFile refused;
        const int fd = platform::openOutsideFile(p.path, kLimit, refused);
        EXPECT_EQ(refused.refusal, p.refusal);
        EXPECT_EQ(fd >= 0, p.refusal == ReadRefusal::None);
        if (fd >= 0) {
            // Blocking again, as a library expects of a file.
            EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
            ::close(fd);
        }
    }
}

TEST_F(OutsideFile, AFileLargerThanTheLimitIsRefusedAndOneAtTheLimitRead) {
    const QString p = dir.filePath(QStringLiteral("exact"));
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1000, 'x'));
    f.close();
    EXPECT_EQ(platform::readOutsideFile(p, 1000).bytes.size(), 1000);
    const platform::OutsideFile over = platform::readOutsideFile(p, 999);
    EXPECT_EQ(over.refusal, ReadRefusal::TooLarge);
    EXPECT_EQ(over.size, 1000);
    EXPECT_EQ(platform::refusalText(over, 2 * 1024 * 1024),
              QStringLiteral("ファイルが大きすぎます（2 MB まで）"));
}
