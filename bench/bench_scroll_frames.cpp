// What a viewer of the panel sees while a trip with announcements is driven:
// when each frame of the stop-name display is painted, and how far the name
// moved between two frames. A scripted trip (a reset, then an announcement every
// 5 s, each with a synchronous pre-announcement chime, speech, and a step with
// a synchronous stepping chime) is replayed by the real program on the real
// clock with the real sound engine on SDL's dummy driver, which plays every
// sound for its real length. Every stop name is long, so a name always scrolls.
//
//   sync_scroll:0   同期再生中もスクロールする off (the name stands still for each
//                   synchronous chime)
//   sync_scroll:1   on (the name scrolls on through the chimes)
//   speed:5         the console's ｽｸﾛｰﾙ速度 at 5 (a pixel every 40 ms), speed:100
//                   at 100 (half a pixel a millisecond: a move at every refresh)
//
// Counters, over the frames painted while a name scrolls:
//   max_gap_ms    the longest time one frame stayed on the screen
//   p99_gap_ms    the 99th percentile of that time
//   held_too_long frames held longer than twice the longer of a refresh (16.7 ms)
//                 and the time the name takes to move a pixel
//   max_jump_px   the largest move of a name between two frames (a new name or
//                 a new pass is not a move)
//   usual_jump_px the median move
//   frames
// FRAMES_DEBUG=1 prints each frame held too long, with when and between which
// names. Run: build/bin/bench_scroll_frames (about three minutes; QT_QPA_PLATFORM=xcb under
// Xvfb to paint on an X server).
#include "model/Hy3Format.h"
#include "model/OptionValues.h"
#include "model/TripFile.h"
#include "platform/Services.h"
#include "platform/core/Cp932.h"
#include "sound/backends/Backends.h"
#include "windows/Form1.h"
#include "windows/Program.h"
#include "windows/TripPlayer.h"
#include "windows/frmCtl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

#ifndef SAMPLES_DIR
#error SAMPLES_DIR must name the samples folder
#endif

namespace {

constexpr int kStops = 8;

std::vector<model::FareRow> route() {
    const char* names[kStops] = {"中央駅前・バスターミナル第一乗り場", "本町一丁目・市民会館入口",
                                 "市役所前・中央図書館入口",           "県庁前・県立美術館博物館",
                                 "城北公園・文化センター入口",         "若葉台ニュータウン中央",
                                 "市立総合病院前・中央図書館",         "北部車庫前・北の森温泉郷入口"};
    std::vector<model::FareRow> rows(kStops);
    for (int r = 1; r <= kStops; ++r) {
        model::FareRow& row = rows[static_cast<size_t>(r - 1)];
        row.Name = QString::fromUtf8(names[r - 1]);
        row.TicketNumber = static_cast<int16_t>(r);
        for (int c = 1; c <= 150; ++c)
            row.Data[static_cast<size_t>(c - 1)] = static_cast<int16_t>(100 + 10 * (r + c));
    }
    return rows;
}

struct Frame {
    double ms;
    int left;
    QString text;
    bool scrolling;
};

class FrameRecorder : public QObject {
  public:
    FrameRecorder(QWidget* display, QElapsedTimer& clock) : display_(display), clock_(clock) {
        display->installEventFilter(this);
    }
    std::vector<Frame> frames;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == display_ && e->type() == QEvent::Paint) {
            auto* c = static_cast<elements::ChimeiCtl_DX*>(display_);
            frames.push_back({static_cast<double>(clock_.nsecsElapsed()) / 1e6, c->displayLeft(),
                              c->currentText(), c->isScrolling()});
        }
        return false;
    }

  private:
    QWidget* display_;
    QElapsedTimer& clock_;
};

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

void BM_ScrollFrames(benchmark::State& state) {
    const bool scrollDuringSyncPlay = state.range(0) != 0;
    const int speed = static_cast<int>(state.range(1));
    // How long the name takes to move one pixel, and the refresh: a frame held
    // longer than twice the larger of the two is a stall the viewer sees.
    const double pxPerMs = speed / 200 + speed / 200.0;
    const double heldLimitMs = 2.0 * std::max(1000.0 / 60.0, 1.0 / pxPerMs);
    // The dummy driver consumes sound at the real rate, so a synchronous play
    // lasts as long as its sound.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    QTemporaryDir dir;
    QString announcements;
    for (int r = 2; r <= kStops; ++r)
        announcements +=
            QStringLiteral("次は、%1です。,1,1\r\n").arg(route()[static_cast<size_t>(r - 1)].Name);
    if (!writeFile(dir.filePath(QStringLiteral("10.hy3")), model::Hy3Format::write(route())) ||
        !writeFile(dir.filePath(QStringLiteral("10tp.csv")), platform::Cp932::encode(announcements))) {
        state.SkipWithError("cannot write the route");
        return;
    }
    sound::Backends backends{QString()};
    platform::Services s;
    s.location = {dir.path(), QStringLiteral("MFD-3010")};
    s.media = &backends.media();
    s.speech = &backends.speech();
    platform::ServicesScope scope(s);

    using A = model::TripAction;
    model::Trip trip;
    trip.entries.push_back({0, A::reset(QStringLiteral("10"), QStringLiteral("1")), 1});
    for (int k = 0; k < kStops - 1; ++k)
        trip.entries.push_back({4000 + 5000 * k, A::simple(A::Kind::AnnounceNext), k + 2});
    const double endMs = 4000 + 5000 * (kStops - 1) + 1000;

    std::vector<double> gaps, jumps;
    for (auto _ : state) {
        windows::Program program;
        program.onEnd = [] {};
        program.start();
        program.setScrollDuringSyncPlay(scrollDuringSyncPlay);
        model::OptionValues& o = program.optionValues();
        o.dataFolder.FareDataFolder = dir.path();
        o.dataFolder.AnnounceDataFolder = dir.path();
        o.sound.SoundFile[7] = QStringLiteral(SAMPLES_DIR "/sounds/step.wav");
        o.sound.StepSoundSync = model::FlagSelected; // stepping chime synchronous
        o.sound.SoundFile[3] = QStringLiteral(SAMPLES_DIR "/sounds/announce.mid");
        o.sound.PreAnnounceSoundAlways = model::FlagSelected; // the same pre-announcement chime always
        o.sound.PreAnnounceSoundSync = model::FlagSelected;   // played synchronously
        program.frmCtl()->findChild<platform::HScrollBar*>(QStringLiteral("HScroll1_0"))->setValue(speed);

        QElapsedTimer clock;
        FrameRecorder recorder(program.form1()->ChimeiCtl, clock);
        windows::TripPlayer& player = program.player();
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(endMs), &loop, [&] {
            program.form1()->ChimeiCtl->stopScrolling();
            loop.quit();
        });
        clock.start();
        if (!player.play(trip, false)) {
            state.SkipWithError("the trip was refused");
            return;
        }
        loop.exec();
        program.form1()->ChimeiCtl->stopScrolling();
        program.setScrollDuringSyncPlay(false);

        const std::vector<Frame>& f = recorder.frames;
        for (size_t i = 1; i < f.size(); ++i) {
            if (!f[i - 1].scrolling || !f[i].scrolling) continue;
            gaps.push_back(f[i].ms - f[i - 1].ms);
            if (std::getenv("FRAMES_DEBUG") && f[i].ms - f[i - 1].ms > heldLimitMs)
                std::fprintf(stderr, "held %.1f ms at %.0f ms (%s -> %s)\n", f[i].ms - f[i - 1].ms,
                             f[i - 1].ms, qPrintable(f[i - 1].text.left(4)), qPrintable(f[i].text.left(4)));
            if (f[i].text == f[i - 1].text && f[i].left <= f[i - 1].left) {
                jumps.push_back(f[i - 1].left - f[i].left);
                if (std::getenv("FRAMES_DEBUG") && f[i - 1].left - f[i].left > 2 * pxPerMs * heldLimitMs)
                    std::fprintf(stderr, "moved %d px at %.0f ms after %.1f ms (%s)\n",
                                 f[i - 1].left - f[i].left, f[i].ms, f[i].ms - f[i - 1].ms,
                                 qPrintable(f[i].text.left(4)));
            }
        }
    }
    std::sort(gaps.begin(), gaps.end());
    std::sort(jumps.begin(), jumps.end());
    auto at = [](const std::vector<double>& v, double q) {
        return v.empty() ? 0.0 : v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
    };
    state.counters["frames"] = static_cast<double>(gaps.size() + 1);
    state.counters["max_gap_ms"] = at(gaps, 1.0);
    state.counters["p99_gap_ms"] = at(gaps, 0.99);
    state.counters["held_too_long"] = static_cast<double>(
        std::count_if(gaps.begin(), gaps.end(), [&](double g) { return g > heldLimitMs; }));
    state.counters["max_jump_px"] = at(jumps, 1.0);
    state.counters["usual_jump_px"] = at(jumps, 0.5);
}
BENCHMARK(BM_ScrollFrames)
    ->ArgNames({"sync_scroll", "speed"})
    ->ArgsProduct({{0, 1}, {5, 100}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
