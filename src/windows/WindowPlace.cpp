#include "windows/WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace windows {

void moveToSavedPosition(QWidget& window, QPoint topLeft) {
    const QRect there(topLeft, window.frameGeometry().size().expandedTo(window.size()));
    // Enough to see it and drag it back by its frame or surface.
    const QSize grip(std::min(there.width(), 40), std::min(there.height(), 20));
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect seen = there.intersected(screen->geometry());
        if (seen.width() >= grip.width() && seen.height() >= grip.height()) {
            window.move(topLeft);
            return;
        }
    }
}

} // namespace windows
