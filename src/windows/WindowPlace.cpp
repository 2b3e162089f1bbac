#include "windows/WindowPlace.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace windows {

namespace {

// The screen holding most of r (the primary one when none does).
QRect screenOf(const QRect& r) {
    QRect best;
    long long most = -1;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect seen = r.intersected(screen->geometry());
        const long long area = seen.isEmpty() ? 0 : 1LL * seen.width() * seen.height();
        if (area > most) {
            most = area;
            best = screen->geometry();
        }
    }
    if (most <= 0 && QGuiApplication::primaryScreen()) best = QGuiApplication::primaryScreen()->geometry();
    return best;
}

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

    OuterCornerKeeper(QWidget& window, QPoint outer, QPoint movedTo)
        : QObject(&window), window_(&window), outer_(outer), movedTo_(movedTo) {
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
        const QPoint target = pulledOnto(QRect(outer_, frame.size()), screenOf(frame)).topLeft();
        if (frame.topLeft() == target) {
            deleteLater();
            return;
        }
        // The inside at the asked-for corner is that early move's mark; the
        // window manager's own first placement, on the way there, is not.
        if (window_->geometry().topLeft() == movedTo_) {
            window_->move(target);
            deleteLater();
        }
    }

    QPointer<QWidget> window_;
    QPoint outer_;
    QPoint movedTo_;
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
            const QPoint to = pulledOnto(there, screenOf(there)).topLeft();
            window.move(to);
            if (!frameKnown && !window.windowFlags().testFlag(Qt::FramelessWindowHint))
                new OuterCornerKeeper(window, topLeft, to);
            return;
        }
    }
}

QRect pulledOnto(const QRect& r, const QRect& screen) {
    if (screen.isEmpty()) return r;
    QRect out = r;
    if (out.right() > screen.right()) out.moveRight(screen.right());
    if (out.bottom() > screen.bottom()) out.moveBottom(screen.bottom());
    if (out.left() < screen.left()) out.moveLeft(screen.left());
    if (out.top() < screen.top()) out.moveTop(screen.top());
    return out;
}

std::optional<QPoint> placeClearOf(const QRect& console, const QRect& panel, const QRect& screen) {
    if (!console.intersects(panel)) return std::nullopt;
    const QSize size = console.size();
    const QRect corner(QPoint(screen.right() - size.width() + 1, screen.bottom() - size.height() + 1), size);
    std::vector<QRect> tries{corner};
    tries.emplace_back(QPoint(console.left(), panel.bottom() + 1), size);
    tries.emplace_back(QPoint(panel.right() + 1, console.top()), size);
    tries.emplace_back(QPoint(panel.left() - size.width(), console.top()), size);
    tries.emplace_back(QPoint(console.left(), panel.top() - size.height()), size);
    for (QRect place : tries) {
        place = pulledOnto(place, screen);
        if (screen.contains(place) && !place.intersects(panel)) return place.topLeft();
    }
    return std::nullopt;
}

} // namespace windows
