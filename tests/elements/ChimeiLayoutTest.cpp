// Laying a stop name out in cells: where each cell lands, how wide the display
// area grows, and which lines scroll.
#include "ChimeiTestHelpers.h"
#include "Fakes.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>

using elements::ChimeiCtl_DX;
using namespace chimei_test;

namespace {

struct Shown {
    QImage area;
    int left = 0;
    bool scrolled = false;
};

// Shows text and captures the display as it stands when the line is drawn; a
// line that scrolls is caught at the loop's first turn and stopped there.
Shown show(ChimeiCtl_DX& c, const QString& text) {
    Shown s;
    bool caught = false;
    c.setScrollIterationHook([&] {
        if (caught) return;
        caught = true;
        s.scrolled = true;
        s.area = c.displayArea().copy();
        s.left = c.displayLeft();
        c.stopScrolling();
    });
    c.SetChimei(text);
    c.setScrollIterationHook({});
    if (!caught) {
        s.area = c.displayArea().copy();
        s.left = c.displayLeft();
    }
    return s;
}

// Checks that each cell text's dots lie at its x and that nothing else is lit in
// the name's colour. Cells that share an x (pitch 0) overlay.
void expectCells(const QImage& area, uint32_t fore, const QStringList& cells, const std::vector<int>& xs,
                 const std::function<void(ChimeiCtl_DX&)>& setup = {}) {
    ASSERT_EQ(cells.size(), static_cast<qsizetype>(xs.size()));
    std::map<int, Grid> expected;
    for (qsizetype k = 0; k < cells.size(); ++k) {
        const Grid g = cellGrid(cells.at(k), setup);
        Grid& at = expected[xs[static_cast<size_t>(k)]];
        for (int c = 0; c < 18; ++c)
            for (int r = 0; r < 18; ++r)
                at[c][r] = at[c][r] || g[c][r];
    }
    int total = 0;
    for (const auto& [x, g] : expected) {
        EXPECT_EQ(dotGrid(area, x, 0, fore), g) << "cell at x " << x;
        total += litCount(g);
    }
    EXPECT_EQ(dotCount(area, fore), total);
}

QStringList chars(const QString& s) {
    QStringList out;
    for (QChar ch : s)
        out << QString(ch);
    return out;
}

std::vector<int> steps(int x0, int pitch, int n) {
    std::vector<int> xs;
    for (int k = 0; k < n; ++k)
        xs.push_back(x0 + k * pitch);
    return xs;
}

} // namespace

TEST(ChimeiLayout, NamesArePlacedByTheirCellCountAndThePrefix) {
    testing_support::TestServices services;
    struct Case {
        QString text;
        int16_t tsugiwaMode;
        std::vector<int> xs;
        int areaWidth;
        bool scrolls;
        int startLeft;
    };
    const Case cases[] = {
        // The reset's banner, spread over the display.
        {QStringLiteral("系統選別中"), 0, {27, 108, 189, 270, 351}, 432, false, 0},
        {QStringLiteral("駅"), 0, {188}, 432, false, 0},
        {QStringLiteral("駅"), 1, {242}, 432, false, 0},
        {QStringLiteral("本町"), 0, {135, 243}, 432, false, 0},
        {QStringLiteral("本町"), 2, {188, 296}, 432, false, 0},
        {QStringLiteral("中央町"), 0, {81, 189, 297}, 432, false, 0},
        {QStringLiteral("中央町"), 2, {162, 243, 324}, 432, false, 0},
        {QStringLiteral("市役所前"), 0, steps(67, 81, 4), 432, false, 0},
        {QStringLiteral("市役所前"), 1, steps(135, 72, 4), 432, false, 0},
        {QStringLiteral("中央図書館"), 2, steps(135, 54, 5), 432, false, 0},
        {QStringLiteral("市民会館通"), 0, steps(27, 81, 5), 432, false, 0},
        {QStringLiteral("総合運動公園"), 0, steps(21, 66, 6), 432, false, 0},
        {QStringLiteral("総合運動公園"), 2, steps(108, 54, 6), 432, false, 0},
        // 7 cells fit bare; behind the prefix they make 9 and scroll.
        {QStringLiteral("市立総合病院前"), 0, steps(18, 57, 7), 432, false, 0},
        {QStringLiteral("市立総合病院前"), 2, steps(108, 54, 7), 486, true, 0},
        // 8 cells fill the display exactly; with the prefix they are 10 and scroll.
        {QStringLiteral("中央図書館入口前"), 0, steps(0, 54, 8), 432, false, 0},
        {QStringLiteral("中央図書館入口前"), 1, steps(108, 54, 8), 540, true, 0},
        // 9 cells start just beyond the right edge.
        {QStringLiteral("市立総合病院前駅東"), 0, steps(0, 54, 9), 486, true, 432},
        {QStringLiteral("市立総合病院前駅東"), 2, steps(108, 54, 9), 594, true, 432},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text.toStdString() + " mode " + std::to_string(k.tsugiwaMode));
        ChimeiCtl_DX c;
        c.setTsugiwaMode(k.tsugiwaMode);
        const Shown s = show(c, k.text);
        EXPECT_EQ(s.area.width(), k.areaWidth);
        EXPECT_EQ(s.scrolled, k.scrolls);
        EXPECT_EQ(s.left, k.startLeft);
        expectCells(s.area, c.ForeColor(), chars(k.text), k.xs);
        // The prefix takes exactly the first two cells, in its own colour.
        const int prefixDots = dotCount(s.area, c.TsugiwaColor());
        if (k.tsugiwaMode == 0) {
            EXPECT_EQ(prefixDots, 0);
        } else {
            EXPECT_GT(prefixDots, 0);
            EXPECT_EQ(pixelCount(s.area, c.TsugiwaColor(), QRect(0, 0, 108, 56)), 4 * prefixDots);
        }
        // Once stopped (or at rest) the line sits at the left edge.
        EXPECT_EQ(c.displayLeft(), 0);
        EXPECT_FALSE(c.isScrolling());
    }
}

TEST(ChimeiLayout, TwoCellNameBehindThePrefix) {
    testing_support::TestServices services;
    ChimeiCtl_DX c;
    c.setTsugiwaMode(1);
    c.SetChimei(QStringLiteral("本町"));
    const QImage shown = c.visibleImage();
    // Prefix in 0-107, the name's cells at 188 and 296, nothing else.
    const QRect prefix = boundingBox(c.displayArea(), c.TsugiwaColor());
    EXPECT_GE(prefix.left(), 0);
    EXPECT_LE(prefix.right(), 107);
    EXPECT_EQ(cellsWithDots(c.displayArea(), c.TsugiwaColor()), (std::vector<int>{0, 1}));
    expectCells(c.displayArea(), c.ForeColor(), {QStringLiteral("本"), QStringLiteral("町")}, {188, 296});
    EXPECT_EQ(dotCount(shown, c.ForeColor()), dotCount(c.displayArea(), c.ForeColor()));
}

TEST(ChimeiLayout, AnOddByteLengthGivesTheLastByteACellOfItsOwn) {
    testing_support::TestServices services;
    struct Case {
        QString text;
        int16_t tsugiwaMode;
        QStringList cells;
        std::vector<int> xs;
    };
    const Case cases[] = {
        // One full cell: pitch 0, so the half-width digit lands on the first cell.
        {QStringLiteral("駅1"), 0, {QStringLiteral("駅"), QStringLiteral("1")}, {188, 188}},
        {QStringLiteral("本町1"),
         0,
         {QStringLiteral("本"), QStringLiteral("町"), QStringLiteral("1")},
         {135, 243, 351}},
        // A lone half-width character is placed like one full cell.
        {QStringLiteral("A"), 0, {QStringLiteral("A")}, {188}},
        {QStringLiteral("A"), 2, {QStringLiteral("A")}, {242}},
        {QStringLiteral("AB"), 0, {QStringLiteral("AB")}, {188}},
        // Two half-width characters share a cell.
        {QStringLiteral("12番線"),
         0,
         {QStringLiteral("12"), QStringLiteral("番"), QStringLiteral("線")},
         {81, 189, 297}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text.toStdString());
        ChimeiCtl_DX c;
        c.setTsugiwaMode(k.tsugiwaMode);
        c.SetChimei(k.text);
        expectCells(c.displayArea(), c.ForeColor(), k.cells, k.xs);
    }

    // Where the odd byte's cell lies beyond the display area it is not seen.
    ChimeiCtl_DX c;
    c.SetChimei(QStringLiteral("系統選別中1")); // 11 bytes: the 1 would go at 27 + 5 * 81 = 432
    expectCells(c.displayArea(), c.ForeColor(), chars(QStringLiteral("系統選別中")),
                {27, 108, 189, 270, 351});
}

TEST(ChimeiLayout, EmptyTextBlanksTheDisplay) {
    testing_support::TestServices services;
    ChimeiCtl_DX c;
    c.setTsugiwaMode(2);
    c.SetChimei(QStringLiteral("本町"));
    ASSERT_GT(dotCount(c.visibleImage(), c.ForeColor()), 0);
    c.SetChimei(QString());
    EXPECT_TRUE(onlyColours(c.visibleImage(), {c.BackColor()}));
    EXPECT_EQ(c.currentText(), QString());
    c.SetChimei(QStringLiteral("駅"));
    EXPECT_EQ(c.currentText(), QStringLiteral("駅"));
    expectCells(c.displayArea(), c.ForeColor(), {QStringLiteral("駅")}, {242});
}
