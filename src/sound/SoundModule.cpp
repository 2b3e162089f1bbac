#include "sound/SoundModule.h"

#include "platform/core/Files.h"
#include "sound/ModuleAbi.h"
#include "sound/SpeechInstall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <link.h>

namespace sound {

namespace {

// The first word of a media-control command, in lower case.
QString verbOf(const QString& command) {
    return command.trimmed().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toLower();
}

// Whether file is a whole shared library for this machine: an ELF header of
// our word size and processor, and every segment and section inside the file.
// A truncated copy or a file of another kind fails here, without loading the
// libraries the module needs.
bool wholeSharedLibrary(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const qint64 size = f.size();
    ElfW(Ehdr) eh;
    if (f.read(reinterpret_cast<char*>(&eh), sizeof eh) != static_cast<qint64>(sizeof eh)) return false;
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0) return false;
    const unsigned char wordSize = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    if (eh.e_ident[EI_CLASS] != wordSize || eh.e_type != ET_DYN) return false;
#if defined(__x86_64__)
    if (eh.e_machine != EM_X86_64) return false;
#elif defined(__aarch64__)
    if (eh.e_machine != EM_AARCH64) return false;
#endif
    if (eh.e_phentsize != sizeof(ElfW(Phdr)) || eh.e_phnum == 0) return false;
    const auto end = [](quint64 offset, quint64 length) { return offset + length; };
    if (end(eh.e_phoff, quint64(eh.e_phnum) * eh.e_phentsize) > quint64(size)) return false;
    if (eh.e_shnum && end(eh.e_shoff, quint64(eh.e_shnum) * eh.e_shentsize) > quint64(size)) return false;
    if (!f.seek(static_cast<qint64>(eh.e_phoff))) return false;
    for (int i = 0; i < eh.e_phnum; ++i) {
        ElfW(Phdr) ph;
        if (f.read(reinterpret_cast<char*>(&ph), sizeof ph) != static_cast<qint64>(sizeof ph)) return false;
        if (ph.p_type == PT_LOAD && end(ph.p_offset, ph.p_filesz) > quint64(size)) return false;
    }
    return true;
}

} // namespace

class SoundModule::Media : public platform::MediaControl {
  public:
    explicit Media(SoundModule& owner) : owner_(owner) {}

    void sendString(const QString& command) override {
        if (!owner_.loaded()) {
            // Before the engine is loaded no sound is open, so there is nothing
            // to close or stop (the start closes every channel).
            const QString verb = verbOf(command);
            if (verb == QLatin1String("close") || verb == QLatin1String("stop")) return;
            if (!owner_.load()) {
                owner_.silentMedia_->sendString(command);
                return;
            }
        }
        owner_.engine_->media().sendString(command);
    }
    // A play that waits is sent after its open, which loads the engine.
    void setWaitTick(std::function<void()> tick) override {
        if (owner_.loaded()) owner_.engine_->media().setWaitTick(std::move(tick));
    }

  private:
    SoundModule& owner_;
};

class SoundModule::Speech : public platform::Speech {
  public:
    explicit Speech(SoundModule& owner) : owner_(owner) {}

    bool available() override {
        if (owner_.loaded()) return owner_.engine_->speech().available();
        if (owner_.loadFailed()) return owner_.noSpeech_->available();
        // A module file that is there but cannot be loaded is no engine either.
        return speechInstalled() && owner_.moduleFileUsable();
    }
    bool speak(const QString& text) override {
        if (!owner_.load()) {
            failedSpeak_ = true;
            return false;
        }
        return owner_.engine_->speech().speak(text);
    }
    void stop() override {
        if (owner_.loaded()) owner_.engine_->speech().stop();
    }
    bool speaking() override { return owner_.loaded() && owner_.engine_->speech().speaking(); }
    int status() override {
        if (owner_.loaded()) return owner_.engine_->speech().status();
        return failedSpeak_ ? -1 : 0;
    }
    void adjust(QWidget* owner, const QString& title) override {
        if (owner_.load()) owner_.engine_->speech().adjust(owner, title);
    }
    // Kept until the engine is there: a route set before the first announcement
    // loads no module for its names.
    void setReadings(const std::vector<std::pair<QString, QString>>& readings) override {
        readings_ = readings;
        if (owner_.loaded()) owner_.engine_->speech().setReadings(readings_);
    }
    void handOn() {
        if (owner_.loaded() && !readings_.empty()) owner_.engine_->speech().setReadings(readings_);
    }

  private:
    SoundModule& owner_;
    bool failedSpeak_ = false;
    std::vector<std::pair<QString, QString>> readings_;
};

QString speechSettingsFile() {
    const platform::AppLocation& loc = platform::services().location;
    if (loc.directory.isEmpty() || loc.baseName.isEmpty()) return {};
    return QDir(platform::settingsFolder(loc.directory, loc.baseName))
        .filePath(loc.baseName + QStringLiteral(".voice"));
}

QStringList soundModuleCandidates(const QString& executableDir) {
    const QDir dir(executableDir);
    const QString name = QStringLiteral(SOUND_MODULE_NAME);
    return {dir.filePath(name),
            QDir::cleanPath(dir.filePath(QStringLiteral(SOUND_MODULE_RELDIR "/") + name))};
}

SoundModule::SoundModule(QStringList candidates, QString speechSettingsFile)
    : candidates_(std::move(candidates)), speechSettingsFile_(std::move(speechSettingsFile)),
      silentMedia_(&platform::media()), noSpeech_(&platform::speech()),
      media_(std::make_unique<Media>(*this)), speech_(std::make_unique<Speech>(*this)) {
    platform::Services s;
    s.media = media_.get();
    s.speech = speech_.get();
    scope_ = std::make_unique<platform::ServicesScope>(s);
}

// The services go back first, then the engine's sounds and its device. The
// module itself stays loaded to the end of the process: its code may still be
// on the stack of a dialog or a sound callback being torn down.
SoundModule::~SoundModule() {
    scope_.reset();
    delete engine_;
}

bool SoundModule::moduleFileExists() const {
    for (const QString& c : candidates_)
        if (QFileInfo(c).isFile()) return true;
    return false;
}

bool SoundModule::moduleFileUsable() const {
    for (const QString& c : candidates_)
        if (QFileInfo(c).isFile() && wholeSharedLibrary(c)) return true;
    return false;
}

bool SoundModule::load() {
    if (tried_) return engine_ != nullptr;
    tried_ = true;
    QStringList why;
    for (const QString& file : candidates_) {
        if (!QFileInfo(file).isFile()) continue;
        library_.setFileName(file);
        // Every symbol is bound now, so a library that does not match fails
        // here rather than at some later call.
        library_.setLoadHints(QLibrary::PreventUnloadHint | QLibrary::ResolveAllSymbolsHint);
        if (!library_.load()) {
            why << library_.errorString();
            continue;
        }
        auto open = reinterpret_cast<SoundModuleOpen>(library_.resolve(SoundModuleEntry));
        engine_ = open ? open(SoundModuleAbi, &speechSettingsFile_) : nullptr;
        if (engine_) {
            speech_->handOn();
            return true;
        }
        why << QStringLiteral("%1: not a sound module of this program").arg(file);
    }
    if (why.isEmpty()) why << QStringLiteral("not found (%1)").arg(candidates_.join(QStringLiteral(", ")));
    error_ = why.join(QStringLiteral("; "));
    std::fprintf(stderr, "%s\n",
                 QStringLiteral("音のモジュールを読み込めません。音と音声なしで続けます: %1")
                     .arg(error_)
                     .toLocal8Bit()
                     .constData());
    return false;
}

std::unique_ptr<SoundModule> installSoundModule() {
    return std::make_unique<SoundModule>(soundModuleCandidates(QCoreApplication::applicationDirPath()),
                                         speechSettingsFile());
}

} // namespace sound
