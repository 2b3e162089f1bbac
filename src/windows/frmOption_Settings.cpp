// The options between the option value, the settings records, the dialog's
// controls and the displays: GetOptionInfo / SetOptionInfo copy the value to
// and from the records, fill / store copy it to and from the dialog, SetProp
// pushes the display options to the panel window.
#include "model/OptionValues.h"
#include "model/SettingsRecords.h"
#include "windows/Form1.h"
#include "windows/Program.h"
#include "windows/frmCtl.h"
#include "windows/frmOption.h"
#include "windows/mdlIniIoEx.h"
#include "windows/mdlPanelModel.h"

namespace windows {

namespace {

model::Flag flagOf(const OptionButton* b) {
    return model::toFlag(b->value());
}
// Any stored value but 0 selects; 0 deselects, so a pair stored with neither
// flag set shows no selection.
void setFlag(OptionButton* b, model::Flag f) {
    b->setValue(model::isSelected(f));
}
// The numeric value of the box is kept as it is, so code that compares the option with 1 sees the
// same number the control held.
model::Check checkOf(const CheckBox* b) {
    return static_cast<model::Check>(b->value());
}
// No offset is added: the first entry is stored as 0, and fill passes the same number back to
// setListIndex.
model::Index indexOf(const DropDownList* l) {
    return static_cast<model::Index>(l->listIndex());
}
// The built-in and the user picture buttons of OFF, ON1, ON2.
constexpr size_t builtInButton[] = {7, 3, 4}, userButton[] = {6, 2, 5};

} // namespace

// The position of an entry is the style number that SeirikenNumSet works from, so the twelve
// entries must keep their order. The fourth, for example, has index 3: label 1 shows the word and
// the others count from 2 to 30. Reordering would also change the meaning of styles already saved.
void frmOption::AddComboItem() {
    struct Entry {
        const char* text;
        int number;
    };
    static const Entry entries[] = {
        {"1,2,3...", 30},           {"0,1,2...", 29},           {"「なし」、1,2...", 29},
        {"「なし」、2,3...", 30},   {"「無券」、1,2...", 29},   {"「無券」、2,3...", 30},
        {"「券なし」、1,2...", 29}, {"「券なし」、2,3...", 30}, {"「券無し」、1,2...", 29},
        {"「券無し」、2,3...", 30}, {"(無地)、1,2...", 29},     {"(無地)、2,3...", 30},
    };
    for (size_t i = 0; i < std::size(entries); ++i) {
        // One blank before the number, the place of its sign.
        QString text =
            QString::fromUtf8(entries[i].text) + QStringLiteral(" ") + QString::number(entries[i].number);
        // Only the first entry gets the suffix and reads "1,2,3... 30 （既定の表示）".
        if (i == 0) text += QStringLiteral(" （既定の表示）");
        Combo2->addItem(text);
    }
    Combo2->setListIndex(0);
}

// Reads the option value, not the dialog: edits in the dialog reach the panel only after store has
// copied them. It writes no option, so it can be run again whenever the value has changed.
void SetProp(Program& program) {
    Form1& f = *program.form1();
    frmCtl& ctl = *program.frmCtl();
    const model::OptionValues& o = program.optionValues();
    for (int i = 1; i <= 30; ++i)
        f.lblSeiriNum[i]->setVisible(o.panel.AutoTicketNumbers != 0);
    // The texts are rewritten even while the labels are hidden, so they are right as soon as the
    // labels are shown.
    SeirikenNumSet(f, o.panel.TicketNumberStyle, o.panel.TicketNumberZeroPad);
    // The backlight state is the index into the three ticket colours and must lie between 0 and 2.
    // One colour is picked for all thirty labels.
    const uint32_t colour = o.panel.TicketNumberColor[static_cast<size_t>(ctl.backlightState())];
    for (int i = 1; i <= 30; ++i)
        platform::setForeColor(f.lblSeiriNum[i], colour);
    // The thirty fare cells and the two clock digits share one set of colours, so they all go
    // through this helper.
    auto colourDigit = [&o](elements::M_Degit* d) {
        d->setBackColor(o.degit.DigitBackColor);
        d->setBaseForeColor(o.degit.DigitUnlitColor);
        d->setDegitForeColor(o.degit.DigitLitColor);
    };
    for (int i = 1; i <= 30; ++i)
        colourDigit(f.Degit[i]);
    colourDigit(f.TimeDegit[0]);
    colourDigit(f.TimeDegit[1]);
    elements::ChimeiCtl_DX& c = *f.ChimeiCtl;
    c.setBackColor(o.chimei.StopNameBackColor);
    c.setForeColor(o.chimei.StopNameForeColor);
    c.setFontMode(o.chimei.StopNameFontMode);
    c.setFontBold(o.chimei.StopNameBold == 1);
    c.setTsugiwaMode(o.chimei.NextPrefixMode);
    c.setTsugiwaColor(o.chimei.NextPrefixColor);
    c.setTsugiwaFontMode(o.chimei.NextPrefixFontMode);
    c.setTsugiwaBold(o.chimei.NextPrefixBold == 1);
    // Runs the console's handler for the state already selected, so that what depends on the
    // backlight follows the new options without a change of state.
    ctl.Option4_Click(ctl.backlightState());
}

// Changes the records only. SaveSettings calls it just before writing, so the file receives the
// option value as it stands then, not edits in the dialog that store has not yet taken.
void GetOptionInfo(Program& program) {
    model::putOptions(program.optionValues(), program.ini().records());
}

// Copies the records into the option value section by section. The callback runs during the copy,
// so the panel picture is already up to date if a later section is refused. In that case the
// plugin and the dialog below are not reached, and LoadSettings catches the error and shows it.
void SetOptionInfo(Program& program) {
    // The order matters: a refused value ends the load right there, with
    // what came before it taken.
    frmCtl& ctl = *program.frmCtl();
    model::takeOptions(program.ini().records(), program.optionValues(), [&](model::OptionSection s) {
        // The panel picture follows the panel options just taken.
        if (s == model::OptionSection::Panel) ctl.Option4_Click(ctl.backlightState());
    });
    // A plugin that is no longer usable is left unloaded, silently.
    ApplyPluginToConsole(program, program.optionValues().seiriken.TicketPluginPath);
    // A dialog that is already loaded would go on showing the old values, and a later store would
    // write them back over the loaded ones.
    if (program.frmOptionLoaded()) program.frmOption()->fill();
}

// The namespace must be named: inside the class, plain SetProp finds this member, which takes no
// argument.
void frmOption::SetProp() {
    windows::SetProp(program_);
}

// Copies each control into the option value and stops there; the displays change when SetProp
// runs. The pairing of control and field must match fill, or a value would come back in another
// control after a round trip. A new option needs a line in both.
void frmOption::store() {
    model::OptionValues& o = program_.optionValues();
    o.dataFolder.FareDataFolder = Text2[0]->text();
    o.dataFolder.AnnounceDataFolder = Text2[1]->text();

    model::PanelInfo& p = o.panel;
    p.AutoTicketNumbers = checkOf(Check1);
    for (size_t i = 0; i < 3; ++i)
        p.TicketNumberColor[i] = colourOf(Command5[i]);
    p.TicketNumberStyle = indexOf(Combo2);
    p.TicketNumberZeroPad = checkOf(Check2);
    p.PanelAssignAutomatic = flagOf(Option3[0]);
    p.PanelAssignIndividual = flagOf(Option3[1]);
    // The button numbers follow no regular pattern, hence the two tables: OFF reads Option3[7] and
    // [6], ON1 reads [3] and [2], ON2 reads [4] and [5]. Each flag of a pair is stored by itself,
    // not derived from the other.
    for (size_t i = 0; i < 3; ++i) {
        p.PanelPictureSource[i] = {flagOf(Option3[builtInButton[i]]), flagOf(Option3[userButton[i]])};
        p.PanelPicturePath[i] = txtSelectPanel[i]->text();
    }

    model::DegitInfo& d = o.degit;
    d.DigitBackColor = colourOf(Command8[0]);
    d.DigitUnlitColor = colourOf(Command8[1]);
    d.DigitLitColor = colourOf(Command8[2]);
    d.InfoStopOrderOn = checkOf(Check3[0]);
    d.InfoStopOrderCell = indexOf(Combo4[0]);
    // Check3[4] belongs to the stop order and not to the data column, although its index follows
    // that of Check3[3].
    d.InfoCountFromZero = checkOf(Check3[4]);
    d.InfoTicketNumberOn = checkOf(Check3[1]);
    d.InfoTicketNumberCell = indexOf(Combo4[1]);
    d.InfoRouteNumberOn = checkOf(Check3[2]);
    d.InfoRouteNumberCell = indexOf(Combo4[2]);
    d.InfoDataColumnOn = checkOf(Check3[3]);
    // The indexes are crossed: Combo4[4] holds the column and Combo4[3] the cell, while for the
    // other items the combo has the index of its check box.
    d.InfoDataColumnColumn = indexOf(Combo4[4]);
    d.InfoDataColumnCell = indexOf(Combo4[3]);

    model::ChimeiInfo& c = o.chimei;
    c.StopNameBackColor = colourOf(Command9[0]);
    c.StopNameForeColor = colourOf(Command9[1]);
    c.StopNameFontMode = indexOf(Combo3);
    c.StopNameBold = checkOf(Check4);
    c.NextPrefixMode = indexOf(Combo6);
    c.NextPrefixColor = colourOf(Command9[2]);
    c.NextPrefixFontMode = indexOf(Combo5);
    c.NextPrefixBold = checkOf(Check5);

    model::SoundInfo& s = o.sound;
    // An entry of txtSelectSound may be null; its slot is then stored as an empty string, and fill
    // skips it.
    for (size_t i = 0; i < 11; ++i)
        s.SoundFile[i] = txtSelectSound[i] ? txtSelectSound[i]->text() : QString();
    s.StepSoundAlways = flagOf(Option2[0]);
    s.StepSoundByColumn = flagOf(Option2[1]);
    s.StepSoundSync = flagOf(Option6[0]);
    s.StepSoundAsync = flagOf(Option6[1]);
    s.StepSoundColumn = indexOf(Combo1);
    s.PreAnnounceSoundAlways = flagOf(Option2[2]);
    s.PreAnnounceSoundByFlag = flagOf(Option2[3]);
    s.PreAnnounceSoundSync = flagOf(Option7[0]);
    s.PreAnnounceSoundAsync = flagOf(Option7[1]);

    model::SeirikenInfo& t = o.seiriken;
    t.UseTicketPreview = checkOf(chkUseSeiriPrev);
    t.TicketPluginPath = txtSeiriPlgDir->text();
    t.TicketDatePerPrint = flagOf(Option4[0]);
    t.TicketDateHeld = flagOf(Option4[1]);
    t.TicketDateFixed = flagOf(Option4[2]);
    // The date is kept as the label's text and is not parsed, so its form is the one
    // Command7_Click gave it.
    t.TicketFixedDate = Label10->text();
}

// Counterpart of store. It writes only to the dialog's controls; the panel and the console get
// their values through SetProp and ApplyPluginToConsole.
void frmOption::fill() {
    // In the order of a load, so each check box and option button runs its
    // click handling and the controls it governs follow. The value holds only
    // what the controls accept: nothing here is refused.
    const model::OptionValues& o = program_.optionValues();
    Text2[0]->setText(o.dataFolder.FareDataFolder);
    Text2[1]->setText(o.dataFolder.AnnounceDataFolder);

    const model::PanelInfo& p = o.panel;
    Check1->setValue(p.AutoTicketNumbers);
    for (size_t i = 0; i < 3; ++i)
        Command5[i]->setFaceColor(p.TicketNumberColor[i]);
    Combo2->setListIndex(p.TicketNumberStyle);
    Check2->setValue(p.TicketNumberZeroPad);
    setFlag(Option3[0], p.PanelAssignAutomatic);
    setFlag(Option3[1], p.PanelAssignIndividual);
    for (size_t i = 0; i < 3; ++i) {
        setFlag(Option3[builtInButton[i]], p.PanelPictureSource[i].BuiltIn);
        setFlag(Option3[userButton[i]], p.PanelPictureSource[i].User);
    }
    for (size_t i = 0; i < 3; ++i)
        txtSelectPanel[i]->setText(p.PanelPicturePath[i]);

    const model::DegitInfo& d = o.degit;
    Command8[0]->setFaceColor(d.DigitBackColor);
    Command8[1]->setFaceColor(d.DigitUnlitColor);
    Command8[2]->setFaceColor(d.DigitLitColor);
    Check3[0]->setValue(d.InfoStopOrderOn);
    Combo4[0]->setListIndex(d.InfoStopOrderCell);
    Check3[4]->setValue(d.InfoCountFromZero);
    Check3[1]->setValue(d.InfoTicketNumberOn);
    Combo4[1]->setListIndex(d.InfoTicketNumberCell);
    Check3[2]->setValue(d.InfoRouteNumberOn);
    Combo4[2]->setListIndex(d.InfoRouteNumberCell);
    Check3[3]->setValue(d.InfoDataColumnOn);
    Combo4[4]->setListIndex(d.InfoDataColumnColumn);
    Combo4[3]->setListIndex(d.InfoDataColumnCell);

    // M_Degit1 has no option of its own: it takes the same three colours as the Command8 buttons,
    // and store does not read it.
    M_Degit1->setBackColor(d.DigitBackColor);
    M_Degit1->setBaseForeColor(d.DigitUnlitColor);
    M_Degit1->setDegitForeColor(d.DigitLitColor);

    const model::ChimeiInfo& c = o.chimei;
    Command9[0]->setFaceColor(c.StopNameBackColor);
    Command9[1]->setFaceColor(c.StopNameForeColor);
    Combo3->setListIndex(c.StopNameFontMode);
    Check4->setValue(c.StopNameBold);
    Combo6->setListIndex(c.NextPrefixMode);
    Command9[2]->setFaceColor(c.NextPrefixColor);
    Combo5->setListIndex(c.NextPrefixFontMode);
    Check5->setValue(c.NextPrefixBold);

    const model::SoundInfo& s = o.sound;
    for (size_t i = 0; i < 11; ++i)
        if (txtSelectSound[i]) txtSelectSound[i]->setText(s.SoundFile[i]);
    // The sync pairs are set before the pairs that choose when a sound plays, unlike in store.
    // Setting a button can run its click handling, so the order counts here, while store only
    // reads.
    setFlag(Option6[0], s.StepSoundSync);
    setFlag(Option6[1], s.StepSoundAsync);
    setFlag(Option2[0], s.StepSoundAlways);
    setFlag(Option2[1], s.StepSoundByColumn);
    Combo1->setListIndex(s.StepSoundColumn);
    setFlag(Option7[0], s.PreAnnounceSoundSync);
    setFlag(Option7[1], s.PreAnnounceSoundAsync);
    setFlag(Option2[2], s.PreAnnounceSoundAlways);
    setFlag(Option2[3], s.PreAnnounceSoundByFlag);

    const model::SeirikenInfo& t = o.seiriken;
    chkUseSeiriPrev->setValue(t.UseTicketPreview);
    txtSeiriPlgDir->setText(t.TicketPluginPath);
    setFlag(Option4[0], t.TicketDatePerPrint);
    setFlag(Option4[1], t.TicketDateHeld);
    setFlag(Option4[2], t.TicketDateFixed);
    Label10->setText(t.TicketFixedDate);
    // showPluginInfo returns without clearing when the path is empty or refused, so the old
    // plugin's lines must go first. Its result is not used: for a plugin that cannot be read the
    // list and the remarks stay blank, without a message, and the path remains in its box.
    List1->clear();
    txtPlginComment->clear();
    showPluginInfo(t.TicketPluginPath);
}

} // namespace windows
