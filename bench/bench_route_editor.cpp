// The route editor on its largest route: 301 stops sharing 30 tickets. What
// one keystroke costs (an edit made, applied and checked) and what pasting a
// whole fare block from a spreadsheet costs; both must stay well inside a
// frame (16 ms) for editing to feel immediate.
#include "model/RouteChecks.h"
#include "model/RouteDocument.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Stops = 301;
constexpr int Tickets = 30;

// Names of every length the display knows, a third of them long enough to
// scroll and some mixing widths, so every check has work to do.
model::RouteDocument route301() {
    model::RouteDocument doc;
    doc.stops.resize(Stops);
    for (int r = 0; r < Stops; ++r) {
        model::RouteStop& s = doc.stops[static_cast<size_t>(r)];
        switch (r % 3) {
        case 0:
            s.name = QStringLiteral("本町%1丁目").arg(r);
            break;
        case 1:
            s.name = QStringLiteral("若葉台ニュータウン中央");
            break;
        default:
            s.name = QStringLiteral("市役所前");
            break;
        }
        s.reading = QStringLiteral("テイリュウジョ");
        s.ticket = static_cast<int16_t>(1 + r * Tickets / Stops);
        for (int c = 1; c <= Tickets; ++c)
            s.data[static_cast<size_t>(c - 1)] =
                static_cast<int16_t>(c <= s.ticket ? 160 + 10 * (r / 10) : 0);
        s.data[30] = 1;
    }
    return doc;
}

void BM_EditApplyAndCheck301(benchmark::State& state) {
    model::RouteDocument doc = route301();
    model::RouteCheckSettings settings;
    int i = 0;
    for (auto _ : state) {
        const int row = 150 + (i++ % 100);
        model::RouteEditPtr edit = model::edits::setCells(doc, row, 5, 1, 1, {200 + i % 50});
        edit->apply(doc);
        const std::vector<model::RouteFinding> found = model::checkRouteDocument(doc, settings);
        benchmark::DoNotOptimize(found.data());
        edit->revert(doc); // the next round edits the same route
    }
}
BENCHMARK(BM_EditApplyAndCheck301)->Unit(benchmark::kMillisecond);

void BM_ChecksOnly301(benchmark::State& state) {
    const model::RouteDocument doc = route301();
    for (auto _ : state) {
        const std::vector<model::RouteFinding> found = model::checkRouteDocument(doc, {});
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_ChecksOnly301)->Unit(benchmark::kMillisecond);

// A 301 × 30 fare block as a spreadsheet puts it on the clipboard (CR LF).
void BM_PasteFareBlock301x30(benchmark::State& state) {
    model::RouteDocument doc = route301();
    QString text;
    for (int r = 0; r < Stops; ++r) {
        for (int c = 1; c <= Tickets; ++c) {
            if (c > 1) text += QLatin1Char('\t');
            text += QString::number(150 + r + c);
        }
        text += QStringLiteral("\r\n");
    }
    for (auto _ : state) {
        model::RouteEditPtr edit = model::edits::pasteText(doc, 0, 1, text);
        edit->apply(doc);
        benchmark::DoNotOptimize(doc.stops.back().data[29]);
        edit->revert(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size() * 2);
}
BENCHMARK(BM_PasteFareBlock301x30)->Unit(benchmark::kMillisecond);

void BM_CopyFareBlock301x30(benchmark::State& state) {
    const model::RouteDocument doc = route301();
    for (auto _ : state) {
        const QString text = model::copyText(doc, 0, Stops, model::NameColumn, 3 + Tickets);
        benchmark::DoNotOptimize(text.constData());
    }
}
BENCHMARK(BM_CopyFareBlock301x30)->Unit(benchmark::kMillisecond);

} // namespace
