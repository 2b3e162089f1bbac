// The options dialog's ticket-preview page: the plugin, its properties and
// remarks, and the date printed on the ticket.
#include "platform/ResLib.h"
#include "platform/Services.h"
#include "preview/PluginHost.h"
#include "windows/Program.h"
#include "windows/frmCtl.h"
#include "windows/frmOption.h"

namespace windows {

// Only the value 1 counts as on; with any other value both frames are disabled and hidden.
void frmOption::chkUseSeiriPrev_Click() {
    const bool on = chkUseSeiriPrev->value() == 1;
    for (Frame* f : {Frame10, Frame7}) {
        f->setEnabled(on);
        f->setVisible(on);
    }
}

// Both early returns come before List1 is cleared, so an empty or refused path leaves the old
// lines standing. fill therefore clears the list and the remarks itself before it calls this.
bool frmOption::showPluginInfo(const QString& path) {
    if (path.isEmpty()) return false;
    preview::PluginInfoRecord info;
    if (preview::ZK4_GetPlgInfo(path, info) == 0) return false;
    preview::ZK4_SetPlgComment(path, txtPlginComment);
    auto can = [](bool yes) { return yes ? QStringLiteral("---> 可能") : QStringLiteral("---> 不可"); };
    List1->clear();
    List1->addItem(QStringLiteral("日付の印字 ") + can(info.PrintsDate == 1));
    List1->addItem(QStringLiteral("時刻の印字 ") + can(info.PrintsTime == 1));
    List1->addItem(QStringLiteral("系統番号の印字 ") + can(info.PrintsRoute == 1));
    List1->addItem(QStringLiteral("停名の印字 ") + can(info.PrintsStopName == 1));
    List1->addItem(QStringLiteral("バーコード印字 ") + can(info.PrintsBarcode == 1));
    // The scheme, route range and stop range lines appear only for a plugin whose barcode flag is
    // exactly 1.
    if (info.PrintsBarcode == 1) {
        List1->addItem(QStringLiteral("バーコード本数 ---> ") + QString::number(info.BarcodeCount));
        List1->addItem(QStringLiteral("バーコード系統方式 ") +
                       (info.BarcodeScheme == 1 ? QStringLiteral("---> 連番式")
                                                : QStringLiteral("---> 系統番号＋往復フラグ")));
        List1->addItem(QStringLiteral("設定可能な系統範囲 ---> 1 ～ ") + QString::number(info.RouteMax));
        List1->addItem(QStringLiteral("停留所認識範囲 ---> ") + QString::number(info.StopFrom) +
                       QStringLiteral(" ～ ") + QString::number(info.StopTo));
    }
    List1->addItem(QStringLiteral("社名切り替え:") + can(info.CompanyCount > 0));
    const QSize ticket(info.PreviewWidth, info.PreviewHeight);
    if (frmCtl::previewReduces(ticket))
        List1->addItem(QStringLiteral("整理券の大きさ ---> %1 × %2（プレビューでは縮小して表示）")
                           .arg(info.PreviewWidth)
                           .arg(info.PreviewHeight));
    return true;
}

// Touches the console and no control of the dialog, so SetOptionInfo can use it while the dialog
// is not loaded. It reads the plugin information itself and returns 2 when applied, 0 for an empty
// or refused path; SetPlgin's caller tests only for 0.
int ApplyPluginToConsole(Program& program, const QString& path) {
    if (path.isEmpty()) return 0;
    preview::PluginInfoRecord info;
    if (preview::ZK4_GetPlgInfo(path, info) == 0) return 0;
    frmCtl& ctl = *program.frmCtl();
    ctl.fitTicketPreview(QSize(info.PreviewWidth, info.PreviewHeight));
    if (info.CompanyCount > 0) preview::ZK4_SetCorpAddList(path, ctl.Combo1);
    return 2;
}

// The dialog's list is filled first; a path refused there returns 0 and the console is not
// reached.
int frmOption::SetPlgin(const QString& path) {
    if (!showPluginInfo(path)) return 0;
    return ApplyPluginToConsole(program_, path);
}

void frmOption::Command1_Click() {
    // In the filter the description and the pattern each end in a zero character, and one more
    // zero closes the list.
    const QString path = platform::Zk3FileDlg(this, 0,
                                              QStringLiteral("整理券プラグイン(*.4SP)") + QChar(0) +
                                                  QStringLiteral("*.4SP") + QChar(0) + QChar(0),
                                              QString(), QStringLiteral("プラグインの選択"));
    if (path.isEmpty()) return;
    // ApplyPluginToConsole fills Combo1 only for a plugin with companies, so the names of the
    // plugin before must be removed here. An empty path has already returned and leaves them
    // alone.
    program_.frmCtl()->Combo1->clear();
    if (SetPlgin(path) != 0) {
        // The path is shown only after the plugin was accepted; store later takes it from this
        // box.
        txtSeiriPlgDir->setText(path);
    } else {
        // The reason, with its line, under the message: the user can mend the file.
        platform::MsgBoxWithDetail(QStringLiteral("指定したファイルはプラグインでないか、内容が不正です"),
                                   preview::pluginRefusal(path), platform::mb::Critical,
                                   QStringLiteral("プラグインロードエラー"), this);
    }
}

void frmOption::Command11_Click() {
    txtSeiriPlgDir->clear();
    List1->clear();
    txtPlginComment->clear();
}

// A result of 0 keeps the date shown before. Month and day are padded to two digits, so 5 April
// 2024 becomes "2024/04/05"; store keeps exactly this text as the fixed date.
void frmOption::Command7_Click() {
    platform::DateRecord date;
    if (platform::Call_dlg111(this, date) == 0) return;
    Label10->setText(QStringLiteral("%1/%2/%3")
                         .arg(date.year)
                         .arg(date.month, 2, 10, QChar('0'))
                         .arg(date.day, 2, 10, QChar('0')));
}

} // namespace windows
