// The route editor's reach into the rest of the program: a stop of the
// document shown on the real panel, a real ride from a stop of the saved file,
// and the two dialogs (RouteStudioGtfs.cpp, RouteStudioAnnounce.cpp).
#include "windows/RouteStudioHooks.h"

#include "model/DataIo.h"
#include "model/RouteLoad.h"
#include "platform/Services.h"
#include "windows/Program.h"
#include "windows/TripPlayer.h"
#include "windows/TripRecorder.h"
#include "windows/frmCtl.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace windows::studio {

namespace {

const QString RideTitle = QStringLiteral("この停留所から乗る");

bool refuseRide(QWidget* parent, const QString& text) {
    platform::MsgBox(text, platform::mb::OkOnly | platform::mb::Exclamation, RideTitle, parent);
    return false;
}

} // namespace

void previewStop(Program& program, const model::RouteDocument& doc, int row) {
    if (row < 0 || row >= doc.rowCount() || row >= model::DataIo::MaxRows) return;
    // A replay or a recording owns the panel: the replay's next step and a
    // recorded step must go through the route they were made on.
    if (program.player().active() || program.recorder().recording()) return;
    model::DataIo& data = program.dataIo();
    // The table takes the document's rows as the reset would take them from
    // its file, from section 1; the panel's own route is kept aside until
    // the next reset. The rows are a copy: the document may change while the
    // display below yields.
    data.beginPreview(doc.fareRows());
    // Stepping to the row: the row moves and the stop display shows it. The
    // display yields (and a long name's scroll runs until the next name); a
    // later selection handled in there shows its own row whole, and this
    // display then ends without drawing more.
    data.CurrentRow = static_cast<int16_t>(row);
    program.frmCtl()->DispData(static_cast<int16_t>(row + 1));
}

bool rideFromStop(Program& program, QWidget* parent, const QString& hy3Path, int row) {
    if (program.player().active())
        return refuseRide(parent,
                          QStringLiteral("操作記録の再生中は乗れません。再生を止めてから乗ってください。"));
    const QFileInfo file(hy3Path);
    if (hy3Path.isEmpty() || !file.isFile())
        return refuseRide(parent,
                          QStringLiteral("路線がまだ保存されていません。運賃データフォルダに「系統番号.hy3」"
                                         "の名前で保存してから乗ってください。"));
    // The reset finds a route's file by its number alone: the file must be
    // the one that number names in the fare folder, or the ride would run on
    // another file than the one being edited.
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    const QString base = file.completeBaseName();
    if (!number.match(base).hasMatch() ||
        file.suffix().compare(QLatin1String("hy3"), Qt::CaseInsensitive) != 0)
        return refuseRide(parent, QStringLiteral("%1 は系統番号の名前ではないため、リセットで読めません。"
                                                 "「系統番号.hy3」（例: 12.hy3）の名前で保存してください。")
                                      .arg(file.fileName()));
    const QString key = model::routeKey(base);
    const Options& opt = program.options();
    const QFileInfo found(model::fareFilePath(model::completeFolder(opt.fareFolder()), key));
    if (!found.isFile() || found.canonicalFilePath() != file.canonicalFilePath())
        return refuseRide(parent,
                          QStringLiteral("%1 は運賃データフォルダ（%2）の系統 %3 のファイルではないため、"
                                         "乗れません。運賃データフォルダに %3.hy3 の名前で保存してください"
                                         "（運賃データフォルダは「設定...」で変えられます）。")
                              .arg(QDir::toNativeSeparators(file.absoluteFilePath()),
                                   QDir::toNativeSeparators(opt.fareFolder()), key));

    frmCtl& console = *program.frmCtl();
    if (!console.Command1[static_cast<size_t>(console.frontEntryFrame())]->isEnabled())
        return refuseRide(
            parent, QStringLiteral("いまはリセットできません。集中操作盤の「表示消去」が押されたままなら、"
                                   "もう一度押して戻してから乗ってください。"));
    // The reset as a recording would note it, so a replay rides the same way.
    const model::TripAction reset = model::TripAction::reset(key, QStringLiteral("1"));
    console.operatorInput(reset);
    console.resetRoute(key, QStringLiteral("1"));

    // The reset yields; whatever ran in there (another reset, a step, a
    // preview) decides what the panel shows, and the ride goes no further.
    model::DataIo& data = program.dataIo();
    if (data.previewing() || data.RouteNumber != key || data.SectionNumber != 1 || data.CurrentRow != 0 ||
        data.loadedRows() < 2)
        return false;
    if (row >= data.loadedRows())
        return refuseRide(parent, QStringLiteral("保存されたファイルには %1 番目の停留所がありません。"
                                                 "保存してから乗ってください。")
                                      .arg(row + 1));
    if (row <= 0) return true;
    // Stepping to the row without a chime for every stop passed; a recording
    // notes the steps, so its replay ends on the same stop.
    for (int i = 0; i < row; ++i)
        console.operatorInput(model::TripAction::simple(model::TripAction::Kind::Forward));
    data.CurrentRow = static_cast<int16_t>(row);
    console.DispData(static_cast<int16_t>(row + 1));
    return true;
}

} // namespace windows::studio
