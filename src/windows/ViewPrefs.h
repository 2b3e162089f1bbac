#pragma once
// How the panel is shown and how a replay starts: kept in a small text file of
// our own beside the settings file, never in the settings file itself, whose
// layout stays as it is.
//
//   scale=2
//   on-top=1
//   countdown=0
//   scroll-during-sync-play=0
#include <QString>

namespace windows {

struct ViewPrefs {
    double scale = 1.0;     // one of Form1::Scales, or Form1::FitScale (written "fit")
    bool onTop = false;     // the panel kept in front of other windows
    bool countdown = false; // a replay starts after 3, 2, 1
    // 同期再生中もスクロールする: while a synchronous sound plays, the stop name
    // goes on scrolling and the panel painting (input still waits).
    bool scrollDuringSyncPlay = false;
    friend bool operator==(const ViewPrefs&, const ViewPrefs&) = default;
};

// In the settings file's folder, named after the executable: "MFD-3010.view".
QString viewPrefsPath(const QString& directory, const QString& baseName);
// The same in a settings folder already chosen.
QString viewPrefsFile(const QString& settingsFolder, const QString& baseName);

// A missing or unreadable file gives the defaults; a line that is not one of
// ours, or holds a value we do not offer, is passed over and that choice keeps
// its default.
ViewPrefs readViewPrefs(const QString& path);
// Writes the file whole or leaves the old one; false when it could not be written.
bool writeViewPrefs(const QString& path, const ViewPrefs& prefs);

} // namespace windows
