// "リセット": sets the entered route and section, loads the route's fare data,
// runs the panel's start-up ritual and shows the first stop.
#include "model/DataIo.h"
#include "model/RouteLoad.h"
#include "platform/Services.h"
#include "sound/mdlSndAPI.h"
#include "windows/Form1.h"
#include "windows/Program.h"
#include "windows/frmCtl.h"

namespace windows {

namespace {

QString joinedSelection(const auto& lists) {
    QString s;
    for (DigitList* l : lists)
        s += l->text();
    return s;
}

} // namespace

std::pair<QString, QString> frmCtl::enteredEntry(int Index) const {
    // The keypad's リセット takes what was typed on the keypad, the list frame's
    // the selected digits.
    if (Index == 1) return {keypadRoute_, keypadSection_};
    return {joinedSelection(List2), joinedSelection(List3)};
}

void frmCtl::Command1_Click(int Index) {
    const auto [route, section] = enteredEntry(Index);
    resetRoute(route, section);
}

void frmCtl::resetRoute(const QString& routeText, const QString& sectionText) {
    const Options& opt = program_.options();
    model::DataIo& data = program_.dataIo();
    Form1& panel = *program_.form1();

    // A stop the route editor showed leaves the panel's own route; the reset
    // starts from it, so a refused file keeps that route on the panel.
    data.endPreview();
    sound::PlaySoundFile(opt.soundFile(0), QStringLiteral("S1"), 0, 0);

    data.RouteNumber = routeText;
    data.SectionNumber = model::sectionFromText(sectionText);
    const QString K = model::routeKey(routeText);

    try {
        showAnnouncementLoad(program_.tape().LoadAnnouncementData(opt.announceFolder(), K));
        for (const QString& problem : program_.tape().LoadReadings(opt.fareFolder(), opt.announceFolder(), K))
            qWarning("%s", qPrintable(problem));
        model::LoadedRoute route;
        try {
            route = model::loadRoute(model::fareFilePath(opt.fareFolder(), K), data.SectionNumber);
        } catch (const model::RouteRefused& e) {
            // The count is stored even when the file is refused.
            if (e.count()) data.RowCount = *e.count();
            platform::MsgBox(e.message());
            return;
        }
        data.RowCount = route.count;
        // The table changes only once the whole file has been accepted.
        data.setRows(std::move(route));
        data.CurrentRow = static_cast<int16_t>(data.SectionNumber - 1);

        elements::ChimeiCtl_DX& name = *panel.ChimeiCtl;
        const int16_t prefixMode = name.TsugiwaMode();
        name.setTsugiwaMode(0);
        name.SetChimei(QStringLiteral("系統選別中"));
        name.setTsugiwaMode(prefixMode);

        // The banner yields: a display clear handled there (a click queued
        // before the reset) keeps the panel dark, lamp test included. The
        // reset still sets the route, so the release shows its first stop.
        if (!panelCleared()) {
            for (int i = 1; i <= 30; ++i)
                panel.Degit[static_cast<size_t>(i)]->ResetDegit(true);
        }

        platform::DoEvents();
        // A preview shown in that yield gives the table back: the reset shows
        // the route it loaded.
        data.endPreview();
        platform::clock().sleepMs(3000);

        if (!panelCleared()) {
            for (int i = 1; i <= 30; ++i)
                panel.Degit[static_cast<size_t>(i)]->setValue(elements::DegitValue(0));
            // While cleared the step buttons stay locked; the release unlocks them.
            Command2[0]->setEnabled(true);
            Command2[1]->setEnabled(true);
        }
        Check1->setEnabled(true);

        if (opt.ticketDateMode() == Options::TicketDate::Fixed)
            TicketDate = opt.fixedTicketDate();
        else
            TicketDate = platform::clock().now().date().toString(QStringLiteral("MM-dd-yyyy"));

        name.setTsugiwaMode(prefixMode);
        DispData(static_cast<int16_t>(data.CurrentRow + 1));
    } catch (const platform::RuntimeError& e) {
        platform::MsgBox(e.description());
    }
}

} // namespace windows
