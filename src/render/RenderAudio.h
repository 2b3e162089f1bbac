#pragma once
// The sound of a render: the chimes and the speech the trip sets off, laid on
// the render's timeline where they start (and cut where they are stopped),
// mixed into 16-bit stereo at 44.1 kHz as the frames go by. Nothing is played
// on a device.
#include "platform/Services.h"
#include "platform/Speech.h"
#include "sound/engine/SpeechEngine.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace sound {
class AudioDevice;
}

namespace render {

class RenderClock;

constexpr int AudioRate = 44100;
constexpr int AudioChannels = 2;

class AudioTimeline {
  public:
    using Samples = std::shared_ptr<const std::vector<int16_t>>; // interleaved stereo

    // Starts samples on the channel at ms, cutting what that channel played.
    void start(const QString& channel, Samples samples, double ms);
    void cut(const QString& channel, double ms);
    bool sounding(const QString& channel, double ms) const;
    // When the last sound ends (uncut), in ms; 0 when nothing played.
    double lastEndMs() const;
    // Adds frames [from, from + count) of the mix into out (stereo frames).
    void mix(int64_t from, int64_t count, std::vector<int16_t>& out) const;

  private:
    struct Play {
        QString channel;
        Samples samples;
        int64_t startFrame = 0;
        int64_t endFrame = 0; // exclusive
    };
    std::vector<Play> plays_;
};

// The media-control seam of a render: the same commands the program sends to
// the sound engine, laid on the timeline; a play that waits lasts the sound's
// length on the render's clock.
class RenderMedia : public platform::MediaControl {
  public:
    RenderMedia(AudioTimeline& timeline, RenderClock& clock, sound::AudioDevice& device);
    void sendString(const QString& command) override;
    // A play that waits moves the clock on in steps of stepMs with the tick
    // between them (the panel scrolling on through a synchronous chime), or
    // at once without a tick.
    void setWaitTick(std::function<void()> tick) override { tick_ = std::move(tick); }
    void setWaitStepMs(double ms) { stepMs_ = ms; }

  private:
    AudioTimeline::Samples load(const QString& path, bool midi);
    AudioTimeline& timeline_;
    RenderClock& clock_;
    sound::AudioDevice& device_;
    std::function<void()> tick_;
    double stepMs_ = 1000.0 / 60;
    QHash<QString, AudioTimeline::Samples> open_;  // by alias, lower case
    QHash<QString, AudioTimeline::Samples> files_; // by path: a trip opens the same chime again and again
};

// The speech seam of a render: the engine synthesises the sentence and it is
// laid on the timeline's speech channel.
class RenderSpeech : public platform::Speech {
  public:
    RenderSpeech(AudioTimeline& timeline, RenderClock& clock, sound::AudioDevice& device,
                 const QString& settingsFile);
    bool available() override;
    bool speak(const QString& text) override;
    void stop() override;
    bool speaking() override;
    int status() override { return status_; }
    void adjust(QWidget*, const QString&) override {}

  private:
    AudioTimeline& timeline_;
    RenderClock& clock_;
    sound::AudioDevice& device_;
    sound::SpeechEngine engine_;
    int status_ = 0;
};

} // namespace render
