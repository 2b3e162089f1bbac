// The stop-name display's costs: one cell, one whole name, and the CPU a second
// of scrolling takes next to the plain loop that repaints and processes events
// after every 1 ms sleep, as a ratio measured in the same process. Runs on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise (xcb under Xvfb).
#include "elements/ChimeiCtl_DX.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <string>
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

// Memory a shown name holds: the heap in use while the name scrolls (caught at
// the loop's first turn) less the heap in use before it was shown, and what
// the display area itself holds. Run one length per process and compare peak
// RSS as well:
//   /usr/bin/time -f "%M KB" build/bin/bench_chimei --benchmark_filter='NameMemory/65535/'
void BM_NameMemory(benchmark::State& state) {
    const int bytes = static_cast<int>(state.range(0));
    QString name;
    for (int i = 0; 2 * (i + 1) <= bytes; ++i)
        name += kCells.at(i % kCells.size());
    if (bytes % 2) name += QLatin1Char('1');
    double held = 0, area = 0;
    for (auto _ : state) {
        ChimeiCtl_DX c;
        c.SetChimei(QString()); // the element's own start-up allocations first
        const std::size_t before = mallinfo2().uordblks;
        c.setScrollIterationHook([&] {
            held = static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before);
            area = static_cast<double>(c.displayAreaBytes());
            QImage frame = c.visibleImage(); // a paint, with the window it draws from
            benchmark::DoNotOptimize(frame);
            c.stopScrolling();
        });
        c.SetChimei(name);
        if (area == 0) { // a short name does not scroll
            held = static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before);
            area = static_cast<double>(c.displayAreaBytes());
        }
    }
    state.counters["held_MB"] = held / 1e6;
    state.counters["area_MB"] = area / 1e6;
    state.counters["strip_px"] = bytes / 2 * 54.0;
}
BENCHMARK(BM_NameMemory)->Arg(16)->Arg(200)->Arg(65535)->Iterations(1)->Unit(benchmark::kMillisecond);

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
    // The element only: paints and wake-ups (times the process slept and was
    // woken) while it scrolled,
    // and the pace measured between its first and last paint, in px per second.
    int paints = 0, wakes = 0;
    double pacePxPerS = 0;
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

// How often the process has gone to sleep and been woken since it started.
long voluntaryContextSwitches() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
    return 0;
}

// Counts the element's paints while it scrolls, with the time and position of
// each. (It watches the element alone, so the events of the rest of the
// program pay nothing for it.)
class Watch : public QObject {
  public:
    ChimeiCtl_DX* element = nullptr;
    bool on = false;
    int paints = 0;
    double firstMs = 0, firstPos = 0, lastMs = 0, lastPos = 0;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!on) return false;
        if (o == element && e->type() == QEvent::Paint) {
            lastMs = wallMs();
            lastPos = element->scrollPosition();
            if (paints++ == 0) {
                firstMs = lastMs;
                firstPos = lastPos;
            }
        }
        return false;
    }
};

Run elementScroll(ChimeiCtl_DX& c, const QString& name, double seconds) {
    // Measured from inside the running loop, so laying the long name out is not
    // counted, to just before the stop puts the line back at rest.
    Run r;
    Watch watch;
    watch.element = &c;
    c.installEventFilter(&watch);
    double cpu0 = 0, wall0 = 0;
    long switches0 = 0;
    std::function<void()> start = [&] {
        // (Posted before SetChimei, this first runs in its own event processing.)
        if (!c.isScrolling()) {
            QTimer::singleShot(0, &c, start);
            return;
        }
        cpu0 = processCpuMs();
        wall0 = wallMs();
        switches0 = voluntaryContextSwitches();
        watch.on = true;
        const double pos0 = c.scrollPosition();
        QTimer::singleShot(static_cast<int>(seconds * 1000), &c, [&, pos0] {
            watch.on = false;
            r.wakes = static_cast<int>(voluntaryContextSwitches() - switches0);
            r.cpuMs = processCpuMs() - cpu0;
            r.wallMs = wallMs() - wall0;
            r.px = pos0 - c.scrollPosition();
            c.stopScrolling();
        });
    };
    QTimer::singleShot(0, &c, start);
    c.SetChimei(name);
    c.removeEventFilter(&watch);
    r.paints = watch.paints;
    r.pacePxPerS = (watch.firstPos - watch.lastPos) / ((watch.lastMs - watch.firstMs) / 1e3);
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// CPU per second of scrolling at a speed, this element against the straight
// loop, in the same process and with lines long enough that neither pauses.
// The machine's other load makes single runs noisy, so the two are run in
// turns, five times each, and the medians of the pairs are reported:
//   cpu_ratio           the element's CPU per second over the straight loop's
//   cpu_ratio_same_px   the same for the same distance (the straight loop moves
//                       more slowly, since its 1 ms sleep lasts longer)
//   pace_error          the element's pace against Speed / 200 + Speed div 200
//                       px per round at 1000 rounds a second (0.01 = 1 % fast)
//   paints_per_s, wakes_per_s   what the element costs that in
void BM_ScrollCpuAgainstNaiveLoop(benchmark::State& state) {
    const auto speed = static_cast<int16_t>(state.range(0));
    constexpr double kSeconds = 2.0;
    constexpr int kRuns = 5;
    QString name;
    while (name.size() < 900)
        name += kCells; // ~48,000 px: longer than 20 px x 2000 rounds
    ChimeiCtl_DX c;
    c.setSpeed(speed);
    c.show();
    std::vector<double> ratio, ratioSamePx, pace, paints, wakes, naivePx;
    const double exactPxPerS = (speed / 200 + speed / 200.0) * 1000.0;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) {
            const Run ours = elementScroll(c, name, kSeconds);
            const Run naive = naiveScroll(c.displayArea(), speed, kSeconds);
            const double oursPerS = ours.cpuMs / ours.wallMs, naivePerS = naive.cpuMs / naive.wallMs;
            ratio.push_back(oursPerS / naivePerS);
            ratioSamePx.push_back((ours.cpuMs / ours.px) / (naive.cpuMs / naive.px));
            pace.push_back(ours.pacePxPerS / exactPxPerS - 1.0);
            paints.push_back(ours.paints / (ours.wallMs / 1e3));
            wakes.push_back(ours.wakes / (ours.wallMs / 1e3));
            naivePx.push_back(naive.px / (naive.wallMs / 1e3));
        }
    }
    state.counters["cpu_ratio"] = median(ratio);
    state.counters["cpu_ratio_same_px"] = median(ratioSamePx);
    state.counters["pace_error"] = median(pace);
    state.counters["paints_per_s"] = median(paints);
    state.counters["wakes_per_s"] = median(wakes);
    state.counters["naive_px_per_s"] = median(naivePx);
}
BENCHMARK(BM_ScrollCpuAgainstNaiveLoop)->Arg(5)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
