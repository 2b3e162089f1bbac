#pragma once
// What the program and the sound engine module agree on. The module exports
// one C function, SoundModuleEntry, of type SoundModuleOpen; the program calls
// it once with SoundModuleAbi and the speech settings file, and gets the
// engine's media control and speech, or null when the module was built for a
// different program. Both sides are built from one tree with one compiler, so
// the seams' C++ interfaces cross as they are.
#include "platform/Services.h"
#include "platform/Speech.h"

#include <QString>

namespace sound {

// Raised whenever ModuleBackends or the seams it hands out change shape.
inline constexpr int SoundModuleAbi = 2;
inline constexpr const char* SoundModuleEntry = "mirutasu_sound_open";

class ModuleBackends {
  public:
    virtual ~ModuleBackends() = default;
    virtual platform::MediaControl& media() = 0;
    virtual platform::Speech& speech() = 0;
};

using SoundModuleOpen = ModuleBackends* (*)(int abi, const QString* speechSettingsFile);

} // namespace sound
