// The options dialog's ticket-preview page: the plugin, its properties and
// remarks, and the date printed on the ticket.
#include "platform/ResLib.h"
#include "platform/Services.h"
#include "windows/Program.h"
#include "windows/frmCtl.h"
#include "windows/frmOption.h"

#include <QPlainTextEdit>

namespace windows {

void frmOption::chkUseSeiriPrev_Click() {
    const bool on = chkUseSeiriPrev->value() == 1;
    for (Frame* f : {Frame10, Frame7}) {
        f->setEnabled(on);
        f->setVisible(on);
    }
}

int frmOption::SetPlgin(const QString& path) {
    if (path.isEmpty()) return 0;
    platform::PluginInfoRecord info;
    if (platform::ZK4_GetPlgInfo(path, info) == 0) return 0;
    // The record's fields, by their offset / 4.
    const int32_t* v = info.fields;
    enum {
        Width = 1,
        Height,
        PrintsDate,
        PrintsTime,
        PrintsRoute,
        PrintsStopName,
        PrintsBarcode,
        BarcodeCount,
        RouteMax,
        BarcodeScheme,
        StopFrom,
        StopTo,
        CompanyCount
    };
    platform::ZK4_SetPlgComment(path, txtPlginComment);
    auto can = [](bool yes) { return yes ? QStringLiteral("---> 可能") : QStringLiteral("---> 不可"); };
    List1->clear();
    List1->addItem(QStringLiteral("日付の印字 ") + can(v[PrintsDate] == 1));
    List1->addItem(QStringLiteral("時刻の印字 ") + can(v[PrintsTime] == 1));
    List1->addItem(QStringLiteral("系統番号の印字 ") + can(v[PrintsRoute] == 1));
    List1->addItem(QStringLiteral("停名の印字 ") + can(v[PrintsStopName] == 1));
    List1->addItem(QStringLiteral("バーコード印字 ") + can(v[PrintsBarcode] == 1));
    if (v[PrintsBarcode] == 1) {
        List1->addItem(QStringLiteral("バーコード本数 ---> ") + QString::number(v[BarcodeCount]));
        List1->addItem(QStringLiteral("バーコード系統方式 ") +
                       (v[BarcodeScheme] == 1 ? QStringLiteral("---> 連番式")
                                              : QStringLiteral("---> 系統番号＋往復フラグ")));
        List1->addItem(QStringLiteral("設定可能な系統範囲 ---> 1 ～ ") + QString::number(v[RouteMax]));
        List1->addItem(QStringLiteral("停留所認識範囲 ---> ") + QString::number(v[StopFrom]) +
                       QStringLiteral(" ～ ") + QString::number(v[StopTo]));
    }
    List1->addItem(QStringLiteral("社名切り替え:") + can(v[CompanyCount] > 0));
    frmCtl& ctl = *program_.frmCtl();
    ctl.picSeirikenPrev->resize(v[Width], v[Height]);
    if (v[CompanyCount] > 0) platform::ZK4_SetCorpAddList(path, ctl.Combo1);
    return 2;
}

void frmOption::Command1_Click() {
    const QString path = platform::Zk3FileDlg(this, 0,
                                              QStringLiteral("整理券プラグイン(*.4SP)") + QChar(0) +
                                                  QStringLiteral("*.4SP") + QChar(0) + QChar(0),
                                              QString(), QStringLiteral("プラグインの選択"));
    if (path.isEmpty()) return;
    program_.frmCtl()->Combo1->clear();
    if (SetPlgin(path) != 0) {
        txtSeiriPlgDir->setText(path);
    } else {
        platform::MsgBox(QStringLiteral("指定したファイルはプラグインでないか、内容が不正です"),
                         platform::mb::Critical, QStringLiteral("プラグインロードエラー"), this);
    }
}

void frmOption::Command11_Click() {
    txtSeiriPlgDir->clear();
    List1->clear();
    txtPlginComment->clear();
}

void frmOption::Command7_Click() {
    platform::DateRecord date;
    if (platform::Call_dlg111(this, date) == 0) return;
    Label10->setText(QStringLiteral("%1/%2/%3")
                         .arg(date.year)
                         .arg(date.month, 2, 10, QChar('0'))
                         .arg(date.day, 2, 10, QChar('0')));
}

} // namespace windows
