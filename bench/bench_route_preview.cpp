// The route editor's preview on its largest route: what showing one selected
// stop of a 301-stop route on the real panel costs (the document's rows taken
// into the table, the fares drawn in the 30 cells, the name laid out and drawn
// with its prefix, the stop display's yield). With an edit and its checks
// (bench_route_editor) it must stay well inside a frame (16 ms).
//
//   BM_PreviewStop   one selection after another down the route
//
// Names fit the display here: a name that scrolls keeps its preview running
// until the next selection, which is the scroll's cost, not the preview's.
#include "model/RouteDocument.h"
#include "platform/Services.h"
#include "windows/Program.h"
#include "windows/RouteStudioHooks.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

model::RouteDocument route301() {
    model::RouteDocument doc;
    doc.stops.resize(301);
    for (int r = 0; r < 301; ++r) {
        model::RouteStop& s = doc.stops[static_cast<size_t>(r)];
        s.name = QStringLiteral("本町%1丁目").arg(r % 100);
        s.ticket = static_cast<int16_t>(r < 30 ? r + 1 : 30);
        for (int c = 1; c <= 30; ++c)
            s.data[static_cast<size_t>(c - 1)] =
                static_cast<int16_t>(c <= s.ticket ? 170 + 10 * (r - c + 1) : 0);
    }
    return doc;
}

void BM_PreviewStop(benchmark::State& state) {
    QTemporaryDir dir;
    platform::Services s; // the system clock, silent media, no speech
    s.location = {dir.path(), QStringLiteral("MFD-3010")};
    platform::ServicesScope scope(s);
    windows::Program program;
    program.onEnd = [] {};
    program.start();
    const model::RouteDocument doc = route301();
    int row = 0;
    for (auto _ : state) {
        windows::studio::previewStop(program, doc, row);
        row = (row + 7) % doc.rowCount();
    }
}
BENCHMARK(BM_PreviewStop)->Unit(benchmark::kMillisecond);

} // namespace
