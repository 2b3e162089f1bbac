#include "windows/Options.h"

#include "model/RouteLoad.h"
#include "windows/Program.h"
#include "windows/frmOption.h"

namespace windows {

namespace {
const frmOption& dialog(Program& p) {
    return *p.frmOption();
}
} // namespace

QString Options::fareFolder() const {
    return model::completeFolder(dialog(program_).Text2[0]->text());
}
QString Options::announceFolder() const {
    return model::completeFolder(dialog(program_).Text2[1]->text());
}

QString Options::soundFile(int n) const {
    if (n < 0 || n > 10 || n == 2) return {};
    return dialog(program_).txtSelectSound[static_cast<size_t>(n)]->text();
}

bool Options::stepSoundSync() const {
    return dialog(program_).Option6[0]->value();
}

int Options::stepSoundColumn() const {
    return dialog(program_).Combo1->listIndex() + 1;
}

std::optional<QString> Options::chimeFor(int16_t columnValue) const {
    const std::optional<int> n = model::stepSoundIndex(dialog(program_).Option2[1]->value(), columnValue);
    if (!n) return std::nullopt;
    return soundFile(*n);
}

sound::AnnouncementChimes Options::announcementChimes() const {
    const frmOption& d = dialog(program_);
    sound::AnnouncementChimes c;
    c.always = soundFile(3);
    for (int i = 0; i < 3; ++i)
        c.byFlag[i] = soundFile(4 + i);
    c.alwaysMode = d.Option2[2]->value();
    c.sync = d.Option7[0]->value();
    return c;
}

int16_t Options::prefixMode() const {
    return static_cast<int16_t>(dialog(program_).Combo6->listIndex());
}

model::InfoNumbers Options::infoNumberCells() const {
    const frmOption& d = dialog(program_);
    // An unselected cell list addresses the hidden template cell 0.
    auto cell = [&d](int i) { return d.Combo4[static_cast<size_t>(i)]->listIndex() + 1; };
    auto on = [&d](int i) { return d.Check3[static_cast<size_t>(i)]->value() == 1; };
    model::InfoNumbers n;
    n.stopOrder = on(0);
    n.stopOrderCell = cell(0);
    n.countFromZero = on(4);
    n.ticketNumber = on(1);
    n.ticketNumberCell = cell(1);
    n.routeNumber = on(2);
    n.routeNumberCell = cell(2);
    n.dataColumn = on(3);
    n.dataColumnCell = cell(3);
    n.dataColumnNumber = cell(4);
    return n;
}

Options::TicketDate Options::ticketDateMode() const {
    const frmOption& d = dialog(program_);
    if (d.Option4[0]->value()) return TicketDate::Today;
    if (d.Option4[1]->value()) return TicketDate::AtReset;
    if (d.Option4[2]->value()) return TicketDate::Fixed;
    return TicketDate::None;
}

QString Options::fixedTicketDate() const {
    return dialog(program_).Label10->text();
}
bool Options::previewOn() const {
    return dialog(program_).chkUseSeiriPrev->value() == 1;
}
QString Options::pluginPath() const {
    return dialog(program_).txtSeiriPlgDir->text();
}

uint32_t Options::ticketNumberColour(int state) const {
    return frmOption::colourOf(dialog(program_).Command5[static_cast<size_t>(state)]);
}

std::optional<QString> Options::userPanelPicture(int state) const {
    const frmOption& d = dialog(program_);
    // The option buttons of each state's built-in / user picture choice.
    static constexpr int userButton[] = {6, 2, 5};
    const bool individual = d.Option3[1]->value();
    if (!individual || !d.Option3[static_cast<size_t>(userButton[state])]->value()) return std::nullopt;
    return d.txtSelectPanel[static_cast<size_t>(state)]->text();
}

} // namespace windows
