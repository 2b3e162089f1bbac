#include "sound/SoundModule.h"

#include "platform/Files.h"
#include "sound/ModuleAbi.h"
#include "sound/SpeechInstall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace sound {

namespace {

// The first word of a media-control command, in lower case.
QString verbOf(const QString& command) {
    return command.trimmed().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toLower();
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

  private:
    SoundModule& owner_;
};

class SoundModule::Speech : public platform::Speech {
  public:
    explicit Speech(SoundModule& owner) : owner_(owner) {}

    bool available() override {
        if (owner_.loaded()) return owner_.engine_->speech().available();
        if (owner_.loadFailed()) return owner_.noSpeech_->available();
        return speechInstalled() && owner_.moduleFileExists();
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

  private:
    SoundModule& owner_;
    bool failedSpeak_ = false;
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
        if (engine_) return true;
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
