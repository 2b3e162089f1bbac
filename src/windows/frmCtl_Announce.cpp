// The announcement group: 送り / 戻し step through the route's announcements
// (a chime, then speech, and for a marked announcement a display step too),
// ■ stops speaking, 調整 opens the speech engine's adjustment dialog.
#include "windows/Program.h"
#include "windows/frmCtl.h"

namespace windows {

void frmCtl::showSpeechAvailability() {
    const bool available = program_.tape().SpeechAvailable();
    grpM_Tape->setCaption(available ? QStringLiteral("音合使用可") : QStringLiteral("音合使用不可"));
    // The buttons stay disabled until a route's announcements are loaded.
    grpM_Tape->setEnabled(available);
}

void frmCtl::showAnnouncementLoad(sound::mdlM_Tape::Load result) {
    switch (result) {
    case sound::mdlM_Tape::Load::Unchanged:
        break;
    case sound::mdlM_Tape::Load::Failed:
        grpM_Tape->setEnabled(false);
        break;
    case sound::mdlM_Tape::Load::Loaded:
        if (program_.tape().SpeechAvailable()) {
            grpM_Tape->setEnabled(true);
            for (CommandButton* b : {cmdTapeBack, cmdTapeNext, cmdTapeStop, cmdTapeSet})
                b->setEnabled(true);
        }
        break;
    }
}

void frmCtl::cmdTapeNext_Click() {
    sound::mdlM_Tape& tape = program_.tape();
    tape.AnnounceNext(program_.options().announcementChimes());
    // The record reached, also when the list's end stopped the move.
    if (tape.GetAnnounceStepFlag(tape.GetAnnounceIndex()) == 1) Command2_Click(1);
}

void frmCtl::cmdTapeBack_Click() {
    sound::mdlM_Tape& tape = program_.tape();
    tape.AnnounceBack(program_.options().announcementChimes());
    if (tape.GetAnnounceStepFlag(tape.GetAnnounceIndex()) == 1) Command2_Click(0);
}

void frmCtl::cmdTapeStop_Click() {
    program_.tape().StopSpeech();
}

void frmCtl::cmdTapeSet_Click() {
    program_.tape().ShowSpeechSettings(this);
}

} // namespace windows
