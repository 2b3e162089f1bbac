#include "options/mdlIniIoEx.h"

#include "core/Program.h"
#include "options/frmOption.h"
#include "platform/Services.h"

#include <QDir>

namespace options {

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

} // namespace options
