/*
 * Reads the program's current option value afresh on every call and keeps no copy, so a changed
 * option shows in the next answer. Nothing here writes an option. The methods turn the stored
 * form, such as zero-based indexes, check marks and selected option buttons, into what callers
 * work with: cells and columns counted from 1, booleans, an enum or an empty optional. The chime
 * methods take their file names through soundFile, which guards the index.
 */
#include "windows/Options.h"

#include "model/RouteLoad.h"
#include "windows/Program.h"

namespace windows {

const model::OptionValues& Options::values() const {
    return program_.optionValues();
}

QString Options::fareFolder() const {
    return model::completeFolder(values().dataFolder.FareDataFolder);
}
QString Options::announceFolder() const {
    return model::completeFolder(values().dataFolder.AnnounceDataFolder);
}

QString Options::soundFile(int n) const {
    if (n < 0 || n > 10 || n == 2) return {};
    return values().sound.SoundFile[static_cast<size_t>(n)];
}

bool Options::stepSoundSync() const {
    return model::isSelected(values().sound.StepSoundSync);
}

int Options::stepSoundColumn() const {
    // The stored index counts from 0 with -1 for no choice: 0 becomes column 1 and -1 becomes 0.
    return values().sound.StepSoundColumn + 1;
}

std::optional<QString> Options::chimeFor(int16_t columnValue) const {
    const std::optional<int> n =
        model::stepSoundIndex(model::isSelected(values().sound.StepSoundByColumn), columnValue);
    // No value and an empty string differ: the first means the column's value names no sound, the
    // second that the sound it names has no file.
    if (!n) return std::nullopt;
    return soundFile(*n);
}

sound::AnnouncementChimes Options::announcementChimes() const {
    const model::SoundInfo& s = values().sound;
    sound::AnnouncementChimes c;
    c.always = soundFile(3);
    // Flags 0, 1 and 2 take sounds 4, 5 and 6.
    for (int i = 0; i < 3; ++i)
        c.byFlag[i] = soundFile(4 + i);
    c.alwaysMode = model::isSelected(s.PreAnnounceSoundAlways);
    c.sync = model::isSelected(s.PreAnnounceSoundSync);
    return c;
}

int16_t Options::prefixMode() const {
    return values().chimei.NextPrefixMode;
}

model::InfoNumbers Options::infoNumberCells() const {
    const model::DegitInfo& d = values().degit;
    // An unselected cell list addresses the hidden template cell 0.
    auto cell = [](model::Index i) { return i + 1; };
    auto on = [](model::Check c) { return c == 1; };
    model::InfoNumbers n;
    n.stopOrder = on(d.InfoStopOrderOn);
    n.stopOrderCell = cell(d.InfoStopOrderCell);
    n.countFromZero = on(d.InfoCountFromZero);
    n.ticketNumber = on(d.InfoTicketNumberOn);
    n.ticketNumberCell = cell(d.InfoTicketNumberCell);
    n.routeNumber = on(d.InfoRouteNumberOn);
    n.routeNumberCell = cell(d.InfoRouteNumberCell);
    n.dataColumn = on(d.InfoDataColumnOn);
    n.dataColumnCell = cell(d.InfoDataColumnCell);
    n.dataColumnNumber = cell(d.InfoDataColumnColumn);
    return n;
}

Options::TicketDate Options::ticketDateMode() const {
    const model::SeirikenInfo& t = values().seiriken;
    // The order decides if several are selected: per print wins over held, held over fixed.
    if (model::isSelected(t.TicketDatePerPrint)) return TicketDate::Today;
    if (model::isSelected(t.TicketDateHeld)) return TicketDate::AtReset;
    if (model::isSelected(t.TicketDateFixed)) return TicketDate::Fixed;
    return TicketDate::None;
}

QString Options::fixedTicketDate() const {
    return values().seiriken.TicketFixedDate;
}
bool Options::previewOn() const {
    return values().seiriken.UseTicketPreview == 1;
}
QString Options::pluginPath() const {
    return values().seiriken.TicketPluginPath;
}

uint32_t Options::ticketNumberColour(int state) const {
    // The index is not checked, so state must be within 0..2.
    return values().panel.TicketNumberColor[static_cast<size_t>(state)];
}

std::optional<QString> Options::userPanelPicture(int state) const {
    const model::PanelInfo& p = values().panel;
    const bool individual = model::isSelected(p.PanelAssignIndividual);
    // Both conditions must hold; the path is then returned even if it is empty.
    if (!individual || !model::isSelected(p.PanelPictureSource[static_cast<size_t>(state)].User))
        return std::nullopt;
    return p.PanelPicturePath[static_cast<size_t>(state)];
}

} // namespace windows
