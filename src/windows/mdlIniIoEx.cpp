#include "windows/mdlIniIoEx.h"

#include "model/SettingsFile.h"
#include "platform/Files.h"
#include "platform/RuntimeError.h"
#include "platform/Services.h"
#include "windows/Form1.h"
#include "windows/Program.h"
#include "windows/frmCtl.h"
#include "windows/frmOption.h"
#include "windows/mdlPanelModel.h"

#include <QFileInfo>

namespace windows {

namespace {

void showSettingsError(const platform::RuntimeError& e) {
    platform::MsgBox(model::errorMessageText(e), platform::mb::OkOnly, platform::ApplicationTitle());
}

} // namespace

QString mdlIniIoEx::settingsPath() const {
    const platform::AppLocation& loc = platform::services().location;
    return model::settingsPath(platform::settingsFolder(loc.directory), loc.baseName);
}

void mdlIniIoEx::SaveSettings() {
    Form1& panel = *program_.form1();
    GetDegitFormats(panel, records_);
    GetOptionInfo(program_);
    program_.frmCtl()->GetCtrlDataInfo();
    panel.GetFormInfo();
    try {
        model::writeSettingsFile(settingsPath(), records_);
    } catch (const platform::RuntimeError& e) {
        showSettingsError(e);
    }
}

void mdlIniIoEx::LoadSettings() {
    const QString path = settingsPath();
    std::optional<model::SettingsFileContents> contents;
    try {
        contents = model::readSettingsFile(path);
    } catch (const platform::RuntimeError& e) {
        // A name that cannot be a file is taken as no file.
        if (e.number() != platform::err::BadFileName && e.number() != platform::err::FileNotFound)
            showSettingsError(e);
        return;
    }
    if (!contents) return;
    // The custom colours are live from here on; everything else is handed on.
    records_ = contents->records;

    try {
        Form1& panel = *program_.form1();
        SetPanelFormats(panel, records_);
        SetOptionInfo(program_);
        program_.frmCtl()->SetCtrlDataInfo();
        panel.SetFormInfo();
        SetProp(program_);
    } catch (const platform::RuntimeError& e) {
        // The rest of the file never reached the controls, and the save at the
        // end writes what the controls hold: keep the file as it was first.
        const QString aside = model::keepAside(path);
        if (aside.isEmpty()) {
            showSettingsError(e);
            return;
        }
        showSettingsError(platform::RuntimeError(
            e.number(), e.description() + QStringLiteral("元のファイルは「%1」として残してあります。")
                                              .arg(QFileInfo(aside).fileName())));
    }
}

} // namespace windows
