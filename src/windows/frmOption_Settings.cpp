// The options between the dialog's controls, the settings records and the
// displays: GetOptionInfo / SetOptionInfo copy them to and from the records,
// SetProp pushes the display options to the panel window.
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
model::Check checkOf(const CheckBox* b) {
    return static_cast<model::Check>(b->value());
}
model::Index indexOf(const DropDownList* l) {
    return static_cast<model::Index>(l->listIndex());
}

} // namespace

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
        if (i == 0) text += QStringLiteral(" （既定の表示）");
        Combo2->addItem(text);
    }
    Combo2->setListIndex(0);
}

void frmOption::SetProp() {
    Form1& f = *program_.form1();
    frmCtl& ctl = *program_.frmCtl();
    for (int i = 1; i <= 30; ++i)
        f.lblSeiriNum[i]->setVisible(Check1->value() != 0);
    SeirikenNumSet(f, static_cast<int16_t>(Combo2->listIndex()), static_cast<int16_t>(Check2->value()));
    const uint32_t colour = colourOf(Command5[static_cast<size_t>(ctl.backlightState())]);
    for (int i = 1; i <= 30; ++i)
        platform::setForeColor(f.lblSeiriNum[i], colour);
    auto colourDigit = [this](elements::M_Degit* d) {
        d->setBackColor(colourOf(Command8[0]));
        d->setBaseForeColor(colourOf(Command8[1]));
        d->setDegitForeColor(colourOf(Command8[2]));
    };
    for (int i = 1; i <= 30; ++i)
        colourDigit(f.Degit[i]);
    colourDigit(f.TimeDegit[0]);
    colourDigit(f.TimeDegit[1]);
    elements::ChimeiCtl_DX& c = *f.ChimeiCtl;
    c.setBackColor(colourOf(Command9[0]));
    c.setForeColor(colourOf(Command9[1]));
    c.setFontMode(static_cast<int16_t>(Combo3->listIndex()));
    c.setFontBold(Check4->value() == 1);
    c.setTsugiwaMode(static_cast<int16_t>(Combo6->listIndex()));
    c.setTsugiwaColor(colourOf(Command9[2]));
    c.setTsugiwaFontMode(static_cast<int16_t>(Combo5->listIndex()));
    c.setTsugiwaBold(Check5->value() == 1);
    ctl.Option4_Click(ctl.backlightState());
}

void frmOption::GetOptionInfo() {
    model::SettingsRecords& r = program_.ini().records();
    r.dataFolder.FareDataFolder = Text2[0]->text();
    r.dataFolder.AnnounceDataFolder = Text2[1]->text();

    model::PanelInfo& p = r.panel;
    p.AutoTicketNumbers = checkOf(Check1);
    for (size_t i = 0; i < 3; ++i)
        p.TicketNumberColor[i] = colourOf(Command5[i]);
    p.TicketNumberStyle = indexOf(Combo2);
    p.TicketNumberZeroPad = checkOf(Check2);
    p.PanelAssignAutomatic = flagOf(Option3[0]);
    p.PanelAssignIndividual = flagOf(Option3[1]);
    // Built-in and user picture buttons of OFF, ON1, ON2.
    static constexpr size_t builtIn[] = {7, 3, 4}, user[] = {6, 2, 5};
    for (size_t i = 0; i < 3; ++i) {
        p.PanelPictureSource[i] = {flagOf(Option3[builtIn[i]]), flagOf(Option3[user[i]])};
        p.PanelPicturePath[i] = txtSelectPanel[i]->text();
    }

    model::DegitInfo& d = r.degit;
    d.DigitBackColor = colourOf(Command8[0]);
    d.DigitUnlitColor = colourOf(Command8[1]);
    d.DigitLitColor = colourOf(Command8[2]);
    d.InfoStopOrderOn = checkOf(Check3[0]);
    d.InfoStopOrderCell = indexOf(Combo4[0]);
    d.InfoCountFromZero = checkOf(Check3[4]);
    d.InfoTicketNumberOn = checkOf(Check3[1]);
    d.InfoTicketNumberCell = indexOf(Combo4[1]);
    d.InfoRouteNumberOn = checkOf(Check3[2]);
    d.InfoRouteNumberCell = indexOf(Combo4[2]);
    d.InfoDataColumnOn = checkOf(Check3[3]);
    d.InfoDataColumnColumn = indexOf(Combo4[4]);
    d.InfoDataColumnCell = indexOf(Combo4[3]);

    model::ChimeiInfo& c = r.chimei;
    c.StopNameBackColor = colourOf(Command9[0]);
    c.StopNameForeColor = colourOf(Command9[1]);
    c.StopNameFontMode = indexOf(Combo3);
    c.StopNameBold = checkOf(Check4);
    c.NextPrefixMode = indexOf(Combo6);
    c.NextPrefixColor = colourOf(Command9[2]);
    c.NextPrefixFontMode = indexOf(Combo5);
    c.NextPrefixBold = checkOf(Check5);

    model::SoundInfo& s = r.sound;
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

    model::SeirikenInfo& t = r.seiriken;
    t.UseTicketPreview = checkOf(chkUseSeiriPrev);
    t.TicketPluginPath = txtSeiriPlgDir->text();
    t.TicketDatePerPrint = flagOf(Option4[0]);
    t.TicketDateHeld = flagOf(Option4[1]);
    t.TicketDateFixed = flagOf(Option4[2]);
    t.TicketFixedDate = Label10->text();
}

void frmOption::SetOptionInfo() {
    // The order matters: a changed check box or a selected option button runs
    // its click handling, and a refused value ends the load right there.
    const model::SettingsRecords& r = program_.ini().records();
    Text2[0]->setText(r.dataFolder.FareDataFolder);
    Text2[1]->setText(r.dataFolder.AnnounceDataFolder);

    const model::PanelInfo& p = r.panel;
    Check1->setValue(p.AutoTicketNumbers);
    for (size_t i = 0; i < 3; ++i)
        Command5[i]->setFaceColor(p.TicketNumberColor[i]);
    Combo2->setListIndex(p.TicketNumberStyle);
    Check2->setValue(p.TicketNumberZeroPad);
    setFlag(Option3[0], p.PanelAssignAutomatic);
    setFlag(Option3[1], p.PanelAssignIndividual);
    setFlag(Option3[7], p.PanelPictureSource[0].BuiltIn);
    setFlag(Option3[6], p.PanelPictureSource[0].User);
    setFlag(Option3[3], p.PanelPictureSource[1].BuiltIn);
    setFlag(Option3[2], p.PanelPictureSource[1].User);
    setFlag(Option3[4], p.PanelPictureSource[2].BuiltIn);
    setFlag(Option3[5], p.PanelPictureSource[2].User);
    for (size_t i = 0; i < 3; ++i)
        txtSelectPanel[i]->setText(p.PanelPicturePath[i]);

    // The panel picture follows the panel options just set.
    frmCtl& ctl = *program_.frmCtl();
    ctl.Option4_Click(ctl.backlightState());

    const model::DegitInfo& d = r.degit;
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

    M_Degit1->setBackColor(colourOf(Command8[0]));
    M_Degit1->setBaseForeColor(colourOf(Command8[1]));
    M_Degit1->setDegitForeColor(colourOf(Command8[2]));

    const model::ChimeiInfo& c = r.chimei;
    Command9[0]->setFaceColor(c.StopNameBackColor);
    Command9[1]->setFaceColor(c.StopNameForeColor);
    Combo3->setListIndex(c.StopNameFontMode);
    Check4->setValue(c.StopNameBold);
    Combo6->setListIndex(c.NextPrefixMode);
    Command9[2]->setFaceColor(c.NextPrefixColor);
    Combo5->setListIndex(c.NextPrefixFontMode);
    Check5->setValue(c.NextPrefixBold);

    const model::SoundInfo& s = r.sound;
    txtSelectSound[0]->setText(s.SoundFile[0]);
    txtSelectSound[1]->setText(s.SoundFile[1]);
    setFlag(Option6[0], s.StepSoundSync);
    setFlag(Option6[1], s.StepSoundAsync);
    setFlag(Option2[0], s.StepSoundAlways);
    setFlag(Option2[1], s.StepSoundByColumn);
    txtSelectSound[7]->setText(s.SoundFile[7]);
    Combo1->setListIndex(s.StepSoundColumn);
    for (size_t i : {8, 9, 10})
        txtSelectSound[i]->setText(s.SoundFile[i]);
    setFlag(Option7[0], s.PreAnnounceSoundSync);
    setFlag(Option7[1], s.PreAnnounceSoundAsync);
    setFlag(Option2[2], s.PreAnnounceSoundAlways);
    setFlag(Option2[3], s.PreAnnounceSoundByFlag);
    for (size_t i : {3, 4, 5, 6})
        txtSelectSound[i]->setText(s.SoundFile[i]);

    const model::SeirikenInfo& t = r.seiriken;
    chkUseSeiriPrev->setValue(t.UseTicketPreview);
    txtSeiriPlgDir->setText(t.TicketPluginPath);
    setFlag(Option4[0], t.TicketDatePerPrint);
    setFlag(Option4[1], t.TicketDateHeld);
    setFlag(Option4[2], t.TicketDateFixed);
    Label10->setText(t.TicketFixedDate);
    // A plugin that is no longer usable is left unloaded, silently.
    SetPlgin(txtSeiriPlgDir->text());
}

} // namespace windows
