/*
 * Writes a trip file line by line: remarks beginning with "#", and actions stamped with the
 * milliseconds since the recording began. startTo() opens the file, takes the start time and
 * writes the heading with two actions at time 0; note() then adds a line for an action, and stop()
 * adds a closing remark. file_ is also the recording flag. A failed write goes through fail(),
 * which clears file_, so after any writeLine() the recording may already be over.
 */
#include "windows/TripRecorder.h"

#include "model/SettingsFile.h"
#include "platform/Services.h"
#include "platform/core/Files.h"
#include "windows/Program.h"
#include "windows/TripPlayer.h"
#include "windows/frmCtl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace windows {

TripRecorder::TripRecorder(Program& program) : program_(program) {}

TripRecorder::~TripRecorder() {
    // Closes an open recording with its stop line but shows no message box during destruction.
    if (file_) stop(false);
}

QString TripRecorder::tripsFolder() const {
    // The added slash makes QFileInfo take the settings folder as a directory: "/a/b/" has the
    // absolute path "/a/b", where "/a/b" would give "/a".
    return QFileInfo(program_.settingsFolder() + QStringLiteral("/")).absolutePath() +
           QStringLiteral("/trips");
}

bool TripRecorder::start() {
    const QString folder = tripsFolder();
    if (!QDir().mkpath(folder)) {
        platform::MsgBox(QStringLiteral("操作記録を保存するフォルダを作れません。\r\n\r\n") +
                             QDir::toNativeSeparators(folder),
                         platform::mb::Exclamation);
        return false;
    }
    const QString stamp = platform::clock().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = folder + QStringLiteral("/trip-") + stamp + QStringLiteral(".txt");
    // startTo() empties an existing file, so a second recording within the same second must get
    // another name: "-2" is added, then "-3" and so on.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder + QStringLiteral("/trip-%1-%2.txt").arg(stamp).arg(n);
    return startTo(path);
}

bool TripRecorder::startTo(const QString& path) {
    // The earlier recording is ended before the new file is opened, and stays ended if that
    // opening fails.
    if (file_) stop(false);
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        platform::MsgBox(QStringLiteral("操作記録のファイルを作れません。\r\n\r\n") +
                             QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + file->errorString(),
                         platform::mb::Exclamation);
        return false;
    }
    // Set before the heading is written, since writeLine() refuses to work without file_.
    file_ = std::move(file);
    path_ = path;
    startMs_ = platform::clock().monotonicMs();
    const frmCtl& ctl = *program_.frmCtl();
    const QString header[] = {
        QStringLiteral("# ミルタス 操作記録"),
        QStringLiteral("# 記録開始 ") +
            platform::clock().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("（") +
            platform::services().location.baseName + QStringLiteral("）"),
        QStringLiteral("# 一行に一つの操作。時刻は記録開始からの経過時間（分:秒.ミリ秒）です。"),
        QStringLiteral("# 記録開始時のバックライトと深夜料金"),
    };
    // On failure writeLine() has already told the operator and dropped the file, so nothing is
    // left to undo here.
    for (const QString& line : header)
        if (!writeLine(line)) return false;
    // The replay starts from the same backlight and late-night fare.
    for (const model::TripAction& a : {model::TripAction::backlight(ctl.backlightState()),
                                       model::TripAction::lateNight(ctl.Check2->value() == 1)})
        if (!writeLine(model::tripLine({0, a, 0}))) return false;
    if (onStateChanged) onStateChanged();
    return true;
}

void TripRecorder::stop(bool tell) {
    if (!file_) return;
    const int64_t at = std::llround(std::max(0.0, platform::clock().monotonicMs() - startMs_));
    writeLine(QStringLiteral("# 記録停止 ") + model::formatTripTime(at));
    // The closing remark may itself have failed and cleared file_, hence the second test.
    if (file_) file_->close();
    file_.reset();
    if (onStateChanged) onStateChanged();
    if (tell)
        platform::MsgBox(QStringLiteral("操作記録を保存しました。\r\n\r\n") + QDir::toNativeSeparators(path_),
                         platform::mb::Information);
}

void TripRecorder::note(const model::TripAction& action) {
    // Callers need not ask whether a recording is on; without one the action is ignored.
    if (!file_) return;
    using K = model::TripAction::Kind;
    // A list that loses its selection was not set by anyone's hand.
    if ((action.kind == K::RouteDigit || action.kind == K::SectionDigit) && action.value < 0) return;
    const int64_t at = std::llround(std::max(0.0, platform::clock().monotonicMs() - startMs_));
    QString line = model::tripLine({at, action, 0});
    // A reset of a route without fare data only showed its message; a replay
    // refuses such a file, so the line is kept as a note only.
    if (action.kind == K::Reset && !routeHasFareData(program_.options(), action.route))
        line = QStringLiteral("# ") + line + QStringLiteral("  （運賃データがなかったため再生しません）");
    writeLine(line);
}

bool TripRecorder::writeLine(const QString& line) {
    if (!file_) return false;
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    // The count is of UTF-8 bytes, which exceeds the number of characters in Japanese text. The
    // flush hands the line to the system now instead of leaving it in QFile's buffer.
    if (file_->write(bytes) != bytes.size() || !file_->flush()) {
        fail(file_->errorString());
        return false;
    }
    return true;
}

void TripRecorder::fail(const QString& why) {
    // What was written so far stays in the file.
    file_.reset();
    // recording() is already false here, and a note() that arrives while the message is up finds
    // no file and returns.
    if (onStateChanged) onStateChanged();
    platform::MsgBox(QStringLiteral("操作記録を書き込めなくなったため、記録を止めました。\r\n\r\n") +
                         QDir::toNativeSeparators(path_) + QStringLiteral("\r\n") + why,
                     platform::mb::Exclamation);
}

} // namespace windows
