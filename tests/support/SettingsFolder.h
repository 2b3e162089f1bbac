#pragma once
// A program folder of its own and a private configuration folder, for the
// cases that run the settings saver in a child process; and the settings
// file's bytes read and written as they are.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace testing_support {

inline QByteArray contents(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void put(const QString& p, const QByteArray& bytes) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class SettingsFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The saver may run without root's rights; it must still reach the folder.
        ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    }
    void TearDown() override { chmod(QFile::encodeName(dir.path()).constData(), 0755); }
    QString path() const { return dir.filePath(QStringLiteral("MFD-3010.in4")); }

    QTemporaryDir dir;
    QTemporaryDir config;
};

} // namespace testing_support
