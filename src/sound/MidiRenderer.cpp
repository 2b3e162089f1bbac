#include "sound/MidiRenderer.h"

#include "platform/Files.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <fluidsynth.h>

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
    // Read here, the one safe way (a pipe or a device is not waited on), and
    // handed to the player from memory.
    const QByteArray file = platform::readOutsideFile(path, MaxMidiFileBytes).bytes;
    if (!file.startsWith("MThd")) return std::nullopt;
    Synth* s = synth();
    if (!s) return std::nullopt;
    fluid_synth_system_reset(s->synth);
    fluid_player_t* player = new_fluid_player(s->synth);
    if (!player) return std::nullopt;
    if (fluid_player_add_mem(player, file.constData(), static_cast<size_t>(file.size())) != FLUID_OK ||
        fluid_player_play(player) != FLUID_OK) {
        delete_fluid_player(player);
        return std::nullopt;
    }

    Pcm pcm;
    pcm.rate = rate_;
    pcm.channels = 2;
    const std::size_t maxFrames = static_cast<std::size_t>(rate_) * (MaxLengthMs / 1000);
    int16_t block[Block * 2];
    auto renderBlock = [&] {
        fluid_synth_write_s16(s->synth, Block, block, 0, 2, block, 1, 2);
        pcm.samples.insert(pcm.samples.end(), block, block + Block * 2);
    };
    // The player keeps going until every voice has died away; the track itself
    // is over once the current tick reaches the track's last tick.
    bool hasTrack = false;
    while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING && pcm.frames() < maxFrames) {
        const int total = fluid_player_get_total_ticks(player);
        hasTrack = hasTrack || total > 0;
        if (total > 0 && fluid_player_get_current_tick(player) >= total) break;
        renderBlock();
    }
    // A file that starts like MIDI but whose tracks cannot be read plays nothing.
    hasTrack = hasTrack || fluid_player_get_total_ticks(player) > 0;
    if (!hasTrack) {
        fluid_player_stop(player);
        delete_fluid_player(player);
        fluid_synth_system_reset(s->synth);
        return std::nullopt;
    }
    fluid_player_stop(player);
    fluid_synth_all_notes_off(s->synth, -1);

    // The release: notes fade for a short while, then the sound ends.
    const std::size_t releaseFrames = static_cast<std::size_t>(rate_) * ReleaseMs / 1000;
    const std::size_t releaseStart = pcm.frames();
    while (pcm.frames() < releaseStart + releaseFrames)
        renderBlock();
    pcm.samples.resize((releaseStart + releaseFrames) * 2);
    for (std::size_t f = 0; f < releaseFrames; ++f) {
        const double gain = 1.0 - static_cast<double>(f + 1) / static_cast<double>(releaseFrames);
        for (int c = 0; c < 2; ++c) {
            int16_t& v = pcm.samples[(releaseStart + f) * 2 + static_cast<std::size_t>(c)];
            v = static_cast<int16_t>(std::lround(v * gain));
        }
    }

    // No join: with sample timing it would wait for rendering that never comes.
    delete_fluid_player(player);
    fluid_synth_system_reset(s->synth);
    return pcm;
}

} // namespace sound
