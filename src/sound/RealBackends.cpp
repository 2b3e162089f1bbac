/*
 * Builds the audio device, the media control and the speech engine, then registers the last two as
 * platform services through a scope object. Speech calls pass straight to the wrapped engine.
 * Speech settings are read once at construction and written back only after the adjustment dialog
 * is accepted.
 */
#include "sound/RealBackends.h"
#include "platform/Files.h"

#include "sound/SpeechDialog.h"

#include <QDir>

namespace sound {

EngineSpeech::EngineSpeech(AudioDevice* device, QString settingsFile)
    : engine_(device), settingsFile_(std::move(settingsFile)) {
    // An empty name means no settings file: the engine keeps its defaults, and adjust() saves
    // nothing.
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
    if (dialog.exec() == QDialog::Accepted && !settingsFile_.isEmpty()) engine_.saveSettings(settingsFile_);
}

QString speechSettingsFile() {
    const platform::AppLocation& loc = platform::services().location;
    // Without both parts of the program's location no path can be formed, so the result is empty.
    if (loc.directory.isEmpty() || loc.baseName.isEmpty()) return {};
    return QDir(platform::settingsFolder(loc.directory)).filePath(loc.baseName + QStringLiteral(".voice"));
}

// Members are built in declaration order, so device_ exists before the two objects that take it.
RealBackends::RealBackends()
    : device_(std::make_unique<AudioDevice>()), media_(std::make_unique<MixerMediaControl>(*device_)),
      speech_(std::make_unique<EngineSpeech>(device_.get(), speechSettingsFile())) {
    platform::Services s;
    s.media = media_.get();
    s.speech = speech_.get();
    scope_ = std::make_unique<platform::ServicesScope>(s);
}

// The services go back first, then the sounds, then the device.
RealBackends::~RealBackends() {
    scope_.reset();
    speech_.reset();
    media_.reset();
    device_.reset();
}

std::unique_ptr<RealBackends> installRealBackends() {
    return std::make_unique<RealBackends>();
}

} // namespace sound
