/*
 * Points the services at media control and speech once the base class has built them, and
 * withdraws them before the base destroys them.
 */
#include "sound/backends/RealBackends.h"

namespace sound {

RealBackends::RealBackends(const QString& speechSettingsFile) : Backends(speechSettingsFile) {
    platform::Services s;
    s.media = &media();
    s.speech = &speech();
    scope_ = std::make_unique<platform::ServicesScope>(s);
}

RealBackends::~RealBackends() {
    scope_.reset();
}

std::unique_ptr<RealBackends> installRealBackends(const QString& speechSettingsFile) {
    return std::make_unique<RealBackends>(speechSettingsFile);
}

} // namespace sound
