#include "sound/engine/MidiRenderer.h"

#include "platform/core/Files.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <fluidsynth.h>
#include <vector>

namespace sound {

namespace {

// FluidSynth writes its complaints to the terminal; sounds fail silently here.
void quietLog(int, const char*, void*) {}

void silenceFluidSynth() {
    static const bool done = [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, quietLog, nullptr);
        return true;
    }();
    (void)done;
}

// Frames rendered per step: small, so the track's end is found within ~1.5 ms.
constexpr int Block = 64;

} // namespace

struct MidiRenderer::Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    ~Synth() {
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};

MidiRenderer::MidiRenderer(int sampleRate, QString soundfont)
    : rate_(sampleRate), soundfont_(std::move(soundfont)) {}

MidiRenderer::~MidiRenderer() = default;

QString MidiRenderer::defaultSoundfont() {
    return QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
}

// The soundfont is loaded at the first MIDI file and kept, so later files open quickly.
MidiRenderer::Synth* MidiRenderer::synth() {
    if (synth_) return synth_.get();
    if (failed_) return nullptr;
    silenceFluidSynth();
    auto s = std::make_unique<Synth>();
    s->settings = new_fluid_settings();
    if (s->settings) {
        fluid_settings_setnum(s->settings, "synth.sample-rate", rate_);
        // The player must follow the samples rendered, not the wall clock.
        fluid_settings_setstr(s->settings, "player.timing-source", "sample");
        fluid_settings_setint(s->settings, "synth.lock-memory", 0);
        // The default gain (0.2) leaves a chime some 20 dB below a wave chime;
        // 0.6 keeps a full chord struck hard just under full scale.
        fluid_settings_setnum(s->settings, "synth.gain", Gain);
        s->synth = new_fluid_synth(s->settings);
    }
    if (!s->synth || !QFileInfo(soundfont_).isFile() ||
        fluid_synth_sfload(s->synth, QFile::encodeName(soundfont_).constData(), 1) == FLUID_FAILED) {
        failed_ = true;
        return nullptr;
    }
    synth_ = std::move(s);
    return synth_.get();
}

std::optional<Pcm> MidiRenderer::render(const QString& path) {
    Pcm pcm;
    pcm.rate = rate_;
    pcm.channels = 2;
    const bool ok = render(path, [&pcm](const int16_t* stereo, std::size_t frames) {
        pcm.samples.insert(pcm.samples.end(), stereo, stereo + frames * 2);
        return true;
    });
    if (!ok) return std::nullopt;
    return pcm;
}

bool MidiRenderer::render(const QString& path, const Sink& sink) {
    // Read here, the one safe way (a pipe or a device is not waited on), and
    // handed to the player from memory.
    const QByteArray file = platform::readOutsideFile(path, MaxMidiFileBytes).bytes;
    if (!file.startsWith("MThd")) return false;
    Synth* s = synth();
    if (!s) return false;
    fluid_synth_system_reset(s->synth);
    fluid_player_t* player = new_fluid_player(s->synth);
    if (!player) return false;
    if (fluid_player_add_mem(player, file.constData(), static_cast<size_t>(file.size())) != FLUID_OK ||
        fluid_player_play(player) != FLUID_OK) {
        delete_fluid_player(player);
        return false;
    }
    auto done = [&] {
        // No join: with sample timing it would wait for rendering that never comes.
        fluid_player_stop(player);
        delete_fluid_player(player);
        fluid_synth_system_reset(s->synth);
    };

    const std::size_t maxFrames = static_cast<std::size_t>(rate_) * (MaxLengthMs / 1000);
    // Handed on in pieces of some 90 ms: small enough to start playing soon.
    constexpr std::size_t Piece = 4096;
    std::vector<int16_t> piece;
    piece.reserve(Piece * 2);
    std::size_t frames = 0;
    int16_t block[Block * 2];
    bool wanted = true;
    auto renderBlock = [&] {
        fluid_synth_write_s16(s->synth, Block, block, 0, 2, block, 1, 2);
        piece.insert(piece.end(), block, block + Block * 2);
        frames += Block;
    };
    auto flush = [&] {
        if (!piece.empty() && wanted) wanted = sink(piece.data(), piece.size() / 2);
        piece.clear();
    };
    // The player keeps going until every voice has died away; the track itself
    // is over once the current tick reaches the track's last tick.
    bool hasTrack = false;
    while (wanted && fluid_player_get_status(player) == FLUID_PLAYER_PLAYING && frames < maxFrames) {
        const int total = fluid_player_get_total_ticks(player);
        hasTrack = hasTrack || total > 0;
        if (total > 0 && fluid_player_get_current_tick(player) >= total) break;
        renderBlock();
        // Nothing is handed on before the track is known to be readable.
        if (piece.size() >= Piece * 2 && hasTrack) flush();
    }
    // A file that starts like MIDI but whose tracks cannot be read plays nothing.
    hasTrack = hasTrack || fluid_player_get_total_ticks(player) > 0;
    if (!hasTrack) {
        done();
        return false;
    }
    flush();
    if (!wanted) {
        done();
        return true;
    }
    // The player is left running to its own end: stopping it cuts the ringing
    // voices down in one step, which the fade below could not hide.

    // The release: the notes ring on while the sound fades out smoothly (a
    // raised cosine, no corner where it starts), then the sound ends.
    const std::size_t releaseFrames = static_cast<std::size_t>(rate_) * ReleaseMs / 1000;
    while (piece.size() < releaseFrames * 2)
        renderBlock();
    piece.resize(releaseFrames * 2);
    for (std::size_t f = 0; f < releaseFrames; ++f) {
        const double t = static_cast<double>(f + 1) / static_cast<double>(releaseFrames);
        const double gain = 0.5 * (1.0 + std::cos(3.14159265358979323846 * t));
        for (int c = 0; c < 2; ++c) {
            int16_t& v = piece[f * 2 + static_cast<std::size_t>(c)];
            v = static_cast<int16_t>(std::lround(v * gain));
        }
    }
    flush();
    delete_fluid_player(player);
    fluid_synth_system_reset(s->synth);
    return true;
}

} // namespace sound
