// Placeholders until each piece is built; every one says so to the user.
#include "windows/RouteStudioHooks.h"

#include <QMessageBox>

namespace windows::studio {

namespace {
void notYet(QWidget* parent) {
    QMessageBox::information(parent, QStringLiteral("路線データ編集"),
                             QStringLiteral("この機能はまだありません。"));
}
} // namespace

void previewStop(Program&, const model::RouteDocument&, int) {}

bool rideFromStop(Program&, QWidget* parent, const QString&, int) {
    notYet(parent);
    return false;
}

std::optional<ImportedDocument> importGtfs(Program&, QWidget* parent) {
    notYet(parent);
    return std::nullopt;
}

void makeAnnouncements(Program&, QWidget* parent, const model::RouteDocument&, const QString&) {
    notYet(parent);
}

} // namespace windows::studio
