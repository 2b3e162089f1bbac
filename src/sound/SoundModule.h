#pragma once
// The program's sound and speech. A SoundModule puts stand-ins for the media
// control and the speech seam into the services for as long as it lives; the
// first command that has to make a sound (opening or playing one, speaking,
// the speech adjustment dialog) loads the sound engine module and hands
// everything on to it from then on. Until then nothing is open and nothing
// plays, so closing and stopping do nothing and speech is not sounding, and
// whether speech can be used is told from the installed files alone: a start
// that plays nothing loads none of the audio, MIDI and speech libraries.
// A module that cannot be loaded leaves the program silent and without
// speech, which is said once on standard error.
#include "platform/Services.h"
#include "platform/Speech.h"

#include <QLibrary>
#include <QString>
#include <QStringList>
#include <memory>

namespace sound {

class ModuleBackends;

// Where the speech settings are kept: in the settings folder, the executable's
// base name and ".voice"; empty when the program's location is not known.
QString speechSettingsFile();

// The module files to try, in order: beside the executable (a build tree or a
// portable copy of the program), then the installed library folder.
QStringList soundModuleCandidates(const QString& executableDir);

class SoundModule {
  public:
    SoundModule(QStringList candidates, QString speechSettingsFile);
    ~SoundModule();
    SoundModule(const SoundModule&) = delete;
    SoundModule& operator=(const SoundModule&) = delete;

    // Loads the engine now unless that was tried already; true when it is there.
    bool load();
    bool loaded() const { return engine_ != nullptr; }
    bool loadFailed() const { return tried_ && !engine_; }
    // Why the last try failed, naming the files tried.
    const QString& loadError() const { return error_; }
    // Whether some candidate file exists (the engine may still fail to load).
    bool moduleFileExists() const;
    // Whether some candidate is a whole shared library for this machine (not
    // truncated, not another kind of file), told without loading it.
    bool moduleFileUsable() const;

  private:
    class Media;
    class Speech;

    QStringList candidates_;
    QString speechSettingsFile_;
    platform::MediaControl* silentMedia_;
    platform::Speech* noSpeech_;
    std::unique_ptr<Media> media_;
    std::unique_ptr<Speech> speech_;
    std::unique_ptr<platform::ServicesScope> scope_;
    QLibrary library_;
    ModuleBackends* engine_ = nullptr;
    bool tried_ = false;
    QString error_;
};

// The program's sound module, found from the executable's folder. Call once at
// start, after the application object exists, and keep the result until the
// program object is gone.
std::unique_ptr<SoundModule> installSoundModule();

} // namespace sound
