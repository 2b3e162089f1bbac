// Data forward and back, and the display clear.
#include "model/DataIo.h"
#include "model/StopDisplay.h"
#include "sound/mdlSndAPI.h"
#include "windows/Form1.h"
#include "windows/Program.h"
#include "windows/frmCtl.h"

#include <QTimer>

namespace windows {

void frmCtl::Command2_Click(int Index) {
    model::DataIo& data = program_.dataIo();
    const Options& opt = program_.options();
    // The ends are those of the route on screen, whatever count a refused
    // file left in RowCount.
    const std::optional<int> target = model::stepTarget(data.CurrentRow + 1, Index == 1, data.loadedRows());
    if (!target) return;
    const int16_t R = static_cast<int16_t>(*target);
    data.CurrentRow = static_cast<int16_t>(R - 1);

    if (const std::optional<QString> chime = opt.chimeFor(data.row(R).column(opt.stepSoundColumn())))
        sound::PlaySoundFile(*chime, QStringLiteral("S2"), opt.stepSoundSync() ? -1 : 0, 0);

    DispData(R);
}

std::array<QWidget*, 5> frmCtl::lockedWhileCleared() const {
    return {Frame1[0], Frame1[1], Command2[0], Command2[1], Frame6};
}

void frmCtl::Check1_Click() {
    Form1& panel = *program_.form1();
    if (Check1->value() == 1) {
        panel.ChimeiCtl->SetChimei(QString());
        // Blanking the name yields: a release handled there (a double-click on
        // the toggle) has shown the stop again and the toggle is up, so there
        // is nothing left to clear. The blanking itself came after the
        // release's name, so the name is drawn once more.
        if (!panelCleared()) {
            showStopName(static_cast<int16_t>(program_.dataIo().CurrentRow + 1));
            return;
        }
        for (int i = 1; i <= 30; ++i)
            panel.Degit[static_cast<size_t>(i)]->ResetDegit(false);
        panel.Timer1->stop();
        panel.TimeDegit[0]->setValue(elements::DegitValue(QString()));
        panel.TimeDegit[1]->setValue(elements::DegitValue(QString()));
        for (QWidget* w : lockedWhileCleared())
            w->setEnabled(false);
        grpM_Tape->setEnabled(false);
        // A handler this clear interrupted may still be drawing a name it laid
        // out before the clear; once it has moved on, the display is made dark
        // again if the panel is still cleared.
        QTimer::singleShot(0, this, [this] {
            if (panelCleared()) program_.form1()->ChimeiCtl->SetChimei(QString());
        });
    } else {
        for (QWidget* w : lockedWhileCleared())
            w->setEnabled(true);
        if (panel.TimeDegit[0]->isVisibleTo(&panel)) panel.Timer1->start();
        grpM_Tape->setEnabled(program_.tape().SpeechAvailable());
        DispData(static_cast<int16_t>(program_.dataIo().CurrentRow + 1));
    }
}

} // namespace windows
