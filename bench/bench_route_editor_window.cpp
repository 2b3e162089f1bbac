// The route editor window on a 301-stop route, as a keystroke reaches it: a
// fare typed into a cell (the table's setData, the undo stack, the views told)
// and then what the zero timer does after it (the checks and their list, and
// the stop shown on the panel), all in one iteration; and the same for a
// 301 x 30 paste. The goal is 16 ms for each.
//
//   build/bin/bench_route_editor_window
#include "model/Hy3Format.h"
#include "platform/Services.h"
#include "windows/Program.h"
#include "windows/RouteEditor.h"
#include "windows/RouteEditorModel.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QUndoStack>
#include <benchmark/benchmark.h>

namespace {

std::vector<model::FareRow> route() {
    std::vector<model::FareRow> rows(301);
    for (int r = 1; r <= 301; ++r) {
        model::FareRow& row = rows[static_cast<size_t>(r - 1)];
        row.Name = r % 5 == 0 ? QStringLiteral("市立総合病院前駅東口第%1停留所").arg(r)
                              : QStringLiteral("停留所%1").arg(r);
        row.TicketNumber = static_cast<int16_t>(std::min(r, 30));
        for (int c = 1; c <= std::min(r, 30); ++c)
            row.Data[static_cast<size_t>(c - 1)] = static_cast<int16_t>(170 + 20 * (r - c));
    }
    return rows;
}

struct Editor {
    QTemporaryDir dir;
    platform::Services services; // the system clock, silent media, no speech
    std::unique_ptr<platform::ServicesScope> scope;
    std::unique_ptr<windows::Program> program;
    windows::RouteEditor* editor = nullptr;

    bool open() {
        QFile fares(dir.filePath(QStringLiteral("1.hy3")));
        if (!fares.open(QIODevice::WriteOnly)) return false;
        fares.write(model::Hy3Format::write(route()));
        fares.close();
        services.location = {dir.path(), QStringLiteral("MFD-3010")};
        scope = std::make_unique<platform::ServicesScope>(services);
        program = std::make_unique<windows::Program>();
        program->onEnd = [] {};
        program->start();
        editor = &program->showRouteEditor();
        const bool ok = editor->openFile(fares.fileName());
        QCoreApplication::processEvents();
        return ok;
    }
};

void BM_TypeAFare(benchmark::State& state) {
    Editor e;
    if (!e.open()) {
        state.SkipWithError("the route did not open");
        return;
    }
    windows::RouteEditorModel& table = e.editor->tableModel();
    e.editor->goToCell(150, 5);
    int fare = 200;
    for (auto _ : state) {
        const QModelIndex cell = table.index(150, windows::RouteEditorModel::tableColumn(5));
        table.setData(cell, QString::number(fare++ % 1000));
        QCoreApplication::processEvents(); // the checks and the panel, on the zero timer
    }
    state.counters["findings"] = static_cast<double>(e.editor->findings().size());
}
BENCHMARK(BM_TypeAFare)->Unit(benchmark::kMillisecond);

void BM_PasteABlock(benchmark::State& state) {
    Editor e;
    if (!e.open()) {
        state.SkipWithError("the route did not open");
        return;
    }
    QString text;
    for (int r = 0; r < 301; ++r) {
        QStringList cells;
        for (int c = 1; c <= 30; ++c)
            cells << QString::number(170 + 10 * c);
        text += cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
    e.editor->goToCell(0, 1);
    for (auto _ : state) {
        platform::desktop().setClipboardText(text);
        e.editor->paste();
        QCoreApplication::processEvents();
        state.PauseTiming();
        e.editor->undoStack().undo();
        QCoreApplication::processEvents();
        e.editor->goToCell(0, 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteABlock)->Unit(benchmark::kMillisecond);

} // namespace
