#pragma once
#include <QPoint>
#include <QRect>
#include <optional>

class QWidget;

namespace windows {

// Moves a top-level window to a saved position (its outer top-left corner,
// the frame's where the window system gives it one), unless there too little
// of it would be on any screen to take hold of it (a screen that is gone
// since, say): then it stays where it is. A window that would cross the edge
// of the screen it is mostly on, and fits on it, is pulled wholly onto it. A
// frame that arrives only after the move still ends up with its corner there.
void moveToSavedPosition(QWidget& window, QPoint topLeft);

// The outer rectangle r moved the least so that it lies wholly inside screen
// (left and top win where it is larger).
QRect pulledOnto(const QRect& r, const QRect& screen);

// Where the console (its outer rectangle) can go so that it no longer covers
// the panel, on screen: the screen's bottom-right corner when that is clear of
// the panel (where a first start puts it), else just below the panel, else
// just right of it, else just left, else just above, each as near to where the
// console stands as the screen allows. Nothing when the console covers nothing
// of the panel, or when no such place is left on the screen.
std::optional<QPoint> placeClearOf(const QRect& console, const QRect& panel, const QRect& screen);

} // namespace windows
