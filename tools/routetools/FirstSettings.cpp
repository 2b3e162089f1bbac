#include "FirstSettings.h"

namespace routetools {

namespace {
constexpr model::Twips TwipsPerPixel = 15;
// The panel window is 621 x 319 pixels; the console goes below it with room for
// a title bar.
constexpr int ConsoleTopPixels = 360;
} // namespace

model::SettingsRecords firstStartSettings(const QDate& today) {
    using model::FlagClear;
    using model::FlagSelected;
    model::SettingsRecords r;
    r.panel.AutoTicketNumbers = 1;
    r.panel.TicketNumberColor = {0xFFFFFF, 0xC0FFC0, 0xC0FFC0};
    r.panel.TicketNumberStyle = 0;
    r.panel.TicketNumberZeroPad = 0;
    r.panel.PanelAssignAutomatic = FlagSelected;
    r.panel.PanelAssignIndividual = FlagClear;
    for (model::PanelPictureSourceFlags& s : r.panel.PanelPictureSource)
        s = {FlagSelected, FlagClear};
    r.degit.DigitBackColor = 0x808080;
    r.degit.DigitUnlitColor = 0x969696;
    r.degit.DigitLitColor = 0x72D2F8;
    r.chimei.StopNameBackColor = 0x808080;
    r.chimei.StopNameForeColor = 0x00FFFF;
    r.chimei.StopNameFontMode = -1;
    r.chimei.NextPrefixMode = -1;
    r.chimei.NextPrefixColor = 0x00FFFF;
    r.chimei.NextPrefixFontMode = -1;
    r.sound.StepSoundAlways = FlagSelected;
    r.sound.StepSoundByColumn = FlagClear;
    r.sound.StepSoundSync = FlagClear;
    r.sound.StepSoundAsync = FlagSelected;
    r.sound.StepSoundColumn = 0;
    r.sound.PreAnnounceSoundAlways = FlagSelected;
    r.sound.PreAnnounceSoundByFlag = FlagClear;
    r.sound.PreAnnounceSoundSync = FlagSelected;
    r.sound.PreAnnounceSoundAsync = FlagClear;
    r.seiriken.UseTicketPreview = 0;
    r.seiriken.TicketDatePerPrint = FlagSelected;
    r.seiriken.TicketDateHeld = FlagClear;
    r.seiriken.TicketDateFixed = FlagClear;
    r.seiriken.TicketFixedDate = today.toString(QStringLiteral("yyyy/MM/dd"));
    // The console's scroll bars start at speed 1 and interval 0.
    r.ctrlData.ScrollSpeed = 1;
    r.ctrlData.ScrollInterval = 0;
    // The keypad frame stays behind: the digit lists are in front, as at a
    // first start.
    r.ctrlData.EntryFrameBehind = 1;
    r.ctrlData.Left = 0;
    r.ctrlData.Top = ConsoleTopPixels * TwipsPerPixel;
    r.form.Left = 0;
    r.form.Top = 0;
    return r;
}

std::optional<int> soundIndex(const QString& name) {
    static const std::map<QString, int> names = {
        {QStringLiteral("route"), 0},     {QStringLiteral("reset"), 1},     {QStringLiteral("announce"), 3},
        {QStringLiteral("announce1"), 4}, {QStringLiteral("announce2"), 5}, {QStringLiteral("announce3"), 6},
        {QStringLiteral("step"), 7},      {QStringLiteral("step1"), 8},     {QStringLiteral("step2"), 9},
        {QStringLiteral("step3"), 10}};
    const auto it = names.find(name);
    if (it == names.end()) return std::nullopt;
    return it->second;
}

void applyChoices(const SettingsChoices& c, model::SettingsRecords& r) {
    using model::FlagClear;
    using model::FlagSelected;
    r.dataFolder.FareDataFolder = c.fareFolder;
    r.dataFolder.AnnounceDataFolder = c.announceFolder;
    for (const auto& [index, file] : c.sounds)
        if (index >= 0 && index < static_cast<int>(r.sound.SoundFile.size()) && index != 2)
            r.sound.SoundFile[static_cast<size_t>(index)] = file;
    if (c.stepSoundColumn) {
        r.sound.StepSoundAlways = FlagClear;
        r.sound.StepSoundByColumn = FlagSelected;
        r.sound.StepSoundColumn = static_cast<model::Index>(*c.stepSoundColumn - 1);
    }
    if (c.preAnnounceByFlag) {
        r.sound.PreAnnounceSoundAlways = FlagClear;
        r.sound.PreAnnounceSoundByFlag = FlagSelected;
    }
    r.seiriken.TicketPluginPath = c.ticketPlugin;
    r.seiriken.UseTicketPreview = c.ticketPreview ? 1 : 0;
    bool anyPicture = false;
    for (size_t s = 0; s < 3; ++s) {
        r.panel.PanelPicturePath[s] = c.panelPictures[s];
        if (c.panelPictures[s].isEmpty()) continue;
        anyPicture = true;
        r.panel.PanelPictureSource[s] = {FlagClear, FlagSelected};
    }
    if (anyPicture) {
        r.panel.PanelAssignAutomatic = FlagClear;
        r.panel.PanelAssignIndividual = FlagSelected;
    }
    if (c.consolePosition) {
        r.ctrlData.Left = c.consolePosition->x() * TwipsPerPixel;
        r.ctrlData.Top = c.consolePosition->y() * TwipsPerPixel;
    }
}

} // namespace routetools
