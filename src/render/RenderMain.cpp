// The renderer the program starts for `--render` (and for the console's
// 動画に書き出す…): a program of its own, so the program's start never loads
// FFmpeg. It runs offscreen, needs no display and plays nothing aloud.
//   mirutasu-render --as PROGRAM TRIP OUT [--scale S] [--fps F] [--background B]
// PROGRAM is the program's executable: its folder and name say where the
// settings are read. Progress goes to stderr as one line that keeps being
// rewritten: "frames N/M (P%), about S s left".
#include "platform/Services.h"
#include "render/TripRender.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

std::atomic<bool> cancelled{false};

void onSignal(int) {
    cancelled = true;
}

void say(const QString& text) {
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Sounds are only loaded and decoded, never played.
    qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    QStringList words = app.arguments().mid(1);
    QString program;
    if (words.size() >= 2 && words[0] == QLatin1String("--as")) {
        program = words[1];
        words = words.mid(2);
    }
    if (program.isEmpty()) {
        say(QStringLiteral(
            "mirutasu-render: --as PROGRAM が要ります（普段はプログラムの --render から呼ばれます）"));
        return 2;
    }
    QString message;
    std::optional<render::RenderOptions> options = render::parseRenderArguments(words, &message);
    if (!options) {
        say(message);
        return 2;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    platform::Services located;
    const QFileInfo exe(program);
    located.location = {exe.absolutePath(), exe.completeBaseName()};
    platform::ServicesScope scope(located);

    render::TripRender r(*options);
    r.cancel = &cancelled;
    QElapsedTimer wall;
    wall.start();
    int lastShownMs = -1000;
    r.onProgress = [&](const render::RenderProgress& p) {
        const int ms = static_cast<int>(wall.elapsed());
        if (ms - lastShownMs < 200 && p.framesDone < p.framesTotal) return;
        lastShownMs = ms;
        const int total = std::max(p.framesTotal, p.framesDone);
        const double left = p.framesDone > 0 ? ms / 1000.0 * (total - p.framesDone) / p.framesDone : 0.0;
        std::fprintf(stderr, "\rframes %d/%d (%d%%), about %.0f s left   ", p.framesDone, total,
                     total > 0 ? 100 * p.framesDone / total : 0, left);
        std::fflush(stderr);
    };
    const bool ok = r.run();
    std::fputs("\n", stderr);
    if (!ok) {
        say(r.message());
        return cancelled ? 3 : 1;
    }
    say(QStringLiteral("written: %1 (%2 s of work)")
            .arg(options->outPath)
            .arg(wall.elapsed() / 1000.0, 0, 'f', 1));
    return 0;
}
