// 「放送を作る」: the announcement maker's dialog.
#include "windows/RouteStudioHooks.h"

#include <QMessageBox>

namespace windows::studio {

void makeAnnouncements(Program&, QWidget* parent, const model::RouteDocument&, const QString&) {
    QMessageBox::information(parent, QStringLiteral("路線データ編集"),
                             QStringLiteral("この機能はまだありません。"));
}

} // namespace windows::studio
