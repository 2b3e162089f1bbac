/*
 * Supplies the options of a first start, copies the option sections between settings records and
 * an option value, and loads records into a value with checks on the way. optionsOf and putOptions
 * copy whole sections as they are, while takeOptions walks the fields one at a time through
 * checked, listed and select. The first two of these throw on a value out of range, which ends the
 * walk where it stands. The order of the assignments therefore decides what the target holds after
 * a refusal.
 */
#include "model/OptionValues.h"

#include "platform/core/RuntimeError.h"

#include <initializer_list>

namespace model {

// A field not named here keeps its struct's own default, as the whole data folder section does.
// The option buttons are written directly, not through select, so every button of a group has to
// be set here to agree with its partners.
OptionValues firstStartOptions(const QDate& today) {
    OptionValues o;
    o.panel.AutoTicketNumbers = 1;
    o.panel.TicketNumberColor = {0xFFFFFF, 0xC0FFC0, 0xC0FFC0};
    o.panel.TicketNumberStyle = 0;
    o.panel.TicketNumberZeroPad = 0;
    o.panel.PanelAssignAutomatic = FlagSelected;
    o.panel.PanelAssignIndividual = FlagClear;
    for (PanelPictureSourceFlags& s : o.panel.PanelPictureSource)
        s = {FlagSelected, FlagClear};
    o.degit.DigitBackColor = 0x808080;
    o.degit.DigitUnlitColor = 0x969696;
    o.degit.DigitLitColor = 0x72D2F8;
    // Every information number is off; its lists point at their first entry.
    o.chimei.StopNameBackColor = 0x808080;
    o.chimei.StopNameForeColor = 0x00FFFF;
    o.chimei.StopNameFontMode = -1;
    o.chimei.NextPrefixMode = -1;
    o.chimei.NextPrefixColor = 0x00FFFF;
    o.chimei.NextPrefixFontMode = -1;
    o.sound.StepSoundAlways = FlagSelected;
    o.sound.StepSoundByColumn = FlagClear;
    o.sound.StepSoundSync = FlagClear;
    o.sound.StepSoundAsync = FlagSelected;
    o.sound.StepSoundColumn = 0;
    o.sound.PreAnnounceSoundAlways = FlagSelected;
    o.sound.PreAnnounceSoundByFlag = FlagClear;
    o.sound.PreAnnounceSoundSync = FlagSelected;
    o.sound.PreAnnounceSoundAsync = FlagClear;
    o.seiriken.UseTicketPreview = 0;
    o.seiriken.TicketDatePerPrint = FlagSelected;
    o.seiriken.TicketDateHeld = FlagClear;
    o.seiriken.TicketDateFixed = FlagClear;
    // Kept as text, with month and day padded to two digits; an invalid 'today' gives an empty
    // text.
    o.seiriken.TicketFixedDate = today.toString(QStringLiteral("yyyy/MM/dd"));
    return o;
}

OptionValues optionsOf(const SettingsRecords& r) {
    // The initializers follow the member order of OptionValues. A section added there needs a
    // place here, in putOptions and in takeOptions, or it drops out of saving or loading.
    return {r.dataFolder, r.panel, r.degit, r.chimei, r.sound, r.seiriken};
}

void putOptions(const OptionValues& o, SettingsRecords& r) {
    r.dataFolder = o.dataFolder;
    r.panel = o.panel;
    r.degit = o.degit;
    r.chimei = o.chimei;
    r.sound = o.sound;
    r.seiriken = o.seiriken;
}

namespace {

Check checked(Check v) {
    // The throw comes before the caller's assignment, so the refused field keeps its earlier
    // value.
    if (v < 0 || v > 2) throw platform::RuntimeError(platform::err::InvalidPropertyValue);
    return v;
}

Index listed(Index i, int count) {
    // With a count of 12, the indexes -1 to 11 pass and 12 throws.
    if (i < -1 || i >= count) throw platform::RuntimeError(platform::err::InvalidPropertyValue);
    return i;
}

// One option button of a group: selecting it clears its partners, clearing it
// leaves them as they are.
void select(std::initializer_list<Flag*> group, Flag& button, Flag stored) {
    if (isSelected(stored)) {
        // The button is itself in the group, so the group is cleared first and the button set
        // last; the other order would wipe out the new selection.
        for (Flag* f : group)
            *f = FlagClear;
        button = FlagSelected;
    } else {
        button = FlagClear;
    }
}

} // namespace

void takeOptions(const SettingsRecords& r, OptionValues& o,
                 const std::function<void(OptionSection)>& sectionDone) {
    auto done = [&sectionDone](OptionSection s) {
        // sectionDone defaults to an empty function, and calling an empty std::function throws.
        if (sectionDone) sectionDone(s);
    };
    o.dataFolder = r.dataFolder;
    done(OptionSection::DataFolder);

    const PanelInfo& p = r.panel;
    PanelInfo& q = o.panel;
    q.AutoTicketNumbers = checked(p.AutoTicketNumbers);
    q.TicketNumberColor = p.TicketNumberColor;
    q.TicketNumberStyle = listed(p.TicketNumberStyle, TicketNumberStyleCount);
    q.TicketNumberZeroPad = checked(p.TicketNumberZeroPad);
    {
        std::initializer_list<Flag*> assign = {&q.PanelAssignAutomatic, &q.PanelAssignIndividual};
        // The stored flags are applied one after the other, so when both are selected the second
        // wins: the first call selects Automatic, the next clears it and selects Individual. When
        // only Automatic is stored as selected, the second call clears just its own button and
        // Automatic stays.
        select(assign, q.PanelAssignAutomatic, p.PanelAssignAutomatic);
        select(assign, q.PanelAssignIndividual, p.PanelAssignIndividual);
    }
    for (size_t s = 0; s < 3; ++s) {
        PanelPictureSourceFlags& f = q.PanelPictureSource[s];
        std::initializer_list<Flag*> pair = {&f.BuiltIn, &f.User};
        select(pair, f.BuiltIn, p.PanelPictureSource[s].BuiltIn);
        select(pair, f.User, p.PanelPictureSource[s].User);
    }
    q.PanelPicturePath = p.PanelPicturePath;
    // Reached only when no field of the section was refused, so a report means that the section
    // was taken whole.
    done(OptionSection::Panel);

    const DegitInfo& d = r.degit;
    DegitInfo& e = o.degit;
    e.DigitBackColor = d.DigitBackColor;
    e.DigitUnlitColor = d.DigitUnlitColor;
    e.DigitLitColor = d.DigitLitColor;
    e.InfoStopOrderOn = checked(d.InfoStopOrderOn);
    e.InfoStopOrderCell = listed(d.InfoStopOrderCell, InfoCellCount);
    e.InfoCountFromZero = checked(d.InfoCountFromZero);
    e.InfoTicketNumberOn = checked(d.InfoTicketNumberOn);
    e.InfoTicketNumberCell = listed(d.InfoTicketNumberCell, InfoCellCount);
    e.InfoRouteNumberOn = checked(d.InfoRouteNumberOn);
    e.InfoRouteNumberCell = listed(d.InfoRouteNumberCell, InfoCellCount);
    e.InfoDataColumnOn = checked(d.InfoDataColumnOn);
    e.InfoDataColumnColumn = listed(d.InfoDataColumnColumn, DataColumnCount);
    e.InfoDataColumnCell = listed(d.InfoDataColumnCell, InfoCellCount);
    done(OptionSection::Degit);

    const ChimeiInfo& c = r.chimei;
    ChimeiInfo& n = o.chimei;
    n.StopNameBackColor = c.StopNameBackColor;
    n.StopNameForeColor = c.StopNameForeColor;
    n.StopNameFontMode = listed(c.StopNameFontMode, StopNameFontModeCount);
    n.StopNameBold = checked(c.StopNameBold);
    n.NextPrefixMode = listed(c.NextPrefixMode, NextPrefixModeCount);
    n.NextPrefixColor = c.NextPrefixColor;
    n.NextPrefixFontMode = listed(c.NextPrefixFontMode, NextPrefixFontModeCount);
    n.NextPrefixBold = checked(c.NextPrefixBold);
    done(OptionSection::Chimei);

    const SoundInfo& s = r.sound;
    SoundInfo& t = o.sound;
    t.SoundFile[0] = s.SoundFile[0];
    t.SoundFile[1] = s.SoundFile[1];
    {
        std::initializer_list<Flag*> sync = {&t.StepSoundSync, &t.StepSoundAsync};
        select(sync, t.StepSoundSync, s.StepSoundSync);
        select(sync, t.StepSoundAsync, s.StepSoundAsync);
        std::initializer_list<Flag*> which = {&t.StepSoundAlways, &t.StepSoundByColumn};
        select(which, t.StepSoundAlways, s.StepSoundAlways);
        select(which, t.StepSoundByColumn, s.StepSoundByColumn);
    }
    t.SoundFile[7] = s.SoundFile[7];
    // When this index is refused, sound files 0, 1 and 7 and the step sound buttons are already
    // the new ones, while files 3 to 6 and 8 to 10 and the pre-announce buttons still hold their
    // old values.
    t.StepSoundColumn = listed(s.StepSoundColumn, DataColumnCount);
    for (size_t i : {8, 9, 10})
        t.SoundFile[i] = s.SoundFile[i];
    {
        std::initializer_list<Flag*> sync = {&t.PreAnnounceSoundSync, &t.PreAnnounceSoundAsync};
        select(sync, t.PreAnnounceSoundSync, s.PreAnnounceSoundSync);
        select(sync, t.PreAnnounceSoundAsync, s.PreAnnounceSoundAsync);
        std::initializer_list<Flag*> which = {&t.PreAnnounceSoundAlways, &t.PreAnnounceSoundByFlag};
        select(which, t.PreAnnounceSoundAlways, s.PreAnnounceSoundAlways);
        select(which, t.PreAnnounceSoundByFlag, s.PreAnnounceSoundByFlag);
    }
    for (size_t i : {3, 4, 5, 6})
        t.SoundFile[i] = s.SoundFile[i];
    done(OptionSection::Sound);

    const SeirikenInfo& k = r.seiriken;
    SeirikenInfo& m = o.seiriken;
    m.UseTicketPreview = checked(k.UseTicketPreview);
    m.TicketPluginPath = k.TicketPluginPath;
    {
        std::initializer_list<Flag*> date = {&m.TicketDatePerPrint, &m.TicketDateHeld, &m.TicketDateFixed};
        // The last selected one wins here too: with all three stored as selected, only
        // TicketDateFixed remains so.
        select(date, m.TicketDatePerPrint, k.TicketDatePerPrint);
        select(date, m.TicketDateHeld, k.TicketDateHeld);
        select(date, m.TicketDateFixed, k.TicketDateFixed);
    }
    m.TicketFixedDate = k.TicketFixedDate;
    done(OptionSection::Seiriken);
}

} // namespace model
