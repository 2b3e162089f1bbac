/*
 * Places sounds on a virtual timeline instead of playing them, and mixes any stretch of it on
 * request. Media commands and spoken sentences both become sample buffers, started on a named
 * channel at the render clock's current time. Cutting a channel only shortens its plays, so sound
 * before the cut can still be mixed later. A media play that waits moves the clock itself, while
 * speech returns at once. The timeline, clock and device are held by reference and must outlive
 * the media and speech objects.
 */
#include "render/RenderAudio.h"

#include "render/RenderClock.h"
#include "sound/engine/AudioDevice.h"
#include "sound/engine/MediaCommand.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

const QString SpeechChannel = QStringLiteral("\nspeech"); // no alias can be this

// Starts, cuts and queries share this rounding, so a sound cut at some time ends on the very frame
// where its successor starts. 10 ms is frame 441.
int64_t frameAt(double ms) {
    return static_cast<int64_t>(std::llround(ms * AudioRate / 1000.0));
}

AudioTimeline::Samples copyOf(const sound::Sound& s) {
    // A MIDI chime is made on a worker: the video takes it whole.
    s.waitComplete(60 * 1000);
    return std::make_shared<std::vector<int16_t>>(s.samplesCopy());
}

} // namespace

// The cut comes before the check for samples, so starting an empty sound still silences the
// channel.
void AudioTimeline::start(const QString& channel, Samples samples, double ms) {
    cut(channel, ms);
    if (!samples || samples->empty()) return;
    const int64_t at = frameAt(ms);
    // The vector counts single values, two to a frame: 88200 values last 44100 frames, one second.
    plays_.push_back({channel, samples, at, at + static_cast<int64_t>(samples->size() / AudioChannels)});
}

// A play from frame 0 to 44100 cut at 500 ms ends at 22050. One that starts after the cut shrinks
// to zero length, because the end is held at its start, and one already over is left as it is.
void AudioTimeline::cut(const QString& channel, double ms) {
    const int64_t at = frameAt(ms);
    for (Play& p : plays_)
        if (p.channel == channel && p.endFrame > at) p.endFrame = std::max(p.startFrame, at);
}

bool AudioTimeline::sounding(const QString& channel, double ms) const {
    const int64_t at = frameAt(ms);
    return std::any_of(plays_.begin(), plays_.end(), [&](const Play& p) {
        return p.channel == channel && p.startFrame <= at && at < p.endFrame;
    });
}

// Looks at every play, since a long chime on one channel can outlast a later sound on another.
double AudioTimeline::lastEndMs() const {
    int64_t end = 0;
    for (const Play& p : plays_)
        end = std::max(end, p.endFrame);
    return 1000.0 * static_cast<double>(end) / AudioRate;
}

// Sums in 32 bits and clamps once at the end, so the order of the plays does not matter: 30000 +
// 10000 - 20000 gives 20000, where clamping at each step would lose part of it.
void AudioTimeline::mix(int64_t from, int64_t count, std::vector<int16_t>& out) const {
    std::vector<int32_t> sum(static_cast<size_t>(count * AudioChannels), 0);
    for (const Play& p : plays_) {
        // For a play outside the window b is not above a, and the loop does nothing. With from
        // 735, count 735 and a start at 1000, frames 1000 to 1469 are added, beginning at offset
        // 265.
        const int64_t a = std::max(from, p.startFrame), b = std::min(from + count, p.endFrame);
        for (int64_t f = a; f < b; ++f)
            for (int c = 0; c < AudioChannels; ++c)
                sum[static_cast<size_t>((f - from) * AudioChannels + c)] +=
                    (*p.samples)[static_cast<size_t>((f - p.startFrame) * AudioChannels + c)];
    }
    out.reserve(out.size() + sum.size());
    for (int32_t v : sum)
        out.push_back(static_cast<int16_t>(std::clamp(v, -32768, 32767)));
}

RenderMedia::RenderMedia(AudioTimeline& timeline, RenderClock& clock, sound::AudioDevice& device)
    : timeline_(timeline), clock_(clock), device_(device) {}

AudioTimeline::Samples RenderMedia::load(const QString& path, bool midi) {
    // The prefix keeps a path loaded as MIDI apart from the same path loaded as a wave.
    const QString key = (midi ? QStringLiteral("m:") : QStringLiteral("w:")) + path;
    if (auto it = files_.constFind(key); it != files_.constEnd()) return *it;
    std::unique_ptr<sound::Sound> s = midi ? device_.loadMidi(path) : device_.loadWave(path);
    AudioTimeline::Samples samples = s ? copyOf(*s) : nullptr;
    // A failed load is stored too, as null, so later opens of that path do not try again.
    files_.insert(key, samples);
    return samples;
}

void RenderMedia::sendString(const QString& command) {
    const std::optional<sound::MediaCommand> c = sound::parseMediaCommand(command);
    if (!c) return;
    const QString alias = c->alias.toLower();
    switch (c->verb) {
    case sound::MediaCommand::Verb::Open: {
        AudioTimeline::Samples s = load(c->path, c->device == sound::MediaCommand::Device::Sequencer);
        if (s) open_.insert(alias, s);
        break;
    }
    case sound::MediaCommand::Verb::Play: {
        const auto it = open_.constFind(alias);
        if (it == open_.constEnd()) break;
        const AudioTimeline::Samples s = *it;
        timeline_.start(alias, s, clock_.monotonicMs());
        if (!c->wait) break;
        // The wait is the sound's full length, even if the tick stops the sound early.
        const double end =
            clock_.monotonicMs() + 1000.0 * static_cast<double>(s->size() / AudioChannels) / AudioRate;
        if (!tick_) {
            clock_.advanceTo(end);
            break;
        }
        // Step by step on the frames' grid, the tick painting in between.
        while (clock_.monotonicMs() < end) {
            // The next grid point after now: with a step of 20, time 50 goes to 60. The small
            // addition keeps a quotient just under a whole number from yielding the current time
            // again. The last step is shortened to land on the end.
            const double next = (std::floor(clock_.monotonicMs() / stepMs_ + 1e-9) + 1.0) * stepMs_;
            clock_.advanceTo(std::min(end, next));
            tick_();
        }
        break;
    }
    case sound::MediaCommand::Verb::Stop:
        timeline_.cut(alias, clock_.monotonicMs());
        break;
    // Closing forgets the alias but not the loaded samples, so opening the file again costs no
    // load.
    case sound::MediaCommand::Verb::Close:
        timeline_.cut(alias, clock_.monotonicMs());
        open_.remove(alias);
        break;
    }
}

RenderSpeech::RenderSpeech(AudioTimeline& timeline, RenderClock& clock, sound::AudioDevice& device,
                           const QString& settingsFile)
    : timeline_(timeline), clock_(clock), device_(device), engine_(nullptr) {
    if (!settingsFile.isEmpty()) engine_.loadSettings(settingsFile);
}

bool RenderSpeech::available() {
    return engine_.available();
}

// A sentence that cannot be made still cuts the one being spoken, as a successful one does through
// start().
bool RenderSpeech::speak(const QString& text) {
    std::optional<sound::Pcm> pcm = engine_.synthesize(text);
    std::unique_ptr<sound::Sound> s = pcm ? device_.fromPcm(*pcm) : nullptr;
    if (!s) {
        status_ = -1;
        timeline_.cut(SpeechChannel, clock_.monotonicMs());
        return false;
    }
    status_ = 0;
    // The engine's volume is the speech channel's on a device.
    auto samples = std::make_shared<std::vector<int16_t>>(*copyOf(*s));
    // Scaling works on a separate copy of the samples, in int before narrowing: at volume 50,
    // 12000 becomes 6000.
    const int volume = engine_.settings().volume;
    if (volume != 100)
        for (int16_t& v : *samples)
            v = static_cast<int16_t>(v * volume / 100);
    timeline_.start(SpeechChannel, samples, clock_.monotonicMs());
    return true;
}

void RenderSpeech::stop() {
    timeline_.cut(SpeechChannel, clock_.monotonicMs());
}

// Depends on the render clock alone, so a caller waiting for silence must move that clock on.
bool RenderSpeech::speaking() {
    return timeline_.sounding(SpeechChannel, clock_.monotonicMs());
}

} // namespace render
