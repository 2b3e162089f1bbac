#pragma once
// The settings file beside the executable and the records it is read into and
// written from. The records are only a staging area: the option value, the
// console and the panel are the live state, copied into the records just
// before the save and out of them once at start-up. The custom colours of the
// colour picker are the exception: they live in the records for the whole run.
#include "model/SettingsRecords.h"

#include <QString>

namespace windows {

class Program;

class mdlIniIoEx {
  public:
    explicit mdlIniIoEx(Program& program) : program_(program) {}

    model::SettingsRecords& records() { return records_; }
    // The colour picker's 17 custom colours, read and updated in place.
    uint32_t* custColors() { return records_.custColors.data(); }

    // The settings file: the executable's directory, its base name, ".in4".
    QString settingsPath() const;

    // Restores options, console state and window positions, then applies the
    // options to the displays. No file: nothing happens. A value a control
    // refuses ends the load there with the message; what came before stays,
    // and the file is kept aside so the save at the end cannot destroy it.
    void LoadSettings();
    // Copies the live state into the records and writes the file whole; on
    // failure the previous file stays and the message is shown.
    void SaveSettings();

  private:
    Program& program_;
    model::SettingsRecords records_;
};

} // namespace windows
