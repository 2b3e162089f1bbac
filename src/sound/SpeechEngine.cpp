/*
 * Turns Japanese text into sound in two stages: MeCab splits the text into words whose readings
 * are joined into kana, and espeak-ng renders that kana into samples. speak() runs both through
 * synthesize() and plays the result on the device's speech channel, while current_ holds the
 * sound. Dictionary and voice are loaded by the first call that needs them, and the outcome is
 * remembered. The voice and its sample sink are shared by the whole process, so two syntheses must
 * not overlap, even from different engines.
 */
#include "sound/SpeechEngine.h"

#include "platform/Files.h"
#include "sound/AudioDevice.h"
#include "sound/Readings.h"
#include "sound/SpeechInstall.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <espeak-ng/speak_lib.h>
#include <mecab.h>

namespace sound {

namespace {

// espeak-ng is one voice per process. It is started at the first engine and
// kept until the process ends: espeak-ng 1.51 hangs when it is started again
// after espeak_Terminate.
int voiceSampleRate = 0;
// Where collect() appends samples; set only while synthesize() is inside espeak_Synth, null
// otherwise.
std::vector<int16_t>* voiceSink = nullptr;

// The library calls this with successive blocks of samples, and with a null wav at the end.
// Returning 0 tells it to go on; 1 would abort the synthesis.
int collect(short* wav, int count, espeak_EVENT*) {
    if (wav && count > 0 && voiceSink) voiceSink->insert(voiceSink->end(), wav, wav + count);
    return 0;
}

bool startVoice() {
    // The static initializer runs once per process, so a failed start is remembered too and not
    // repeated.
    static const bool started = [] {
        // Synchronous output makes espeak_Synth return only after all samples have reached the
        // callback, which lets synthesize() collect into a local buffer. The return value is the
        // sample rate, or an error if not positive.
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (rate <= 0) return false;
        espeak_SetSynthCallback(collect);
        if (espeak_SetVoiceByName("ja") != EE_OK) return false;
        voiceSampleRate = rate;
        return true;
    }();
    return started;
}

QString dictionaryArgument() {
    // The UTF-8 build of IPAdic; the system's default dictionary otherwise.
    if (QFileInfo(IpadicUtf8Folder + QStringLiteral("/sys.dic")).isFile())
        return QStringLiteral("-d ") + IpadicUtf8Folder;
    return {};
}

// One word as MeCab cut it, copied out of the tagger's node. An empty pronunciation means the
// dictionary gave none, and tokenReading() then spells the surface.
struct Token {
    QString surface;
    QString pos;  // 名詞, 動詞, 助詞, 記号, ...
    QString pos1; // 接尾, 数, 非自立, ...
    QString pronunciation;
};

// ァ to ヺ plus the long mark ー; the middle dot ・ (0x30FB) lies between them and is left out.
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

// Fallback for words without a pronunciation: kana and letters are kept, and a space goes before
// each run of letters that is not at the start. バスAB gives "バス AB". A dropped character also ends
// a run, so A1B gives "A B".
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
        // A suffix tag decides by itself. Otherwise a noun other than a number must come before
        // and no verb ending after: 緑ヶ丘 + 行き gives ユキ, but with ます next the dictionary's reading
        // stands.
        if (suffix || (prev && isNoun(*prev) && !(next && verbEndings.contains(next->surface))))
            return QStringLiteral("ユキ");
    }
    // 方 is a person (お降りの方, 3番の方, 降りる方) and reads カタ; it is a
    // direction, ホウ, before へ or after a word of place (前の方へ).
    if (t.surface == u"方" && t.pos1 == u"非自立") {
        const bool towards = next && (next->surface == u"へ" || next->surface == u"向");
        if (prev && prev->pos == u"動詞" && !towards) return QStringLiteral("カタ");
        // For 前 + の + 方, i is 2 and tokens[0] is a place word, so the rule is passed over and the
        // dictionary decides. For 番 + の + 方 it returns カタ. The i >= 2 test guards the index.
        if (prev && prev->surface == u"の" && !towards && !(i >= 2 && isPlaceWord(tokens[i - 2].surface)))
            return QStringLiteral("カタ");
    }
    // Symbols are handled before the pronunciation is looked at, so only the marks known to
    // punctuation() reach the voice.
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
    // Out-of-range values move to the nearest limit: a rate of 500 becomes 450, and 10 becomes 80.
    s.rate = std::clamp(rate, MinRate, MaxRate);
    s.pitch = std::clamp(pitch, MinPitch, MaxPitch);
    s.volume = std::clamp(volume, MinVolume, MaxVolume);
    return s;
}

// Owns the tagger and destroys it with the object, including when load() rejects the dictionary.
struct SpeechEngine::Dictionary {
    mecab_t* tagger = nullptr;
    ~Dictionary() {
        if (tagger) mecab_destroy(tagger);
    }
};

SpeechEngine::SpeechEngine(AudioDevice* device) : device_(device) {}

SpeechEngine::~SpeechEngine() {
    stop();
}

// Tries once per engine. Later calls only report the result, so a dictionary or voice that was
// missing is not looked for again by this object.
bool SpeechEngine::load() {
    if (tried_) return dictionary_ && voice_;
    tried_ = true;
    auto d = std::make_unique<Dictionary>();
    d->tagger = mecab_new2(dictionaryArgument().toUtf8().constData());
    if (d->tagger) {
        const mecab_dictionary_info_t* info = mecab_dictionary_info(d->tagger);
        const QString charset =
            info && info->charset ? QString::fromLatin1(info->charset).toLower() : QString();
        // Text goes to MeCab as UTF-8, so a dictionary in another charset is refused; d then frees
        // its tagger and dictionary_ stays null.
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
    const QString prepared = pretranslate(foldWidth(text));
    // An empty result can mean a failed load or nothing to say. synthesize() calls load() itself
    // first to tell the two apart.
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
            // The surface is not zero-terminated; n->length gives its size in bytes. The tagger
            // reuses its nodes at the next parse, so the text is copied.
            t.surface = QString::fromUtf8(n->surface, n->length);
            const QStringList f = QString::fromUtf8(n->feature).split(QLatin1Char(','));
            t.pos = f.value(0);
            t.pos1 = f.value(1);
            // In IPAdic the ninth field is the pronunciation. Unknown words have fewer fields, so
            // the size is checked before indexing.
            if (f.size() > 8 && f[8] != QLatin1String("*")) t.pronunciation = f[8];
            tokens.push_back(std::move(t));
        }
        // Joins the lines with a pause, unless the previous line already ended in one.
        if (!out.isEmpty() && !out.endsWith(QStringLiteral("、")) && !out.endsWith(QStringLiteral("。")))
            out += QStringLiteral("、");
        for (std::size_t i = 0; i < tokens.size(); ++i)
            out += tokenReading(tokens, i);
    }
    return out;
}

// Returns nullopt on failure, but an empty Pcm when the text holds nothing to say; speak() treats
// the latter as success.
std::optional<Pcm> SpeechEngine::synthesize(const QString& text) {
    if (!load()) return std::nullopt;
    const QString said = reading(text);
    Pcm pcm;
    pcm.rate = voiceRate_;
    pcm.channels = 1;
    if (said.trimmed().isEmpty()) return pcm;
    espeak_SetParameter(espeakRATE, settings_.rate, 0);
    espeak_SetParameter(espeakPITCH, settings_.pitch, 0);
    const QByteArray utf8 = said.toUtf8();
    voiceSink = &pcm.samples;
    // The size counts the terminating zero, hence the + 1.
    const espeak_ERROR e = espeak_Synth(utf8.constData(), static_cast<size_t>(utf8.size()) + 1, 0,
                                        POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    // Cleared before the error check, so neither outcome leaves a pointer to the local pcm behind.
    voiceSink = nullptr;
    if (e != EE_OK) return std::nullopt;
    return pcm;
}

// Cuts the running announcement before synthesizing, so the old one is silenced even if the new
// one fails. Each failure sets status_ to -1.
bool SpeechEngine::speak(const QString& text) {
    stop();
    status_ = 0;
    std::optional<Pcm> pcm = synthesize(text);
    if (!pcm) {
        status_ = -1;
        return false;
    }
    if (pcm->samples.empty() || !device_) return true;
    current_ = device_->fromPcm(*pcm);
    if (!current_) {
        status_ = -1;
        return false;
    }
    // Set before play() so that the sound starts at the chosen volume.
    device_->setVolume(device_->speechChannel(), settings_.volume);
    if (!device_->play(device_->speechChannel(), *current_)) {
        current_.reset();
        status_ = -1;
        return false;
    }
    return true;
}

// The channel is halted before current_ is released, so no sound is freed while it is still
// playing.
void SpeechEngine::stop() {
    if (device_) device_->halt(device_->speechChannel());
    current_.reset();
}

bool SpeechEngine::speaking() const {
    return device_ && current_ && device_->playing(device_->speechChannel());
}

// Volume acts on the channel at once; rate and pitch are read at the next synthesis.
void SpeechEngine::setSettings(const SpeechSettings& s) {
    settings_ = s.clamped();
    if (device_) device_->setVolume(device_->speechChannel(), settings_.volume);
}

bool SpeechEngine::loadSettings(const QString& file) {
    // Three short lines; a pipe or a device in its place is not waited on.
    const platform::OutsideFile f = platform::readOutsideFile(file, 64 * 1024);
    if (!f.ok()) return false;
    // Starts from the current settings, so a key absent from the file keeps its value. Lines
    // without a key or a whole number are skipped, and a repeated key takes the last value.
    SpeechSettings s = settings_;
    QTextStream in(f.bytes);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        bool ok = false;
        const int value = line.mid(eq + 1).trimmed().toInt(&ok);
        if (!ok) continue;
        if (key == QLatin1String("rate"))
            s.rate = value;
        else if (key == QLatin1String("pitch"))
            s.pitch = value;
        else if (key == QLatin1String("volume"))
            s.volume = value;
    }
    // Values from the file pass through the clamp here: rate=999 becomes 450.
    setSettings(s);
    return true;
}

bool SpeechEngine::saveSettings(const QString& file) const {
    // QSaveFile writes to a temporary file and replaces the target at commit(), so a failed save
    // leaves the old settings intact.
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    QTextStream out(&f);
    out << "rate=" << settings_.rate << "\npitch=" << settings_.pitch << "\nvolume=" << settings_.volume
        << "\n";
    // The stream has its own buffer, which must reach the file before commit() finishes it.
    out.flush();
    return f.commit();
}

} // namespace sound
