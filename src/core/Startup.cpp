// The panel window's load step is the program's start-up sequence.
#include "console/frmCtl.h"
#include "core/Form1.h"
#include "core/Program.h"
#include "core/mdlPanelModel.h"
#include "options/frmOption.h"
#include "options/mdlIniIoEx.h"
#include "sound/mdlSndAPI.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>

namespace core {

void Program::start() { form1_->Form_Load(); }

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
    console::frmCtl& ctl = *p.frmCtl();
    ctl.Form_Load();
    show();
    ctl.show();
    p.startupStep("RaiseConsole");
    ctl.raise();
    p.startupStep("MovePanel");
    move(0, 0);
    p.startupStep("MoveConsole");
    const QRect screen = (ctl.screen() ? ctl.screen() : QGuiApplication::primaryScreen())->geometry();
    const QRect outer = ctl.frameGeometry();
    const int frameW = outer.width() - ctl.width(), frameH = outer.height() - ctl.height();
    const int outerW = std::max(outer.width(), ctl.width() + frameW), outerH = std::max(outer.height(), ctl.height() + frameH);
    ctl.move(screen.x() + screen.width() - outerW, screen.y() + screen.height() - outerH);
    p.startupStep("RoundOutline");
    // The rectangle (0, 0)-(width, height) with a 3 x 3 corner ellipse: about a
    // pixel is cut off at each corner.
    QRegion shape(0, 0, width(), height());
    for (QPoint corner : {QPoint(0, 0), QPoint(width() - 1, 0), QPoint(0, height() - 1), QPoint(width() - 1, height() - 1)})
        shape -= QRegion(corner.x(), corner.y(), 1, 1);
    setMask(shape);
    p.startupStep("Repaint");
    repaint();
    p.startupStep("LoadSettings");
    p.ini().LoadSettings();
}

} // namespace core
