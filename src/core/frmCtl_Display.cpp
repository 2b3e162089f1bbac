// The stop display: puts one stop of the loaded route on the panel.
#include "console/frmCtl.h"
#include "core/DataIo.h"
#include "core/Form1.h"
#include "core/Program.h"
#include "options/frmOption.h"
#include "platform/Services.h"
#include "preview/PluginHost.h"

#include <QPainter>

namespace console {

namespace {

// The late-night fare is computed wider than 16 bits: a fare above 16383
// doubles to its true value instead of ending the program, and the cell shows
// it as it shows any long number (its last four digits).
elements::DegitValue lateNightFare(int16_t v) {
    return elements::DegitValue(2 * static_cast<int>(v));
}

} // namespace

void frmCtl::DispData(int16_t Row) {
    options::frmOption& opt = *program_.frmOption();
    core::DataIo& data = program_.dataIo();
    core::Form1& panel = *program_.form1();
    const core::FareRow& row = data.row(Row);
    const unsigned generation = ++displayGeneration_;

    // 1. Fares from the section up: no passenger on this trip holds a lower ticket.
    for (int i = data.SectionNumber; i <= 30; ++i) {
        if (i < 1) continue;
        const int16_t v = row.Data[static_cast<size_t>(i - 1)];
        elements::DegitValue shown =
            (Check2->value() == 1 && v != -1) ? lateNightFare(v) : elements::DegitValue(v);
        panel.Degit[static_cast<size_t>(i)]->setValue(shown);
    }

    // 2. Information numbers; the later one wins a shared cell. An unselected
    // cell list addresses the hidden template cell 0.
    auto cell = [&panel](const DropDownList* list) {
        return panel.Degit[static_cast<size_t>(list->listIndex() + 1)];
    };
    if (opt.Check3[0]->value() == 1)
        cell(opt.Combo4[0])->setValue(elements::DegitValue(opt.Check3[4]->value() == 1 ? Row - 1 : Row));
    if (opt.Check3[1]->value() == 1) cell(opt.Combo4[1])->setValue(elements::DegitValue(row.TicketNumber));
    if (opt.Check3[2]->value() == 1) cell(opt.Combo4[2])->setValue(elements::DegitValue(data.RouteNumber));
    if (opt.Check3[3]->value() == 1) {
        cell(opt.Combo4[3])->setValue(elements::DegitValue(row.column(opt.Combo4[4]->listIndex() + 1)));
    }

    // 3. Ticket date.
    QString D;
    if (opt.Option4[0]->value())
        D = platform::clock().now().date().toString(QStringLiteral("MM-dd-yyyy"));
    else if (opt.Option4[1]->value())
        D = TicketDate;
    else if (opt.Option4[2]->value())
        D = opt.Label10->text();

    // 4. Ticket preview.
    picSeirikenPrev->clear();
    if (opt.chkUseSeiriPrev->value() == 1) {
        QString name = row.Name;
        {
            QPainter dc(&picSeirikenPrev->image());
            const QString time = platform::clock().now().time().toString(QStringLiteral("HH:mm:ss"));
            bool ok = false;
            const int32_t route = data.RouteNumber.trimmed().toInt(&ok);
            preview::ZK4_DrawSeiriken(opt.txtSeiriPlgDir->text(), &dc, name, D, time, ok ? route : 0,
                                      row.TicketNumber, Row, static_cast<int16_t>(Combo1->listIndex()));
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

    // 6. Stop name: the route's first row never carries the prefix.
    elements::ChimeiCtl_DX& c = *panel.ChimeiCtl;
    const int16_t P = static_cast<int16_t>(opt.Combo6->listIndex());
    if (Row < 2) {
        c.setTsugiwaMode(0);
        c.SetChimei(row.Name);
        c.setTsugiwaMode(P);
    } else {
        c.setTsugiwaMode(P);
        c.SetChimei(row.Name);
    }
}

} // namespace console
