#pragma once
// The settings records and the settings file beside the executable. Reading and
// writing the file arrive with the settings work; until then a start without a
// file keeps the defaults and the end writes nothing.
#include "windows/Form1.h"

#include <QString>

namespace windows {

class Program;

class mdlIniIoEx {
  public:
    explicit mdlIniIoEx(Program& program) : program_(program) {}
    windows::FormInfo FormInfo;

    // The settings file: the executable's directory, its base name, ".in4".
    QString settingsPath() const;
    void LoadSettings();
    void SaveSettings();

  private:
    Program& program_;
};

} // namespace windows
