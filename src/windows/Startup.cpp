// The panel window's load step is the program's start-up sequence.
#include "platform/Session.h"
#include "sound/mdlSndAPI.h"
#include "windows/Form1.h"
#include "windows/Program.h"
#include "windows/frmCtl.h"
#include "windows/frmOption.h"
#include "windows/mdlIniIoEx.h"
#include "windows/mdlPanelModel.h"

namespace windows {

void Program::start() {
    // Where the settings live is settled first, once for the run.
    settingsFolder();
    // The panel's size and stacking are settled before it is first shown.
    applyViewPrefs();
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
    // The options are in their value already; the dialog waits for the first 設定….
    p.startupStep("ShowConsole");
    frmCtl& ctl = *p.frmCtl();
    ctl.Form_Load();
    // A Wayland compositor ignores raise(): there the console is shown after
    // the panel, so that it stacks on top.
    const bool wayland = platform::nativeWayland();
    if (!wayland) ctl.show();
    p.startupStep("RaiseConsole");
    ctl.raise();
    p.startupStep("MovePanel");
    // Placed before it is first shown, so a window manager keeps the place
    // instead of choosing one of its own.
    move(0, 0);
    setAttribute(Qt::WA_ShowWithoutActivating);
    show();
    if (wayland) ctl.show();
    // A window shown for the first time goes on top of the others, so the
    // console is put back in front of the panel; the operator works there.
    ctl.raise();
    ctl.activateWindow();
    p.startupStep("MoveConsole");
    ctl.placeAtBottomRight();
    p.startupStep("RoundOutline");
    applyOutline();
    p.startupStep("Repaint");
    repaint();
    p.startupStep("LoadSettings");
    p.ini().LoadSettings();
}

} // namespace windows
