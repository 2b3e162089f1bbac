#pragma once
// A first settings file written ahead of the program's first start, so that it
// opens ready for a set of route data: the records hold what a first start
// without a settings file shows, with the folders, sounds, ticket plugin and
// panel pictures chosen here.
#include "model/SettingsRecords.h"

#include <QDate>
#include <QPoint>
#include <QString>
#include <array>
#include <map>
#include <optional>

namespace routetools {

// The records of a first start on 'today' (the fixed ticket date shows the day
// of the first start). Both windows need a place in the file, and a tool cannot
// know the screen: the panel goes to the top-left corner, where a first start
// puts it, and the console just below it, where it fits any screen.
model::SettingsRecords firstStartSettings(const QDate& today);

struct SettingsChoices {
    QString fareFolder;
    QString announceFolder;
    std::map<int, QString> sounds;      // by the sound boxes' index (see soundIndex)
    std::optional<int> stepSoundColumn; // forward/back chime chosen by this data column (1..150)
    bool preAnnounceByFlag = false;     // pre-announcement chime chosen by the announcement's flag
    QString ticketPlugin;
    bool ticketPreview = false;
    std::array<QString, 3> panelPictures;  // user panel picture by backlight state (empty: built-in)
    std::optional<QPoint> consolePosition; // in pixels
};

// The sound box index of a sound's name: "route" 0 (系統設定時), "reset" 1
// (リセット時), "step" 7 and "step1".."step3" 8..10 (データ送り/戻し), "announce" 3
// and "announce1".."announce3" 4..6 (放送の前); nullopt for another name.
std::optional<int> soundIndex(const QString& name);

// Puts the choices into the records: the option pairs follow (a user panel
// picture selects individual panels and the user picture of that state; a step
// column selects the chime by column).
void applyChoices(const SettingsChoices& choices, model::SettingsRecords& records);

} // namespace routetools
