#include "windows/mdlIniIoEx.h"

#include "model/SettingsFile.h"
#include "platform/Files.h"
#include "platform/RuntimeError.h"
#include "platform/Services.h"
#include "windows/Form1.h"
#include "windows/Program.h"
#include "windows/frmCtl.h"
#include "windows/frmOption.h"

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
    for (int i = 1; i <= model::FareCellCount; ++i) {
        const elements::M_Degit& cell = *panel.Degit[static_cast<size_t>(i)];
        model::DegitFormat& f = records_.degitFormat[static_cast<size_t>(i - 1)];
        f.ZeroMode = cell.ZeroMode();
        f.Shift = cell.Shift();
        f.FillZero = cell.FillZero();
    }
    program_.frmOption()->GetOptionInfo();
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
        const model::DegitInfo& d = records_.degit;
        for (int i = 1; i <= model::FareCellCount; ++i) {
            elements::M_Degit& cell = *panel.Degit[static_cast<size_t>(i)];
            const model::DegitFormat& f = records_.degitFormat[static_cast<size_t>(i - 1)];
            cell.setZeroMode(f.ZeroMode);
            cell.setShift(f.Shift);
            cell.setFillZero(f.FillZero);
            cell.setBackColor(d.DigitBackColor);
            cell.setBaseForeColor(d.DigitUnlitColor);
            cell.setDegitForeColor(d.DigitLitColor);
            cell.setValue(elements::DegitValue(QStringLiteral(" ")));
        }
        for (elements::M_Degit* clock : panel.TimeDegit) {
            clock->setBackColor(d.DigitBackColor);
            clock->setBaseForeColor(d.DigitUnlitColor);
            clock->setDegitForeColor(d.DigitLitColor);
        }
        const model::ChimeiInfo& c = records_.chimei;
        elements::ChimeiCtl_DX& name = *panel.ChimeiCtl;
        name.setBackColor(c.StopNameBackColor);
        name.setForeColor(c.StopNameForeColor);
        name.setTsugiwaMode(c.NextPrefixMode);
        name.setTsugiwaColor(c.NextPrefixColor);
        name.setTsugiwaBold(c.NextPrefixBold != 0);
        name.setTsugiwaFontMode(c.NextPrefixFontMode);

        program_.frmOption()->SetOptionInfo();
        program_.frmCtl()->SetCtrlDataInfo();
        panel.SetFormInfo();
        program_.frmOption()->SetProp();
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
