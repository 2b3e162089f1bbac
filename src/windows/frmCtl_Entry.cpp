// Route and section entry: the digit lists and the keypad.
#include "sound/mdlSndAPI.h"
#include "windows/Program.h"
#include "windows/frmCtl.h"

namespace windows {

void frmCtl::CommandButton1_Click(int Index) {
    sound::PlaySoundFile(program_.options().soundFile(1), QStringLiteral("S1"), 0, 0);
    if (Index >= 0 && Index <= 9) {
        const bool route = KeypadTarget == -1;
        QString& entered = route ? keypadRoute_ : keypadSection_;
        if (entered.size() >= (route ? 5 : 3)) return;
        entered += QString::number(Index);
    } else if (Index == 10) {
        KeypadTarget = -1;
        keypadRoute_.clear();
    } else if (Index == 11) {
        KeypadTarget = 0;
        keypadSection_.clear();
    } else {
        return;
    }
    // The read-outs show what the keypad holds.
    Label2[0]->setText(keypadRoute_);
    Label2[2]->setText(keypadSection_);
}

void frmCtl::List2_Click(int) {
    sound::PlaySoundFile(program_.options().soundFile(1), QStringLiteral("S1"), 0, 0);
}

void frmCtl::List3_Click(int) {
    sound::PlaySoundFile(program_.options().soundFile(0), QStringLiteral("S1"), 0, 0);
}

void frmCtl::Frame1_DblClick(int Index) {
    if (Index != 0 && Index != 1) return;
    EntryFrameIndex = static_cast<int16_t>(Index);
    // The frame goes behind the other one, which comes to the front.
    const int other = 1 - Index;
    Frame1[static_cast<size_t>(other)]->show();
    Frame1[static_cast<size_t>(other)]->raise();
    Frame1[static_cast<size_t>(Index)]->hide();
    front_ = other;
}

} // namespace windows
