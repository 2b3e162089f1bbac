#include "sound/AudioDevice.h"

#include "platform/Files.h"
#include "sound/MidiRenderer.h"

#include <QFile>
#include <QFileInfo>
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <limits>

namespace sound {

namespace {

bool openMixer() {
    // SDL would otherwise turn SIGINT and SIGTERM into quit events nobody reads,
    // and the program could no longer be ended by a signal.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // No format changes allowed: SDL converts for the device, so every sound
    // we make is 16-bit stereo at one rate.
    if (Mix_OpenAudioDevice(AudioDevice::Rate, AUDIO_S16SYS, AudioDevice::OutputChannels,
                            AudioDevice::BufferFrames, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

} // namespace

Sound::~Sound() {
    // Freeing a chunk stops every channel that plays it.
    if (chunk_) Mix_FreeChunk(chunk_);
}

std::size_t Sound::frames() const {
    return chunk_ ? chunk_->alen / (sizeof(int16_t) * AudioDevice::OutputChannels) : 0;
}

double Sound::durationMs() const {
    return 1000.0 * static_cast<double>(frames()) / AudioDevice::Rate;
}

const int16_t* Sound::samples() const {
    return chunk_ ? reinterpret_cast<const int16_t*>(chunk_->abuf) : nullptr;
}

AudioDevice::AudioDevice() = default;

bool AudioDevice::ensureOpen() const {
    if (tried_) return open_;
    tried_ = true;
    open_ = openMixer();
    if (!open_) {
        // SDL does not fall back by itself; the silent driver keeps the timing.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        open_ = openMixer();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        silent_ = open_;
    }
    if (!open_) return false;
    if (const char* d = SDL_GetCurrentAudioDriver()) driver_ = QString::fromUtf8(d);
    if (driver_ == QLatin1String("dummy")) silent_ = true;
    Mix_AllocateChannels(channelCount_);
    for (auto it = volumes_.constBegin(); it != volumes_.constEnd(); ++it)
        Mix_Volume(it.key(), it.value() * MIX_MAX_VOLUME / 100);
    midi_ = std::make_unique<MidiRenderer>(Rate);
    return true;
}

AudioDevice::~AudioDevice() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    midi_.reset();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioDevice::bufferMs() const {
    return (BufferFrames * 1000 + Rate - 1) / Rate;
}

int AudioDevice::channelFor(const QString& alias) {
    const QString key = alias.toCaseFolded();
    auto it = channels_.constFind(key);
    if (it != channels_.constEnd()) return it.value();
    const int channel = channelCount_++;
    if (open_) Mix_AllocateChannels(channelCount_);
    channels_.insert(key, channel);
    return channel;
}

// A wave file is RIFF WAVE data, whatever its name; SDL_mixer would also take
// MP3, Ogg or MIDI data here, which a wave device does not play.
bool isWaveFile(const QString& path) {
    // Only a regular file, looked at without waiting on a pipe.
    const QByteArray head = platform::readOutsideFile(path, std::numeric_limits<qint64>::max(), 12).bytes;
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

std::unique_ptr<Sound> AudioDevice::loadWave(const QString& path) {
    if (!QFileInfo(path).isFile() || !isWaveFile(path) || !ensureOpen()) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(QFile::encodeName(path).constData());
    if (!chunk) return nullptr;
    std::unique_ptr<Sound> s(new Sound);
    s->chunk_ = chunk;
    return s;
}

std::unique_ptr<Sound> AudioDevice::loadMidi(const QString& path) {
    if (!ensureOpen()) return nullptr;
    std::optional<Pcm> pcm = midi_->render(path);
    if (!pcm) return nullptr;
    return fromPcm(*pcm);
}

std::unique_ptr<Sound> AudioDevice::fromPcm(const Pcm& pcm) {
    if (pcm.rate <= 0 || pcm.channels <= 0 || pcm.samples.empty() || !ensureOpen()) return nullptr;
    if (pcm.rate == Rate && pcm.channels == OutputChannels) return adopt(pcm.samples);
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(pcm.channels), pcm.rate,
                                                 AUDIO_S16SYS, OutputChannels, Rate);
    if (!stream) return nullptr;
    std::vector<int16_t> out;
    bool ok = SDL_AudioStreamPut(stream, pcm.samples.data(),
                                 static_cast<int>(pcm.samples.size() * sizeof(int16_t))) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        out.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(int16_t));
        const int got =
            SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size() * sizeof(int16_t)));
        ok = got >= 0;
        if (ok) out.resize(static_cast<std::size_t>(got) / sizeof(int16_t));
    }
    SDL_FreeAudioStream(stream);
    if (!ok || out.empty()) return nullptr;
    return adopt(std::move(out));
}

std::unique_ptr<Sound> AudioDevice::adopt(std::vector<int16_t> samples) {
    // Whole frames only.
    samples.resize(samples.size() - samples.size() % OutputChannels);
    if (samples.empty()) return nullptr;
    std::unique_ptr<Sound> s(new Sound);
    s->owned_ = std::move(samples);
    s->chunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(s->owned_.data()),
                                  static_cast<Uint32>(s->owned_.size() * sizeof(int16_t)));
    if (!s->chunk_) return nullptr;
    return s;
}

bool AudioDevice::play(int channel, const Sound& s) {
    if (!s.chunk_ || channel < 0 || channel >= channelCount_ || !ensureOpen()) return false;
    return Mix_PlayChannel(channel, s.chunk_, 0) == channel;
}

void AudioDevice::playToEnd(int channel, const Sound& s) {
    const Uint64 start = SDL_GetTicks64();
    if (!play(channel, s)) return;
    const auto length = static_cast<Uint64>(std::ceil(s.durationMs()));
    // A stalled device must not hang the program: give up well past the sound's length.
    const Uint64 limit = start + length + 2000 + 4 * static_cast<Uint64>(bufferMs());
    while (Mix_Playing(channel) && SDL_GetTicks64() < limit)
        SDL_Delay(2);
    // The mixer has handed its last samples to the device, which still has to
    // play them out; and the silent device may run a little fast, but a wait
    // for the end never ends before the sound's own length.
    const Uint64 end = std::max(start + length, SDL_GetTicks64() + static_cast<Uint64>(bufferMs()));
    const Uint64 now = SDL_GetTicks64();
    if (end > now) SDL_Delay(static_cast<Uint32>(end - now));
}

void AudioDevice::halt(int channel) {
    if (open_ && channel >= 0 && channel < channelCount_) Mix_HaltChannel(channel);
}

bool AudioDevice::playing(int channel) const {
    return open_ && channel >= 0 && channel < channelCount_ && Mix_Playing(channel) != 0;
}

bool AudioDevice::playing(int channel, const Sound& s) const {
    return playing(channel) && s.chunk_ && Mix_GetChunk(channel) == s.chunk_;
}

void AudioDevice::setVolume(int channel, int percent) {
    if (channel < 0 || channel >= channelCount_) return;
    // Kept for a device opened later, too.
    volumes_[channel] = std::clamp(percent, 0, 100);
    if (!open_) return;
    Mix_Volume(channel, std::clamp(percent, 0, 100) * MIX_MAX_VOLUME / 100);
}

} // namespace sound
