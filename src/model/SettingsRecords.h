#pragma once
// The settings records: everything the settings file holds, record by record in
// the order the file stores them. The option value (OptionValues.h) is the live
// store of every option; these records are only filled just before the file is
// written and read back once at start-up (CustColors excepted: the colour picker
// keeps its custom colours here for the whole run).
//
// Small integers keep the exact value the file holds, so a file read and written
// again comes out byte for byte the same, and a control can refuse a value it
// does not accept (a check state of 3, a list index past its list).
#include <QString>
#include <array>
#include <cstdint>

namespace model {

using Check = int16_t;   // check box: 0 unchecked, 1 checked, 2 grayed (accepted, never produced)
using Flag = int16_t;    // option button: -1 selected, 0 not; any value but 0 selects
using Index = int16_t;   // list position from 0, -1 for no selection
using Colour = uint32_t; // 0x00BBGGRR, red in the low byte
using Twips = int32_t;   // screen position, 15 twips to the pixel at 96 dpi

constexpr Flag FlagSelected = -1;
constexpr Flag FlagClear = 0;
constexpr bool isSelected(Flag f) {
    return f != 0;
}
constexpr Flag toFlag(bool selected) {
    return selected ? FlagSelected : FlagClear;
}

// Window positions are kept in twips, 15 to the pixel at 96 dpi (the program's
// logical pixels). Going back, a position between two pixels rounds to the
// nearer one (15 being odd, there is never a tie).
constexpr Twips pixelsToTwips(int px) {
    return static_cast<Twips>(px) * 15;
}
constexpr int twipsToPixels(Twips t) {
    const int64_t q = t / 15, r = t % 15;
    if (r > 7) return static_cast<int>(q + 1);
    if (r < -7) return static_cast<int>(q - 1);
    return static_cast<int>(q);
}

// Backlight states, the index of every per-state array below.
enum Backlight { BacklightOff = 0, BacklightOn1 = 1, BacklightOn2 = 2 };

struct DataFolderInfo {
    QString FareDataFolder;     // #1
    QString AnnounceDataFolder; // #2
    bool operator==(const DataFolderInfo&) const = default;
};

// One backlight state's picture source: exactly one of the pair is selected.
struct PanelPictureSourceFlags {
    Flag BuiltIn = 0;
    Flag User = 0;
    bool operator==(const PanelPictureSourceFlags&) const = default;
};

struct PanelInfo {
    Check AutoTicketNumbers = 0;                                 // #3
    std::array<Colour, 3> TicketNumberColor{};                   // #4-#6, by backlight state
    Index TicketNumberStyle = 0;                                 // #7
    Check TicketNumberZeroPad = 0;                               // #8
    Flag PanelAssignAutomatic = 0;                               // #9
    Flag PanelAssignIndividual = 0;                              // #10
    std::array<PanelPictureSourceFlags, 3> PanelPictureSource{}; // #11-#16, by backlight state
    std::array<QString, 3> PanelPicturePath;                     // #17-#19, by backlight state
    bool operator==(const PanelInfo&) const = default;
};

struct DegitInfo {
    Colour DigitBackColor = 0;      // #20
    Colour DigitUnlitColor = 0;     // #21
    Colour DigitLitColor = 0;       // #22
    Check InfoStopOrderOn = 0;      // #23
    Index InfoStopOrderCell = 0;    // #24, cell - 1
    Check InfoCountFromZero = 0;    // #25
    Check InfoTicketNumberOn = 0;   // #26
    Index InfoTicketNumberCell = 0; // #27, cell - 1
    Check InfoRouteNumberOn = 0;    // #28
    Index InfoRouteNumberCell = 0;  // #29, cell - 1
    Check InfoDataColumnOn = 0;     // #30
    Index InfoDataColumnColumn = 0; // #31, column - 1
    Index InfoDataColumnCell = 0;   // #32, cell - 1
    bool operator==(const DegitInfo&) const = default;
};

struct ChimeiInfo {
    Colour StopNameBackColor = 0; // #33
    Colour StopNameForeColor = 0; // #34
    Index StopNameFontMode = 0;   // #35
    Check StopNameBold = 0;       // #36
    Index NextPrefixMode = 0;     // #37
    Colour NextPrefixColor = 0;   // #38
    Index NextPrefixFontMode = 0; // #39
    Check NextPrefixBold = 0;     // #40
    bool operator==(const ChimeiInfo&) const = default;
};

struct SoundInfo {
    // By the index of the sound text boxes; index 2 has no control and no place in
    // the file: it is neither written nor read and stays empty.
    std::array<QString, 11> SoundFile; // #41 [0], #42 [1], #47 [7], #49-#51 [8..10], #56-#59 [3..6]
    Flag StepSoundAlways = 0;          // #43
    Flag StepSoundByColumn = 0;        // #44
    Flag StepSoundSync = 0;            // #45
    Flag StepSoundAsync = 0;           // #46
    Index StepSoundColumn = 0;         // #48, column - 1
    Flag PreAnnounceSoundAlways = 0;   // #52
    Flag PreAnnounceSoundByFlag = 0;   // #53
    Flag PreAnnounceSoundSync = 0;     // #54
    Flag PreAnnounceSoundAsync = 0;    // #55
    bool operator==(const SoundInfo&) const = default;
};

struct SeirikenInfo {
    Check UseTicketPreview = 0;  // #60
    QString TicketPluginPath;    // #61
    Flag TicketDatePerPrint = 0; // #62
    Flag TicketDateHeld = 0;     // #63
    Flag TicketDateFixed = 0;    // #64
    QString TicketFixedDate;     // #65, "yyyy/mm/dd" as the label shows it
    bool operator==(const SeirikenInfo&) const = default;
};

// The control panel's state.
struct CtrlDataInfo {
    int16_t EntryFrameBehind = 0; // #66: 0 the list-box frame, 1 the keypad frame
    int32_t ScrollSpeed = 0;      // #67
    int32_t ScrollInterval = 0;   // #68
    Check LateNightFare = 0;      // #69
    Check PreviewOpen = 0;        // #70
    Twips Left = 0;               // #71
    Twips Top = 0;                // #72
    bool operator==(const CtrlDataInfo&) const = default;
};

// The display window's position.
struct FormInfo {
    Twips Left = 0; // #73
    Twips Top = 0;  // #74
    bool operator==(const FormInfo&) const = default;
};

// The three formatting properties of one fare cell's digit element.
struct DegitFormat {
    int16_t Shift = 0;
    int16_t ZeroMode = 0;
    int16_t FillZero = 0;
    bool operator==(const DegitFormat&) const = default;
};

constexpr int FareCellCount = 30;
constexpr int CustomColourCount = 17;

struct SettingsRecords {
    DataFolderInfo dataFolder;
    PanelInfo panel;
    DegitInfo degit;
    ChimeiInfo chimei;
    SoundInfo sound;
    SeirikenInfo seiriken;
    CtrlDataInfo ctrlData;
    FormInfo form;
    std::array<Colour, CustomColourCount> custColors{}; // #75, all 0 until the picker changes them
    // #76, the cell count, is not kept: it is always written as 30 and ignored when read.
    std::array<DegitFormat, FareCellCount> degitFormat{}; // #77, fare cells 1..30 at index 0..29
    bool operator==(const SettingsRecords&) const = default;
};

} // namespace model
