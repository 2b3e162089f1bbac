// The scroll loop on its own timer, with the fake clock standing in for time:
// where the line is at each paint, when the paints fall, and how a change of
// speed made while the loop sleeps is applied.
#include "ChimeiTestHelpers.h"
#include "Fakes.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QTimerEvent>
#include <cmath>
#include <deque>
#include <gtest/gtest.h>

using elements::ChimeiCtl_DX;
using namespace chimei_test;

namespace {

const QString kNineCells = QStringLiteral("市立総合病院前駅東"); // 486 px
const QString kSevenCells = QStringLiteral("市立総合病院前");    // 9 cells behind the prefix
const QString kEightCells = QStringLiteral("中央図書館入口前");  // 10 cells behind the prefix

// A line long enough that no test sees it leave the display (about 11,000 px).
QString veryLong() {
    QString s;
    while (s.size() < 200)
        s += QStringLiteral("市立総合病院前駅東中央図書館入口県立美術館博物館");
    return s;
}

double pxPerRound(int speed) {
    return speed / 200 + speed / 200.0;
}

struct Paint {
    double ms; // clock time of the paint
    int left;  // the display area's left edge it showed
    double pos;
};

// Lets the loop's timer run for real while the fake clock tells the time: when
// the loop's timer fires, the clock is moved on by as long as the timer was set
// for, plus a wake-up latency, as if that time had passed. Actions planned for a
// clock time run, at that time, inside the loop's event processing when they
// fall before the next wake-up. Paints of the element are recorded with the
// clock time they happened at.
class TimerClock : public QObject {
  public:
    TimerClock(testing_support::FakeClock& clock, ChimeiCtl_DX& element, double latencyMs = 0.0)
        : clock_(clock), element_(&element), latency_(latencyMs) {
        base_ = clock_.mono;
        // The pause is a plain wait: the timer is set again after it, at the
        // clock it left.
        clock_.onSleep = [this](int) { base_ = clock_.mono; };
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TimerClock() override {
        QCoreApplication::instance()->removeEventFilter(this);
        clock_.onSleep = {};
    }

    void at(double ms, std::function<void()> action) {
        auto it = actions_.begin();
        while (it != actions_.end() && it->first <= ms)
            ++it;
        actions_.insert(it, {ms, std::move(action)});
    }

    std::vector<Paint> paints;
    std::vector<double> wakes; // clock times of the loop's wake-ups
    // Runs at each wake-up once the clock has moved, before the loop's turn.
    std::function<void()> onWake;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o == element_) {
            paints.push_back({clock_.mono, element_->displayLeft(), element_->scrollPosition()});
            return false;
        }
        if (e->type() != QEvent::Timer) return false;
        auto* t = qobject_cast<QTimer*>(o);
        if (!t || !t->isSingleShot() || t->timerType() != Qt::PreciseTimer ||
            static_cast<QTimerEvent*>(e)->timerId() != t->timerId())
            return false;
        const double due = base_ + t->interval();
        if (!actions_.empty() && actions_.front().first <= due) {
            while (!actions_.empty() && actions_.front().first <= due) {
                auto [when, action] = std::move(actions_.front());
                actions_.pop_front();
                clock_.mono = std::max(clock_.mono, when);
                action();
            }
            // This wake-up is held back: the timer fires again as the actions
            // left it, set again from their time if they set it again.
            if (t->remainingTime() > 0 || t->interval() == 0) base_ = clock_.mono;
            return true;
        }
        clock_.mono = std::max(clock_.mono, due) + latency_;
        base_ = clock_.mono;
        wakes.push_back(clock_.mono);
        if (onWake) onWake();
        return false;
    }

  private:
    testing_support::FakeClock& clock_;
    QPointer<ChimeiCtl_DX> element_;
    double latency_;
    double base_ = 0.0; // clock time at which the loop last set its timer
    std::deque<std::pair<double, std::function<void()>>> actions_;
};

double refreshFrameMs(const QWidget& w) {
    const double hz = w.screen() && w.screen()->refreshRate() > 1.0 ? w.screen()->refreshRate() : 60.0;
    return 1000.0 / hz;
}

} // namespace

TEST(ChimeiTimer, ALineThatScrollsEntersFromTheRightEdgeAtOnce) {
    // A 7- or 8-cell name behind the prefix is laid out at rest but scrolls; so
    // does one handed to a loop that already scrolls another line. Either way
    // its first round comes one millisecond after the pass begins and puts it
    // just beyond the right edge, and from there it moves at the pace.
    struct Case {
        QString name;
        int16_t mode;
        bool handedToARunningLoop;
    };
    const Case cases[] = {
        {kSevenCells, 2, false},
        {kEightCells, 1, false},
        {kEightCells, 2, true},
    };
    for (const Case& k : cases) {
        for (int16_t speed : {5, 50, 100, 150, 199, 200}) {
            SCOPED_TRACE(k.name.toStdString() + (k.handedToARunningLoop ? " handed over" : "") + " Speed " +
                         std::to_string(speed));
            testing_support::TestServices services;
            ChimeiCtl_DX c;
            c.setTsugiwaMode(k.mode);
            c.setSpeed(speed);
            c.show();
            TimerClock tc(services.clock, c);
            const double passStart = k.handedToARunningLoop ? 30.0 : 0.0;
            if (k.handedToARunningLoop) tc.at(passStart, [&] { c.SetChimei(k.name); });
            tc.onWake = [&] {
                if (services.clock.mono >= passStart + 60) c.stopScrolling();
            };
            bool prefixRight = true;
            tc.at(passStart + 59.5, [&] {
                const QRect prefix = boundingBox(c.visibleImage(), c.TsugiwaColor());
                prefixRight = prefix.isNull() || prefix.left() >= c.displayLeft();
            });
            c.SetChimei(k.handedToARunningLoop ? kNineCells : k.name);

            std::vector<Paint> moving;
            for (const Paint& p : tc.paints)
                if (p.ms > passStart) moving.push_back(p);
            if (moving.empty()) {
                ADD_FAILURE() << "the line was not drawn again after its pass began";
                continue;
            }
            EXPECT_DOUBLE_EQ(moving.front().ms, passStart + 1);
            EXPECT_EQ(moving.front().left, 432 - speed / 200);
            for (const Paint& p : moving) {
                const double rounds = std::floor(p.ms - passStart);
                const double expected = 432 - rounds * pxPerRound(speed);
                EXPECT_NEAR(p.pos, expected, 1e-6) << "at " << p.ms << " ms";
                // The edge is drawn at the position before the round's fraction.
                EXPECT_NEAR(p.left, expected + speed / 200.0, 1.0) << "at " << p.ms << " ms";
            }
            EXPECT_TRUE(prefixRight);
        }
    }
}

TEST(ChimeiTimer, ASpeedChangeWhileTheLoopSleepsCountsFromTheNextRound) {
    // The operator moves the speed bar while the loop waits for its next paint:
    // the rounds due by then move at the old speed, the rest at the new one, and
    // a faster line is drawn again at the next refresh.
    struct Case {
        int16_t from, to;
        double atMs;
    };
    const Case cases[] = {
        {1, 2000, 500.0}, // at Speed 1 the loop sleeps 200 ms between moves
        {5, 2000, 30.0},
        {200, 2000, 7.5},
        {2000, 5, 30.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("Speed " + std::to_string(k.from) + " to " + std::to_string(k.to) + " at " +
                     std::to_string(k.atMs) + " ms");
        testing_support::TestServices services;
        ChimeiCtl_DX c;
        c.setSpeed(k.from);
        c.show();
        TimerClock tc(services.clock, c);
        tc.at(k.atMs, [&] { c.setSpeed(k.to); });
        tc.onWake = [&] {
            if (services.clock.mono >= k.atMs + 100) c.stopScrolling();
        };
        c.SetChimei(veryLong());

        const double roundsBefore = std::floor(k.atMs);
        std::vector<Paint> after;
        for (const Paint& p : tc.paints) {
            if (p.ms <= 0) continue;
            const double rounds = std::floor(p.ms);
            const double expected = 432 - std::min(rounds, roundsBefore) * pxPerRound(k.from) -
                                    std::max(0.0, rounds - roundsBefore) * pxPerRound(k.to);
            EXPECT_NEAR(p.pos, expected, 1e-6) << "at " << p.ms << " ms";
            if (p.ms > k.atMs) after.push_back(p);
        }
        if (after.empty()) {
            ADD_FAILURE() << "the line was not drawn within 100 ms of the change";
            continue;
        }
        if (pxPerRound(k.to) * refreshFrameMs(c) >= 1.0) {
            // (A blur is painted at every second or third refresh.)
            EXPECT_LE(after.front().ms, k.atMs + 3 * refreshFrameMs(c) + 1.0);
        }
    }
}

TEST(ChimeiTimer, PaintsFallOnTheScreenRefreshWithoutDrifting) {
    // Each wake-up comes a little late; the paints still keep to the refresh:
    // paint k falls within a millisecond and the latency after frame k of a grid
    // laid from the first round. The loop wakes once per painted frame. A line
    // that moves 100 px or more per refresh is a blur at any rate and is painted
    // at every second refresh, at every third from 300 px; one that moves a
    // pixel at a time is painted once per pixel.
    struct Case {
        int16_t speed;
        int frameStep; // paints fall on every frameStep-th refresh; 0: once per pixel
    };
    const Case cases[] = {{400, 1}, {100, 1}, {1000, 2}, {2000, 3}, {5, 0}};
    constexpr double kLatency = 0.7;
    constexpr double kSpan = 300.0;
    for (const Case& k : cases) {
        SCOPED_TRACE("Speed " + std::to_string(k.speed));
        testing_support::TestServices services;
        ChimeiCtl_DX c;
        c.setSpeed(k.speed);
        c.show();
        const double frame = refreshFrameMs(c);
        // (The strides in the table are those of the offscreen screen's 60 Hz.)
        ASSERT_NEAR(frame, 1000.0 / 60.0, 1e-9);
        TimerClock tc(services.clock, c, kLatency);
        tc.onWake = [&] {
            if (services.clock.mono > kSpan) c.stopScrolling();
        };
        c.SetChimei(veryLong());

        std::vector<Paint> paints;
        for (const Paint& p : tc.paints)
            if (p.ms > 0 && p.ms <= kSpan) paints.push_back(p);
        ASSERT_GE(paints.size(), 2u);
        // Frame 0 is the first round, 1 ms after the pass began.
        std::vector<long long> frames;
        for (const Paint& p : paints) {
            const double n = std::floor((p.ms - 1.0) / frame);
            EXPECT_LE(p.ms - (1.0 + n * frame), 1.0 + kLatency + 1e-9) << "at " << p.ms << " ms";
            frames.push_back(static_cast<long long>(n));
        }
        if (k.frameStep > 0) {
            // The first move is painted at once, then every frameStep-th refresh
            // to the end, none missed.
            EXPECT_LE(frames.front(), 1);
            for (size_t i = 1; i < frames.size(); ++i)
                EXPECT_EQ(frames[i] - frames[i - 1], k.frameStep) << "at " << paints[i].ms << " ms";
            EXPECT_GT(static_cast<double>(frames.back() + k.frameStep) * frame + 1.0, kSpan);
        } else {
            for (size_t i = 1; i < paints.size(); ++i)
                EXPECT_EQ(paints[i - 1].left - paints[i].left, 1) << "at " << paints[i].ms << " ms";
        }
        size_t wakes = 0;
        for (double w : tc.wakes)
            wakes += w > 1.0 + kLatency + 1e-9 && w <= kSpan;
        EXPECT_LE(wakes, paints.size());
    }
}

TEST(ChimeiTimer, ThePaintedFrameIsTheBackgroundWithTheStripOverIt) {
    // What the widget paints at any position of the line: the strip one pixel
    // up, and the frame's background in the row below it and wherever the strip
    // does not reach.
    testing_support::TestServices services;
    ChimeiCtl_DX c;
    c.setBackColor(0x203040);
    c.setSpeed(2000);
    c.show();
    std::vector<int> checked;
    int turn = 0;
    c.setScrollIterationHook([&] {
        services.clock.mono += 1;
        if (++turn % 6 != 0) return;
        const int left = c.displayLeft();
        const QImage shown = c.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage& area = c.displayArea();
        const QRgb back = platform::toRgb(c.BackColor()) & 0xFFFFFF;
        int wrong = 0;
        for (int y = 0; y < 56; ++y)
            for (int x = 0; x < 432; ++x) {
                const bool onStrip = y < 55 && x >= left && x < left + area.width();
                const QRgb want = onStrip ? area.pixel(x - left, y + 1) & 0xFFFFFF : back;
                wrong += (shown.pixel(x, y) & 0xFFFFFF) != want;
            }
        EXPECT_EQ(wrong, 0) << "left " << left;
        EXPECT_EQ(shown, c.visibleImage()) << "left " << left;
        checked.push_back(left);
        if (left < -300) c.stopScrolling();
    });
    c.SetChimei(kNineCells);
    // Positions with the gap before the line, the strip over the whole frame and
    // the gap after its end were all seen.
    ASSERT_GE(checked.size(), 3u);
    EXPECT_GT(checked.front(), 0);
    EXPECT_TRUE(std::any_of(checked.begin(), checked.end(), [](int l) { return l <= 0 && l + 486 >= 432; }));
    EXPECT_LT(checked.back(), -54);
}

TEST(ChimeiTimer, AfterAStallTheLineGoesOnFromWhereItStoodWithoutALeap) {
    // A handler inside the loop's event processing holds the program for 1.5 s
    // (a synchronous chime): no paint meanwhile, and when the loop wakes the
    // line moves by one step at most, the step of one wake-up before the stall,
    // and then keeps its pace; the stall's time is simply not scrolled through.
    for (int16_t speed : {5, 100, 200}) { // (faster lines leave the display before the end)
        SCOPED_TRACE("Speed " + std::to_string(speed));
        testing_support::TestServices services;
        ChimeiCtl_DX c;
        c.setSpeed(speed);
        c.show();
        TimerClock tc(services.clock, c);
        constexpr double kStallAt = 400.0, kStall = 1500.0, kEnd = 2400.0;
        tc.at(kStallAt, [&] { services.clock.mono += kStall; });
        tc.onWake = [&] {
            if (services.clock.mono > kEnd) c.stopScrolling();
        };
        c.SetChimei(veryLong());

        std::vector<Paint> before, after;
        for (const Paint& p : tc.paints)
            (p.ms <= kStallAt ? before : after).push_back(p);
        ASSERT_GE(before.size(), 3u);
        ASSERT_GE(after.size(), 3u);
        EXPECT_GE(after.front().ms, kStallAt + kStall);
        double step = 0.0; // the largest move between two paints before the stall
        for (size_t i = 1; i < before.size(); ++i)
            step = std::max(step, before[i - 1].pos - before[i].pos);
        EXPECT_LE(before.back().pos - after.front().pos, step + 1e-6);
        // Pace: over the whole run the line travelled the rounds of the time that
        // was not a stall, and not those of the stall.
        const double scrolled = after.back().ms - kStall;
        EXPECT_NEAR(432.0 - after.back().pos, std::floor(scrolled) * pxPerRound(speed), step + 1e-6);
        for (size_t i = 1; i < after.size(); ++i)
            EXPECT_LE(after[i - 1].pos - after[i].pos, step + 1e-6) << "at " << after[i].ms << " ms";
    }
}

TEST(ChimeiTimer, WhileHeldTheLineMovesAtItsPaceAndThePauseRunsOnTheClock) {
    // A synchronous chime holds the program for 1.5 s and calls
    // advanceWhileHeld every 2 ms: the line moves at its pace, the pass ends,
    // the display stays empty for ScrollStartWait and the next pass enters,
    // all without an event being handled.
    testing_support::TestServices services;
    ChimeiCtl_DX c;
    c.setSpeed(200); // 2 px a millisecond: the 486 px line's pass lasts 459 ms
    c.setScrollStartWait(300);
    c.show();
    TimerClock tc(services.clock, c);
    struct Seen {
        double ms;
        int left;
    };
    std::vector<Seen> seen;
    bool eventRan = false, eventRanWhileHeld = false;
    constexpr double kHoldAt = 100.0;
    tc.at(kHoldAt, [&] {
        QTimer::singleShot(0, [&] { eventRan = true; });
        for (int i = 0; i < 750; ++i) {
            services.clock.mono += 2;
            c.advanceWhileHeld();
            seen.push_back({services.clock.mono, c.displayLeft()});
            eventRanWhileHeld = eventRanWhileHeld || eventRan;
        }
    });
    tc.onWake = [&] {
        if (services.clock.mono > kHoldAt + 1600) c.stopScrolling();
    };
    c.SetChimei(kNineCells);

    EXPECT_FALSE(eventRanWhileHeld);
    EXPECT_TRUE(eventRan);
    ASSERT_EQ(seen.size(), 750u);
    // The pass ends when the line has left: 918 px after its start at 0 ms.
    double passEnd = -1, nextPass = -1;
    for (size_t i = 1; i < seen.size(); ++i) {
        if (passEnd < 0 && seen[i].left == 432 && seen[i - 1].left < 432) passEnd = seen[i].ms;
        if (passEnd >= 0 && nextPass < 0 && seen[i].left < 432) nextPass = seen[i].ms;
    }
    EXPECT_NEAR(passEnd, 459.0, 1000.0 / 60.0 + 2);
    EXPECT_NEAR(nextPass - passEnd, 300.0, 1000.0 / 60.0 + 2);
    // Before the pass ends, the line is where its pace puts it, within a refresh.
    for (const Seen& s : seen)
        if (s.ms < passEnd - 20) {
            EXPECT_NEAR(s.left, 432 - 2 * s.ms, 2 * (1000.0 / 60.0) + 2) << s.ms;
        }
}
