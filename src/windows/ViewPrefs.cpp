/*
 * Keeps the panel's display and replay choices as key=value text, read line by line and written in
 * one go. Reader and writer spell the key names separately, so a key renamed in one must be
 * renamed in the other, or the saved choice silently returns to its default.
 */
#include "windows/ViewPrefs.h"

#include "model/SettingsFile.h"
#include "platform/core/Files.h"
#include "windows/Form1.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace windows {

QString viewPrefsPath(const QString& directory, const QString& baseName) {
    // Wherever the settings file goes, this one goes beside it.
    return viewPrefsFile(platform::settingsFolder(directory, baseName), baseName);
}

QString viewPrefsFile(const QString& settingsFolder, const QString& baseName) {
    // Only the folder is taken from the settings path; a relative one is resolved against the
    // working directory.
    const QFileInfo settings(model::settingsPath(settingsFolder, baseName));
    return settings.absolutePath() + QStringLiteral("/") + baseName + QStringLiteral(".view");
}

ViewPrefs readViewPrefs(const QString& path) {
    ViewPrefs prefs;
    // A few lines at most; anything much larger is not ours. A pipe or a
    // device in its place is not waited on.
    const platform::OutsideFile file = platform::readOutsideFile(path, 64 * 1024);
    if (!file.ok()) return prefs;
    const QString text = QString::fromUtf8(file.bytes);
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The first "=" splits the line and later ones stay in the value. Trimming has already
        // dropped a carriage return.
        if (line.startsWith(QLatin1Char('#')) || eq < 0) continue;
        const QString key = line.left(eq).trimmed(), value = line.mid(eq + 1).trimmed();
        // Exactly "1" or "0" counts: "on-top=true" leaves both flags false, so no branch below
        // takes it.
        const bool on = value == QLatin1String("1"), off = value == QLatin1String("0");
        if (key == QLatin1String("scale")) {
            bool ok = false;
            const double s = value.toDouble(&ok);
            // The match is exact, so "2" and "2.0" are equal. "fit" fails the conversion and
            // reaches the second test.
            if (ok && std::find(Form1::Scales.begin(), Form1::Scales.end(), s) != Form1::Scales.end())
                prefs.scale = s;
            else if (value == QLatin1String("fit"))
                prefs.scale = Form1::FitScale;
        } else if (key == QLatin1String("on-top") && (on || off)) {
            prefs.onTop = on;
        } else if (key == QLatin1String("countdown") && (on || off)) {
            prefs.countdown = on;
        } else if (key == QLatin1String("scroll-during-sync-play") && (on || off)) {
            prefs.scrollDuringSyncPlay = on;
        }
    }
    return prefs;
}

bool writeViewPrefs(const QString& path, const ViewPrefs& prefs) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QString text = QStringLiteral("# ミルタス: パネルの表示と再生の設定（設定ファイル .in4 とは別です）\n");
    // A number is written with six significant digits at most; a scale needing more would not
    // match when read back.
    text += prefs.scale == Form1::FitScale ? QStringLiteral("scale=fit\n")
                                           : QStringLiteral("scale=%1\n").arg(prefs.scale);
    text += QStringLiteral("on-top=%1\n").arg(prefs.onTop ? 1 : 0);
    text += QStringLiteral("countdown=%1\n").arg(prefs.countdown ? 1 : 0);
    text += QStringLiteral("scroll-during-sync-play=%1\n").arg(prefs.scrollDuringSyncPlay ? 1 : 0);
    file.write(text.toUtf8());
    // An earlier failed write also makes this return false, so the write above needs no check.
    return file.commit();
}

} // namespace windows
