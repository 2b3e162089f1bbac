/*
 * Builds the records of a first settings file and lays a user's choices over them.
 * firstStartSettings gives the starting records, applyChoices changes them in place, and
 * soundIndex turns a sound's name into the key that the sounds map uses. The choices have to come
 * second, since both functions write the console's position.
 */
#include "FirstSettings.h"

#include "model/OptionValues.h"

namespace routetools {

namespace {
// Window positions are stored in twips, and 15 twips to the pixel is the ratio at 96 dots per
// inch.
constexpr model::Twips TwipsPerPixel = 15;
// The panel window is 621 x 319 pixels; the console goes below it with room for
// a title bar.
constexpr int ConsoleTopPixels = 360;
} // namespace

model::SettingsRecords firstStartSettings(const QDate& today) {
    model::SettingsRecords r;
    model::putOptions(model::firstStartOptions(today), r);
    // The console's scroll bars start at speed 1 and interval 0.
    r.ctrlData.ScrollSpeed = 1;
    r.ctrlData.ScrollInterval = 0;
    // The keypad frame stays behind: the digit lists are in front, as at a
    // first start.
    r.ctrlData.EntryFrameBehind = 1;
    r.ctrlData.Left = 0;
    // 360 pixels become 5400 twips.
    r.ctrlData.Top = ConsoleTopPixels * TwipsPerPixel;
    r.form.Left = 0;
    r.form.Top = 0;
    return r;
}

std::optional<int> soundIndex(const QString& name) {
    // Index 2 has no name here, and applyChoices passes over it as well.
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
    // An index that is negative, past the end of SoundFile or equal to 2 is passed over without a
    // message.
    for (const auto& [index, file] : c.sounds)
        if (index >= 0 && index < static_cast<int>(r.sound.SoundFile.size()) && index != 2)
            r.sound.SoundFile[static_cast<size_t>(index)] = file;
    // The two flags form an option pair, so one is cleared as the other is set. The stored column
    // counts from 0: column 1 is written as 0 and column 150 as 149.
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
    // A state without a picture gets an empty path and keeps its picture source. One chosen
    // picture is enough to switch the panels to individual assignment.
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
