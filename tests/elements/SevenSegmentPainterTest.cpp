// The segment painter on its own: every look, size class and rendering
// variant gives a digit that fits its cell, with seven separate segments.
#include "elements/SevenSegmentPainter.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <tuple>

using elements::RenderingVariant;
using elements::SevenSegmentPainter;

namespace {

// One parameter set of the suite. size is a size class from 0 to 3, not a pixel count; variant
// carries both the extra spacing column and the weight.
struct Geometry {
    int size;
    SevenSegmentPainter::Look look;
    RenderingVariant variant;
};

// Builds the readable test name, so {0, Italic, {1, false}} becomes "ItalicSize0Light". looks is
// indexed by the enum's number and must keep the order of Look. GoogleTest wants unique names
// without punctuation, and charExtra is not part of the name: two variants of equal weight would
// collide.
std::string nameOf(const ::testing::TestParamInfo<Geometry>& info) {
    const char* looks[] = {"Upright", "Italic", "Heavy"};
    return std::string(looks[static_cast<int>(info.param.look)]) + "Size" + std::to_string(info.param.size) +
           (info.param.variant.bold ? "Bold" : "Light");
}

// The full product: 4 sizes x 3 looks x 2 variants, 24 geometries. Bold goes with no spacing
// column, light with one.
std::vector<Geometry> allGeometries() {
    std::vector<Geometry> out;
    for (int size = 0; size < 4; ++size)
        for (auto look : {SevenSegmentPainter::Look::Upright, SevenSegmentPainter::Look::Italic,
                          SevenSegmentPainter::Look::Heavy})
            for (RenderingVariant v : {RenderingVariant{0, true}, RenderingVariant{1, false}})
                out.push_back({size, look, v});
    return out;
}

class PainterGeometry : public ::testing::TestWithParam<Geometry> {};

// Three "8"s in white on black, smoothing on as the element draws.
QImage threeEights(const SevenSegmentPainter& sp) {
    // Three cells, so that the middle digit has a neighbour on both sides.
    QImage img(sp.pitch() * 3, sp.height(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels; the black fill is what lets a test take any non-zero
    // pixel as drawn.
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    sp.drawRow(p, 3, Qt::white, QString(), 0, Qt::white);
    return img;
}

TEST_P(PainterGeometry, AnEightFitsItsCellWithTheVariantsSpacing) {
    const Geometry g = GetParam();
    const SevenSegmentPainter sp(g.size, g.look, g.variant);
    // The same pitch is expected of both variants: the light one's spacing column is taken out of
    // the cell, not added to it.
    EXPECT_EQ(sp.pitch(), SevenSegmentPainter::digitWidth(g.size));
    EXPECT_EQ(sp.height(), SevenSegmentPainter::digitHeight(g.size));
    EXPECT_EQ(sp.textWidth(QStringLiteral("1234")), 4 * sp.pitch());

    const QImage img = threeEights(sp);
    // The middle cell: what is drawn stays inside it, leaving the spacing
    // column of the light variant empty, and fills most of its height.
    int top = img.height(), bottom = -1, left = img.width(), right = -1;
    // White on black gives only greys, so red alone tells whether a pixel was touched, even by a
    // faint smoothed edge. If the middle cell stays empty, the starting extremes give negative
    // extents and the size checks below fail.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qRed(img.pixel(x, y)) > 0) {
                const int cell = x / sp.pitch();
                const int inCell = x % sp.pitch();
                // With a pitch of 13, x = 25 is column 12 of cell 1: allowed for bold (12 < 13), a
                // spill for light (12 < 12 fails).
                ASSERT_LT(inCell, sp.pitch() - g.variant.charExtra) << "spills at " << x << "," << y;
                if (cell == 1) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    left = std::min(left, inCell);
                    right = std::max(right, inCell);
                }
            }
    EXPECT_GE(left, 0);
    // Whole-number division rounds the limits down: a height of 15 needs 11 rows, a pitch of 11
    // needs 5 columns.
    EXPECT_GE(bottom - top + 1, sp.height() * 3 / 4);
    EXPECT_GE(right - left + 1, sp.pitch() / 2);
    // Neighbouring digits stay apart: no column between them is drawn on.
    bool gapFound = false;
    // Looks at the last two columns of the first cell and the first two of the second, 11 to 14
    // for a pitch of 13. One column black from top to bottom is enough, also for the slanted look.
    for (int x = sp.pitch() - 2; x <= sp.pitch() + 1 && !gapFound; ++x) {
        bool empty = true;
        for (int y = 0; y < img.height(); ++y)
            empty = empty && qRed(img.pixel(x, y)) == 0;
        gapFound = empty;
    }
    EXPECT_TRUE(gapFound);
}

TEST_P(PainterGeometry, SamplePointsLieInsideTheirOwnSegmentOnly) {
    const Geometry g = GetParam();
    const SevenSegmentPainter sp(g.size, g.look, g.variant);
    for (int s = 0; s < SevenSegmentPainter::SegmentCount; ++s) {
        // Drawing segment s alone lights its sample point fully; drawing all
        // the others leaves it dark.
        QImage alone(sp.pitch(), sp.height(), QImage::Format_RGB32), others = alone;
        alone.fill(Qt::black);
        others.fill(Qt::black);
        {
            // The inner scope ends the painter before the image's pixels are read.
            QPainter p(&alone);
            p.setRenderHint(QPainter::Antialiasing, true);
            // The default pen would also stroke the outline and light pixels outside the polygon.
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawPolygon(sp.segmentPolygon(s));
        }
        {
            QPainter p(&others);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            for (int o = 0; o < SevenSegmentPainter::SegmentCount; ++o)
                if (o != s) p.drawPolygon(sp.segmentPolygon(o));
        }
        const QPoint at = sp.samplePoint(0, s);
        // Exact white needs a pixel wholly covered by the segment, since smoothing turns partial
        // cover grey; exact black below means no other segment touches it.
        EXPECT_EQ(alone.pixel(at), qRgb(255, 255, 255))
            << "segment " << s << " at " << at.x() << "," << at.y();
        EXPECT_EQ(others.pixel(at), qRgb(0, 0, 0)) << "segment " << s;
        // Positions differ by whole pitches: at 13, the third digit's point lies 26 to the right.
        EXPECT_EQ(sp.samplePoint(2, s), at + QPoint(2 * sp.pitch(), 0));
        // The two pictures together hold all seven segments, so black in both means that none
        // reaches the counter point.
        EXPECT_EQ(others.pixel(sp.counterPoint(0)), qRgb(0, 0, 0));
        EXPECT_EQ(alone.pixel(sp.counterPoint(0)), qRgb(0, 0, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(All, PainterGeometry, ::testing::ValuesIn(allGeometries()), nameOf);

TEST(SevenSegmentPainter, LooksByStyleAndSizeClassesOutsideTheRange) {
    EXPECT_EQ(SevenSegmentPainter::lookForStyle(1), SevenSegmentPainter::Look::Italic);
    EXPECT_EQ(SevenSegmentPainter::lookForStyle(2), SevenSegmentPainter::Look::Heavy);
    // Every style tried here other than 1 and 2, negative ones included, falls back to Upright.
    for (int other : {0, 3, -1, 100})
        EXPECT_EQ(SevenSegmentPainter::lookForStyle(other), SevenSegmentPainter::Look::Upright);
    // Indexed by size class, which does not follow size: class 3 is the smallest.
    const int widths[] = {13, 17, 19, 11}, heights[] = {20, 26, 29, 15};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(SevenSegmentPainter::digitWidth(c), widths[c]);
        EXPECT_EQ(SevenSegmentPainter::digitHeight(c), heights[c]);
    }
    // A class outside 0 to 3 takes the measures of class 0, checked once above the range and once
    // below it.
    EXPECT_EQ(SevenSegmentPainter::digitWidth(7), 13);
    EXPECT_EQ(SevenSegmentPainter::digitHeight(-1), 20);
}

TEST(SevenSegmentPainter, BoldSegmentsAreHeavierThanLightOnes) {
    for (int size = 0; size < 4; ++size)
        for (auto look : {SevenSegmentPainter::Look::Upright, SevenSegmentPainter::Look::Italic,
                          SevenSegmentPainter::Look::Heavy}) {
            // Adds up brightness instead of counting pixels, so a smoothed edge weighs by its
            // cover and a small change of thickness still shows. Both variants give images of the
            // same size, which keeps the sums comparable.
            auto litPixels = [&](RenderingVariant v) {
                const QImage img = threeEights(SevenSegmentPainter(size, look, v));
                long sum = 0;
                for (int y = 0; y < img.height(); ++y)
                    for (int x = 0; x < img.width(); ++x)
                        sum += qRed(img.pixel(x, y));
                return sum;
            };
            EXPECT_GT(litPixels({0, true}), litPixels({1, false})) << size << "/" << static_cast<int>(look);
        }
}

TEST(SevenSegmentPainter, HeavyLookIsHeavierThanUpright) {
    for (int size = 0; size < 4; ++size) {
        auto litPixels = [&](SevenSegmentPainter::Look look) {
            // The variant is held at bold without spacing, so only the look can change the sum.
            const QImage img = threeEights(SevenSegmentPainter(size, look, {0, true}));
            long sum = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    sum += qRed(img.pixel(x, y));
            return sum;
        };
        EXPECT_GT(litPixels(SevenSegmentPainter::Look::Heavy), litPixels(SevenSegmentPainter::Look::Upright))
            << size;
    }
}

} // namespace
