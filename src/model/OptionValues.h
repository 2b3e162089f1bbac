#pragma once
// Every option of the program as one value: the folders, the panel and its
// ticket numbers, the digit elements and information numbers, the stop name,
// the sounds and the ticket preview. The options dialog is a view of it, the
// settings file is read into it and written from it, and the rest of the
// program reads it through windows::Options.
//
// The sections are the settings records' own, so a value keeps exactly what
// the file holds (a check state of 2, a pair of option buttons with neither
// selected).
#include "model/SettingsRecords.h"

#include <QDate>
#include <functional>

namespace model {

struct OptionValues {
    DataFolderInfo dataFolder;
    PanelInfo panel;
    DegitInfo degit;
    ChimeiInfo chimei;
    SoundInfo sound;
    SeirikenInfo seiriken;
    bool operator==(const OptionValues&) const = default;
};

// The sections, in the order a load applies them.
enum class OptionSection { DataFolder, Panel, Degit, Chimei, Sound, Seiriken };

// How many entries each of the dialog's lists holds: a list index must lie in
// -1 .. count - 1.
constexpr int TicketNumberStyleCount = 12; // 1,2,3... and the eleven others
constexpr int InfoCellCount = 30;          // a fare cell 1..30
constexpr int DataColumnCount = 150;       // a data column 1..150
constexpr int StopNameFontModeCount = 5;
constexpr int NextPrefixModeCount = 3;
constexpr int NextPrefixFontModeCount = 4;

// The options of a first start: what the program shows without a settings
// file, and what the route-data tool writes into a first settings file. The
// fixed ticket date is 'today'.
OptionValues firstStartOptions(const QDate& today);

// The option sections of the records, and back.
OptionValues optionsOf(const SettingsRecords& records);
void putOptions(const OptionValues& options, SettingsRecords& records);

// Takes the records' options into 'options' field by field in the load's
// order, as the dialog's controls would take them: a check state outside
// 0..2 or a list index outside its list is refused with RuntimeError 380,
// and what came before it stays taken. An option button pair is taken as the
// buttons would show it: a stored value other than 0 selects (and clears its
// partners), 0 clears. 'sectionDone' runs after each whole section.
void takeOptions(const SettingsRecords& records, OptionValues& options,
                 const std::function<void(OptionSection)>& sectionDone = {});

} // namespace model
