/*
 * Checks the Codabar encoder through the list of element widths it returns. Bars and spaces
 * alternate, seven to a character, with one narrow gap between characters. The list is decoded
 * back to text, its layout is examined element by element, and its sum is compared with the
 * separately asked width.
 */
#include "preview/Codabar.h"
#include "PreviewTestHelpers.h"

#include <numeric>

using namespace preview;

TEST(Codabar, EveryCharacterReadsBack) {
    const QString data = QStringLiteral("0123456789-$:/.+");
    for (const char* ends : {"AB", "CD", "DA", "BC"}) {
        const QChar start = QLatin1Char(ends[0]), stop = QLatin1Char(ends[1]);
        const std::vector<int> e = codabar::elements(start, data, stop, 2, 5);
        EXPECT_EQ(preview_test::decodeCodabar(e), start + data + stop) << ends;
    }
}

TEST(Codabar, WidthsAreNarrowOrWideWithNarrowGaps) {
    const std::vector<int> e =
        codabar::elements(QLatin1Char('A'), QStringLiteral("1:"), QLatin1Char('B'), 2, 5);
    // Four characters of seven elements and three gaps between them make 31. A character thus
    // starts at every eighth element, and the gaps lie at 7, 15 and 23.
    ASSERT_EQ(e.size(), 4u * 7 + 3);
    for (int w : e)
        EXPECT_TRUE(w == 2 || w == 5) << w;
    for (size_t gap = 7; gap < e.size(); gap += 8)
        EXPECT_EQ(e[gap], 2) << gap;
    // Digits carry two wide elements, the other characters three.
    auto wides = [&](size_t c) { return std::count(e.begin() + c * 8, e.begin() + c * 8 + 7, 5); };
    EXPECT_EQ(wides(0), 3); // A
    EXPECT_EQ(wides(1), 2); // 1
    EXPECT_EQ(wides(2), 3); // :
    EXPECT_EQ(wides(3), 3); // B
    // With widths 2 and 5 a character with three wide elements takes 23 and a digit 20, so the sum
    // is 23 + 20 + 23 + 23 and 6 for the gaps, 95.
    EXPECT_EQ(codabar::width(QLatin1Char('A'), QStringLiteral("1:"), QLatin1Char('B'), 2, 5),
              std::accumulate(e.begin(), e.end(), 0));
}

TEST(Codabar, WideFromTheRatio) {
    // 1 times 2.5 is not a whole number and is rounded up to 3.
    EXPECT_EQ(codabar::wideFor(1, 2.5), 3);
    EXPECT_EQ(codabar::wideFor(2, 2.5), 5);
    EXPECT_EQ(codabar::wideFor(3, 2.0), 6);
    EXPECT_EQ(codabar::wideFor(2, 3.0), 6);
}

// Start and stop letters are valid only at the ends, so 1B2 is refused as data and the digit 1 as
// a stop. The width must then be 0, in step with the empty list.
TEST(Codabar, WhatCannotBeEncodedGivesNoBars) {
    const struct {
        QChar start;
        const char* data;
        QChar stop;
    } cases[] = {
        {QLatin1Char('A'), "12X", QLatin1Char('B')}, {QLatin1Char('A'), "1B2", QLatin1Char('B')},
        {QLatin1Char('E'), "12", QLatin1Char('B')},  {QLatin1Char('A'), "12", QLatin1Char('1')},
        {QLatin1Char('A'), "1 2", QLatin1Char('B')},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(codabar::elements(c.start, QString::fromUtf8(c.data), c.stop, 1, 3).empty()) << c.data;
        EXPECT_EQ(codabar::width(c.start, QString::fromUtf8(c.data), c.stop, 1, 3), 0) << c.data;
    }
}
