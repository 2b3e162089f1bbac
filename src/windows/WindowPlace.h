#pragma once
#include <QPoint>

class QWidget;

namespace windows {

// Moves a top-level window to a saved position (its outer top-left corner,
// the frame's where the window system gives it one), unless there too little
// of it would be on any screen to take hold of it (a screen that is gone
// since, say): then it stays where it is. A frame that arrives only after the
// move still ends up with its corner at the position.
void moveToSavedPosition(QWidget& window, QPoint topLeft);

} // namespace windows
