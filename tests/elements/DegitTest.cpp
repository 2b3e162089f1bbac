// The digit element as a user sees it: which segments of which positions are
// lit, unlit or absent in its persistent image, and how its properties and
// methods behave.
#include "elements/M_Degit.h"

#include "platform/Colors.h"
#include "platform/ResLib.h"

#include "Fakes.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using elements::DegitValue;
using elements::M_Degit;
using elements::RenderingVariant;
using elements::SevenSegmentPainter;

namespace {

// Colours carry blue in the high byte and red in the low one, so kLit 0x72D2F8 is red F8, green
// D2, blue 72. platform::toRgb turns them into the order of QRgb before they are compared with
// pixels.
constexpr uint32_t kBack = 0x808080, kUnlit = 0x969696, kLit = 0x72D2F8;

// The conventional seven-segment forms, segments a-g, as the display must
// show them.
const std::map<QString, QChar>& formsToChars() {
    static const std::map<QString, QChar> m = {
        {"abcdef", '0'}, {"bc", '1'},     {"abdeg", '2'}, {"abcdg", '3'},   {"bcfg", '4'},
        {"acdfg", '5'},  {"acdefg", '6'}, {"abc", '7'},   {"abcdefg", '8'}, {"abcdfg", '9'},
        {"g", '-'},      {"d", '_'},      {"", ' '},
    };
    return m;
}

// Reads every position of the element back from its image: each of the seven
// segments must be either lit or unlit (the unlit "8" is always there); the
// lit ones are decoded into a character, '?' for a form that is no character
// and '#' for a segment in neither colour.
QString readDisplay(const M_Degit& d, int positions = -1) {
    const QImage& img = d.surface();
    const SevenSegmentPainter& sp = d.segmentPainter();
    if (positions < 0) positions = d.Keta();
    // The colours come from the element, not from the constants, so the reading still works after
    // a test has changed them. Lit is compared first, so if both colours were equal every segment
    // would count as lit.
    const QRgb lit = platform::toRgb(d.DegitForeColor()), unlit = platform::toRgb(d.BaseForeColor());
    QString out;
    for (int p = 0; p < positions; ++p) {
        QString form;
        bool broken = false;
        for (int s = 0; s < SevenSegmentPainter::SegmentCount; ++s) {
            // Forcing the alpha byte to FF keeps the comparison to the red, green and blue parts
            // of the pixel.
            const QRgb c = img.pixel(sp.samplePoint(p, s)) | 0xFF000000u;
            if (c == lit)
                form += QChar('a' + s);
            else if (c != unlit)
                broken = true;
        }
        // One segment in a foreign colour spoils the whole position. It yields a single '#', so
        // the result keeps one character per position.
        if (broken) {
            out += '#';
            continue;
        }
        auto it = formsToChars().find(form);
        out += it == formsToChars().end() ? QChar('?') : it->second;
    }
    return out;
}

// Builds the element through its setters, so out-of-range arguments follow the setters' rules.
// Keta is set before a test sets Shift or FillZero, whose upper limits depend on it. The default
// style 1 is the italic look.
std::unique_ptr<M_Degit> makeCell(int keta = 4, int size = 0, int style = 1) {
    auto d = std::make_unique<M_Degit>();
    d->setKeta(static_cast<int16_t>(keta));
    d->setDegitSize(static_cast<int16_t>(size));
    d->setDegitStyle(static_cast<int16_t>(style));
    return d;
}

class DegitTest : public ::testing::Test {
  protected:
    // The test framework builds a new fixture for each test, so dialog answers queued and calls
    // counted in one test do not reach the next.
    testing_support::TestServices services;
};

// ---------------------------------------------------------------- what shows

struct ShowCase {
    const char* name;
    // The values go through the setters, so they have to lie within the setters' ranges for the
    // case to test what it says: Shift up to Keta - 1, FillZero up to Keta, ZeroMode up to 3.
    int keta, zeroMode, fillZero, shift;
    DegitValue value;
    // One character per position in the alphabet of readDisplay, blanks included, so its length
    // equals keta.
    const char* shown;
};

class DegitShows : public DegitTest, public ::testing::WithParamInterface<ShowCase> {};

// The steps apply in the order of the test's name, then the rightmost Keta characters are drawn.
// Empty text with mode 1 and FillZero 3 becomes 0, then "000", and shows " 000". With Shift 3,
// 1234 becomes "1234" and three blanks, of which the last four are "4   ".
TEST_P(DegitShows, ValueAfterZeroRuleFillAndShift) {
    const ShowCase& c = GetParam();
    auto d = makeCell(c.keta);
    d->setZeroMode(static_cast<int16_t>(c.zeroMode));
    d->setFillZero(static_cast<int16_t>(c.fillZero));
    d->setShift(static_cast<int16_t>(c.shift));
    // The value has to come last: the three format setters above do not redraw, while setValue
    // draws with the format in force at that moment.
    d->setValue(c.value);
    EXPECT_EQ(readDisplay(*d), QString::fromUtf8(c.shown)) << c.name;
    // The zero rule, the fill and the shift work on the text to be drawn. The property must still
    // return the original, such as the text "00" where the display is blank.
    EXPECT_EQ(d->Value(), c.value) << "the value is kept exactly as given";
}

// The value without number or text, distinct from the empty text "". It is defined ahead of the
// table because namespace-scope objects of one source file are initialised in order, and the table
// copies it.
const DegitValue kEmpty;
// clang-format off
const ShowCase kShowCases[] = {
    {"Digits beyond Keta are cut off at the left", 4, 0, 0, 0, DegitValue(12345), "2345"},
    {"Shorter values are right-aligned",          4, 0, 0, 0, DegitValue(230), " 230"},
    {"Text of digits",                             4, 0, 0, 0, DegitValue("1234"), "1234"},
    {"Characters without a form are blank",        4, 0, 0, 0, DegitValue("A1.5"), " 1 5"},
    // ZeroMode 0: zero and empty are blank, -1 stays
    {"Mode 0, number 0",   4, 0, 0, 0, DegitValue(0), "    "},
    {"Mode 0, text 0",     4, 0, 0, 0, DegitValue("0"), "    "},
    {"Mode 0, text 00",    4, 0, 0, 0, DegitValue("00"), "    "},
    {"Mode 0, empty text", 4, 0, 0, 0, DegitValue(""), "    "},
    {"Mode 0, never set",  4, 0, 0, 0, kEmpty, "    "},
    {"Mode 0, -1",         4, 0, 0, 0, DegitValue(-1), "  -1"},
    {"Mode 0, text -1",    4, 0, 0, 0, DegitValue("-1"), "  -1"},
    // ZeroMode 1: zero and empty show 0
    {"Mode 1, number 0",   4, 1, 0, 0, DegitValue(0), "   0"},
    {"Mode 1, text 00",    4, 1, 0, 0, DegitValue("00"), "   0"},
    {"Mode 1, empty text", 4, 1, 0, 0, DegitValue(""), "   0"},
    {"Mode 1, never set",  4, 1, 0, 0, kEmpty, "   0"},
    {"Mode 1, -1",         4, 1, 0, 0, DegitValue(-1), "  -1"},
    // ZeroMode 2: -1 shows 0, zero and empty are blank
    {"Mode 2, -1",         4, 2, 0, 0, DegitValue(-1), "   0"},
    {"Mode 2, text -01",   4, 2, 0, 0, DegitValue("-01"), "   0"},
    {"Mode 2, number 0",   4, 2, 0, 0, DegitValue(0), "    "},
    {"Mode 2, text 0",     4, 2, 0, 0, DegitValue("0"), "    "},
    {"Mode 2, empty text", 4, 2, 0, 0, DegitValue(""), "    "},
    // ZeroMode 3: all three show 0
    {"Mode 3, -1",         4, 3, 0, 0, DegitValue(-1), "   0"},
    {"Mode 3, number 0",   4, 3, 0, 0, DegitValue(0), "   0"},
    {"Mode 3, empty text", 4, 3, 0, 0, DegitValue(""), "   0"},
    {"Mode 3, other values stay", 4, 3, 0, 0, DegitValue(230), " 230"},
    // Negative modes apply no rule
    {"Mode -1, number 0",  4, -1, 0, 0, DegitValue(0), "   0"},
    {"Mode -1, empty",     4, -1, 0, 0, DegitValue(""), "    "},
    // A single space is no number, no zero, not empty
    {"Mode 0, space",      4, 0, 0, 0, DegitValue(" "), "    "},
    {"Mode 1, space",      4, 1, 0, 0, DegitValue(" "), "    "},
    {"Mode 2, space",      4, 2, 0, 0, DegitValue(" "), "    "},
    {"Mode 3, space",      4, 3, 0, 0, DegitValue(" "), "    "},
    // The clock texts: last two characters, never zero
    {"Clock minute _05",        2, 0, 0, 0, DegitValue("_05"), "05"},
    {"Clock hour _ 9",          2, 0, 0, 0, DegitValue("_ 9"), " 9"},
    {"Clock minute _00, mode 0", 2, 0, 0, 0, DegitValue("_00"), "00"},
    {"Clock minute _00, mode 2", 2, 2, 0, 0, DegitValue("_00"), "00"},
    {"Clock hour _ 0, mode 0",  2, 0, 0, 0, DegitValue("_ 0"), " 0"},
    {"Clock hour _ 12",         2, 3, 0, 0, DegitValue("_ 12"), "12"},
    {"Underscore lights the bottom segment", 4, 0, 0, 0, DegitValue("_05"), " _05"},
    // Fill with zeros
    {"FillZero 3, 7",           4, 0, 3, 0, DegitValue(7), " 007"},
    {"FillZero 2, -1",          4, 0, 2, 0, DegitValue(-1), " -01"},
    {"FillZero 3, numeric text", 4, 0, 3, 0, DegitValue("7"), " 007"},
    {"FillZero rounds to whole", 4, 0, 2, 0, DegitValue(2.5), "  03"},
    {"FillZero leaves a text",   4, 0, 3, 0, DegitValue("_5"), "  _5"},
    {"FillZero after the zero rule", 4, 1, 3, 0, DegitValue(""), " 000"},
    {"FillZero 4, 12345 keeps the last four", 4, 0, 4, 0, DegitValue(12345), "2345"},
    // Shift appends blanks
    {"Shift 1, 12",             4, 0, 0, 1, DegitValue(12), " 12 "},
    {"Shift 3, 1234",           4, 0, 0, 3, DegitValue(1234), "4   "},
    {"Shift 1 with fill",       4, 0, 3, 1, DegitValue(5), "005 "},
    {"Keta 1",                  1, 0, 0, 0, DegitValue(98), "8"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, DegitShows, ::testing::ValuesIn(kShowCases));

// A blank position is not an empty area: all seven segments are drawn in the unlit colour and the
// gaps keep the background. Both are checked for each of the three looks in each of the four
// sizes.
TEST_F(DegitTest, BlankPositionsShowTheUnlitEightAndTheBackgroundBetween) {
    for (int style : {0, 1, 2})
        for (int size : {0, 1, 2, 3}) {
            auto d = makeCell(4, size, style);
            d->setValue(DegitValue(0)); // blank in ZeroMode 0
            const QImage& img = d->surface();
            const SevenSegmentPainter& sp = d->segmentPainter();
            for (int p = 0; p < 4; ++p) {
                for (int s = 0; s < SevenSegmentPainter::SegmentCount; ++s)
                    EXPECT_EQ(img.pixel(sp.samplePoint(p, s)), platform::toRgb(kUnlit))
                        << "style " << style << " size " << size << " position " << p << " segment " << s;
                // The counter point lies in the cell but off the segments, so it catches a segment
                // drawn too thick or a cell filled as a whole.
                EXPECT_EQ(img.pixel(sp.counterPoint(p)), platform::toRgb(kBack));
            }
            // The two opposite corners lie outside the segments and show that the background
            // reaches the edges of the image.
            EXPECT_EQ(img.pixel(0, 0), platform::toRgb(kBack));
            EXPECT_EQ(img.pixel(img.width() - 1, img.height() - 1), platform::toRgb(kBack));
        }
}

TEST_F(DegitTest, EveryLookAndSizeShowsEveryCharacter) {
    for (int style : {0, 1, 2})
        for (int size : {0, 1, 2, 3}) {
            // Twelve positions for the twelve characters, within the Keta limit of 15. The text is
            // no number, so with ZeroMode 0 the leading 0 stays visible.
            auto d = makeCell(12, size, style);
            d->setValue(DegitValue("0123456789-_"));
            EXPECT_EQ(readDisplay(*d), "0123456789-_") << "style " << style << " size " << size;
        }
}

TEST_F(DegitTest, LitDigitsCoverTheUnlitEightExactly) {
    // A fully lit row must look the same whether the unlit colour is its own
    // or the background: then no unlit edge shows anywhere around the lit
    // segments.
    for (int style : {0, 1, 2, 7})
        for (int size : {0, 1, 2, 3}) {
            // ResetDegit(true) lights all segments of all four positions. In the second element
            // the unlit eight is painted in the background colour and so cannot be seen. A single
            // pixel of unlit colour beside a lit segment would make the two images differ.
            auto withUnlit = makeCell(4, size, style);
            withUnlit->ResetDegit(true);
            auto withoutUnlit = makeCell(4, size, style);
            withoutUnlit->setBaseForeColor(kBack);
            withoutUnlit->ResetDegit(true);
            // Guards the comparison below: two images that were both blank would not prove that
            // lit segments cover the unlit ones.
            EXPECT_EQ(readDisplay(*withUnlit), "8888");
            EXPECT_TRUE(withUnlit->surface() == withoutUnlit->surface())
                << "style " << style << " size " << size;
        }
}

// Styles 0, 1 and 2 must give three different pictures. The values 5 and -3 must give the picture
// of style 0, although the property returns them as they were set.
TEST_F(DegitTest, TheThreeLooksDifferAndOtherStylesAreTheUprightOne) {
    std::map<int, QImage> pictures;
    for (int style : {0, 1, 2, 5, -3}) {
        auto d = makeCell(4, 0, style);
        d->setValue(DegitValue(1234));
        EXPECT_EQ(d->DegitStyle(), style) << "stored as given";
        // The map keeps its own QImage, so the picture outlives the element, which is destroyed at
        // the end of each pass.
        pictures[style] = d->surface();
    }
    EXPECT_FALSE(pictures[0] == pictures[1]);
    EXPECT_FALSE(pictures[0] == pictures[2]);
    EXPECT_FALSE(pictures[1] == pictures[2]);
    EXPECT_TRUE(pictures[0] == pictures[5]);
    EXPECT_TRUE(pictures[0] == pictures[-3]);
}

TEST_F(DegitTest, ColoursComeFromTheProperties) {
    auto d = makeCell(4, 0, 1);
    d->setBackColor(0x102030);
    d->setBaseForeColor(0x405060);
    d->setDegitForeColor(0x0000FF); // red
    // A 1 is right-aligned into position 3 and lights segments b and c. There B must have the lit
    // colour, A the unlit one and the counter point the background. The components appear
    // reversed: 0x405060 gives red 60, green 50, blue 40.
    d->setValue(DegitValue(1));
    const QImage& img = d->surface();
    const SevenSegmentPainter& sp = d->segmentPainter();
    EXPECT_EQ(img.pixel(sp.samplePoint(3, SevenSegmentPainter::B)), qRgb(0xFF, 0, 0));
    EXPECT_EQ(img.pixel(sp.samplePoint(3, SevenSegmentPainter::A)), qRgb(0x60, 0x50, 0x40));
    EXPECT_EQ(img.pixel(sp.counterPoint(3)), qRgb(0x30, 0x20, 0x10));
}

// ------------------------------------------------------------- the setters

TEST_F(DegitTest, SettersApplyTheirRangeRules) {
    // One element serves all cases, so Keta carries over from one to the next. Cases whose limit
    // depends on Keta therefore set it themselves first. The case before "Keta 0" leaves it at 1,
    // which shows that the 4 comes from the rule and not from the default.
    M_Degit d;
    struct Case {
        const char* name;
        // The setter call under test, together with any preparation it needs.
        std::function<void(M_Degit&)> set;
        // Takes a pointer to a getter directly. std::function calls it on the element and widens
        // the result to int.
        std::function<int(const M_Degit&)> get;
        int expected;
    };
    auto keta4 = [](M_Degit& x) { x.setKeta(4); };
    // Two kinds of rule are at work. FillZero and Shift are limited to the nearest allowed value:
    // Shift 7 on 4 digits becomes 3. ZeroMode, Keta and DegitSize fall back to a fixed value
    // instead: Keta 16 becomes 4, not 15. Negative FillZero and ZeroMode values are kept, as is
    // any style tried here.
    const Case cases[] = {
        {"FillZero 9 on 4 digits",
         [&](M_Degit& x) {
             keta4(x);
             x.setFillZero(9);
         },
         &M_Degit::FillZero, 4},
        {"FillZero 2",
         [&](M_Degit& x) {
             keta4(x);
             x.setFillZero(2);
         },
         &M_Degit::FillZero, 2},
        {"FillZero -3 kept",
         [&](M_Degit& x) {
             keta4(x);
             x.setFillZero(-3);
         },
         &M_Degit::FillZero, -3},
        {"ZeroMode 3", [](M_Degit& x) { x.setZeroMode(3); }, &M_Degit::ZeroMode, 3},
        {"ZeroMode 4", [](M_Degit& x) { x.setZeroMode(4); }, &M_Degit::ZeroMode, 0},
        {"ZeroMode 99", [](M_Degit& x) { x.setZeroMode(99); }, &M_Degit::ZeroMode, 0},
        {"ZeroMode -1 kept", [](M_Degit& x) { x.setZeroMode(-1); }, &M_Degit::ZeroMode, -1},
        {"Shift 7 on 4 digits",
         [&](M_Degit& x) {
             keta4(x);
             x.setShift(7);
         },
         &M_Degit::Shift, 3},
        {"Shift -2",
         [&](M_Degit& x) {
             keta4(x);
             x.setShift(-2);
         },
         &M_Degit::Shift, 0},
        {"Shift 1 on 1 digit",
         [](M_Degit& x) {
             x.setKeta(1);
             x.setShift(1);
         },
         &M_Degit::Shift, 0},
        {"Keta 0", [](M_Degit& x) { x.setKeta(0); }, &M_Degit::Keta, 4},
        {"Keta 16", [](M_Degit& x) { x.setKeta(16); }, &M_Degit::Keta, 4},
        {"Keta -5", [](M_Degit& x) { x.setKeta(-5); }, &M_Degit::Keta, 4},
        {"Keta 15", [](M_Degit& x) { x.setKeta(15); }, &M_Degit::Keta, 15},
        {"DegitSize 5", [](M_Degit& x) { x.setDegitSize(5); }, &M_Degit::DegitSize, 0},
        {"DegitSize -1", [](M_Degit& x) { x.setDegitSize(-1); }, &M_Degit::DegitSize, 0},
        {"DegitSize 3", [](M_Degit& x) { x.setDegitSize(3); }, &M_Degit::DegitSize, 3},
        {"DegitStyle 9 kept", [](M_Degit& x) { x.setDegitStyle(9); }, &M_Degit::DegitStyle, 9},
    };
    for (const Case& c : cases) {
        c.set(d);
        EXPECT_EQ(c.get(d), c.expected) << c.name;
    }
}

// The width is Keta times the pitch of the size, and the height depends on the size alone. Sizes 0
// to 3 have pitches 13, 17, 19 and 11 and heights 20, 26, 29 and 15. Keta 3 in size 2 gives 3 * 19
// = 57 by 29.
TEST_F(DegitTest, KetaAndDegitSizeResizeTheElement) {
    struct Case {
        int keta, size;
        QSize expected;
    };
    // The second half of the table uses invalid values, which are replaced before the size is
    // computed. Keta 16 in size 1 counts as 4, so the width is 4 * 17 = 68.
    const Case cases[] = {
        {4, 0, {52, 20}}, {2, 1, {34, 26}},  {3, 2, {57, 29}}, {5, 3, {55, 15}},
        {0, 0, {52, 20}}, {16, 1, {68, 26}}, {2, 5, {26, 20}}, {1, -2, {13, 20}},
    };
    for (const Case& c : cases) {
        auto d = std::make_unique<M_Degit>();
        // Starts from a size that no case expects, so a setter that failed to resize would be
        // noticed.
        d->resize(200, 50);
        d->setKeta(static_cast<int16_t>(c.keta));
        d->setDegitSize(static_cast<int16_t>(c.size));
        EXPECT_EQ(d->size(), c.expected) << c.keta << " / " << c.size;
        EXPECT_EQ(d->surface().size(), c.expected);
    }
    // Each of the two resizes on its own.
    M_Degit d;
    // Keta is already 4 here, and setKeta(0) falls back to 4. The element must still return from
    // 10 by 10 to 68 by 26, so a setter may not skip the resize because its value is unchanged.
    d.setDegitSize(1);
    d.resize(10, 10);
    d.setKeta(0);
    EXPECT_EQ(d.size(), QSize(68, 26));
    d.resize(10, 10);
    d.setDegitSize(5);
    EXPECT_EQ(d.size(), QSize(52, 20));
}

TEST_F(DegitTest, WhichSettersRedraw) {
    struct Case {
        const char* name;
        std::function<void(M_Degit&)> change;
        bool redraws;
    };
    // Setters that only change the format leave the picture alone until something else redraws.
    // Drawn at once, Shift 1 would turn "  12" into " 12 " and FillZero 4 would give "0012".
    const Case cases[] = {
        {"Shift", [](M_Degit& d) { d.setShift(1); }, false},
        {"ZeroMode", [](M_Degit& d) { d.setZeroMode(1); }, false},
        {"FillZero", [](M_Degit& d) { d.setFillZero(4); }, false},
        {"UserSet", [](M_Degit& d) { d.setUserSet(false); }, false},
        {"BaseForeColor", [](M_Degit& d) { d.setBaseForeColor(0x123456); }, true},
        {"DegitForeColor", [](M_Degit& d) { d.setDegitForeColor(0x123456); }, true},
        {"BackColor", [](M_Degit& d) { d.setBackColor(0x123456); }, true},
        {"DegitStyle", [](M_Degit& d) { d.setDegitStyle(2); }, true},
        {"Keta", [](M_Degit& d) { d.setKeta(5); }, true},
        {"DegitSize", [](M_Degit& d) { d.setDegitSize(2); }, true},
        {"Value", [](M_Degit& d) { d.setValue(DegitValue(13)); }, true},
    };
    for (const Case& c : cases) {
        auto d = makeCell(4, 0, 1);
        d->setValue(DegitValue(12));
        // Has to be a copy. A reference to the surface would follow the redraw, and the comparison
        // would then find no difference.
        const QImage before = d->surface();
        c.change(*d);
        EXPECT_EQ(!(d->surface() == before), c.redraws) << c.name;
    }
}

TEST_F(DegitTest, ShiftTakesEffectAtTheNextRedraw) {
    auto d = makeCell(4, 0, 1);
    d->setValue(DegitValue(12));
    d->setShift(1);
    EXPECT_EQ(readDisplay(*d), "  12");
    // Assigning the value the element already holds must redraw as well. This is how a changed
    // format is brought to the display.
    d->setValue(d->Value());
    EXPECT_EQ(readDisplay(*d), " 12 ");
}

// Number, text and empty value are separate kinds and are not converted when stored. The text "00"
// stays text, although the zero rule treats it like the number 0.
TEST_F(DegitTest, ValueKeepsItsKind) {
    M_Degit d;
    EXPECT_TRUE(d.Value().isNumber());
    EXPECT_EQ(d.Value().number(), 0.0);
    d.setValue(DegitValue("00"));
    EXPECT_TRUE(d.Value().isText());
    EXPECT_EQ(d.Value().text(), "00");
    d.setValue(DegitValue());
    EXPECT_TRUE(d.Value().isEmptyValue());
    d.setValue(DegitValue(-1));
    EXPECT_TRUE(d.Value().isNumber());
    EXPECT_EQ(d.Value().number(), -1.0);
}

// ----------------------------------------------------------------- methods

TEST_F(DegitTest, ResetDegitLightsEverythingAndKeepsTheFormat) {
    auto d = makeCell(4, 0, 1);
    d->setShift(1);
    d->setZeroMode(0);
    d->setFillZero(2);
    d->setValue(DegitValue(5));
    // The 5 is filled to "05", one blank is appended, and the three characters are right-aligned
    // in four positions.
    ASSERT_EQ(readDisplay(*d), " 05 ");
    // With Shift 1 still in force the display would end in a blank. ResetDegit therefore has to
    // draw without the format and put it back afterwards. The value, in contrast, is replaced by a
    // text of Keta eights.
    d->ResetDegit(true);
    EXPECT_EQ(readDisplay(*d), "8888");
    EXPECT_EQ(d->Shift(), 1);
    EXPECT_EQ(d->ZeroMode(), 0);
    EXPECT_EQ(d->FillZero(), 2);
    EXPECT_EQ(d->Value(), DegitValue("8888"));

    // Switching off leaves the empty text as the value, not the earlier 5 and not the "never set"
    // value.
    d->ResetDegit(false);
    EXPECT_EQ(readDisplay(*d), "    ");
    EXPECT_EQ(d->Value(), DegitValue(""));
    EXPECT_EQ(d->Shift(), 1);

    auto clock = makeCell(2, 1, 1);
    clock->ResetDegit(true);
    EXPECT_EQ(readDisplay(*clock), "88");
}

TEST_F(DegitTest, ResetDegitRestoresTheFormatThroughTheSetters) {
    auto d = makeCell(4, 0, 1);
    // An answer holds the result, ZeroMode, Shift and FillZero, in that order. ShowSetDlg stores
    // them without limits. ResetDegit then restores them through the setters, which apply the
    // limits for Keta 4: ZeroMode 9 becomes 0, Shift 8 becomes 3 and FillZero 12 becomes 4.
    services.dialogs.digitAnswers.push_back({1, 9, 8, 12});
    d->ShowSetDlg();
    d->ResetDegit(true);
    EXPECT_EQ(readDisplay(*d), "8888");
    EXPECT_EQ(d->ZeroMode(), 0);
    EXPECT_EQ(d->Shift(), 3);
    EXPECT_EQ(d->FillZero(), 4);
}

TEST_F(DegitTest, ShowSetDlgStoresWhatTheDialogLeftAndRedraws) {
    auto d = makeCell(4, 0, 1);
    d->setValue(DegitValue(7));
    services.dialogs.digitAnswers.push_back({1, 7, 9, 12}); // out of range on purpose
    // The answer must be queued before this call. The result 1 takes over the three format values
    // exactly as given, beyond the ranges the setters would allow, and the display is redrawn at
    // once.
    EXPECT_EQ(d->ShowSetDlg(), 1);
    EXPECT_EQ(services.dialogs.digitCalls, 1);
    // The dialog is told the element's number of digits.
    EXPECT_EQ(services.dialogs.lastKeta, 4);
    EXPECT_EQ(d->ZeroMode(), 7);
    EXPECT_EQ(d->Shift(), 9);
    EXPECT_EQ(d->FillZero(), 12);
    // Shift 9 pushes everything out of the four positions.
    EXPECT_EQ(readDisplay(*d), "    ");

    // Traced for the value 7: FillZero 3 gives "007", and Shift 1 appends the blank.
    services.dialogs.digitAnswers.push_back({1, 1, 1, 3});
    EXPECT_EQ(d->ShowSetDlg(), 1);
    EXPECT_EQ(readDisplay(*d), "007 ");
}

TEST_F(DegitTest, ShowSetDlgCancelledKeepsTheFormatButStillRedraws) {
    auto d = makeCell(4, 0, 1);
    d->setValue(DegitValue(12));
    d->setShift(1); // not drawn yet
    ASSERT_EQ(readDisplay(*d), "  12");
    // With the result 0 the other three numbers must be ignored. The redraw still takes place and
    // brings the pending Shift 1 to the display.
    services.dialogs.digitAnswers.push_back({0, 3, 2, 4});
    EXPECT_EQ(d->ShowSetDlg(), 0);
    EXPECT_EQ(d->ZeroMode(), 0);
    EXPECT_EQ(d->Shift(), 1);
    EXPECT_EQ(d->FillZero(), 0);
    EXPECT_EQ(readDisplay(*d), " 12 ");

    services.dialogs.digitAnswers.push_back({2, 3, 2, 4});
    EXPECT_EQ(d->ShowSetDlg(), 2) << "the result is handed back unchanged";
}

TEST_F(DegitTest, DoubleClicksRaiseDblClickAndPressesStayWithTheElement) {
    // Counts the presses that reach the parent. Qt passes a mouse press on to the parent widget
    // when the child does not accept it, so a count of 0 shows that the element accepts its own.
    class Parent : public QWidget {
      public:
        int presses = 0;

      protected:
        void mousePressEvent(QMouseEvent*) override { ++presses; }
    } parent;
    parent.resize(100, 40);
    // Owned by the parent, which deletes it at the end of the test.
    auto* d = new M_Degit(&parent);
    d->setGeometry(10, 10, 52, 20);
    parent.show();
    QSignalSpy spy(d, &M_Degit::DblClick);
    QTest::mouseDClick(d, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QTest::mouseDClick(d, Qt::LeftButton, Qt::NoModifier, QPoint(40, 5));
    EXPECT_EQ(spy.count(), 2);
    QTest::mousePress(d, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(d, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(parent.presses, 0);
    // The element covers x from 10 to 61 and y from 10 to 29, so this point belongs to the parent
    // alone. It proves that the counter works and the 0 above means something.
    QTest::mousePress(&parent, Qt::LeftButton, Qt::NoModifier, QPoint(90, 35));
    EXPECT_EQ(parent.presses, 1) << "the parent itself still gets its own presses";
}

// --------------------------------------------------------------- lifecycle

TEST_F(DegitTest, CreationShowsOnlyTheBackgroundWithTheDefaults) {
    M_Degit d;
    EXPECT_EQ(d.BaseForeColor(), kUnlit);
    EXPECT_EQ(d.DegitForeColor(), kLit);
    EXPECT_EQ(d.BackColor(), kBack);
    EXPECT_EQ(d.FillZero(), 0);
    EXPECT_EQ(d.ZeroMode(), 0);
    EXPECT_EQ(d.Shift(), 0);
    EXPECT_EQ(d.Keta(), 4);
    EXPECT_EQ(d.DegitSize(), 0);
    EXPECT_EQ(d.DegitStyle(), 0);
    EXPECT_EQ(d.Value(), DegitValue(0));
    EXPECT_TRUE(d.UserSet());
    EXPECT_EQ(d.size(), QSize(52, 20));
    const QImage& img = d.surface();
    // Stops the test on a wrong size, because the loops below take their bounds from the image.
    ASSERT_EQ(img.size(), d.size());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(img.pixel(x, y), platform::toRgb(kBack)) << x << "," << y;
}

// Loading bypasses the setters. Keta 20, DegitSize 7, Shift 9, FillZero 12 and ZeroMode 6 would
// each be changed by their setter but must come back as stored.
TEST_F(DegitTest, LoadStoredTakesTheValuesAsTheyAreWithoutResizeOrRedraw) {
    M_Degit d;
    d.resize(52, 20);
    M_Degit::Stored s;
    s.BackColor = 0x202020;
    s.Keta = 20;
    s.DegitSize = 7;
    s.Shift = 9;
    s.FillZero = 12;
    s.ZeroMode = 6;
    s.DegitStyle = 1;
    s.Value = DegitValue("1234");
    s.UserSet = false;
    d.loadStored(s);
    EXPECT_EQ(d.Keta(), 20);
    EXPECT_EQ(d.DegitSize(), 7);
    EXPECT_EQ(d.Shift(), 9);
    EXPECT_EQ(d.FillZero(), 12);
    EXPECT_EQ(d.ZeroMode(), 6);
    EXPECT_EQ(d.Value(), DegitValue("1234"));
    EXPECT_FALSE(d.UserSet());
    EXPECT_EQ(d.size(), QSize(52, 20));
    // Nothing drawn yet: the element is its (loaded) background.
    const QImage& img = d.surface();
    // The sample points come from the shared painter for size 0 in the italic look with the
    // element's own rendering variant, which fits the unchanged 52 by 20 image.
    const SevenSegmentPainter& sp = elements::SevenSegmentPainter::shared(
        0, SevenSegmentPainter::Look::Italic, {d.charExtra(), d.degitBold()});
    // Position 3 is the last one in the image. Had the element drawn itself, its segments would
    // show the lit or unlit colour here instead of the loaded background.
    for (int s2 = 0; s2 < SevenSegmentPainter::SegmentCount; ++s2)
        EXPECT_EQ(img.pixel(sp.samplePoint(3, s2)), platform::toRgb(0x202020));
}

TEST_F(DegitTest, FareCellsLoadedFromTheLayoutDrawAtTheFirstValue) {
    M_Degit d;
    M_Degit::Stored s;
    s.Keta = 4;
    s.DegitStyle = 1;
    d.loadStored(s);
    d.setGeometry(0, 0, 52, 20);
    // Only the number of positions is checked at this point. What they show before the first value
    // is left open.
    EXPECT_EQ(readDisplay(d).size(), 4);
    d.setValue(DegitValue(230));
    EXPECT_EQ(readDisplay(d), " 230");
}

// The names of Windows 95, 98, Me and NT and the version number 4.10 give one extra pixel of
// spacing without bold. Other names, the empty one included, give bold without extra spacing.
TEST_F(DegitTest, RenderingVariantFollowsTheSystemName) {
    struct Case {
        const char* name;
        int charExtra;
        bool bold;
    };
    const Case cases[] = {
        {"Windows 95", 1, false},
        {"Windows 98", 1, false},
        {"Windows Me", 1, false},
        {"Windows NT 4.0", 1, false},
        {"Windows XP", 0, true},
        {"Windows 10 Version 22H2", 0, true},
        {"Windows Vista", 0, true},
        {"Debian GNU/Linux 12 (bookworm)", 0, true},
        {"Ubuntu 24.04 LTS", 0, true},
        {"", 0, true},
        // Whole words only, however the words are spaced.
        {"Microsoft Windows  98 SE", 1, false},
        {"Windows Mellow", 0, true},
        {"MyWindows 95", 0, true},
        {"Windows 2000", 0, true},
        {"Windows95", 0, true},
        {"Version 4.10.2222", 1, false},
    };
    for (const Case& c : cases) {
        // The name is passed in as an argument, so all systems can be tested on any one of them.
        const RenderingVariant v = elements::renderingVariantForOs(QString::fromUtf8(c.name));
        EXPECT_EQ(v.charExtra, c.charExtra) << c.name;
        EXPECT_EQ(v.bold, c.bold) << c.name;
    }
    M_Degit d;
    // The element must have picked the variant that belongs to the name reported by the platform,
    // whatever system the test runs on.
    const RenderingVariant here = elements::renderingVariantForOs(platform::GetOsInfo());
    EXPECT_EQ(d.charExtra(), here.charExtra);
    EXPECT_EQ(d.degitBold(), here.bold);
}

// ---------------------------------------------------------------- the image

TEST_F(DegitTest, SurfaceFollowsTheWidgetSize) {
    auto d = makeCell(4, 0, 1);
    // Qt holds back the resize event of a hidden widget until it is shown. Showing the element
    // first has the event delivered with the resize below.
    d->show();
    d->setValue(DegitValue(12));
    // 78 pixels are six pitches of 13, two more than Keta. The image has to take the new size and
    // contain the value again without another setValue.
    d->resize(78, 20);
    ASSERT_EQ(d->surface().size(), QSize(78, 20));
    // Still right-aligned: "12" now sits in the last two pitches of the wider
    // element, beyond the four unlit cells.
    const SevenSegmentPainter& sp = d->segmentPainter();
    const QRgb lit = platform::toRgb(kLit), back = platform::toRgb(kBack);
    const QImage& img = d->surface();
    // Position 4 holds the 1, so B is lit and A is not. Position 5 holds the 2, so G is lit and F
    // is not. The segments that are off show the background, because the unlit eights cover just
    // positions 0 to 3.
    EXPECT_EQ(img.pixel(sp.samplePoint(4, SevenSegmentPainter::B)), lit);
    EXPECT_EQ(img.pixel(sp.samplePoint(4, SevenSegmentPainter::A)), back);
    EXPECT_EQ(img.pixel(sp.samplePoint(5, SevenSegmentPainter::G)), lit);
    EXPECT_EQ(img.pixel(sp.samplePoint(5, SevenSegmentPainter::F)), back);
    // The first four positions still have their unlit eights, with nothing lit in them.
    EXPECT_EQ(readDisplay(*d), "    ");
}

TEST_F(DegitTest, PaintShowsThePersistentImageAndRendersSharplyWhenDense) {
    auto d = makeCell(4, 0, 1);
    d->setValue(DegitValue(1234));
    d->setShift(1); // not drawn: the screen must keep showing "1234"

    QPixmap normal(d->size());
    d->render(&normal);
    // QImage regards images of different formats as unequal, so the pixmap is first converted to
    // the RGB32 format of the surface.
    EXPECT_TRUE(normal.toImage().convertToFormat(QImage::Format_RGB32) == d->surface());

    QPixmap dense(d->size() * 2);
    // The ratio must be set before rendering. It makes the 104 by 40 device pixels count as 52 by
    // 20 logical ones, so the element fills the pixmap at double density.
    dense.setDevicePixelRatio(2.0);
    d->render(&dense);
    const QImage big = dense.toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(big.size(), QSize(104, 40));
    const SevenSegmentPainter& sp = d->segmentPainter();
    // The forms of the text last drawn. The dense rendering may not take the pending Shift into
    // account either, which would give "234 ".
    const char* forms[] = {"bc", "abdeg", "abcdg", "bcfg"}; // 1 2 3 4
    for (int p = 0; p < 4; ++p)
        for (int s = 0; s < SevenSegmentPainter::SegmentCount; ++s) {
            const bool on = std::strchr(forms[p], 'a' + s) != nullptr;
            // A logical pixel covers a block of 2 by 2 device pixels. The added 1 picks the lower
            // right one of the block, so logical x 5 is read at 11.
            const QPoint at = sp.samplePoint(p, s) * 2 + QPoint(1, 1);
            EXPECT_EQ(big.pixel(at), platform::toRgb(on ? kLit : kUnlit)) << p << "/" << s;
        }
    // Drawn at the finer resolution, not the logical image blown up.
    const QImage blownUp = d->surface().scaled(104, 40, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_FALSE(big == blownUp);
}

} // namespace

namespace {

// A stored Keta of 200 exceeds what setKeta accepts, while the element is only four pitches wide.
// Alignment must follow the width of the element, or the digits would be drawn far outside the
// image.
TEST_F(DegitTest, AStoredKetaWiderThanTheLayoutStillRightAligns) {
    M_Degit d;
    M_Degit::Stored s;
    s.Keta = 200;
    s.FillZero = 200;
    s.DegitStyle = 1;
    d.loadStored(s);
    d.setGeometry(0, 0, 52, 20);
    d.setValue(DegitValue(12345));
    // Padded to 201 digits, of which the element's four pitches show the last.
    EXPECT_EQ(readDisplay(d, 4), "2345");
    d.setFillZero(0); // the setter caps it at Keta
    EXPECT_EQ(d.FillZero(), 0);
}

} // namespace
