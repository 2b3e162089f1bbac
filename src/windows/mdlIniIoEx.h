#pragma once
// The settings file beside the executable and the records it is read into and
// written from. The records are only a staging area: the option value, the
// console and the panel are the live state, copied into the records just
// before the save and out of them once at start-up. The custom colours of the
// colour picker are the exception: they live in the records for the whole run.
#include "model/SettingsRecords.h"

#include <QString>
#include <memory>

class QLockFile;

namespace windows {

class Program;

class mdlIniIoEx {
  public:
    explicit mdlIniIoEx(Program& program);
    ~mdlIniIoEx();
    mdlIniIoEx(const mdlIniIoEx&) = delete;
    mdlIniIoEx& operator=(const mdlIniIoEx&) = delete;

    model::SettingsRecords& records() { return records_; }
    // The colour picker's 17 custom colours, read and updated in place.
    uint32_t* custColors() { return records_.custColors.data(); }

    // The settings file: in the settings folder the start chose (the
    // executable's directory as a rule), the executable's base name, ".in4".
    QString settingsPath() const;
    // Where the quit saves: the settings file, or, when the start could not
    // take all of it in and could not keep a copy of it either, a new file
    // beside it ("MFD-3010.in4.new", "-2", ...) so that file is never replaced.
    QString savePath() const;
    // False when another copy of the program holds the settings file: this
    // one was told so at its start and saves nothing at its quit.
    bool saves() const { return !otherCopyRunning_; }

    // Restores options, console state and window positions, then applies the
    // options to the displays. No file: nothing happens. A value a control
    // refuses ends the load there with the message; what came before stays,
    // and the file is kept aside so the save at the end cannot destroy it.
    // Holds a lock on the settings file from here to the end of the run.
    void LoadSettings();
    // Copies the live state into the records and writes the file whole; on
    // failure the previous file stays and the message is shown.
    void SaveSettings();

  private:
    void takeLock(const QString& path);
    // After a start that could not take in all of the file: when the file is
    // still there with something in it and no copy of it could be kept, the
    // quit saves beside it instead. Returns the words that say so, or nothing.
    QString keepUnreadFile(const QString& path);

    Program& program_;
    model::SettingsRecords records_;
    std::unique_ptr<QLockFile> lock_;
    bool otherCopyRunning_ = false;
    // The new name the quit saves under, or empty to save over the file.
    mutable QString newName_;
};

} // namespace windows
