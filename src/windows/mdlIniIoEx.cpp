#include "windows/mdlIniIoEx.h"

#include "platform/Services.h"
#include "windows/Program.h"
#include "windows/frmOption.h"

#include <QDir>

namespace windows {

QString mdlIniIoEx::settingsPath() const {
    const platform::AppLocation& loc = platform::services().location;
    return QDir(loc.directory).filePath(loc.baseName + QStringLiteral(".in4"));
}

void mdlIniIoEx::LoadSettings() {
    // Without a settings file the defaults stay; the options are applied once more
    // as the last step, as after a load.
    program_.frmOption()->SetProp();
}

void mdlIniIoEx::SaveSettings() {}

} // namespace windows
