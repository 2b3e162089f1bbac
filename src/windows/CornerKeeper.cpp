#include "windows/CornerKeeper.h"

namespace windows {

bool CornerKeeper::placed(QPoint p, bool frameKnown) {
    placedAt_ = p;
    pending_ = !frameKnown && retries_ < MaxRetries;
    if (pending_) ++retries_;
    return pending_;
}

void CornerKeeper::moved(QPoint pos, bool bySystem, bool frameKnown) {
    if (!pending_ || pos == placedAt_) return;
    // Any move the program's code makes is a placement of its own. Of the
    // window system's moves, the one that comes with the frame is not; one
    // made while the frame is still unknown is someone else's.
    if (!bySystem || !frameKnown) pending_ = false;
}

} // namespace windows
