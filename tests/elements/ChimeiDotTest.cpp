// One character cell as dots, the prefix, and the element's properties.
#include "ChimeiTestHelpers.h"
#include "Fakes.h"
#include "platform/Fonts.h"

#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>

using elements::ChimeiCtl_DX;
using namespace chimei_test;

namespace {

const QString kGothic = platform::face::Gothic;

// The mask drops the alpha byte, so an opaque black pixel, 0xFF000000, counts as black.
bool isPureBlack(QRgb p) {
    return (p & 0xFFFFFF) == 0;
}

// Dots drawn in a given FontMode.
Grid gridInMode(int16_t fontMode, const QString& text) {
    // The mode is set in the setup step, before the text is drawn, since the setters themselves
    // draw nothing.
    return cellGrid(text, [&](ChimeiCtl_DX& c) { c.setFontMode(fontMode); });
}

// A cell is 18 dots of 3 px, 54 px wide, so cell 0 starts at x 0 and cell 1 at x 54. Reading in
// the prefix's own colour keeps the name's dots out of the grid.
Grid prefixGrid(const ChimeiCtl_DX& c, int cell) {
    return dotGrid(c.displayArea(), 54 * cell, 0, c.TsugiwaColor());
}

} // namespace

TEST(ChimeiDots, EveryPureBlackRasterPixelBecomesOneSquareDotOnAThreePixelPitch) {
    testing_support::TestServices services;
    ChimeiCtl_DX c;
    c.DrawDot54(60, 3, QStringLiteral("駅"));

    // The raster is drawn unsmoothed: nothing but paper and ink.
    const QImage& raster = c.glyphRaster();
    int black = 0;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 18; ++x) {
            const QRgb p = raster.pixel(x, y) & 0xFFFFFF;
            EXPECT_TRUE(p == 0 || p == 0xFFFFFF) << x << "," << y;
            black += isPureBlack(p);
        }
    // The comparisons below would also hold for an empty raster and an empty cell. This lower
    // bound makes sure that a glyph was really drawn.
    EXPECT_GT(black, 60);

    // The cell is read back at the same offset it was drawn at, 60 and 3, which also shows that
    // DrawDot54 takes its position in pixels and not in cells.
    const Grid g = dotGrid(c.displayArea(), 60, 3, c.ForeColor());
    for (int col = 0; col < 18; ++col)
        for (int row = 0; row < 18; ++row)
            EXPECT_EQ(g[col][row], isPureBlack(raster.pixel(col, row)));
    // Nothing else is lit: the gaps between dots and everything around the cell
    // stay in the background.
    EXPECT_EQ(pixelCount(c.displayArea(), c.ForeColor()), 4 * black);
    // Eighteen dots on a 3 px pitch, each 2 px wide, span 17 * 3 + 2 = 53 px. If clipping the box
    // to that square leaves it unchanged, no lit pixel lies outside the cell.
    EXPECT_EQ(boundingBox(c.displayArea(), c.ForeColor()) & QRect(60, 3, 53, 53),
              boundingBox(c.displayArea(), c.ForeColor()));
}

TEST(ChimeiDots, GlyphSitsAtTheRastersTopLeftAndItsNineteenthRowAndColumnAreCutOff) {
    testing_support::TestServices services;
    ChimeiCtl_DX c;
    // A box-drawing cross spans the whole 19 px em in both directions, so it
    // shows where the em box lies and where the raster ends.
    c.DrawDot54(0, 0, QStringLiteral("┼"));
    // The last dot starts at 17 * 3 = 51 and is 2 px wide, so the last lit pixel is 52 in both
    // directions.
    EXPECT_EQ(boundingBox(c.displayArea(), c.ForeColor()), QRect(QPoint(0, 0), QPoint(52, 52)));
    const Grid g = dotGrid(c.displayArea(), 0, 0, c.ForeColor());
    // Index 9 is the middle of the 19 px em, counted from 0, so row 9 holds the horizontal stroke
    // and column 9 the vertical one. All 18 dots of each must be lit.
    int across = 0, down = 0;
    for (int i = 0; i < 18; ++i) {
        across += g[i][9];
        down += g[9][i];
    }
    EXPECT_EQ(across, 18); // the stroke's 19th pixel gives no dot
    EXPECT_EQ(down, 18);
    // A second character beyond column 18 is not seen at all.
    ChimeiCtl_DX two;
    two.DrawDot54(0, 0, QStringLiteral("┼┼"));
    // The grid alone would miss dots drawn to the right of the cell, so the count over the whole
    // display area is compared as well.
    EXPECT_EQ(dotGrid(two.displayArea(), 0, 0, two.ForeColor()), g);
    EXPECT_EQ(dotCount(two.displayArea(), two.ForeColor()), litCount(g));
}

TEST(ChimeiDots, EmptyTextDrawsNothingAndTwoTextsInOneCellOverlay) {
    testing_support::TestServices services;
    ChimeiCtl_DX c;
    c.DrawDot54(0, 0, QStringLiteral("駅"));
    // The copy detaches this picture from the element's surface, so the later drawing cannot
    // change what it is compared with.
    const QImage before = c.displayArea().copy();
    c.DrawDot54(0, 0, QString());
    EXPECT_EQ(c.displayArea(), before);

    c.DrawDot54(0, 0, QStringLiteral("口"));
    const Grid both = dotGrid(c.displayArea(), 0, 0, c.ForeColor());
    // The references come from separate displays holding one character each. A dot must be lit
    // when either character has it, so drawing a cell adds dots and does not clear the ones
    // already there.
    const Grid eki = cellGrid(QStringLiteral("駅")), kuchi = cellGrid(QStringLiteral("口"));
    for (int col = 0; col < 18; ++col)
        for (int row = 0; row < 18; ++row)
            EXPECT_EQ(both[col][row], eki[col][row] || kuchi[col][row]);
}

TEST(ChimeiDots, LoneVerticalStrokesAndArrowsAreDrawnInTheirHorizontalForm) {
    testing_support::TestServices services;
    struct Case {
        QString vertical, horizontal;
    };
    const Case cases[] = {{QStringLiteral("丨"), QStringLiteral("ー")},
                          {QStringLiteral("｜"), QStringLiteral("－")},
                          {QStringLiteral("↓"), QStringLiteral("→")},
                          {QStringLiteral("↑"), QStringLiteral("←")}};
    for (const Case& k : cases) {
        const Grid drawn = cellGrid(k.vertical);
        // Two blank grids would be equal too, so the glyph must have dots before the comparison
        // means anything.
        EXPECT_GT(litCount(drawn), 0) << k.vertical.toStdString();
        EXPECT_EQ(drawn, cellGrid(k.horizontal)) << k.vertical.toStdString();

        // Not alone in its cell, the character keeps its vertical shape: doubled,
        // only the first of the two fits and it is taller than it is wide.
        ChimeiCtl_DX c;
        // The pair no longer matches the single-character case, so no substitution takes place.
        // The second character falls outside the raster, which leaves the shape of the first to be
        // measured.
        c.DrawDot54(0, 0, k.vertical + k.vertical);
        const QRect upright = boundingBox(c.displayArea(), c.ForeColor());
        ChimeiCtl_DX h;
        h.DrawDot54(0, 0, k.horizontal);
        const QRect across = boundingBox(h.displayArea(), h.ForeColor());
        EXPECT_GT(upright.height(), upright.width()) << k.vertical.toStdString();
        EXPECT_GT(across.width(), across.height()) << k.horizontal.toStdString();
    }
}

TEST(ChimeiDots, FontModeChoosesGothicOrMinchoByTheFirstCharactersCode) {
    testing_support::TestServices services;
    struct Case {
        int16_t mode;
        QString text;
        bool gothic;
    };
    // Mode 0 is Gothic throughout and mode 1 Mincho throughout. In mode 2 the kanji and the
    // half-width digits are Gothic and the hiragana Mincho, and mode 3 is the reverse. Mode 4
    // keeps Gothic for full-width letters and digits, so "９" is Gothic but "12" is Mincho. Values
    // outside 0 to 4, here -1 and 5, fall back to Gothic.
    const Case cases[] = {
        {0, QStringLiteral("駅"), true},    {1, QStringLiteral("駅"), false},
        {1, QStringLiteral("あ"), false},   {2, QStringLiteral("駅"), true},
        {2, QStringLiteral("あ"), false},   {2, QStringLiteral("12"), true},
        {3, QStringLiteral("駅"), false},   {3, QStringLiteral("あ"), true},
        {3, QStringLiteral("12"), false},   {4, QStringLiteral("Ａ"), true},
        {4, QStringLiteral("９"), true},    {4, QStringLiteral("駅"), false},
        {4, QStringLiteral("あ"), false},   {4, QStringLiteral("12"), false},
        {-1, QStringLiteral("あ"), true},   {5, QStringLiteral("あ"), true},
        {2, QStringLiteral("あ駅"), false}, // the first character decides
    };
    for (const Case& k : cases) {
        const Grid gothic = gridInMode(0, k.text), mincho = gridInMode(1, k.text);
        // If both typefaces gave the same dots, the check below would pass whichever one was
        // chosen, so such a text stops the test.
        ASSERT_NE(gothic, mincho) << k.text.toStdString();
        const Grid drawn = gridInMode(k.mode, k.text);
        EXPECT_EQ(drawn, k.gothic ? gothic : mincho) << "FontMode " << k.mode << " " << k.text.toStdString();
    }
}

TEST(ChimeiDots, FontBoldDrawsHeavierDotsAndSetsTheRastersBoldFlagAtOnce) {
    testing_support::TestServices services;
    ChimeiCtl_DX c;
    EXPECT_FALSE(c.rasterState().bold);
    c.setFontBold(true);
    EXPECT_TRUE(c.FontBold());
    // The flag must change with the setter itself: no text has been drawn yet at this point.
    EXPECT_TRUE(c.rasterState().bold);
    c.DrawDot54(0, 0, QStringLiteral("本"));
    const int bold = dotCount(c.displayArea(), c.ForeColor());
    // The bold count covers the whole display and the plain one a single cell. They are comparable
    // because only one cell has been drawn here.
    EXPECT_GT(bold, litCount(cellGrid(QStringLiteral("本"))));
    c.setFontBold(false);
    EXPECT_FALSE(c.rasterState().bold);
}

TEST(ChimeiDots, DefaultsAndSetters) {
    testing_support::TestServices services;
    ChimeiCtl_DX c;
    // The width is exactly eight cells: 8 * 54 = 432.
    EXPECT_EQ(c.size(), QSize(432, 56));
    EXPECT_EQ(c.BackColor(), 0x808080u);
    EXPECT_EQ(c.ForeColor(), 0x00BEFFu);
    EXPECT_EQ(c.Speed(), 5);
    EXPECT_EQ(c.ScrollStartWait(), 1500);
    EXPECT_EQ(c.Mode(), 0);
    EXPECT_EQ(c.Appearance(), 1);
    EXPECT_EQ(c.FontMode(), 0);
    EXPECT_FALSE(c.FontBold());
    EXPECT_EQ(c.TsugiwaMode(), 0);
    EXPECT_EQ(c.TsugiwaColor(), 0x79B9FFu);
    EXPECT_EQ(c.TsugiwaFontMode(), 0);
    EXPECT_FALSE(c.TsugiwaBold());
    EXPECT_EQ(c.rasterState().face, kGothic);
    EXPECT_TRUE(onlyColours(c.visibleImage(), {0x808080}));

    struct ModeCase {
        int16_t set, stored;
    };
    // Only 0, 1 and 2 are kept, and any other value tried is stored as 0 rather than clamped to
    // the nearest: 3 gives 0, not 2.
    for (ModeCase k : {ModeCase{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}, {200, 0}}) {
        c.setTsugiwaMode(k.set);
        EXPECT_EQ(c.TsugiwaMode(), k.stored) << k.set;
    }
    c.setSpeed(2000);
    c.setScrollStartWait(0);
    c.setMode(3);
    c.setAppearance(0);
    c.setFontMode(4);
    c.setTsugiwaColor(0x123456);
    c.setTsugiwaFontMode(7);
    c.setTsugiwaBold(true);
    EXPECT_EQ(c.Speed(), 2000);
    EXPECT_EQ(c.ScrollStartWait(), 0);
    EXPECT_EQ(c.Mode(), 3);
    EXPECT_EQ(c.Appearance(), 0);
    EXPECT_EQ(c.FontMode(), 4);
    EXPECT_EQ(c.TsugiwaColor(), 0x123456u);
    // Unlike TsugiwaMode, this property has no range check in its setter, so 7 is stored as it is.
    EXPECT_EQ(c.TsugiwaFontMode(), 7);
    EXPECT_TRUE(c.TsugiwaBold());
    // Setters draw nothing.
    EXPECT_TRUE(onlyColours(c.visibleImage(), {0x808080}));
}

TEST(ChimeiDots, BackColorErasesTheDisplayButForeColorLeavesDrawnDotsAlone) {
    testing_support::TestServices services;
    ChimeiCtl_DX c;
    c.SetChimei(QStringLiteral("本町"));
    const int dots = dotCount(c.displayArea(), 0x00BEFF);
    ASSERT_GT(dots, 0);

    c.setForeColor(0x0000FF);
    EXPECT_EQ(dotCount(c.displayArea(), 0x00BEFF), dots);
    EXPECT_EQ(dotCount(c.displayArea(), 0x0000FF), 0);
    // The new cell covers x 0 to 52, while the two cells of 本町 start at 135 and 243. Nothing
    // overlaps, so the old and the new colour can be counted separately.
    c.DrawDot54(0, 0, QStringLiteral("駅"));
    EXPECT_EQ(dotCount(c.displayArea(), 0x0000FF), litCount(cellGrid(QStringLiteral("駅"))));
    EXPECT_EQ(dotCount(c.displayArea(), 0x00BEFF), dots);

    c.setBackColor(0x404040);
    // Both colours of dots are gone, from the display area as well as from the visible frame. A
    // caller that changes the background has to draw the name again.
    EXPECT_TRUE(onlyColours(c.displayArea(), {0x404040}));
    EXPECT_TRUE(onlyColours(c.visibleImage(), {0x404040}));
}

TEST(ChimeiDots, LoadingStoresTheValuesWithoutTheSettersRules) {
    testing_support::TestServices services;
    ChimeiCtl_DX c;
    ChimeiCtl_DX::Stored s;
    s.BackColor = 0x404040;
    s.ForeColor = 0x80C0FF;
    s.Speed = 0;
    s.ScrollStartWait = 700;
    // This is the telling value: setTsugiwaMode would turn 5 into 0, while loading must keep it.
    s.Mode = 2;
    s.Appearance = 0;
    s.FontMode = 9;
    s.FontBold = true;
    s.TsugiwaMode = 5;
    s.TsugiwaColor = 0x010203;
    s.TsugiwaFontMode = -4;
    s.TsugiwaBold = true;
    c.loadStored(s);
    EXPECT_EQ(c.BackColor(), 0x404040u);
    EXPECT_EQ(c.ForeColor(), 0x80C0FFu);
    EXPECT_EQ(c.Speed(), 0);
    EXPECT_EQ(c.ScrollStartWait(), 700);
    EXPECT_EQ(c.Mode(), 2);
    EXPECT_EQ(c.Appearance(), 0);
    EXPECT_EQ(c.FontMode(), 9);
    EXPECT_TRUE(c.FontBold());
    EXPECT_EQ(c.TsugiwaMode(), 5);
    EXPECT_EQ(c.TsugiwaColor(), 0x010203u);
    EXPECT_EQ(c.TsugiwaFontMode(), -4);
    EXPECT_TRUE(c.TsugiwaBold());
    // The background of both surfaces is the loaded BackColor.
    EXPECT_TRUE(onlyColours(c.visibleImage(), {0x404040}));
    // Dots come in the loaded ForeColor, bold, and FontMode 9 draws Gothic.
    c.DrawDot54(0, 0, QStringLiteral("駅"));
    // The reference cell has the default FontMode 0, which is Gothic, and only bold switched on.
    // Equality therefore proves the colour, the weight and the fallback of mode 9 together.
    EXPECT_EQ(dotGrid(c.displayArea(), 0, 0, 0x80C0FF),
              cellGrid(QStringLiteral("駅"), [](ChimeiCtl_DX& r) { r.setFontBold(true); }));
}

TEST(ChimeiDots, TheDisplayAreaSitsOnePixelUpInTheFrame) {
    testing_support::TestServices services;
    ChimeiCtl_DX c;
    c.setBackColor(0x202020);
    c.DrawDot54(0, 0, QStringLiteral("■"));
    c.DrawDot54(54, 2, QStringLiteral("■"));
    const QImage shown = c.visibleImage();
    ASSERT_EQ(shown.size(), QSize(432, 56));
    // Frame row y shows row y + 1 of the display area: row 0 of the area is hidden, and its rows 1
    // to 55 fill frame rows 0 to 54.
    for (int y = 0; y < 55; ++y)
        EXPECT_EQ(shown.copy(0, y, 432, 1), c.displayArea().copy(0, y + 1, 432, 1)) << y;
    // Below the display area the frame's own background shows.
    EXPECT_TRUE(onlyColours(shown.copy(0, 55, 432, 1), {0x202020}));
}

TEST(ChimeiDots, DotsStayCrispSquaresOnADoubleDensityScreen) {
    testing_support::TestServices services;
    ChimeiCtl_DX c;
    // The prefix is switched on so that the picture holds all three colours that are checked
    // below.
    c.setTsugiwaMode(1);
    c.SetChimei(QStringLiteral("本町"));
    // The target is twice 432 x 56. With the pixel ratio at 2 the element still paints in logical
    // coordinates, and the scaling happens in the painter.
    QImage hi(864, 112, QImage::Format_RGB32);
    hi.setDevicePixelRatio(2.0);
    c.render(&hi);
    // Nothing in between the three colours, and each lit dot is 4 x 4 device
    // pixels at twice its logical position.
    EXPECT_TRUE(onlyColours(hi, {c.BackColor(), c.ForeColor(), c.TsugiwaColor()}));
    const QImage logical = c.visibleImage();
    for (int y = 0; y < 56; ++y)
        for (int x = 0; x < 432; ++x)
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    ASSERT_EQ(hi.pixel(2 * x + dx, 2 * y + dy), logical.pixel(x, y)) << x << "," << y;
}

TEST(ChimeiPrefix, TsugiwaFontModeChoosesTheTypefacesOfTsugiAndWa) {
    testing_support::TestServices services;
    // The prefix in one size has the same dots as the two characters drawn as cells.
    const Grid tsugiG = gridInMode(0, QStringLiteral("次")), tsugiM = gridInMode(1, QStringLiteral("次"));
    const Grid waG = gridInMode(0, QStringLiteral("は")), waM = gridInMode(1, QStringLiteral("は"));
    struct Case {
        int16_t mode;
        bool tsugiGothic, waGothic;
    };
    // The mode selects a pair of typefaces: 0 gives Gothic for both characters, 1 makes only は
    // Mincho, 2 makes both Mincho, and 3 makes only 次 Mincho.
    for (Case k : {Case{0, true, true}, {1, true, false}, {2, false, false}, {3, false, true}}) {
        ChimeiCtl_DX c;
        // Mode 2 draws は at full size. In mode 1 it is smaller, and its dots could not be compared
        // with a full cell.
        c.setTsugiwaMode(2);
        c.setTsugiwaFontMode(k.mode);
        c.DrawTsugiwa();
        EXPECT_EQ(prefixGrid(c, 0), k.tsugiGothic ? tsugiG : tsugiM) << k.mode;
        EXPECT_EQ(prefixGrid(c, 1), k.waGothic ? waG : waM) << k.mode;
        // The sum over the two cells equals the count over the whole display, so the prefix lights
        // nothing beyond its 108 px.
        EXPECT_EQ(dotCount(c.displayArea(), c.TsugiwaColor()),
                  litCount(prefixGrid(c, 0)) + litCount(prefixGrid(c, 1)));
        // The raster is left at 14 pt, top 0, bold off.
        EXPECT_DOUBLE_EQ(c.rasterState().points, 14.0);
        EXPECT_EQ(c.rasterState().textTop, 0);
        EXPECT_FALSE(c.rasterState().bold);
    }
}

TEST(ChimeiPrefix, AnyOtherTsugiwaFontModeKeepsTheTypefaceLastDrawnWith) {
    testing_support::TestServices services;
    const Grid tsugiG = gridInMode(0, QStringLiteral("次")), tsugiM = gridInMode(1, QStringLiteral("次"));
    ChimeiCtl_DX c;
    c.setTsugiwaMode(2);
    c.setTsugiwaFontMode(9);
    // Untouched, the raster is in its initial Gothic.
    c.DrawTsugiwa();
    EXPECT_EQ(prefixGrid(c, 0), tsugiG);
    // The previous name's last cell was Mincho: the prefix follows it.
    c.setFontMode(4);
    // FontMode 4 draws １ in Gothic but 番 and あ in Mincho, so the raster is left in Mincho after
    // the last cell.
    c.SetChimei(QStringLiteral("１番あ"));
    c.SetChimei(QStringLiteral("本町"));
    EXPECT_EQ(prefixGrid(c, 0), tsugiM);
    c.setFontMode(0);
    // Two names are needed again: the cells of the first switch the raster back to Gothic, and the
    // prefix that is checked belongs to the second.
    c.SetChimei(QStringLiteral("駅"));
    c.SetChimei(QStringLiteral("本町"));
    EXPECT_EQ(prefixGrid(c, 0), tsugiG);
}

TEST(ChimeiPrefix, ModeOneHasASmallerWaSittingLowerThanModeTwo) {
    testing_support::TestServices services;
    auto waBox = [](int16_t mode) {
        ChimeiCtl_DX c;
        c.setTsugiwaMode(mode);
        c.DrawTsugiwa();
        // The search is limited to the second cell, x 54 to 107, so that 次 does not enlarge the
        // box.
        return boundingBox(c.displayArea(), c.TsugiwaColor(), QRect(54, 0, 54, 56));
    };
    const QRect small = waBox(1), full = waBox(2);
    EXPECT_LT(small.width(), full.width());
    EXPECT_LT(small.height(), full.height());
    EXPECT_GT(small.top(), full.top());
    // 次 is the same in both.
    ChimeiCtl_DX a, b;
    a.setTsugiwaMode(1);
    b.setTsugiwaMode(2);
    a.DrawTsugiwa();
    b.DrawTsugiwa();
    EXPECT_EQ(prefixGrid(a, 0), prefixGrid(b, 0));
}

TEST(ChimeiPrefix, TsugiwaBoldAndFontBoldAreIndependent) {
    testing_support::TestServices services;
    ChimeiCtl_DX c;
    c.setTsugiwaMode(2);
    c.setTsugiwaBold(false);
    c.setFontBold(true);
    c.SetChimei(QStringLiteral("本町"));
    ChimeiCtl_DX plain;
    // The reference draws the prefix alone, with no name and FontBold left off, so a match shows
    // that the name's bold setting does not reach the prefix.
    plain.setTsugiwaMode(2);
    plain.DrawTsugiwa();
    EXPECT_EQ(prefixGrid(c, 0), prefixGrid(plain, 0));
    EXPECT_EQ(prefixGrid(c, 1), prefixGrid(plain, 1));
    // The name is bold: its cells match bold references and not plain ones.
    const auto bold = [](ChimeiCtl_DX& r) { r.setFontBold(true); };
    // Behind the prefix the first cell of a two-cell name starts at x 188.
    EXPECT_EQ(dotGrid(c.displayArea(), 188, 0, c.ForeColor()), cellGrid(QStringLiteral("本"), bold));
    // Without this line the check above would also pass if bold and plain gave the same dots.
    EXPECT_NE(dotGrid(c.displayArea(), 188, 0, c.ForeColor()), cellGrid(QStringLiteral("本")));

    // And the other way round.
    ChimeiCtl_DX d;
    d.setTsugiwaMode(2);
    d.setTsugiwaBold(true);
    d.SetChimei(QStringLiteral("本町"));
    EXPECT_GT(litCount(prefixGrid(d, 0)), litCount(prefixGrid(plain, 0)));
    EXPECT_EQ(dotGrid(d.displayArea(), 188, 0, d.ForeColor()), cellGrid(QStringLiteral("本")));
}

TEST(ChimeiDots, ANameHandedOverDuringTheFirstYieldIsTheOneThatStays) {
    elements::ChimeiCtl_DX c;
    // The second name arrives while the first call processes pending events.
    QTimer::singleShot(0, &c, [&c] { c.SetChimei(QStringLiteral("西")); });
    c.SetChimei(QStringLiteral("東"));
    EXPECT_EQ(c.currentText(), QStringLiteral("西"));
    elements::ChimeiCtl_DX direct;
    direct.SetChimei(QStringLiteral("西"));
    // The whole surface is compared with a display that was only ever given the second name, so no
    // dot of 東 may remain beneath it.
    EXPECT_EQ(c.displayArea(), direct.displayArea());
}
