#pragma once
// Plays the media-control commands on the audio device: an alias is a mixer
// channel; "open" loads the sound (a wave file directly, a MIDI file rendered
// to sound right then), "play" starts it from the beginning (with "wait" it
// returns once the sound is over), "stop" silences it and "close" lets it go.
// A command that cannot be carried out does nothing, and nothing is ever
// reported, as the program expects of the media interface.
#include "platform/Services.h"
#include "sound/engine/AudioDevice.h"

#include <QHash>
#include <memory>

namespace sound {

class MixerMediaControl : public platform::MediaControl {
  public:
    explicit MixerMediaControl(AudioDevice& device);
    ~MixerMediaControl() override;

    void sendString(const QString& command) override;
    void setWaitTick(std::function<void()> tick) override { tick_ = std::move(tick); }

    // Whether an alias is open, and its sound (for tests and measurements).
    bool isOpen(const QString& alias) const;
    const Sound* sound(const QString& alias) const;
    int channel(const QString& alias) { return device_.channelFor(alias); }

  private:
    AudioDevice& device_;
    QHash<QString, std::shared_ptr<Sound>> open_; // keyed by the case-folded alias
    std::function<void()> tick_;
};

} // namespace sound
