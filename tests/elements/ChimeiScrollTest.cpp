// Scrolling a line longer than the display, driven round by round by the fake
// clock: one round is one millisecond.
#include "ChimeiTestHelpers.h"
#include "Fakes.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

using elements::ChimeiCtl_DX;
using namespace chimei_test;

namespace {

const QString kNineCells = QStringLiteral("市立総合病院前駅東"); // 486 px wide, starts at 432
const QString kLong = QStringLiteral("市立総合病院前・中央図書館入口");

// Drives a scroll: each turn of the loop advances the fake clock by `stepMs`
// and calls `onTurn` with the turn's number (1, 2, ...) before it advances.
struct Driver {
    testing_support::FakeClock& clock;
    ChimeiCtl_DX& c;
    int turn = 0;
    double stepMs = 1.0;
    std::function<void(int)> onTurn;

    void install() {
        c.setScrollIterationHook([this] {
            ++turn;
            if (onTurn) onTurn(turn);
            clock.mono += stepMs;
        });
    }
};

// Runs action from an event handler once the scroll loop is running (a handler
// posted before SetChimei would already run in its first event processing).
void whenScrolling(QPointer<ChimeiCtl_DX> c, std::function<void()> action) {
    QTimer::singleShot(0, [c, action] {
        if (c && !c->isScrolling())
            whenScrolling(c, action);
        else
            action();
    });
}

} // namespace

TEST(ChimeiScroll, TheLineMovesBySpeedOver200PlusSpeedDiv200PerMillisecond) {
    // Left edge and position after n rounds, starting from the right edge (432).
    // Within a round the whole part moves the display area and the fraction
    // follows, so the left edge trails the position by the fraction.
    struct Case {
        int16_t speed;
        int ms;
        int left;
        double pos;
    };
    const Case cases[] = {
        {200, 10, 413, 412.0}, // 2 px a round
        {5, 100, 429, 429.5},  // 0.025 px a round
        {100, 7, 429, 428.5},  // 0.5 px a round
        {250, 4, 424, 423.0},  // 2.25 px a round
        {2000, 5, 342, 332.0}, // 20 px a round
    };
    for (const Case& k : cases) {
        for (double step : {1.0, static_cast<double>(k.ms)}) { // a round per turn, or all at once
            SCOPED_TRACE("Speed " + std::to_string(k.speed) + " step " + std::to_string(step));
            testing_support::TestServices services;
            ChimeiCtl_DX c;
            c.setSpeed(k.speed);
            Driver drv{services.clock, c, 0, 1.0, {}};
            drv.stepMs = step;
            int seenLeft = -9999;
            double seenPos = 0;
            const int turns = static_cast<int>(k.ms / step);
            drv.onTurn = [&](int t) {
                if (t == 1) {
                    EXPECT_EQ(c.displayLeft(), 432);
                }
                if (t == turns + 1) {
                    seenLeft = c.displayLeft();
                    seenPos = c.scrollPosition();
                    c.stopScrolling();
                }
            };
            drv.install();
            c.SetChimei(kNineCells);
            EXPECT_EQ(seenLeft, k.left);
            EXPECT_NEAR(seenPos, k.pos, 1e-9);
            EXPECT_TRUE(services.clock.sleeps.empty());
            EXPECT_EQ(c.displayLeft(), 0);
        }
    }
}

TEST(ChimeiScroll, AfterTheLineLeavesTheDisplayStaysEmptyForTheStartWait) {
    testing_support::TestServices services;
    ChimeiCtl_DX c;
    c.setSpeed(2000); // 20 px a round; the 486 px line has left after round 47
    c.setScrollStartWait(1500);
    Driver drv{services.clock, c, 0, 1.0, {}};
    std::vector<int> lefts;
    bool emptyDuringPause = false;
    int leftDuringPause = 0;
    services.clock.onSleep = [&](int) {
        emptyDuringPause = onlyColours(c.visibleImage(), {c.BackColor()});
        leftDuringPause = c.displayLeft();
    };
    drv.onTurn = [&](int t) {
        if (t > 1) lefts.push_back(c.displayLeft());
        if (t == 47) { // after 46 rounds the tail is still in view
            EXPECT_TRUE(services.clock.sleeps.empty());
            EXPECT_GT(dotCount(c.visibleImage(), c.ForeColor()), 0);
        }
        if (t == 50) c.stopScrolling();
    };
    drv.install();
    c.SetChimei(kNineCells);

    ASSERT_EQ(services.clock.sleeps, std::vector<int>{1500});
    EXPECT_TRUE(emptyDuringPause);
    EXPECT_EQ(leftDuringPause, 432);
    ASSERT_EQ(lefts.size(), 49u);
    EXPECT_EQ(lefts[45], -478); // after round 46
    EXPECT_EQ(lefts[46], 432);  // round 47: gone, back at the right edge
    EXPECT_EQ(lefts[47], 412);  // the next pass starts at once after the pause
}

TEST(ChimeiScroll, SpeedAndStartWaitChangesTakeEffectFromTheNextRound) {
    testing_support::TestServices services;
    ChimeiCtl_DX c;
    c.setSpeed(200);
    c.setScrollStartWait(1500);
    Driver drv{services.clock, c, 0, 1.0, {}};
    std::vector<int> lefts;
    drv.onTurn = [&](int t) {
        lefts.push_back(c.displayLeft());
        if (t == 4) { // after three rounds at 2 px
            c.setSpeed(2000);
            c.setScrollStartWait(300);
        }
        if (!services.clock.sleeps.empty()) c.stopScrolling();
    };
    drv.install();
    c.SetChimei(kNineCells);
    EXPECT_EQ(lefts[1], 431);
    EXPECT_EQ(lefts[3], 427);
    EXPECT_EQ(lefts[4], 416); // 426 - 10, no redraw needed
    EXPECT_EQ(lefts[5], 396);
    EXPECT_EQ(services.clock.sleeps, std::vector<int>{300});
}

TEST(ChimeiScroll, SpeedZeroIsRaisedToOneWhenTheLoopStarts) {
    testing_support::TestServices services;
    ChimeiCtl_DX c;
    c.setSpeed(0);
    Driver drv{services.clock, c, 0, 1.0, {}};
    int16_t seen = -1;
    double pos = 0;
    drv.onTurn = [&](int t) {
        if (t == 1) seen = c.Speed();
        if (t == 201) {
            pos = c.scrollPosition();
            c.stopScrolling();
        }
    };
    drv.install();
    c.SetChimei(kNineCells);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(c.Speed(), 1);
    EXPECT_NEAR(pos, 432 - 200 * 0.005, 1e-9);
}

TEST(ChimeiScroll, EmptyTextBlanksWithoutStoppingAndTheNextNameThatFitsStopsIt) {
    testing_support::TestServices services;
    ChimeiCtl_DX c;
    c.setSpeed(400);
    Driver drv{services.clock, c, 0, 1.0, {}};
    bool blank = false, stillScrolling = false, moved = false;
    int leftAtBlank = 0;
    drv.onTurn = [&](int t) {
        if (t == 30) {
            ASSERT_GT(dotCount(c.visibleImage(), c.ForeColor()), 0);
            c.SetChimei(QString()); // returns at once
            blank = onlyColours(c.visibleImage(), {c.BackColor()});
            leftAtBlank = c.displayLeft();
        }
        if (t == 40) {
            stillScrolling = c.isScrolling();
            moved = c.displayLeft() < leftAtBlank;
            EXPECT_TRUE(onlyColours(c.visibleImage(), {c.BackColor()}));
            c.SetChimei(QStringLiteral("本町"));
        }
    };
    drv.install();
    c.SetChimei(kNineCells);
    EXPECT_TRUE(blank);
    EXPECT_TRUE(stillScrolling);
    EXPECT_TRUE(moved);
    EXPECT_EQ(drv.turn, 40); // stopped by 本町, not before
    EXPECT_FALSE(c.isScrolling());
    EXPECT_EQ(c.displayLeft(), 0);
    EXPECT_EQ(cellsWithDots(c.visibleImage(), c.ForeColor(), 135), (std::vector<int>{0, 2}));
}

TEST(ChimeiScroll, ALongNameShownWhileALineScrollsJoinsTheRunningLoop) {
    testing_support::TestServices services;
    ChimeiCtl_DX c;
    c.setSpeed(2000);
    c.setTsugiwaMode(2);
    Driver drv{services.clock, c, 0, 1.0, {}};
    bool returnedAtOnce = false;
    std::vector<int> lefts;
    drv.onTurn = [&](int t) {
        EXPECT_EQ(c.scrollDepth(), 1);
        if (t >= 10) lefts.push_back(c.displayLeft());
        if (t == 10) {
            ASSERT_LT(c.displayLeft(), 300);
            c.SetChimei(kLong);
            // No turn of any loop ran inside the call.
            returnedAtOnce = drv.turn == 10 && c.isScrolling();
            EXPECT_EQ(c.currentText(), kLong);
        }
        if (t == 13) c.stopScrolling();
    };
    drv.install();
    c.SetChimei(kNineCells);
    EXPECT_TRUE(returnedAtOnce);
    // The new line enters from the right edge with no pause first.
    ASSERT_EQ(lefts.size(), 4u);
    EXPECT_EQ(lefts[1], 432);
    EXPECT_EQ(lefts[2], 422);
    EXPECT_EQ(lefts[3], 402);
    EXPECT_TRUE(services.clock.sleeps.empty());
    // The new line, prefix and all, is what scrolled: 15 cells + 2 = 918 px.
    EXPECT_EQ(c.displayArea().width(), 918);
    EXPECT_EQ(dotCount(c.displayArea(), c.TsugiwaColor()) > 0, true);
}

TEST(ChimeiScroll, TenThousandLongNamesInARowNeverNestAScrollLoop) {
    testing_support::TestServices services;
    ChimeiCtl_DX c;
    c.setSpeed(300);
    const QStringList names = {kNineCells, kLong, QStringLiteral("中央図書館入口前停留所"),
                               QStringLiteral("県立美術館・博物館前")};
    constexpr int kNames = 10000;
    int handled = 0;
    int deepest = 0;
    bool pending = false, done = false;
    std::uintptr_t firstFrame = 0, lowestFrame = ~std::uintptr_t{0};
    // Each name arrives from an event handler running inside the loop's event
    // processing, as when the operator steps on while a long name scrolls: every
    // turn of the loop lets one more such handler run.
    std::function<void()> next = [&] {
        pending = false;
        int frameMarker = 0;
        const auto here = reinterpret_cast<std::uintptr_t>(&frameMarker);
        if (!firstFrame) firstFrame = here;
        lowestFrame = std::min(lowestFrame, here);
        deepest = std::max(deepest, c.scrollDepth());
        if (handled == kNames || deepest > 1) { // (nesting would grow the stack: end it early)
            done = true;
            c.SetChimei(QStringLiteral("本町")); // fits: ends the loop
            return;
        }
        c.SetChimei(names.at(handled % names.size()));
        ++handled;
    };
    Driver drv{services.clock, c, 0, 1.0, {}};
    drv.onTurn = [&](int) {
        if (pending || done) return;
        pending = true;
        QTimer::singleShot(0, next);
    };
    drv.install();
    c.SetChimei(kLong);

    EXPECT_EQ(handled, kNames);
    EXPECT_EQ(deepest, 1);
    // Every handler ran at the same depth of the call stack.
    EXPECT_LT(firstFrame - lowestFrame, 4096u);
    EXPECT_EQ(c.scrollDepth(), 0);
    EXPECT_EQ(c.displayLeft(), 0);
    EXPECT_EQ(c.currentText(), QStringLiteral("本町"));
    EXPECT_EQ(cellsWithDots(c.visibleImage(), c.ForeColor(), 135), (std::vector<int>{0, 2}));
    EXPECT_TRUE(services.clock.sleeps.empty()); // each new line enters without a pause
}

TEST(ChimeiScroll, ANameThatFitsShownWhileALongOneIsBeingDrawnStaysAtRest) {
    testing_support::TestServices services;
    ChimeiCtl_DX c;
    // A handler that runs in the long name's own event processing after it has
    // been drawn (before its scroll would start) shows a name that fits.
    std::function<void()> poll = [&] {
        if (c.currentText() == kLong && dotCount(c.displayArea(), c.ForeColor()) > 0)
            c.SetChimei(QStringLiteral("本町"));
        else
            QTimer::singleShot(0, poll);
    };
    QTimer::singleShot(0, poll);
    int turns = 0;
    c.setScrollIterationHook([&] {
        if (++turns == 5) c.stopScrolling(); // (only reached if the long name scrolled)
    });
    c.SetChimei(kLong);
    EXPECT_EQ(turns, 0);
    EXPECT_EQ(c.currentText(), QStringLiteral("本町"));
    EXPECT_EQ(c.displayLeft(), 0);
    EXPECT_EQ(cellsWithDots(c.visibleImage(), c.ForeColor(), 135), (std::vector<int>{0, 2}));
}

TEST(ChimeiScroll, StoppingLeavesTheLineAtRestAndSetChimeiReturns) {
    testing_support::TestServices services;
    ChimeiCtl_DX c;
    // Without the test hook: the loop waits on the event loop, and a handler
    // running there stops it.
    whenScrolling(&c, [&] { c.stopScrolling(); });
    c.SetChimei(kNineCells);
    EXPECT_FALSE(c.isScrolling());
    EXPECT_EQ(c.displayLeft(), 0);
    EXPECT_EQ(cellsWithDots(c.visibleImage(), c.ForeColor()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(ChimeiScroll, WaitingOnTheEventLoopALongNameJoinsTheRunningLoopToo) {
    testing_support::TestServices services;
    ChimeiCtl_DX c;
    int depthInside = -1;
    bool secondReturned = false;
    whenScrolling(&c, [&] {
        c.SetChimei(kLong); // returns at once
        secondReturned = true;
        depthInside = c.scrollDepth();
        QTimer::singleShot(0, &c, [&] { c.SetChimei(QStringLiteral("本町")); });
    });
    c.SetChimei(kNineCells);
    EXPECT_TRUE(secondReturned);
    EXPECT_EQ(depthInside, 1);
    EXPECT_EQ(c.scrollDepth(), 0);
    EXPECT_EQ(c.currentText(), QStringLiteral("本町"));
    EXPECT_EQ(cellsWithDots(c.visibleImage(), c.ForeColor(), 135), (std::vector<int>{0, 2}));
}

TEST(ChimeiScroll, TheLoopEndsWhenTheApplicationQuits) {
    testing_support::TestServices services;
    ChimeiCtl_DX c;
    bool returned = false;
    QTimer::singleShot(0, [&] {
        whenScrolling(&c, [] { QCoreApplication::quit(); });
        c.SetChimei(kNineCells);
        returned = true;
    });
    QApplication::exec();
    EXPECT_TRUE(returned);
    EXPECT_FALSE(c.isScrolling());
}

TEST(ChimeiScroll, DeletingTheElementWhileItScrollsEndsTheLoopSafely) {
    testing_support::TestServices services;
    for (bool withHook : {true, false}) {
        SCOPED_TRACE(withHook ? "driven by the hook" : "waiting on the event loop");
        QPointer<ChimeiCtl_DX> c = new ChimeiCtl_DX;
        if (withHook) c->setScrollIterationHook([&] { services.clock.mono += 1; });
        // A handler inside the loop's event processing destroys the element.
        whenScrolling(c, [&] { delete c.data(); });
        c->SetChimei(kLong);
        EXPECT_TRUE(c.isNull());
    }
}

TEST(ChimeiScroll, DrivenByTheSeamAHandlersStallIsNotCaughtUpAndAHeldLineMovesAtItsPace) {
    // A renderer drives the loop on a virtual clock: the hook moves the clock a
    // frame (16 ms) a turn. A handler run in the loop's events then holds the
    // program for 1.5 s (a synchronous chime): without ticks the line resumes
    // with its usual step; with advanceWhileHeld called every frame of the
    // chime it moves on at its pace meanwhile.
    for (bool ticked : {false, true}) {
        SCOPED_TRACE(ticked ? "ticked" : "held still");
        testing_support::TestServices services;
        ChimeiCtl_DX c;
        c.setSpeed(100); // half a pixel a millisecond: 8 px a frame
        std::vector<double> positions;
        int turn = 0;
        c.setScrollIterationHook([&] {
            positions.push_back(c.scrollPosition());
            services.clock.mono += 16;
            if (++turn == 10) {
                QTimer::singleShot(0, [&] {
                    for (int t = 0; t < 1500; t += 16) {
                        services.clock.mono += 16;
                        if (ticked) c.advanceWhileHeld();
                    }
                    positions.push_back(c.scrollPosition());
                });
            }
            if (turn == 14) c.stopScrolling();
        });
        c.SetChimei(kLong);
        ASSERT_GE(positions.size(), 13u);
        // positions[10] is the line when the chime ended; the turns after it
        // move it by a frame's step at most.
        const double held = positions[9] - positions[10];
        if (ticked) {
            EXPECT_NEAR(held, 0.5 * (1500 + 15), 8.0 + 1e-9); // its pace through the chime
        } else {
            EXPECT_DOUBLE_EQ(held, 0.0);
        }
        for (size_t i = 11; i < positions.size(); ++i)
            EXPECT_LE(positions[i - 1] - positions[i], 8.0 + 1e-9)
                << "turn " << i;                              // never the chime's 750 px
        EXPECT_GE(positions[10] - positions[12], 8.0 - 1e-9); // and it does go on
    }
}
