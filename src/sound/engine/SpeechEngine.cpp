#include "sound/engine/SpeechEngine.h"

#include "platform/core/Files.h"
#include "platform/core/RuntimeError.h"
#include "sound/SpeechInstall.h"
#include "sound/engine/AudioDevice.h"
#include "sound/engine/DeviceFormat.h"
#include "sound/engine/PcmStream.h"
#include "sound/engine/Readings.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <espeak-ng/speak_lib.h>
#include <functional>
#include <mecab.h>
#include <mutex>
#include <thread>

namespace sound {

namespace {

// espeak-ng is one voice per process. It is started at the first engine and
// kept until the process ends: espeak-ng 1.51 hangs when it is started again
// after espeak_Terminate. One synthesis at a time, on whichever thread holds
// voiceMutex; the voice hands its sound to voiceTarget as it makes it.
int voiceSampleRate = 0;
std::mutex voiceMutex;
std::function<bool(const int16_t*, std::size_t)>* voiceTarget = nullptr;

int collect(short* wav, int count, espeak_EVENT*) {
    // Non-zero asks the voice to stop: the speech was cut.
    if (wav && count > 0 && voiceTarget) return (*voiceTarget)(wav, static_cast<std::size_t>(count)) ? 0 : 1;
    return 0;
}

bool startVoice() {
    static const bool started = [] {
        // Sound comes back in pieces of some 50 ms, so the first can play at once.
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 50, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (rate <= 0) return false;
        espeak_SetSynthCallback(collect);
        if (espeak_SetVoiceByName("ja") != EE_OK) return false;
        voiceSampleRate = rate;
        return true;
    }();
    return started;
}

// Says utf8 with the voice, handing the sound to sink; false when the voice failed.
bool runVoice(const QByteArray& utf8, int rate, int pitch,
              std::function<bool(const int16_t*, std::size_t)> sink) {
    std::lock_guard lock(voiceMutex);
    espeak_SetParameter(espeakRATE, rate, 0);
    espeak_SetParameter(espeakPITCH, pitch, 0);
    voiceTarget = &sink;
    const espeak_ERROR e = espeak_Synth(utf8.constData(), static_cast<size_t>(utf8.size()) + 1, 0,
                                        POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    voiceTarget = nullptr;
    return e == EE_OK;
}

} // namespace

void fadeOut(int16_t* samples, std::size_t frames, int channels, std::size_t fadeFrames) {
    fadeFrames = std::min(fadeFrames, frames);
    const std::size_t from = frames - fadeFrames;
    for (std::size_t f = 0; f < fadeFrames; ++f) {
        const double t = static_cast<double>(f + 1) / static_cast<double>(fadeFrames);
        const double gain = 0.5 * (1.0 + std::cos(3.14159265358979323846 * t));
        for (int c = 0; c < channels; ++c) {
            int16_t& v =
                samples[(from + f) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            v = static_cast<int16_t>(std::lround(v * gain));
        }
    }
}

namespace {

QString dictionaryArgument() {
    // The UTF-8 build of IPAdic; the system's default dictionary otherwise.
    if (QFileInfo(IpadicUtf8Folder + QStringLiteral("/sys.dic")).isFile())
        return QStringLiteral("-d ") + IpadicUtf8Folder;
    return {};
}

struct Token {
    QString surface;
    QString pos;  // 名詞, 動詞, 助詞, 記号, ...
    QString pos1; // 接尾, 数, 非自立, ...
    QString pronunciation;
};

bool isKatakana(QChar c) {
    return (c.unicode() >= 0x30A1 && c.unicode() <= 0x30FA) || c.unicode() == 0x30FC;
}
bool isAsciiLetter(QChar c) {
    return c.isLetter() && c.unicode() < 0x80;
}

// The voice pauses at these; everything else that is not a sound is left out
// (a kanji the dictionary does not know would be read as "Chinese letter").
QString punctuation(QChar c) {
    switch (c.unicode()) {
    case u'、':
    case u',':
        return QStringLiteral("、");
    case u'。':
    case u'.':
        return QStringLiteral("。");
    case u'?':
    case u'？':
        return QStringLiteral("?");
    case u'!':
    case u'！':
        return QStringLiteral("!");
    default:
        return {};
    }
}

QString spellSurface(const QString& surface) {
    QString out;
    bool ascii = false;
    for (QChar c : toKatakana(surface)) {
        if (isKatakana(c)) {
            out += c;
        } else if (isAsciiLetter(c)) {
            if (!ascii && !out.isEmpty()) out += QLatin1Char(' ');
            out += c;
            ascii = true;
            continue;
        } else {
            out += punctuation(c);
        }
        ascii = false;
    }
    return out;
}

bool isNoun(const Token& t) {
    return t.pos == u"名詞" && t.pos1 != u"数";
}

// Words of place before の方 that make 方 a direction (前の方へ), not a person.
bool isPlaceWord(const QString& w) {
    static const QStringList words = {
        QStringLiteral("前"),     QStringLiteral("後ろ"),   QStringLiteral("奥"),
        QStringLiteral("右"),     QStringLiteral("左"),     QStringLiteral("上"),
        QStringLiteral("下"),     QStringLiteral("中"),     QStringLiteral("外"),
        QStringLiteral("東"),     QStringLiteral("西"),     QStringLiteral("南"),
        QStringLiteral("北"),     QStringLiteral("こちら"), QStringLiteral("そちら"),
        QStringLiteral("あちら"), QStringLiteral("どちら"), QStringLiteral("手前"),
        QStringLiteral("駅"),     QStringLiteral("山"),     QStringLiteral("海")};
    return words.contains(w);
}

// The dictionary's word, or our rule where it reads a bus announcement wrong.
QString tokenReading(const std::vector<Token>& tokens, std::size_t i) {
    const Token& t = tokens[i];
    const Token* prev = i > 0 ? &tokens[i - 1] : nullptr;
    const Token* next = i + 1 < tokens.size() ? &tokens[i + 1] : nullptr;
    // 〜行き after a place is ユキ (緑ヶ丘行き), not the verb's イキ.
    if (t.surface == u"行き" || t.surface == u"行") {
        static const QStringList verbEndings = {
            QStringLiteral("ます"), QStringLiteral("まし"), QStringLiteral("ませ"), QStringLiteral("たい"),
            QStringLiteral("たく"), QStringLiteral("た"),   QStringLiteral("て")};
        const bool suffix = t.pos == u"名詞" && t.pos1 == u"接尾";
        if (suffix || (prev && isNoun(*prev) && !(next && verbEndings.contains(next->surface))))
            return QStringLiteral("ユキ");
    }
    // 方 is a person (お降りの方, 3番の方, 降りる方) and reads カタ; it is a
    // direction, ホウ, before へ or after a word of place (前の方へ).
    if (t.surface == u"方" && t.pos1 == u"非自立") {
        const bool towards = next && (next->surface == u"へ" || next->surface == u"向");
        if (prev && prev->pos == u"動詞" && !towards) return QStringLiteral("カタ");
        if (prev && prev->surface == u"の" && !towards && !(i >= 2 && isPlaceWord(tokens[i - 2].surface)))
            return QStringLiteral("カタ");
    }
    // 〜橋 after a name is バシ (桜橋); the dictionary makes it キョウ.
    if (t.surface == u"橋" && prev && isNoun(*prev) && t.pronunciation != u"ハシ")
        return QStringLiteral("バシ");
    // 方 after な is a person: 不自由な方, 必要な方.
    if (t.surface == u"方" && prev && prev->surface == u"な" && !(next && next->surface == u"へ"))
        return QStringLiteral("カタ");
    if (t.pos == u"記号") {
        QString out;
        for (QChar c : t.surface)
            out += punctuation(c);
        return out;
    }
    if (!t.pronunciation.isEmpty()) return t.pronunciation;
    return spellSurface(t.surface);
}

} // namespace

SpeechSettings SpeechSettings::clamped() const {
    SpeechSettings s;
    s.rate = std::clamp(rate, MinRate, MaxRate);
    s.pitch = std::clamp(pitch, MinPitch, MaxPitch);
    s.volume = std::clamp(volume, MinVolume, MaxVolume);
    return s;
}

struct SpeechEngine::Dictionary {
    mecab_t* tagger = nullptr;
    ~Dictionary() {
        if (tagger) mecab_destroy(tagger);
    }
};

SpeechEngine::SpeechEngine(AudioDevice* device) : device_(device) {}

SpeechEngine::~SpeechEngine() {
    stop();
    // The worker ends its speech at the voice's next piece.
    worker_.reset();
}

bool SpeechEngine::load() {
    if (tried_) return dictionary_ && voice_;
    tried_ = true;
    auto d = std::make_unique<Dictionary>();
    d->tagger = mecab_new2(dictionaryArgument().toUtf8().constData());
    if (d->tagger) {
        const mecab_dictionary_info_t* info = mecab_dictionary_info(d->tagger);
        const QString charset =
            info && info->charset ? QString::fromLatin1(info->charset).toLower() : QString();
        if (charset == QLatin1String("utf-8") || charset == QLatin1String("utf8")) dictionary_ = std::move(d);
    }
    voice_ = startVoice();
    voiceRate_ = voiceSampleRate;
    return dictionary_ && voice_;
}

bool SpeechEngine::available() {
    // Loading the dictionary and starting the voice takes a good part of a
    // program start; until the first announcement, knowing that both are
    // installed is enough.
    if (!tried_) return speechInstalled();
    return load();
}

QString SpeechEngine::reading(const QString& text) {
    const QString prepared = pretranslate(foldWidth(text), ownReadings_);
    if (!load()) return {};
    // The dictionary reads line by line; line breaks are pauses like 、.
    QString out;
    const QStringList lines =
        prepared.split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QByteArray utf8 = line.toUtf8();
        std::vector<Token> tokens;
        for (const mecab_node_t* n = mecab_sparse_tonode2(dictionary_->tagger, utf8.constData(),
                                                          static_cast<size_t>(utf8.size()));
             n; n = n->next) {
            if (n->stat == MECAB_BOS_NODE || n->stat == MECAB_EOS_NODE) continue;
            Token t;
            t.surface = QString::fromUtf8(n->surface, n->length);
            const QStringList f = QString::fromUtf8(n->feature).split(QLatin1Char(','));
            t.pos = f.value(0);
            t.pos1 = f.value(1);
            if (f.size() > 8 && f[8] != QLatin1String("*")) t.pronunciation = f[8];
            tokens.push_back(std::move(t));
        }
        if (!out.isEmpty() && !out.endsWith(QStringLiteral("、")) && !out.endsWith(QStringLiteral("。")))
            out += QStringLiteral("、");
        for (std::size_t i = 0; i < tokens.size(); ++i)
            out += tokenReading(tokens, i);
    }
    return out;
}

std::optional<Pcm> SpeechEngine::synthesize(const QString& text) {
    if (!load()) return std::nullopt;
    const QString said = reading(text);
    Pcm pcm;
    pcm.rate = voiceRate_;
    pcm.channels = 1;
    if (said.trimmed().isEmpty()) return pcm;
    const bool ok =
        runVoice(said.toUtf8(), settings_.rate, settings_.pitch, [&pcm](const int16_t* s, std::size_t n) {
            pcm.samples.insert(pcm.samples.end(), s, s + n);
            return true;
        });
    if (!ok) return std::nullopt;
    fadeOut(pcm.samples.data(), pcm.frames(), 1, static_cast<std::size_t>(voiceRate_) * FadeMs / 1000);
    return pcm;
}

namespace {

// The voice's sound in the mixer's format as it is made. The last few
// milliseconds are held back until the end is known, then faded to silence.
bool speechForDevice(const QByteArray& utf8, int rate, int pitch, int voiceRate, PcmStream& stream) {
    DeviceFormat convert(DeviceFormat::Sample::S16, 1, voiceRate);
    if (!convert.ok()) return false;
    const std::size_t hold = static_cast<std::size_t>(AudioDevice::Rate) * SpeechEngine::FadeMs / 1000;
    std::vector<int16_t> pending;
    auto handOn = [&](std::size_t keep) {
        const std::size_t frames = pending.size() / 2;
        if (frames <= keep) return true;
        const bool room = stream.append(pending.data(), frames - keep);
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>((frames - keep) * 2));
        return room;
    };
    bool wanted = true;
    const bool ok = runVoice(utf8, rate, pitch, [&](const int16_t* s, std::size_t n) {
        wanted = !stream.cancelled() && convert.put(s, n * sizeof(int16_t), pending) && handOn(hold);
        return wanted;
    });
    if (!wanted || !ok) return ok;
    if (!convert.finish(pending)) return false;
    fadeOut(pending.data(), pending.size() / 2, 2, hold);
    handOn(0);
    return true;
}

} // namespace

std::vector<int16_t> SpeechEngine::renderForDevice(const QString& text) {
    std::vector<int16_t> out;
    if (!load()) return out;
    const QString said = reading(text);
    if (said.trimmed().isEmpty()) return out;
    PcmStream stream(static_cast<std::size_t>(AudioDevice::Rate) * (MaxSpeechMs / 1000));
    speechForDevice(said.toUtf8(), settings_.rate, settings_.pitch, voiceRate_, stream);
    out.resize(stream.frames() * 2);
    stream.copy(0, out.data(), stream.frames());
    return out;
}

// One thread that says one thing at a time; a new speech cuts the one being made.
class SpeechEngine::Worker {
  public:
    explicit Worker(int voiceRate) : voiceRate_(voiceRate), thread_([this] { run(); }) {}
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
            if (job_) job_->stream->cancel();
        }
        wake_.notify_all();
        thread_.join();
        if (job_) job_->stream->finish(true);
    }
    struct Job {
        QByteArray utf8;
        int rate, pitch;
        std::shared_ptr<PcmStream> stream;
    };
    void start(Job job) {
        {
            std::lock_guard lock(mutex_);
            if (job_) job_->stream->finish(true); // never begun
            job_ = std::move(job);
        }
        wake_.notify_all();
    }

  private:
    void run() {
        for (;;) {
            std::optional<Job> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return quit_ || job_; });
                if (quit_) return;
                job.swap(job_);
            }
            const bool ok = speechForDevice(job->utf8, job->rate, job->pitch, voiceRate_, *job->stream);
            job->stream->finish(!ok);
        }
    }
    int voiceRate_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> job_;
    bool quit_ = false;
    std::thread thread_;
};

bool SpeechEngine::speak(const QString& text) {
    stop();
    status_ = 0;
    if (!load()) {
        status_ = -1;
        return false;
    }
    const QString said = reading(text);
    // Nothing to say, or nowhere to say it: done.
    if (said.trimmed().isEmpty() || !device_) return true;
    auto stream =
        std::make_shared<PcmStream>(static_cast<std::size_t>(AudioDevice::Rate) * (MaxSpeechMs / 1000));
    current_ = device_->fromStream(stream);
    if (!current_) {
        status_ = -1;
        return false;
    }
    if (!worker_) worker_ = std::make_unique<Worker>(voiceRate_);
    worker_->start({said.toUtf8(), settings_.rate, settings_.pitch, stream});
    device_->setVolume(device_->speechChannel(), settings_.volume);
    if (!device_->play(device_->speechChannel(), *current_)) {
        stop();
        status_ = -1;
        return false;
    }
    return true;
}

std::size_t SpeechEngine::framesMade() const {
    return current_ ? current_->frames() : 0;
}

int SpeechEngine::status() const {
    if (current_ && current_->failed()) return -1;
    return status_;
}

void SpeechEngine::stop() {
    if (current_ && current_->stream()) current_->stream()->cancel();
    if (device_) device_->halt(device_->speechChannel());
    current_.reset();
}

bool SpeechEngine::speaking() const {
    return device_ && current_ && device_->playing(device_->speechChannel());
}

void SpeechEngine::setReadings(const std::vector<std::pair<QString, QString>>& readings) {
    ownReadings_.clear();
    for (const auto& [text, reading] : readings) {
        const QString folded = foldWidth(text);
        if (!folded.isEmpty() && !reading.isEmpty()) ownReadings_.emplace_back(folded, toKatakana(reading));
    }
    // Longest first; among the same length the earlier (the route's) wins.
    std::stable_sort(ownReadings_.begin(), ownReadings_.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
}

void SpeechEngine::setSettings(const SpeechSettings& s) {
    settings_ = s.clamped();
    if (device_) device_->setVolume(device_->speechChannel(), settings_.volume);
}

bool SpeechEngine::loadSettings(const QString& file) {
    QByteArray bytes;
    try {
        // Through the program's one reader: a pipe or a device is never waited on.
        bytes = platform::readRegularFile(file, MaxSettingsBytes);
    } catch (const platform::RuntimeError&) {
        return false;
    }
    SpeechSettings s = settings_;
    for (const QString& raw : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        bool ok = false;
        const int value = line.mid(eq + 1).trimmed().toInt(&ok);
        // A value out of range is as unreadable as one that is not a number:
        // the setting keeps its normal value.
        auto take = [&](int& into, int lo, int hi) {
            if (ok && value >= lo && value <= hi) into = value;
        };
        if (key == QLatin1String("rate"))
            take(s.rate, SpeechSettings::MinRate, SpeechSettings::MaxRate);
        else if (key == QLatin1String("pitch"))
            take(s.pitch, SpeechSettings::MinPitch, SpeechSettings::MaxPitch);
        else if (key == QLatin1String("volume"))
            take(s.volume, SpeechSettings::MinVolume, SpeechSettings::MaxVolume);
    }
    setSettings(s);
    return true;
}

bool SpeechEngine::saveSettings(const QString& file) const {
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    QTextStream out(&f);
    out << "rate=" << settings_.rate << "\npitch=" << settings_.pitch << "\nvolume=" << settings_.volume
        << "\n";
    out.flush();
    return f.commit();
}

} // namespace sound
