#include "sound/engine/AudioDevice.h"

#include "platform/core/Files.h"
#include "sound/engine/DeviceFormat.h"
#include "sound/engine/MidiRenderer.h"

#include <QFile>
#include <QFileInfo>
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>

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

std::size_t maxSoundFrames() {
    return static_cast<std::size_t>(AudioDevice::Rate) * (AudioDevice::MaxSoundMs / 1000);
}

quint32 le32(const unsigned char* p) {
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
quint16 le16(const unsigned char* p) {
    return quint16(p[0] | p[1] << 8);
}

// What a wave file's header says about its sound.
struct WaveInfo {
    int format = 0; // 1 PCM, 3 IEEE float, others compressed
    int channels = 0;
    int rate = 0;
    int bits = 0;
    int blockAlign = 0;
    qint64 dataOffset = -1;
    qint64 dataBytes = 0;
};

// Reads the chunks up to the sound data without reading the data itself.
std::optional<WaveInfo> readWaveHeader(QFile& f) {
    unsigned char head[12];
    if (f.read(reinterpret_cast<char*>(head), 12) != 12 || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return std::nullopt;
    WaveInfo w;
    bool haveFormat = false;
    const qint64 size = f.size();
    qint64 pos = 12;
    // A header is small; a file that hides its data behind a hundred chunks is not a chime.
    for (int chunks = 0; chunks < 100 && pos + 8 <= size; ++chunks) {
        unsigned char ch[8];
        if (!f.seek(pos) || f.read(reinterpret_cast<char*>(ch), 8) != 8) return std::nullopt;
        const qint64 length = le32(ch + 4);
        if (std::memcmp(ch, "fmt ", 4) == 0) {
            unsigned char fmt[40] = {};
            if (length < 16 || f.read(reinterpret_cast<char*>(fmt), std::min<qint64>(length, 40)) < 16)
                return std::nullopt;
            w.format = le16(fmt);
            w.channels = le16(fmt + 2);
            w.rate = static_cast<int>(le32(fmt + 4));
            w.blockAlign = le16(fmt + 12);
            w.bits = le16(fmt + 14);
            // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format.
            if (w.format == 0xFFFE && length >= 26) w.format = le16(fmt + 24);
            haveFormat = true;
        } else if (std::memcmp(ch, "data", 4) == 0) {
            if (!haveFormat) return std::nullopt;
            w.dataOffset = pos + 8;
            // A data chunk that claims more than the file holds plays what is there.
            w.dataBytes = std::min(length, size - w.dataOffset);
            return w;
        }
        pos += 8 + length + (length & 1);
    }
    return std::nullopt;
}

} // namespace

// ---------------------------------------------------------------- the limiter

// On the audio thread, after every channel has been mixed at its share.
struct Limiter {
    double makeup = 1.0;  // brings a channel's share back to its own level
    double ceiling = 1.0; // in full scale
    double gain = 1.0;    // the limiter's current gain
    double release = 1.0; // per frame, back towards 1
    std::mutex tapMutex;
    std::function<void(const int16_t*, std::size_t)> tap;
};

namespace {

void limit(void* udata, Uint8* stream, int len) {
    auto* l = static_cast<Limiter*>(udata);
    auto* s = reinterpret_cast<int16_t*>(stream);
    const std::size_t frames =
        static_cast<std::size_t>(len) / (sizeof(int16_t) * AudioDevice::OutputChannels);
    for (std::size_t f = 0; f < frames; ++f) {
        int16_t* frame = s + f * AudioDevice::OutputChannels;
        double peak = 0;
        for (int c = 0; c < AudioDevice::OutputChannels; ++c)
            peak = std::max(peak, std::abs(static_cast<double>(frame[c])) / 32768.0);
        const double wanted = peak * l->makeup > l->ceiling ? l->ceiling / (peak * l->makeup) : 1.0;
        // Down at once, so no sample ever passes the ceiling; up slowly, so it does not pump.
        l->gain = wanted < l->gain ? wanted : std::min(wanted, l->gain + (1.0 - l->gain) * l->release);
        const double g = l->makeup * l->gain;
        for (int c = 0; c < AudioDevice::OutputChannels; ++c)
            frame[c] = static_cast<int16_t>(std::clamp(std::lround(frame[c] * g), -32767L, 32767L));
    }
    std::lock_guard lock(l->tapMutex);
    if (l->tap) l->tap(s, frames * AudioDevice::OutputChannels);
}

} // namespace

// ---------------------------------------------------------------- streams on a channel

// What a channel playing a stream has played of it. Made on the interface
// thread, read and advanced on the audio thread; freed by whichever lets go last.
struct StreamPlayer {
    std::shared_ptr<PcmStream> stream;
    std::size_t position = 0; // audio thread only
    // Once the first part has come, time runs on even where the maker falls
    // behind (a MIDI file that renders slower than it plays): the sound then
    // lasts its own length and a gap stays silent.
    bool keepTime = false;
    std::atomic<bool> drained{false};
};

namespace {

void streamEffect(int, void* buffer, int len, void* udata) {
    auto* p = static_cast<std::shared_ptr<StreamPlayer>*>(udata)->get();
    auto* out = static_cast<int16_t*>(buffer);
    const std::size_t frames =
        static_cast<std::size_t>(len) / (sizeof(int16_t) * AudioDevice::OutputChannels);
    const std::size_t got = p->stream->copy(p->position, out, frames);
    std::memset(out + got * AudioDevice::OutputChannels, 0,
                (frames - got) * AudioDevice::OutputChannels * sizeof(int16_t));
    p->position += got;
    if (got < frames) {
        if (p->stream->finished() && p->position >= p->stream->frames())
            p->drained.store(true, std::memory_order_release);
        else if (p->keepTime && p->position > 0)
            p->position += frames - got;
    }
}

void streamDone(int, void* udata) {
    auto* holder = static_cast<std::shared_ptr<StreamPlayer>*>(udata);
    (*holder)->drained.store(true, std::memory_order_release);
    delete holder;
}

} // namespace

// ---------------------------------------------------------------- MIDI on a worker

// Renders MIDI files one after another on a thread of its own; the soundfont
// stays loaded for the next.
class MidiWorker {
  public:
    static constexpr double MaxRenderBehindMs = 2000;

    MidiWorker() : thread_([this] { run(); }) {}
    ~MidiWorker() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
            for (auto& job : jobs_)
                job.second->finish(true);
            jobs_.clear();
        }
        wake_.notify_all();
        thread_.join();
    }
    void render(const QString& path, std::shared_ptr<PcmStream> stream) {
        {
            std::lock_guard lock(mutex_);
            jobs_.emplace_back(path, std::move(stream));
        }
        wake_.notify_all();
    }

  private:
    void run() {
        MidiRenderer renderer(AudioDevice::Rate);
        for (;;) {
            std::pair<QString, std::shared_ptr<PcmStream>> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
                if (quit_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            PcmStream& s = *job.second;
            const auto start = std::chrono::steady_clock::now();
            const bool ok = renderer.render(job.first, [&](const int16_t* stereo, std::size_t frames) {
                // A file far heavier than a chime (a million notes) renders much
                // slower than it plays: it is cut where the rendering falls too
                // far behind, so neither the worker nor a play that waits for
                // the sound is held for minutes.
                const double madeMs = 1000.0 * static_cast<double>(s.frames() + frames) / AudioDevice::Rate;
                const double tookMs =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count();
                if (tookMs > MaxRenderBehindMs + 2.0 * madeMs) return false;
                return !quit_.load() && !s.cancelled() && s.append(stereo, frames);
            });
            s.finish(!ok || s.frames() == 0);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<QString, std::shared_ptr<PcmStream>>> jobs_;
    std::atomic<bool> quit_{false};
    std::thread thread_;
};

// ---------------------------------------------------------------- Sound

Sound::~Sound() {
    // Freeing a chunk stops every channel that plays it.
    if (chunk_) Mix_FreeChunk(chunk_);
}

std::size_t Sound::frames() const {
    if (stream_) return stream_->frames();
    return chunk_ ? chunk_->alen / (sizeof(int16_t) * AudioDevice::OutputChannels) : 0;
}

double Sound::durationMs() const {
    return 1000.0 * static_cast<double>(frames()) / AudioDevice::Rate;
}

bool Sound::complete() const {
    return !stream_ || stream_->finished();
}

bool Sound::waitComplete(int ms) const {
    return !stream_ || stream_->waitFinished(ms);
}

bool Sound::failed() const {
    return stream_ && stream_->failed();
}

std::vector<int16_t> Sound::samplesCopy() const {
    const std::size_t n = frames();
    std::vector<int16_t> out(n * AudioDevice::OutputChannels);
    if (stream_)
        out.resize(stream_->copy(0, out.data(), n) * AudioDevice::OutputChannels);
    else if (chunk_)
        std::memcpy(out.data(), chunk_->abuf, out.size() * sizeof(int16_t));
    return out;
}

// ---------------------------------------------------------------- AudioDevice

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
    limiter_ = std::make_unique<Limiter>();
    limiter_->makeup = static_cast<double>(MIX_MAX_VOLUME) / std::lround(MIX_MAX_VOLUME * Headroom);
    limiter_->ceiling = std::pow(10.0, CeilingDbfs / 20.0);
    // Back to full level over some 50 ms.
    limiter_->release = 1.0 - std::exp(-1.0 / (0.050 * Rate));
    Mix_SetPostMix(limit, limiter_.get());
    for (int c = 0; c < channelCount_; ++c)
        applyVolume(c);
    carrierSamples_.assign(static_cast<std::size_t>(BufferFrames) * OutputChannels, 0);
    carrier_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(carrierSamples_.data()),
                                 static_cast<Uint32>(carrierSamples_.size() * sizeof(int16_t)));
    midi_ = std::make_unique<MidiWorker>();
    return true;
}

AudioDevice::~AudioDevice() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    // The renderer stops at its next block; what it was making plays nowhere.
    midi_.reset();
    midiCache_.clear();
    players_.clear();
    Mix_SetPostMix(nullptr, nullptr);
    if (carrier_) Mix_FreeChunk(carrier_);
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
    if (open_) {
        Mix_AllocateChannels(channelCount_);
        applyVolume(channel);
    }
    channels_.insert(key, channel);
    return channel;
}

std::unique_ptr<Sound> AudioDevice::loadWave(const QString& path) {
    if (!QFileInfo(path).isFile() || !ensureOpen()) return nullptr;
    // Opened the one safe way: a pipe or a device is never waited on; the
    // header below caps what is read.
    platform::OutsideFile refused;
    const int fd = platform::openOutsideFile(path, std::numeric_limits<qint64>::max(), refused);
    QFile f;
    if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return nullptr;
    // A wave file is RIFF WAVE data, whatever its name; SDL_mixer would also
    // take MP3, Ogg or MIDI data here, which a wave device does not play.
    const std::optional<WaveInfo> w = readWaveHeader(f);
    if (!w || w->channels <= 0 || w->channels > 8 || w->rate < 1000 || w->rate > 384000 || w->blockAlign <= 0)
        return nullptr;
    // Told from the header, before anything is loaded: no chime is this long.
    const double ms = 1000.0 * static_cast<double>(w->dataBytes / w->blockAlign) / w->rate;
    if (ms > MaxSoundMs) return nullptr;

    DeviceFormat::Sample sample;
    const int bits = w->bits;
    if (w->format == 1 && bits == 8)
        sample = DeviceFormat::Sample::U8;
    else if (w->format == 1 && bits == 16)
        sample = DeviceFormat::Sample::S16;
    else if (w->format == 1 && (bits == 24 || bits == 32))
        sample = DeviceFormat::Sample::S32;
    else if (w->format == 3 && bits == 32)
        sample = DeviceFormat::Sample::F32;
    else {
        // Compressed data (ADPCM, a-law, mu-law) is SDL's to decode; its
        // length is bounded by the file, and the file by the length cap.
        if (w->dataBytes > 64LL * 1024 * 1024) return nullptr;
        Mix_Chunk* chunk = Mix_LoadWAV(QFile::encodeName(path).constData());
        if (!chunk) return nullptr;
        std::unique_ptr<Sound> s(new Sound);
        s->chunk_ = chunk;
        if (s->frames() > maxSoundFrames()) return nullptr;
        return s;
    }
    const int inBytes = bits / 8;
    if (w->blockAlign != inBytes * w->channels) return nullptr;

    // Converted a piece at a time: never a second whole copy of a long file.
    DeviceFormat convert(sample, w->channels, w->rate);
    if (!convert.ok() || !f.seek(w->dataOffset)) return nullptr;
    std::vector<int16_t> out;
    out.reserve(static_cast<std::size_t>(ms * Rate / 1000.0 + 16) * OutputChannels);
    const qint64 pieceBytes = static_cast<qint64>(w->blockAlign) * 16384;
    std::vector<unsigned char> widened;
    for (qint64 left = w->dataBytes - w->dataBytes % w->blockAlign; left > 0;) {
        QByteArray piece = f.read(std::min(left, pieceBytes));
        if (piece.isEmpty()) break;
        left -= piece.size();
        piece.chop(piece.size() % w->blockAlign);
        const void* data = piece.constData();
        std::size_t bytes = static_cast<std::size_t>(piece.size());
        if (bits == 24) {
            // SDL has no 24-bit samples: each becomes the top of a 32-bit one.
            const std::size_t n = bytes / 3;
            widened.resize(n * 4);
            const auto* in = reinterpret_cast<const unsigned char*>(piece.constData());
            for (std::size_t i = 0; i < n; ++i) {
                widened[i * 4] = 0;
                std::memcpy(&widened[i * 4 + 1], in + i * 3, 3);
            }
            data = widened.data();
            bytes = widened.size();
        }
        if (!convert.put(data, bytes, out)) return nullptr;
    }
    if (!convert.finish(out) || out.empty()) return nullptr;
    return adopt(std::move(out));
}

namespace {

// A standard MIDI file's header and its first track's header, checked before
// anything is rendered: what is not MIDI is refused at once.
bool looksLikeMidi(const QString& path) {
    platform::OutsideFile refused;
    const int fd = platform::openOutsideFile(path, AudioDevice::MaxMidiBytes, refused);
    QFile f;
    if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return false;
    const QByteArray h = f.read(22);
    if (h.size() < 22 || !h.startsWith("MThd")) return false;
    const auto* b = reinterpret_cast<const unsigned char*>(h.constData());
    const quint32 length = quint32(b[4]) << 24 | quint32(b[5]) << 16 | quint32(b[6]) << 8 | b[7];
    const int format = b[8] << 8 | b[9], tracks = b[10] << 8 | b[11], division = b[12] << 8 | b[13];
    if (length < 6 || format > 2 || tracks < 1 || division == 0) return false;
    const qint64 track = 8 + static_cast<qint64>(length);
    if (!f.seek(track)) return false;
    const QByteArray t = f.read(8);
    return t.size() == 8 && t.startsWith("MTrk");
}

} // namespace

std::unique_ptr<Sound> AudioDevice::loadMidi(const QString& path) {
    const QFileInfo fi(path);
    if (!fi.isFile() || !ensureOpen() || !looksLikeMidi(path)) return nullptr;
    const QString key = fi.absoluteFilePath();
    auto it = midiCache_.find(key);
    if (it != midiCache_.end() &&
        (it->size != fi.size() || it->modified != fi.lastModified() || it->stream->cancelled())) {
        midiCache_.erase(it);
        it = midiCache_.end();
    }
    if (it == midiCache_.end()) {
        // A few files at most are chimes; the oldest rendering goes first.
        constexpr int Kept = 8;
        while (midiCache_.size() >= Kept) {
            auto oldest = midiCache_.begin();
            for (auto c = midiCache_.begin(); c != midiCache_.end(); ++c)
                if (c->used < oldest->used) oldest = c;
            midiCache_.erase(oldest);
        }
        auto stream =
            std::make_shared<PcmStream>(static_cast<std::size_t>(Rate) * (MidiRenderer::MaxLengthMs / 1000));
        it = midiCache_.insert(key, CachedMidi{fi.size(), fi.lastModified(), stream, 0});
        midi_->render(path, stream);
    }
    it->used = ++midiUse_;
    if (it->stream->failed()) return nullptr;
    std::unique_ptr<Sound> s(new Sound);
    s->stream_ = it->stream;
    return s;
}

std::unique_ptr<Sound> AudioDevice::fromPcm(const Pcm& pcm) {
    if (pcm.rate <= 0 || pcm.channels <= 0 || pcm.samples.empty() || !ensureOpen()) return nullptr;
    if (pcm.rate == Rate && pcm.channels == OutputChannels) return adopt(pcm.samples);
    DeviceFormat convert(DeviceFormat::Sample::S16, pcm.channels, pcm.rate);
    std::vector<int16_t> out;
    out.reserve(static_cast<std::size_t>(pcm.durationMs() * Rate / 1000.0 + 16) * OutputChannels);
    if (!convert.put(pcm.samples.data(), pcm.samples.size() * sizeof(int16_t), out) || !convert.finish(out))
        return nullptr;
    if (out.empty()) return nullptr;
    return adopt(std::move(out));
}

std::unique_ptr<Sound> AudioDevice::fromStream(std::shared_ptr<PcmStream> stream) {
    if (!stream || !ensureOpen()) return nullptr;
    std::unique_ptr<Sound> s(new Sound);
    s->stream_ = std::move(stream);
    return s;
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

bool AudioDevice::playStream(int channel, const std::shared_ptr<PcmStream>& stream, bool keepTime) {
    if (stream->failed() || !carrier_) return false;
    // Halting first removes the channel's earlier effect, so the new one is its only one.
    Mix_HaltChannel(channel);
    auto player = std::make_shared<StreamPlayer>();
    player->stream = stream;
    player->keepTime = keepTime;
    auto* holder = new std::shared_ptr<StreamPlayer>(player);
    if (Mix_RegisterEffect(channel, streamEffect, streamDone, holder) == 0) {
        delete holder;
        return false;
    }
    // The channel plays endless silence and the effect puts the stream in its place.
    if (Mix_PlayChannel(channel, carrier_, -1) != channel) {
        Mix_UnregisterAllEffects(channel);
        return false;
    }
    players_.insert(channel, player);
    return true;
}

bool AudioDevice::play(int channel, const Sound& s) {
    if (channel < 0 || channel >= channelCount_ || !ensureOpen()) return false;
    if (s.stream_) return playStream(channel, s.stream_, channel != speechChannel());
    if (!s.chunk_) return false;
    players_.remove(channel);
    return Mix_PlayChannel(channel, s.chunk_, 0) == channel;
}

void AudioDevice::playToEnd(int channel, const Sound& s, const std::function<void()>& tick,
                            const std::function<bool()>& wanted) {
    const Uint64 start = SDL_GetTicks64();
    if (!play(channel, s)) return;
    // A sound still being made is waited for as it plays; its length is known once it is made.
    auto limitOf = [&] {
        const double ms = s.complete() ? s.durationMs() : static_cast<double>(MidiRenderer::MaxLengthMs);
        // A stalled device must not hang the program: give up well past the sound's length.
        return start + static_cast<Uint64>(std::ceil(ms)) + 2000 + 4 * static_cast<Uint64>(bufferMs());
    };
    auto stillWanted = [&] {
        if (tick) tick();
        return !wanted || wanted();
    };
    while (playing(channel) && SDL_GetTicks64() < limitOf()) {
        if (!stillWanted()) return;
        SDL_Delay(2);
    }
    const auto length = static_cast<Uint64>(std::ceil(s.durationMs()));
    // The mixer has handed its last samples to the device, which still has to
    // play them out; and the silent device may run a little fast, but a wait
    // for the end never ends before the sound's own length.
    const Uint64 end = std::max(start + length, SDL_GetTicks64() + static_cast<Uint64>(bufferMs()));
    for (Uint64 now = SDL_GetTicks64(); now < end; now = SDL_GetTicks64()) {
        if (!tick) {
            SDL_Delay(static_cast<Uint32>(end - now));
            break;
        }
        if (!stillWanted()) return;
        SDL_Delay(static_cast<Uint32>(std::min<Uint64>(2, end - now)));
    }
    halt(channel);
}

void AudioDevice::halt(int channel) {
    if (open_ && channel >= 0 && channel < channelCount_) Mix_HaltChannel(channel);
    players_.remove(channel);
}

bool AudioDevice::playing(int channel) const {
    if (!open_ || channel < 0 || channel >= channelCount_ || Mix_Playing(channel) == 0) return false;
    auto it = players_.constFind(channel);
    if (it != players_.constEnd() && it.value()->drained.load(std::memory_order_acquire)) {
        // Played out: the endless silence under it stops here.
        Mix_HaltChannel(channel);
        players_.remove(channel);
        return false;
    }
    return true;
}

bool AudioDevice::playing(int channel, const Sound& s) const {
    if (!playing(channel)) return false;
    if (s.stream_) {
        auto it = players_.constFind(channel);
        return it != players_.constEnd() && it.value()->stream == s.stream_;
    }
    return s.chunk_ && Mix_GetChunk(channel) == s.chunk_;
}

void AudioDevice::applyVolume(int channel) const {
    if (!open_) return;
    const int percent = volumes_.value(channel, 100);
    Mix_Volume(channel, static_cast<int>(std::lround(percent * MIX_MAX_VOLUME * Headroom / 100.0)));
}

void AudioDevice::setVolume(int channel, int percent) {
    if (channel < 0 || channel >= channelCount_) return;
    // Kept for a device opened later, too.
    volumes_[channel] = std::clamp(percent, 0, 100);
    applyVolume(channel);
}

void AudioDevice::setOutputTap(std::function<void(const int16_t*, std::size_t)> tap) {
    if (!ensureOpen()) return;
    std::lock_guard lock(limiter_->tapMutex);
    limiter_->tap = std::move(tap);
}

} // namespace sound
