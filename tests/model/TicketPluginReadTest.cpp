// Reading a plugin file never waits on it: a file that never ends in time is
// given up, one that does not stop growing is cut at the limit.
#include "model/TicketPlugin.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(TicketPluginRead, AFileThatNeverEndsIsGivenUpInTime) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("endless"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A writer that holds the pipe open and never writes: a blocking read
    // would wait for ever, like one of the kernel's pseudo-files.
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(model::readWithoutBlocking(fifo, 1024, 200));
    EXPECT_LT(t.elapsed(), 2000);
    // What is written before the time runs out is no whole file either.
    ASSERT_EQ(::write(writer, "TICKET", 6), 6);
    EXPECT_FALSE(model::readWithoutBlocking(fifo, 1024, 100));
    ::close(writer);
}

TEST(TicketPluginRead, AnOrdinaryFileIsReadWholeAndAGrowingOneStopsPastTheLimit) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.4SP"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray text(3000, 'x');
    f.write(text);
    f.close();
    EXPECT_EQ(model::readWithoutBlocking(path, 4096, 1000), std::optional<QByteArray>(text));
    const auto cut = model::readWithoutBlocking(path, 100, 1000);
    ASSERT_TRUE(cut);
    EXPECT_GT(cut->size(), 100); // past the limit: the caller refuses it as too large
    EXPECT_FALSE(model::readWithoutBlocking(dir.filePath(QStringLiteral("missing")), 100, 1000));
}
