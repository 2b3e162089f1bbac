// Redraw cost of the digit element. A data step redraws all 30 fare cells, so
// one fare-cell redraw should stay at or under 50 microseconds.
#include "elements/M_Degit.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using elements::DegitValue;
using elements::M_Degit;

namespace {

// A fare cell as the panel window places it: 4 digits, size 0, slanted look.
void configureFareCell(M_Degit& d) {
    d.setKeta(4);
    d.setDegitSize(0);
    d.setDegitStyle(1);
}

void BM_FareCellRedraw(benchmark::State& state) {
    M_Degit d;
    configureFareCell(d);
    const DegitValue values[] = {DegitValue(1234), DegitValue(230), DegitValue(0), DegitValue(-1)};
    size_t i = 0;
    for (auto _ : state) {
        d.setValue(values[i++ % 4]);
        benchmark::DoNotOptimize(d.surface().constBits());
    }
}
BENCHMARK(BM_FareCellRedraw)->Unit(benchmark::kMicrosecond);

void BM_FareCellLampTest(benchmark::State& state) {
    M_Degit d;
    configureFareCell(d);
    for (auto _ : state) {
        d.ResetDegit(true);
        benchmark::DoNotOptimize(d.surface().constBits());
    }
}
BENCHMARK(BM_FareCellLampTest)->Unit(benchmark::kMicrosecond);

void BM_ClockCellRedraw(benchmark::State& state) {
    M_Degit d;
    d.setKeta(2);
    d.setDegitSize(1);
    d.setDegitStyle(1);
    const DegitValue values[] = {DegitValue("_ 9"), DegitValue("_05")};
    size_t i = 0;
    for (auto _ : state) {
        d.setValue(values[i++ % 2]);
        benchmark::DoNotOptimize(d.surface().constBits());
    }
}
BENCHMARK(BM_ClockCellRedraw)->Unit(benchmark::kMicrosecond);

} // namespace
