// Replay timing: how late each action of a trip file starts against its
// recorded time, over a whole trip played by the real program (its windows,
// handlers, stop-name scrolling and event loop) on the real clock, end to end.
//
//   BM_ReplayDrift/30min   a 30-minute trip, a stop every 10 to 45 s with
//                          clears, backlight and late-night changes between:
//                          it lasts 30 minutes
//   BM_ReplayDrift/2min    a 2-minute trip at a stop every 0.7 to 4 s, for a
//                          quick look
//                          (--benchmark_filter=2min runs only this one)
//
// Counters: max_late_ms (the goal is 20 at every action), mean_late_ms,
// p99_late_ms, early (actions that started before their time: must be 0) and
// actions. Runs on the offscreen platform unless QT_QPA_PLATFORM says
// otherwise (xcb under Xvfb). A faster clock cannot stand in for the real one:
// the program's timers wait in the wall clock's milliseconds.
#include "model/Hy3Format.h"
#include "model/TripFile.h"
#include "platform/Services.h"
#include "windows/Form1.h"
#include "windows/Program.h"
#include "windows/TripPlayer.h"
#include "windows/frmCtl.h"
#include "windows/frmOption.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>

namespace {

// A route of 40 stops; every fourth name is too long for the display and
// scrolls while the trip waits for its next action.
std::vector<model::FareRow> route() {
    std::vector<model::FareRow> rows(40);
    for (int r = 1; r <= 40; ++r) {
        model::FareRow& row = rows[static_cast<size_t>(r - 1)];
        row.Name = r % 4 == 0 ? QStringLiteral("市立総合病院前駅東口第%1停留所").arg(r)
                              : QStringLiteral("停留所%1").arg(r);
        row.TicketNumber = static_cast<int16_t>(r);
        for (int c = 1; c <= 150; ++c)
            row.Data[static_cast<size_t>(c - 1)] = static_cast<int16_t>(100 + 10 * (r + c));
    }
    return rows;
}

// A driver's trip: a reset, then a stop every stopMinMs to stopMaxMs, with the
// clear and its release, the late-night fare, the backlight and a step back
// now and then, some of them in quick bursts, and a fresh reset at each end of
// the route (the next action comes after its three-second lamp test, as it
// would in a recording).
model::Trip makeTrip(int minutes, int stopMinMs, int stopMaxMs) {
    std::mt19937 rng(20261220);
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    using A = model::TripAction;
    model::Trip trip;
    int64_t t = 0;
    int line = 0;
    auto add = [&](int64_t at, const A& a) { trip.entries.push_back({at, a, ++line}); };
    const int64_t end = static_cast<int64_t>(minutes) * 60000;
    int row = 1;
    add(t, A::reset(QStringLiteral("1"), QStringLiteral("1")));
    t += 3500 + between(0, 500);
    while (t < end) {
        const int pick = between(0, 9);
        if (row >= 40) {
            add(t, A::reset(QStringLiteral("1"), QStringLiteral("1")));
            row = 1;
            t += 3500 + between(0, 500);
        } else if (pick == 0) {
            add(t, A::simple(A::Kind::Clear));
            t += between(150, 900);
            add(t, A::simple(A::Kind::Release));
            t += between(200, 1000);
        } else if (pick == 1) {
            add(t, A::lateNight(between(0, 1) == 1));
            t += between(100, 400);
        } else if (pick == 2) {
            add(t, A::backlight(between(0, 2)));
            t += between(100, 400);
        } else if (pick == 3 && row > 1) {
            add(t, A::simple(A::Kind::Back));
            --row;
            t += between(300, 1500);
        } else {
            add(t, A::simple(A::Kind::Forward));
            ++row;
            t += between(stopMinMs, stopMaxMs);
        }
    }
    return trip;
}

void replayDrift(benchmark::State& state, int minutes, int stopMinMs, int stopMaxMs) {
    QTemporaryDir dir;
    QFile fares(dir.filePath(QStringLiteral("1.hy3")));
    if (!fares.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the fare file");
        return;
    }
    fares.write(model::Hy3Format::write(route()));
    fares.close();
    platform::Services s; // the system clock, silent media, no speech
    s.location = {dir.path(), QStringLiteral("MFD-3010")};
    platform::ServicesScope scope(s);
    const model::Trip trip = makeTrip(minutes, stopMinMs, stopMaxMs);

    std::vector<double> late;
    int early = 0;
    for (auto _ : state) {
        windows::Program program;
        program.onEnd = [] {};
        program.start();
        program.optionValues().dataFolder.FareDataFolder = dir.path();
        // Long names scroll fast, with no pause between passes: the pause is a
        // plain wait, and an action of a real recording never falls inside one
        // (a click made during it is handled, and recorded, after it).
        windows::frmCtl& console = *program.frmCtl();
        // The speed and interval bars, found by their names like the tests do.
        console.findChild<platform::HScrollBar*>(QStringLiteral("HScroll1_0"))->setValue(400);
        console.findChild<platform::HScrollBar*>(QStringLiteral("HScroll1_1"))->setValue(1);
        console.findChild<platform::HScrollBar*>(QStringLiteral("HScroll1_1"))->setValue(0);
        windows::TripPlayer& player = program.player();
        QEventLoop loop;
        player.onStateChanged = [&] {
            if (player.active()) return;
            // The last action's name may scroll on; the replay is over.
            QTimer::singleShot(50, &loop, [&] {
                program.form1()->ChimeiCtl->stopScrolling();
                loop.quit();
            });
        };
        if (!player.play(trip, false)) {
            state.SkipWithError("the trip was refused");
            return;
        }
        loop.exec();
        for (const windows::TripPlayer::Timing& t : player.timings()) {
            late.push_back(t.lateMs());
            early += t.lateMs() < 0 ? 1 : 0;
        }
        program.form1()->ChimeiCtl->stopScrolling();
    }
    std::sort(late.begin(), late.end());
    double sum = 0;
    for (double v : late)
        sum += v;
    state.counters["actions"] = static_cast<double>(late.size());
    state.counters["max_late_ms"] = late.empty() ? 0 : late.back();
    state.counters["mean_late_ms"] = late.empty() ? 0 : sum / static_cast<double>(late.size());
    state.counters["p99_late_ms"] =
        late.empty() ? 0 : late[static_cast<size_t>(0.99 * static_cast<double>(late.size() - 1))];
    state.counters["early"] = early;
}
void BM_ReplayDrift30min(benchmark::State& state) {
    replayDrift(state, 30, 10000, 45000);
}
void BM_ReplayDrift2min(benchmark::State& state) {
    replayDrift(state, 2, 700, 4000);
}
BENCHMARK(BM_ReplayDrift30min)->Name("BM_ReplayDrift/30min")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ReplayDrift2min)->Name("BM_ReplayDrift/2min")->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
