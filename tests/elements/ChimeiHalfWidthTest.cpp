// Names that mix half-width and full-width characters: a full-width character
// after an odd number of half-width ones straddles two cells, and every glyph
// must still show whole, as the same glyph drawn alone shows it.
#include "ChimeiTestHelpers.h"
#include "Fakes.h"

#include <QPair>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

using elements::ChimeiCtl_DX;
using namespace chimei_test;

namespace {

struct Placed {
    QString glyph;
    int x;
};

// The display area as SetChimei leaves it; a line that scrolls is caught at the
// loop's first turn.
QImage shownArea(ChimeiCtl_DX& c, const QString& text) {
    QImage area;
    c.setScrollIterationHook([&] {
        if (area.isNull()) area = c.displayArea().copy();
        c.stopScrolling();
    });
    c.SetChimei(text);
    c.setScrollIterationHook({});
    return area.isNull() ? c.displayArea().copy() : area;
}

// Every dot of each glyph (drawn alone on a fresh display) is lit at its place,
// and no dot in the name's colour is lit that none of the glyphs has.
void expectWholeGlyphs(const QImage& area, uint32_t fore, const std::vector<Placed>& glyphs) {
    QSet<QPair<int, int>> dots; // top-left pixels of the dots the glyphs light
    for (const Placed& p : glyphs) {
        SCOPED_TRACE(p.glyph.toStdString() + " at x " + std::to_string(p.x));
        const Grid alone = cellGrid(p.glyph);
        ASSERT_GT(litCount(alone), 0);
        const Grid shown = dotGrid(area, p.x, 0, fore);
        for (int c = 0; c < 18; ++c)
            for (int r = 0; r < 18; ++r)
                if (alone[c][r]) {
                    EXPECT_TRUE(shown[c][r]) << "dot " << c << "," << r << " missing";
                    dots.insert({p.x + 3 * c, 3 * r});
                }
    }
    // Nothing else is lit: every lit pixel belongs to one of those dots.
    EXPECT_EQ(pixelCount(area, fore), 4 * dots.size());
}

} // namespace

TEST(ChimeiHalfWidth, EveryGlyphOfAMixedNameShowsWholeAtItsBytePosition) {
    testing_support::TestServices services;
    struct Case {
        QString text;
        int16_t tsugiwaMode;
        std::vector<Placed> glyphs;
        int areaWidth;
    };
    // 「白鳥台4丁目」 is 11 bytes; its last byte, the second half of 目, counts as
    // a sixth cell. 丁 and 目 start half a cell (27 px) into their cells.
    const Case cases[] = {
        {QStringLiteral("白鳥台4丁目"),
         0,
         {{QStringLiteral("白"), 21},
          {QStringLiteral("鳥"), 87},
          {QStringLiteral("台"), 153},
          {QStringLiteral("4"), 219},
          {QStringLiteral("丁"), 246},
          {QStringLiteral("目"), 312}},
         432},
        {QStringLiteral("白鳥台4丁目"),
         2,
         {{QStringLiteral("白"), 108},
          {QStringLiteral("鳥"), 162},
          {QStringLiteral("台"), 216},
          {QStringLiteral("4"), 270},
          {QStringLiteral("丁"), 297},
          {QStringLiteral("目"), 351}},
         432},
        {QStringLiteral("市役所前,本庁舎"),
         0,
         {{QStringLiteral("市"), 0},
          {QStringLiteral("役"), 54},
          {QStringLiteral("所"), 108},
          {QStringLiteral("前"), 162},
          {QStringLiteral(","), 216},
          {QStringLiteral("本"), 243},
          {QStringLiteral("庁"), 297},
          {QStringLiteral("舎"), 351}},
         432},
        // Behind the prefix the line scrolls: 16 bytes and the prefix's four.
        {QStringLiteral("市役所前,本庁舎"),
         1,
         {{QStringLiteral("市"), 108},
          {QStringLiteral("役"), 162},
          {QStringLiteral("所"), 216},
          {QStringLiteral("前"), 270},
          {QStringLiteral(","), 324},
          {QStringLiteral("本"), 351},
          {QStringLiteral("庁"), 405},
          {QStringLiteral("舎"), 459}},
         540},
        // Two half-width characters in one cell are one cell text as before; a
        // half-width character after a straddling one sits at its byte position.
        {QStringLiteral("12番4丁A"),
         0,
         {{QStringLiteral("12"), 67},
          {QStringLiteral("番"), 148},
          {QStringLiteral("4"), 229},
          {QStringLiteral("丁"), 256},
          {QStringLiteral("A"), 337}},
         432},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text.toStdString() + " mode " + std::to_string(k.tsugiwaMode));
        ChimeiCtl_DX c;
        c.setTsugiwaMode(k.tsugiwaMode);
        const QImage area = shownArea(c, k.text);
        EXPECT_EQ(area.width(), k.areaWidth);
        expectWholeGlyphs(area, c.ForeColor(), k.glyphs);
        if (k.tsugiwaMode != 0) {
            // The prefix keeps its two cells, and nothing of the name lies there.
            EXPECT_EQ(cellsWithDots(area, c.TsugiwaColor()), (std::vector<int>{0, 1}));
            EXPECT_EQ(pixelCount(area, c.ForeColor(), QRect(0, 0, 108, 56)), 0);
        }
    }
}

TEST(ChimeiHalfWidth, AMixedNameScrollsWithItsGlyphsWhole) {
    testing_support::TestServices services;
    ChimeiCtl_DX c;
    c.setTsugiwaMode(2);
    c.setSpeed(200); // 2 px a round
    const QString name = QStringLiteral("市役所前,本庁舎");
    int turns = 0;
    QImage visible, area;
    int left = 0;
    c.setScrollIterationHook([&] {
        services.clock.mono += 1.0;
        // 舎 (at 459 in the strip) well inside the frame.
        if (++turns == 300) {
            visible = c.visibleImage();
            area = c.displayArea().copy();
            left = c.displayLeft();
            c.stopScrolling();
        }
    });
    c.SetChimei(name);
    ASSERT_FALSE(visible.isNull());
    EXPECT_LT(left, 0);
    // The frame shows the strip from its left edge (one pixel up), and only
    // the background after the strip's end.
    const int covered = std::min(432, area.width() + left);
    EXPECT_EQ(visible.copy(0, 0, covered, 55), area.copy(-left, 1, covered, 55));
    EXPECT_TRUE(onlyColours(visible.copy(covered, 0, 432 - covered, 56), {c.BackColor()}));
    expectWholeGlyphs(area, c.ForeColor(),
                      {{QStringLiteral("市"), 108},
                       {QStringLiteral("役"), 162},
                       {QStringLiteral("所"), 216},
                       {QStringLiteral("前"), 270},
                       {QStringLiteral(","), 324},
                       {QStringLiteral("本"), 351},
                       {QStringLiteral("庁"), 405},
                       {QStringLiteral("舎"), 459}});
}
