#pragma once
// The program's real sound and speech: the audio device, the media-control
// commands played on it, and the speech engine with its adjustment dialog.
// installRealBackends() puts them into the services for as long as the
// returned object lives; before that the program is silent and has no speech.
#include "platform/Services.h"
#include "sound/AudioDevice.h"
#include "sound/MixerMediaControl.h"
#include "sound/SpeechEngine.h"

#include <memory>

namespace sound {

// The speech seam over our engine. Its settings live in their own file beside
// the settings file (the executable's base name with ".voice"), so the
// settings file itself stays as it is.
class EngineSpeech : public platform::Speech {
  public:
    EngineSpeech(AudioDevice* device, QString settingsFile);

    bool available() override;
    bool speak(const QString& text) override;
    void stop() override;
    bool speaking() override;
    int status() override;
    void adjust(QWidget* owner, const QString& title) override;

    SpeechEngine& engine() { return engine_; }
    const QString& settingsFile() const { return settingsFile_; }

  private:
    SpeechEngine engine_;
    QString settingsFile_;
};

class RealBackends {
  public:
    RealBackends();
    ~RealBackends();
    RealBackends(const RealBackends&) = delete;
    RealBackends& operator=(const RealBackends&) = delete;

    AudioDevice& device() { return *device_; }
    MixerMediaControl& media() { return *media_; }
    EngineSpeech& speech() { return *speech_; }

  private:
    std::unique_ptr<AudioDevice> device_;
    std::unique_ptr<MixerMediaControl> media_;
    std::unique_ptr<EngineSpeech> speech_;
    std::unique_ptr<platform::ServicesScope> scope_;
};

// Call once at start, after the application object exists, and keep the
// result until the program ends.
std::unique_ptr<RealBackends> installRealBackends();

// Where the speech settings are kept: beside the executable, its base name and ".voice".
QString speechSettingsFile();

} // namespace sound
