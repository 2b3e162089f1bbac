// Data forward and back, and the display clear.
#include "console/frmCtl.h"
#include "core/DataIo.h"
#include "core/Form1.h"
#include "core/Program.h"
#include "options/frmOption.h"
#include "sound/mdlSndAPI.h"

namespace console {

void frmCtl::Command2_Click(int Index) {
    core::DataIo& data = program_.dataIo();
    options::frmOption& opt = *program_.frmOption();
    if (Index == 0) {
        // CurrentRow counts from 0, rows from 1: at 0 the first row is shown already.
        if (data.CurrentRow <= 0) return;
        --data.CurrentRow;
    } else {
        const int shown = data.CurrentRow + 1;
        // With 20 rows, CurrentRow 18 shows row 19 and may step; at 19 the last is shown.
        if (shown >= data.RowCount || shown >= core::DataIo::MaxRows) return;
        ++data.CurrentRow;
    }
    const int16_t R = static_cast<int16_t>(data.CurrentRow + 1);

    QString file;
    bool play = true;
    // A column of the new row picks the chime: 1 to 3 give sound files 8 to 10, anything else is
    // silent.
    if (opt.Option2[1]->value()) {
        const int16_t v = data.row(R).column(opt.Combo1->listIndex() + 1);
        if (v >= 1 && v <= 3)
            file = opt.SoundFile(7 + v);
        else
            play = false;
    } else {
        file = opt.SoundFile(7);
    }
    if (play) sound::PlaySoundFile(file, QStringLiteral("S2"), opt.Option6[0]->value() ? -1 : 0, 0);

    // Comes last, as a long name can hold this call in the scroll loop until scrolling stops.
    DispData(R);
}

// Serves both clearing and restoring; grpM_Tape stays out because it returns only when speech is
// available.
std::array<QWidget*, 5> frmCtl::lockedWhileCleared() const {
    return {Frame1[0], Frame1[1], Command2[0], Command2[1], Frame6};
}

void frmCtl::Check1_Click() {
    core::Form1& panel = *program_.form1();
    if (Check1->value() == 1) {
        panel.ChimeiCtl->SetChimei(QString());
        for (int i = 1; i <= 30; ++i)
            panel.Degit[static_cast<size_t>(i)]->ResetDegit(false);
        panel.Timer1->stop();
        panel.TimeDegit[0]->setValue(elements::DegitValue(QString()));
        panel.TimeDegit[1]->setValue(elements::DegitValue(QString()));
        for (QWidget* w : lockedWhileCleared())
            w->setEnabled(false);
        grpM_Tape->setEnabled(false);
    } else {
        for (QWidget* w : lockedWhileCleared())
            w->setEnabled(true);
        // Restarts only if the time cell is not hidden itself, whether or not the panel is on
        // screen.
        if (panel.TimeDegit[0]->isVisibleTo(&panel)) panel.Timer1->start();
        grpM_Tape->setEnabled(program_.tape().SpeechAvailable());
        DispData(static_cast<int16_t>(program_.dataIo().CurrentRow + 1));
    }
}

} // namespace console
