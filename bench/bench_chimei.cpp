// The stop-name display's costs: one cell, one whole name, and the CPU a second
// of scrolling takes next to the plain loop that repaints and processes events
// after every 1 ms sleep. Run with QT_QPA_PLATFORM=offscreen.
#include "elements/ChimeiCtl_DX.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <thread>
#include <vector>

using elements::ChimeiCtl_DX;

namespace {

// Process CPU time (all threads, user and system), to the nanosecond.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double wallMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

const QString kCells = QStringLiteral("市立総合病院前駅東中央図書館入口県立美術館博物館");

void BM_DrawDot54(benchmark::State& state) {
    ChimeiCtl_DX c;
    int i = 0;
    for (auto _ : state) {
        c.DrawDot54(54 * (i % 8), 0, kCells.mid(i % kCells.size(), 1));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawDot54)->Unit(benchmark::kMicrosecond);

void BM_SetChimeiEightCells(benchmark::State& state) {
    ChimeiCtl_DX c;
    c.setFontMode(static_cast<int16_t>(state.range(0)));
    for (auto _ : state)
        c.SetChimei(QStringLiteral("中央図書館入口前"));
}
BENCHMARK(BM_SetChimeiEightCells)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

// One repaint of the shown element (what each frame of a scroll costs on top of
// waking up).
void BM_Repaint(benchmark::State& state) {
    ChimeiCtl_DX c;
    c.setTsugiwaMode(2);
    c.SetChimei(QStringLiteral("本町"));
    c.show();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(); // exposed
    for (auto _ : state)
        c.repaint();
}
BENCHMARK(BM_Repaint)->Unit(benchmark::kMicrosecond);

// The straight loop: after every 1 ms sleep it repaints and lets events run,
// three event passes per round, with the same drawing of the same strip.
class NaiveDisplay : public QWidget {
  public:
    QImage area;
    int left = 0;
    explicit NaiveDisplay(const QImage& a) : area(a) { resize(432, 56); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::darkGray);
        const QRect onFrame = QRect(left, -1, area.width(), area.height()) & QRect(0, 0, 432, 56);
        if (!onFrame.isEmpty()) p.drawImage(onFrame, area, onFrame.translated(-left, 1));
    }
};

struct Run {
    double cpuMs = 0, wallMs = 0, px = 0;
};

Run naiveScroll(const QImage& area, int16_t speed, double seconds) {
    NaiveDisplay w(area);
    w.show();
    bool stop = false;
    QTimer::singleShot(static_cast<int>(seconds * 1000), [&] { stop = true; });
    w.repaint();
    double pos = 432;
    QCoreApplication::processEvents();
    const double cpu0 = processCpuMs(), wall0 = wallMs();
    for (;;) {
        QCoreApplication::processEvents();
        pos -= speed / 200;
        w.left = static_cast<int>(std::floor(pos));
        if (-w.area.width() >= w.left) break; // (the line is long enough never to leave)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        w.repaint();
        QCoreApplication::processEvents();
        if (stop) break;
        QCoreApplication::processEvents();
        pos -= speed / 200.0;
    }
    return {processCpuMs() - cpu0, wallMs() - wall0, 432 - pos};
}

Run elementScroll(ChimeiCtl_DX& c, const QString& name, double seconds) {
    // Measured from inside the running loop, so laying the long name out is not
    // counted, to just before the stop puts the line back at rest.
    Run r;
    double cpu0 = 0, wall0 = 0;
    std::function<void()> start = [&] {
        // (Posted before SetChimei, this first runs in its own event processing.)
        if (!c.isScrolling()) {
            QTimer::singleShot(0, &c, start);
            return;
        }
        cpu0 = processCpuMs();
        wall0 = wallMs();
        const double pos0 = c.scrollPosition();
        QTimer::singleShot(static_cast<int>(seconds * 1000), &c, [&, pos0] {
            r = {processCpuMs() - cpu0, wallMs() - wall0, pos0 - c.scrollPosition()};
            c.stopScrolling();
        });
    };
    QTimer::singleShot(0, &c, start);
    c.SetChimei(name);
    return r;
}

// CPU per second of scrolling at a speed, this element against the straight
// loop, in the same run and with lines long enough that neither pauses. The
// machine's other load makes single runs noisy, so each is run three times,
// alternately, and the medians are reported.
void BM_ScrollCpuAgainstNaiveLoop(benchmark::State& state) {
    const auto speed = static_cast<int16_t>(state.range(0));
    constexpr double kSeconds = 1.0;
    constexpr int kRuns = 3;
    QString name;
    while (name.size() < 420)
        name += kCells; // ~22,000 px: longer than 20 px x 1000 rounds
    ChimeiCtl_DX c;
    c.setSpeed(speed);
    c.show();
    std::vector<Run> ours, naive;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) {
            ours.push_back(elementScroll(c, name, kSeconds));
            naive.push_back(naiveScroll(c.displayArea(), speed, kSeconds));
        }
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::vector<double> oursCpu, naiveCpu, oursPx, naivePx, perPx;
    for (size_t i = 0; i < ours.size(); ++i) {
        oursCpu.push_back(ours[i].cpuMs / (ours[i].wallMs / 1e3));
        naiveCpu.push_back(naive[i].cpuMs / (naive[i].wallMs / 1e3));
        oursPx.push_back(ours[i].px / (ours[i].wallMs / 1e3));
        naivePx.push_back(naive[i].px / (naive[i].wallMs / 1e3));
        // CPU for the same distance: the straight loop also moves more slowly,
        // since a 1 ms sleep lasts longer than 1 ms.
        perPx.push_back((ours[i].cpuMs / ours[i].px) / (naive[i].cpuMs / naive[i].px));
    }
    state.counters["cpu_ms_per_s"] = median(oursCpu);
    state.counters["naive_cpu_ms_per_s"] = median(naiveCpu);
    state.counters["px_per_s"] = median(oursPx);
    state.counters["naive_px_per_s"] = median(naivePx);
    state.counters["cpu_ratio_same_distance"] = median(perPx);
}
BENCHMARK(BM_ScrollCpuAgainstNaiveLoop)->Arg(5)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
