// The console's ticket preview: the ">>" toggle widens the console to show it,
// and a right-button press on the preview copies it to the clipboard.
#include "platform/Services.h"
#include "windows/frmCtl.h"

#include <QMenu>
#include <QMouseEvent>

namespace windows {

namespace {
// Outer widths of the console with the preview hidden and shown.
constexpr int ClosedOuterWidth = 359;
constexpr int OpenOuterWidth = 600;
// What shows of the preview in the widened console: from its corner to the
// right edge, and down to the company list.
constexpr QSize PreviewArea(230, 116);
} // namespace

bool frmCtl::previewReduces(const QSize& ticket) {
    return PictureBox::fittedSize(ticket, PreviewArea) != ticket;
}

bool frmCtl::fitTicketPreview(const QSize& ticket) {
    picSeirikenPrev->setImageSize(ticket);
    picSeirikenPrev->resize(PictureBox::fittedSize(ticket, PreviewArea));
    return picSeirikenPrev->shownReduced();
}

void frmCtl::Check4_Click() {
    const bool open = Check4->value() == 1;
    // The window system's frame, once known; until then the console's own
    // closed width tells it.
    const int known = frameGeometry().width() - width();
    const int frame = known > 0 ? known : ClosedOuterWidth - ClosedWidth;
    setFixedSize((open ? OpenOuterWidth : ClosedOuterWidth) - frame, ClientHeight);
    Check4->button()->setText(open ? QStringLiteral("<<") : QStringLiteral(">>"));
    Check4->setToolTip(open ? QStringLiteral("整理券プレビューを隠します")
                            : QStringLiteral("整理券プレビューを開きます"));
}

void frmCtl::picSeirikenPrev_MouseDown(int Button, const QPoint& globalPos) {
    if (Button == 2) MnuHide->popup(globalPos);
}

void frmCtl::MnuHideCopy_Click() {
    platform::desktop().copyImage(picSeirikenPrev->image());
}

bool frmCtl::eventFilter(QObject* watched, QEvent* event) {
    // The press has opened the preview's own menu; the context-menu event that
    // follows must not reach the console's menu, which would replace it.
    if (watched == picSeirikenPrev && event->type() == QEvent::ContextMenu) return true;
    if (watched == picSeirikenPrev && event->type() == QEvent::MouseButtonPress) {
        const auto* e = static_cast<QMouseEvent*>(event);
        picSeirikenPrev_MouseDown(e->button() == Qt::RightButton  ? 2
                                  : e->button() == Qt::LeftButton ? 1
                                                                  : 4,
                                  e->globalPosition().toPoint());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace windows
