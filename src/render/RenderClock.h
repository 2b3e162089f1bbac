#pragma once
// The clock of a render: virtual time that moves only when the render moves
// it, so the trip plays frame by frame as fast as the machine draws. A wait
// (a synchronous chime, the reset's pause) moves it on at once; whatever the
// panel shows during the wait is filmed on the way.
#include "platform/Services.h"

#include <QDateTime>
#include <functional>

namespace render {

class RenderClock : public platform::Clock {
  public:
    explicit RenderClock(QDateTime start) : start_(std::move(start)) {}

    QDateTime now() override { return start_.addMSecs(static_cast<qint64>(now_)); }
    void sleepMs(int ms) override { advanceTo(now_ + std::max(0, ms)); }
    double monotonicMs() override { return now_; }

    // Moves the clock on to ms; beforeAdvance first sees where it goes.
    void advanceTo(double ms) {
        if (ms <= now_) return;
        if (beforeAdvance) beforeAdvance(ms);
        now_ = ms;
    }
    std::function<void(double toMs)> beforeAdvance;

  private:
    QDateTime start_;
    double now_ = 0.0;
};

} // namespace render
