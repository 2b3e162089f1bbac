#pragma once
// Whether the console still sits where the start-up put it. A window manager
// may add its frame only after the window is shown, so the start-up's corner
// placement (computed without the frame) is made again once the frame is
// known, but only while nobody else has placed the console: a position the
// settings restored, or one the operator chose, stays.
#include <QPoint>

namespace windows {

class CornerKeeper {
  public:
    static constexpr int MaxRetries = 5;

    // The start-up put the window at p. Returns whether to place it again
    // later (the frame is not known yet and the retries are not used up).
    bool placed(QPoint p, bool frameKnown);
    // The window moved to pos: bySystem for a move the window system reports
    // (its frame arriving, the operator dragging), otherwise a move made by
    // the program's own code (the settings restoring a position, say).
    void moved(QPoint pos, bool bySystem, bool frameKnown);
    // Whether placing the window again is still the start-up's to do.
    bool pending() const { return pending_; }

  private:
    bool pending_ = false;
    QPoint placedAt_;
    int retries_ = 0;
};

} // namespace windows
