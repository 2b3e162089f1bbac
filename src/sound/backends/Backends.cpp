/*
 * Passes speech calls on to the engine, loading its settings at construction and saving them after
 * an accepted dialog. One audio device is built first and shared by media control and speech.
 */
#include "sound/backends/Backends.h"

#include "sound/backends/SpeechDialog.h"

namespace sound {

EngineSpeech::EngineSpeech(AudioDevice* device, QString settingsFile)
    : engine_(device), settingsFile_(std::move(settingsFile)) {
    if (!settingsFile_.isEmpty()) engine_.loadSettings(settingsFile_);
}

bool EngineSpeech::available() {
    return engine_.available();
}

bool EngineSpeech::speak(const QString& text) {
    return engine_.speak(text);
}

void EngineSpeech::stop() {
    engine_.stop();
}

bool EngineSpeech::speaking() {
    return engine_.speaking();
}

int EngineSpeech::status() {
    return engine_.status();
}

void EngineSpeech::adjust(QWidget* owner, const QString& title) {
    SpeechDialog dialog(engine_, owner, title);
    // By the time exec() returns, SpeechDialog::done() has already put the accepted values into
    // the engine, so saving the engine's settings writes those.
    if (dialog.exec() == QDialog::Accepted && !settingsFile_.isEmpty()) engine_.saveSettings(settingsFile_);
}

void EngineSpeech::setReadings(const std::vector<std::pair<QString, QString>>& readings) {
    engine_.setReadings(readings);
}

Backends::Backends(const QString& speechSettingsFile)
    : device_(std::make_unique<AudioDevice>()), media_(std::make_unique<MixerMediaControl>(*device_)),
      speech_(std::make_unique<EngineSpeech>(device_.get(), speechSettingsFile)) {}

Backends::~Backends() {
    // The device goes last because MixerMediaControl's destructor still halts its channels on it.
    speech_.reset();
    media_.reset();
    device_.reset();
}

} // namespace sound
