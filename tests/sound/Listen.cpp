// Plays sounds and speech through the real back end, one after the other, each
// to its end. With SDL_AUDIODRIVER=disk and SDL_DISKAUDIOFILE=out.raw the
// output lands in a raw file (16-bit stereo, 44100 Hz) that sox can measure.
//   sound_listen chime FILE.mid|FILE.wav   play a sound file (waits for its end)
//   sound_listen say "TEXT"                speak a text (waits for its end)
//   sound_listen reading "TEXT"            print the reading only
//   sound_listen test-chime FILE.mid       write a small chime of our own
#include "SoundFiles.h"
#include "sound/SoundModule.h"
#include "sound/backends/RealBackends.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2 || args.size() % 2) {
        std::fprintf(stderr, "usage: sound_listen chime|say|reading|test-chime ARG [...]\n");
        return 2;
    }
    auto backends = sound::installRealBackends(sound::speechSettingsFile());
    std::fprintf(stderr, "driver %s%s\n", qPrintable(backends->device().driver()),
                 backends->device().silent() ? " (silent)" : "");
    for (qsizetype i = 0; i < args.size(); i += 2) {
        const QString& what = args[i];
        const QString& arg = args[i + 1];
        if (what == QLatin1String("chime")) {
            const QString type = QFileInfo(arg).suffix().toLower() == QLatin1String("mid")
                                     ? QStringLiteral("sequencer")
                                     : QStringLiteral("waveaudio");
            backends->media().sendString(QStringLiteral("close L"));
            backends->media().sendString(QStringLiteral("open \"") + arg + QStringLiteral("\" type ") + type +
                                         QStringLiteral(" alias L wait"));
            const sound::Sound* s = backends->media().sound(QStringLiteral("L"));
            // A MIDI file renders beside the play; its length is known once it is made.
            if (s) s->waitComplete(60000);
            std::fprintf(stderr, "%s: %.0f ms\n", qPrintable(arg), s ? s->durationMs() : -1.0);
            backends->media().sendString(QStringLiteral("play L from 0 wait"));
        } else if (what == QLatin1String("say")) {
            std::fprintf(stderr, "reading: %s\n", qPrintable(backends->speech().engine().reading(arg)));
            if (!backends->speech().speak(arg)) std::fprintf(stderr, "could not speak\n");
            while (backends->speech().speaking())
                QThread::msleep(5);
            QThread::msleep(static_cast<unsigned long>(backends->device().bufferMs()) * 2);
        } else if (what == QLatin1String("reading")) {
            std::printf("%s\n", qPrintable(backends->speech().engine().reading(arg)));
        } else if (what == QLatin1String("test-chime")) {
            // ピンポン: two bell notes, a major third down.
            sound_test::writeMidi(arg, {{0, 400, 76, 9 + 5}, {400, 600, 72, 9 + 5}});
        }
    }
    return 0;
}
