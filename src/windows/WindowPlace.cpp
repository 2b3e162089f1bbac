#include "windows/WindowPlace.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace windows {

namespace {

// A window manager frames a window some time after it is shown. A move made
// before that places the window's inside at the point (the frame it does not
// know of yet counts as nothing), so once the frame is there the outer corner
// stands a title bar higher and a border further left than it was saved: a
// little more at every start. This puts the outer corner back where it was
// asked for as soon as the frame is known, once, and only while the window's
// inside still stands where that move put it (an operator's drag wins).
class OuterCornerKeeper : public QObject {
  public:
    static constexpr int GiveUpMs = 3000;
    static constexpr int LookEveryMs = 20;

    OuterCornerKeeper(QWidget& window, QPoint outer) : QObject(&window), window_(&window), outer_(outer) {
        // The frame's size arrives as a property of the window, with no event
        // of its own to the widget: look for it now and then.
        auto* look = new QTimer(this);
        connect(look, &QTimer::timeout, this, [this] { check(); });
        look->start(LookEveryMs);
        QTimer::singleShot(GiveUpMs, this, [this] { deleteLater(); });
    }

  private:
    void check() {
        if (!window_) return;
        const QRect frame = window_->frameGeometry();
        if (frame.size() == window_->size()) return; // no frame yet
        if (frame.topLeft() == outer_) {
            deleteLater();
            return;
        }
        // The inside at the asked-for corner is that early move's mark; the
        // window manager's own first placement, on the way there, is not.
        if (window_->geometry().topLeft() == outer_) {
            window_->move(outer_);
            deleteLater();
        }
    }

    QPointer<QWidget> window_;
    QPoint outer_;
};

} // namespace

void moveToSavedPosition(QWidget& window, QPoint topLeft) {
    const QRect there(topLeft, window.frameGeometry().size().expandedTo(window.size()));
    // Enough to see it and drag it back by its frame or surface.
    const QSize grip(std::min(there.width(), 40), std::min(there.height(), 20));
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect seen = there.intersected(screen->geometry());
        if (seen.width() >= grip.width() && seen.height() >= grip.height()) {
            const bool frameKnown = window.frameGeometry().size() != window.size();
            window.move(topLeft);
            if (!frameKnown && !window.windowFlags().testFlag(Qt::FramelessWindowHint))
                new OuterCornerKeeper(window, topLeft);
            return;
        }
    }
}

} // namespace windows
