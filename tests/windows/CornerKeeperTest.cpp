#include "windows/CornerKeeper.h"

#include <gtest/gtest.h>

using windows::CornerKeeper;

namespace {
const QPoint corner(927, 850);
}

TEST(CornerKeeper, AFrameArrivingKeepsTheCornerToBePlacedAgain) {
    CornerKeeper k;
    EXPECT_TRUE(k.placed(corner, false));
    // The window manager reparents the window and reports where it now is.
    k.moved(QPoint(927, 826), true, true);
    EXPECT_TRUE(k.pending());
    // Placed again with the frame known: done.
    EXPECT_FALSE(k.placed(QPoint(921, 826), true));
    EXPECT_FALSE(k.pending());
}

TEST(CornerKeeper, APositionSomeoneElseChoseStays) {
    struct Case {
        const char* who;
        QPoint to;
        bool bySystem, frameKnown;
    } cases[] = {
        // The settings restore a saved position once the frame is known.
        {"restored after the frame arrived", QPoint(300, 200), false, true},
        {"restored before the frame arrived", QPoint(300, 200), false, false},
        // A move the window system reports before any frame is someone's drag.
        {"moved by the system without a frame", QPoint(40, 40), true, false},
    };
    for (const Case& c : cases) {
        CornerKeeper k;
        k.placed(corner, false);
        k.moved(QPoint(927, 826), true, true); // the frame arrives first
        k.moved(c.to, c.bySystem, c.frameKnown);
        EXPECT_FALSE(k.pending()) << c.who;
    }
}

TEST(CornerKeeper, GivesUpAfterItsRetries) {
    CornerKeeper k;
    int retries = 0;
    while (k.placed(corner, false))
        ++retries;
    EXPECT_EQ(retries, CornerKeeper::MaxRetries);
    EXPECT_FALSE(k.pending());
}
