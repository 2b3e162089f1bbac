// Route and section entry: the digit lists and the keypad.
#include "console/frmCtl.h"
#include "core/Program.h"
#include "options/frmOption.h"
#include "sound/mdlSndAPI.h"

namespace console {

void frmCtl::CommandButton1_Click(int Index) {
    options::frmOption& opt = *program_.frmOption();
    sound::PlaySoundFile(opt.SoundFile(1), QStringLiteral("S1"), 0, 0);
    if (Index >= 0 && Index <= 9) {
        // A KeypadTarget of -1 sends digits to the route, any other value to the section.
        const bool route = KeypadTarget == -1;
        Label* target = route ? Label2[0] : Label2[2];
        // A full entry ignores further digits. The section takes three, so 999 can be typed; the
        // reset then cuts it to 300.
        if (target->text().size() >= (route ? 5 : 3)) return;
        target->setText(target->text() + QString::number(Index));
    } else if (Index == 10) {
        // Keys 10 and 11 choose which entry the digits go to and empty it.
        KeypadTarget = -1;
        Label2[0]->setText(QString());
    } else if (Index == 11) {
        KeypadTarget = 0;
        Label2[2]->setText(QString());
    }
}

void frmCtl::List2_Click(int) {
    sound::PlaySoundFile(program_.frmOption()->SoundFile(1), QStringLiteral("S1"), 0, 0);
}

void frmCtl::List3_Click(int) {
    sound::PlaySoundFile(program_.frmOption()->SoundFile(0), QStringLiteral("S1"), 0, 0);
}

void frmCtl::Frame1_DblClick(int Index) {
    if (Index != 0 && Index != 1) return;
    // Holds the frame sent away, front_ the one shown: a double-click on frame 0 leaves 0 here and
    // 1 there.
    EntryFrameIndex = static_cast<int16_t>(Index);
    // The frame goes behind the other one, which comes to the front.
    const int other = 1 - Index;
    Frame1[static_cast<size_t>(other)]->show();
    Frame1[static_cast<size_t>(other)]->raise();
    Frame1[static_cast<size_t>(Index)]->hide();
    front_ = other;
}

} // namespace console
