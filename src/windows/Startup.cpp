// The panel window's load step is the program's start-up sequence.
#include "sound/mdlSndAPI.h"
#include "windows/Form1.h"
#include "windows/Program.h"
#include "windows/frmCtl.h"
#include "windows/frmOption.h"
#include "windows/mdlIniIoEx.h"
#include "windows/mdlPanelModel.h"

#include <QRegion>

namespace windows {

void Program::start() {
    form1_->Form_Load();
}

void Form1::Form_Load() {
    Program& p = program_;
    p.startupStep("CloseAllSounds");
    sound::CloseAllSounds();
    p.startupStep("ResetFareDigits");
    ResetFareDigits(*this);
    p.startupStep("ApplyModelDefaults");
    ApplyModelDefaults(p);
    p.startupStep("LoadOptions");
    p.frmOption(); // stays loaded and hidden for the whole run
    p.startupStep("ShowConsole");
    frmCtl& ctl = *p.frmCtl();
    ctl.Form_Load();
    ctl.show();
    p.startupStep("RaiseConsole");
    ctl.raise();
    p.startupStep("MovePanel");
    // Placed before it is first shown, so a window manager keeps the place
    // instead of choosing one of its own.
    move(0, 0);
    setAttribute(Qt::WA_ShowWithoutActivating);
    show();
    // A window shown for the first time goes on top of the others, so the
    // console is put back in front of the panel; the operator works there.
    ctl.raise();
    ctl.activateWindow();
    p.startupStep("MoveConsole");
    ctl.placeAtBottomRight();
    p.startupStep("RoundOutline");
    // The rectangle (0, 0)-(width, height) with a 3 x 3 corner ellipse: about a
    // pixel is cut off at each corner.
    QRegion shape(0, 0, width(), height());
    for (QPoint corner :
         {QPoint(0, 0), QPoint(width() - 1, 0), QPoint(0, height() - 1), QPoint(width() - 1, height() - 1)})
        shape -= QRegion(corner.x(), corner.y(), 1, 1);
    setMask(shape);
    p.startupStep("Repaint");
    repaint();
    p.startupStep("LoadSettings");
    p.ini().LoadSettings();
}

} // namespace windows
