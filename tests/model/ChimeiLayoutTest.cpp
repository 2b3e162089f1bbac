// The name display's layout rule without the display: which names scroll and
// how a straddling character counts, as the route-data tool asks it.
#include "model/ChimeiLayout.h"

#include <gtest/gtest.h>

using model::chimei::layoutLine;
using model::chimei::placeName;

namespace {

TEST(ChimeiLayoutRule, ANameScrollsOnceItOutgrowsTheEightCells) {
    struct Case {
        int bytes;
        bool prefix;
        bool scrolls;
        int areaWidth;
    };
    // Bare, the frame holds 8 cells; behind 「次は」, which takes two, 6 do, and
    // the 7th cell already scrolls.
    const Case cases[] = {
        {16, false, false, 432}, {17, false, false, 432}, {18, false, true, 486},
        {12, true, false, 432},  {14, true, true, 486},   {20, true, true, 648},
    };
    for (const Case& c : cases) {
        const auto l = layoutLine(c.bytes, c.prefix);
        EXPECT_EQ(l.scrolls, c.scrolls) << c.bytes << (c.prefix ? " behind the prefix" : " bare");
        EXPECT_EQ(l.areaWidth, c.areaWidth) << c.bytes << (c.prefix ? " behind the prefix" : " bare");
    }
}

TEST(ChimeiLayoutRule, ALastCharacterStraddlingTwoCellsCountsTheSecondCellWhole) {
    // 「4丁」: the kanji starts at byte 1 and ends the name in the second cell.
    EXPECT_EQ(placeName(QStringLiteral("4丁")).byteLength, 4);
    EXPECT_EQ(placeName(QStringLiteral("丁目")).byteLength, 4);
    EXPECT_EQ(placeName(QString()).texts.size(), 0u);
}

} // namespace
