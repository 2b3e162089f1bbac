#pragma once
// The real sound and speech put into the services for as long as the returned
// object lives, for tests and tools that link the engine. The program itself
// does not: it loads the engine module at the first sound (SoundModule.h).
#include "sound/backends/Backends.h"

#include <memory>

namespace sound {

class RealBackends : public Backends {
  public:
    explicit RealBackends(const QString& speechSettingsFile);
    // The services go back first, then the sounds, then the device.
    ~RealBackends();

  private:
    std::unique_ptr<platform::ServicesScope> scope_;
};

std::unique_ptr<RealBackends> installRealBackends(const QString& speechSettingsFile = QString());

} // namespace sound
