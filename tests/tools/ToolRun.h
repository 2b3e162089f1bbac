#pragma once
// Runs the built hy3tool and keeps what a user would see: the exit status and
// the text on standard output and standard error.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace tools_test {

struct ToolResult {
    int exitCode = -1;
    QString out, err;
    QByteArray outBytes;
};

// The tool speaks the locale's language; the tests read its English unless
// they give a locale ('locale', set as LC_ALL).
inline ToolResult runTool(const QStringList& args, const QString& workDir = QString(),
                          const QString& locale = QStringLiteral("C.UTF-8")) {
    QProcess p;
    if (!workDir.isEmpty()) p.setWorkingDirectory(workDir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.remove(QStringLiteral("LANG"));
    env.insert(QStringLiteral("LC_ALL"), locale);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(HY3TOOL), args);
    ToolResult r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "hy3tool did not end: " << args.join(u' ').toStdString();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.outBytes = p.readAllStandardOutput();
    r.out = QString::fromUtf8(r.outBytes);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Writes a feed's files, by name, into the folder dir (made when missing).
inline void writeFeed(const QString& dir, const std::map<QString, QByteArray>& files) {
    QDir().mkpath(dir);
    for (const auto& [name, bytes] : files)
        writeBytes(dir + u'/' + name, bytes);
}

inline QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

} // namespace tools_test
