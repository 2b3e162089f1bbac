#include "platform/core/Files.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A copy kept in a folder of its own keeps its settings beside it; an
// installed program, whose folder its user cannot write, keeps them in the
// user's configuration folder instead.
TEST(SettingsFolder, BesideTheProgramWhenWritableElseTheUsersConfiguration) {
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir exe;
    EXPECT_EQ(platform::settingsFolder(exe.path()), exe.path());
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    ASSERT_FALSE(config.isEmpty());
    QDir(config).removeRecursively();
    // A folder the program cannot write to (here: one that is gone, as a
    // read-only install folder cannot be told apart when running as root).
    const QString gone = exe.path() + QStringLiteral("/not-there");
    EXPECT_EQ(platform::settingsFolder(gone), config);
    EXPECT_TRUE(QFileInfo(config).isDir()); // made when missing
    QDir(config).removeRecursively();
    QStandardPaths::setTestModeEnabled(false);
}
