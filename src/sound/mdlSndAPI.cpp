#include "sound/mdlSndAPI.h"

#include "platform/Services.h"
#include "platform/core/Files.h"

namespace sound {

namespace {

std::function<void()>& syncPlayTick() {
    static std::function<void()> tick;
    return tick;
}

} // namespace

void setSyncPlayTick(std::function<void()> tick) {
    syncPlayTick() = std::move(tick);
}

QString SoundAlias(const QString& suffix) {
    return platform::services().location.baseName + suffix;
}

void PlaySoundFile(const QString& Path, const QString& Suffix, int16_t Sync, int16_t PauseMs) {
    if (Path.isEmpty() || !platform::FileExists(Path)) return;
    const QString a = SoundAlias(Suffix);
    platform::MediaControl& mci = platform::media();
    mci.sendString(QStringLiteral("close ") + a);
    const QString ending = Path.right(3).toUpper().trimmed();
    QString type;
    if (ending == QLatin1String("WAV"))
        type = QStringLiteral(" type waveaudio alias ");
    else if (ending == QLatin1String("MID"))
        type = QStringLiteral(" type sequencer alias ");
    else
        return;
    // The path is data: a double quote in it would end the quoted name early and
    // let the rest of the path become part of the command. Such a file is
    // treated as one the interface cannot open: the channel stays closed.
    if (Path.contains(QLatin1Char('"'))) return;
    mci.sendString(QStringLiteral("open \"") + Path + QStringLiteral("\"") + type + a +
                   QStringLiteral(" wait"));
    if (Sync != 0) {
        // The wait blocks input as ever; with a tick set, the panel goes on
        // painting meanwhile (the view preference for video).
        const std::function<void()> tick = syncPlayTick();
        if (tick) mci.setWaitTick(tick);
        mci.sendString(QStringLiteral("play ") + a + QStringLiteral(" from 0 wait"));
        if (tick) mci.setWaitTick({});
        platform::clock().sleepMs(PauseMs);
    } else {
        mci.sendString(QStringLiteral("stop ") + a);
        mci.sendString(QStringLiteral("play ") + a + QStringLiteral(" from 0"));
        platform::clock().sleepMs(0);
    }
}

void CloseAllSounds() {
    for (const char* s : {"S1", "S2", "S3", "S4"})
        platform::media().sendString(QStringLiteral("close ") + SoundAlias(QString::fromLatin1(s)));
}

} // namespace sound
