// Reading a 301-stop fare file into the fare table, as the reset does after
// its checks: parse every record, clear the table, copy field by field.
#include "model/DataIo.h"
#include "model/Hy3Format.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray route301() {
    std::vector<model::FareRow> rows(301);
    for (int r = 0; r < 301; ++r) {
        rows[static_cast<size_t>(r)].Name = QStringLiteral("若葉台ニュータウン中央%1").arg(r);
        rows[static_cast<size_t>(r)].TicketNumber = static_cast<int16_t>(r + 1);
        for (int c = 0; c < 150; ++c)
            rows[static_cast<size_t>(r)].Data[static_cast<size_t>(c)] = static_cast<int16_t>(160 + r + c);
    }
    return model::Hy3Format::write(rows);
}

void BM_LoadRoute301(benchmark::State& state) {
    const QByteArray bytes = route301();
    model::DataIo data;
    for (auto _ : state) {
        data.loadRecords(bytes);
        benchmark::DoNotOptimize(data.row(301).Data[149]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}
BENCHMARK(BM_LoadRoute301)->Unit(benchmark::kMicrosecond);

} // namespace
