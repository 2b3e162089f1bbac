// The sound engine module's one entry point.
#include "sound/ModuleAbi.h"
#include "sound/backends/Backends.h"

namespace {

// Owns the device, media control and speech together, so the references it hands out hold only
// while this object lives.
class Opened : public sound::ModuleBackends {
  public:
    explicit Opened(const QString& speechSettingsFile) : backends_(speechSettingsFile) {}
    platform::MediaControl& media() override { return backends_.media(); }
    platform::Speech& speech() override { return backends_.speech(); }

  private:
    sound::Backends backends_;
};

} // namespace

extern "C" Q_DECL_EXPORT sound::ModuleBackends* mirutasu_sound_open(int abi,
                                                                    const QString* speechSettingsFile) {
    // A different ABI number or a null name pointer gives null before anything is built; an empty
    // name is accepted.
    if (abi != sound::SoundModuleAbi || !speechSettingsFile) return nullptr;
    return new Opened(*speechSettingsFile);
}
