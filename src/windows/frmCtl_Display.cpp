// The stop display: puts one stop of the loaded route on the panel.
#include "model/DataIo.h"
#include "model/StopDisplay.h"
#include "platform/Services.h"
#include "preview/PluginHost.h"
#include "windows/Form1.h"
#include "windows/Program.h"
#include "windows/frmCtl.h"

#include <QPainter>
#include <QTimer>

namespace windows {

namespace {

elements::DegitValue shown(const model::CellValue& v) {
    if (const int* n = std::get_if<int>(&v)) return elements::DegitValue(*n);
    return elements::DegitValue(std::get<QString>(v));
}

} // namespace

bool frmCtl::panelCleared() const {
    return Check1->value() == 1;
}

void frmCtl::showStopName(int16_t Row) {
    const model::DataIo& data = program_.dataIo();
    const QString name = Row >= 1 && Row <= model::DataIo::MaxRows ? data.row(Row).Name : QString();
    elements::ChimeiCtl_DX& c = *program_.form1()->ChimeiCtl;
    // The prefix mode is read when the name is laid out: the route's first
    // row is laid out without it, and the mode is put back for the next stop.
    const int16_t P = program_.options().prefixMode();
    if (!model::rowCarriesPrefix(Row)) {
        c.setTsugiwaMode(0);
        c.SetChimei(name);
        c.setTsugiwaMode(P);
    } else {
        c.setTsugiwaMode(P);
        c.SetChimei(name);
    }
}

void frmCtl::reportPluginFault(const QString& reason) {
    // Said once for each fault, not at every stop; a mended plugin is
    // watched again.
    if (reason == reportedPluginFault_) return;
    reportedPluginFault_ = reason;
    if (reason.isEmpty()) return;
    // After the display is done with, from the event loop.
    QTimer::singleShot(0, this, [this, reason] {
        if (reason != reportedPluginFault_) return;
        platform::MsgBoxWithDetail(
            QStringLiteral("整理券プラグインが使えなくなったため、整理券プレビューを表示できません"), reason,
            platform::mb::Exclamation, QStringLiteral("プラグインロードエラー"), this);
    });
}

void frmCtl::DispData(int16_t Row) {
    // A cleared panel stays dark: a display started by a handler that ran
    // before the clear (a reset's pause, a chime) draws nothing.
    if (panelCleared()) return;
    const Options& opt = program_.options();
    model::DataIo& data = program_.dataIo();
    Form1& panel = *program_.form1();
    const model::FareRow& row = data.row(Row);
    const unsigned generation = ++displayGeneration_;

    // 1-2. The fares and the information numbers.
    for (const model::CellWrite& w : model::stopCells(row, Row, data.SectionNumber, Check2->value() == 1,
                                                      data.RouteNumber, opt.infoNumberCells()))
        panel.Degit[static_cast<size_t>(w.cell)]->setValue(shown(w.value));

    // 3. Ticket date.
    QString D;
    switch (opt.ticketDateMode()) {
    case Options::TicketDate::Today:
        D = platform::clock().now().date().toString(QStringLiteral("MM-dd-yyyy"));
        break;
    case Options::TicketDate::AtReset:
        D = TicketDate;
        break;
    case Options::TicketDate::Fixed:
        D = opt.fixedTicketDate();
        break;
    case Options::TicketDate::None:
        break;
    }

    // 4. Ticket preview.
    picSeirikenPrev->clear();
    if (opt.previewOn()) {
        QString name = row.Name;
        {
            QPainter dc(&picSeirikenPrev->image());
            const QString time = platform::clock().now().time().toString(QStringLiteral("HH:mm:ss"));
            bool ok = false;
            const int32_t route = data.RouteNumber.trimmed().toInt(&ok);
            const int32_t drawn =
                preview::ZK4_DrawSeiriken(opt.pluginPath(), &dc, name, D, time, ok ? route : 0,
                                          row.TicketNumber, Row, static_cast<int16_t>(Combo1->listIndex()));
            // No plugin chosen is no fault.
            const bool failed = drawn == 0 && !opt.pluginPath().isEmpty();
            reportPluginFault(failed ? preview::pluginRefusal(opt.pluginPath()) : QString());
        }
        if (name != row.Name) data.SetFareCell(Row, 1, name);
        picSeirikenPrev->update();
    }

    // 5. Let the cells and the preview paint before the name.
    platform::DoEvents();
    // A display that ran meanwhile (a step queued during the reset's pause, say)
    // has shown a later stop, fares and name together; drawing this stop's name
    // now would pair it with that stop's fares.
    if (generation != displayGeneration_) return;

    // A clear handled in the yield has blanked the fares just drawn; the name
    // must not light the panel again.
    if (panelCleared()) return;

    // 6. Stop name.
    showStopName(Row);
}

} // namespace windows
