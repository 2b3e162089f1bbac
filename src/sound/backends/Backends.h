#pragma once
// The real sound and speech: the audio device, the media-control commands
// played on it, and the speech engine with its adjustment dialog. The program
// gets these from the sound engine module (ModuleEntry.cpp); tests make them
// directly (RealBackends.h).
#include "platform/Services.h"
#include "platform/Speech.h"
#include "sound/backends/MixerMediaControl.h"
#include "sound/engine/AudioDevice.h"
#include "sound/engine/SpeechEngine.h"

#include <memory>

namespace sound {

// The speech seam over our engine. Its settings live in a small file of their
// own (speechSettingsFile() in SoundModule.h), so the settings file itself
// stays as it is; an empty name keeps them for this run only.
class EngineSpeech : public platform::Speech {
  public:
    EngineSpeech(AudioDevice* device, QString settingsFile);

    bool available() override;
    bool speak(const QString& text) override;
    void stop() override;
    bool speaking() override;
    int status() override;
    void adjust(QWidget* owner, const QString& title) override;
    void setReadings(const std::vector<std::pair<QString, QString>>& readings) override;

    SpeechEngine& engine() { return engine_; }
    const QString& settingsFile() const { return settingsFile_; }

  private:
    SpeechEngine engine_;
    QString settingsFile_;
};

class Backends {
  public:
    explicit Backends(const QString& speechSettingsFile);
    // The sounds go before the device.
    ~Backends();
    Backends(const Backends&) = delete;
    Backends& operator=(const Backends&) = delete;

    AudioDevice& device() { return *device_; }
    MixerMediaControl& media() { return *media_; }
    EngineSpeech& speech() { return *speech_; }

  private:
    std::unique_ptr<AudioDevice> device_;
    std::unique_ptr<MixerMediaControl> media_;
    std::unique_ptr<EngineSpeech> speech_;
};

} // namespace sound
