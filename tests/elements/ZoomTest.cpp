// The elements shown enlarged: drawn again at the size, so dots stay squares
// of whole pixels and segment edges stay sharp, while everything the program
// reads and sets stays in logical pixels.
#include "ChimeiTestHelpers.h"
#include "Fakes.h"
#include "elements/ChimeiCtl_DX.h"
#include "elements/M_Degit.h"
#include "platform/Colors.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

using elements::ChimeiCtl_DX;
using elements::DegitValue;
using elements::M_Degit;
using elements::SevenSegmentPainter;

namespace {

constexpr uint32_t kBack = 0x202020, kUnlit = 0x505050, kLit = 0x30C0FF;

QImage rendered(QWidget& w) {
    QImage img(w.size(), QImage::Format_RGB32);
    img.fill(Qt::magenta);
    w.render(&img);
    return img;
}

std::unique_ptr<M_Degit> cell(int style, qreal zoom) {
    auto d = std::make_unique<M_Degit>();
    M_Degit::Stored s;
    s.Keta = 4;
    s.DegitSize = 0;
    s.DegitStyle = static_cast<int16_t>(style);
    s.BackColor = kBack;
    s.BaseForeColor = kUnlit;
    s.DegitForeColor = kLit;
    d->loadStored(s);
    d->setGeometry(0, 0, 52, 20);
    d->setZoom(zoom);
    d->setValue(DegitValue(QStringLiteral("8188")));
    return d;
}

class Zoom : public ::testing::TestWithParam<int> {
  protected:
    testing_support::TestServices services;
};

TEST_P(Zoom, ALitDotIsASquareOfTwiceTheZoomInDevicePixels) {
    const int z = GetParam();
    ChimeiCtl_DX c;
    c.setZoom(z);
    c.setTsugiwaMode(1);
    c.SetChimei(QStringLiteral("本町"));
    ASSERT_EQ(c.size(), QSize(432 * z, 56 * z));
    const QImage big = rendered(c);
    const QImage logical = c.visibleImage();
    // The logical picture is unchanged by the zoom; each of its pixels is a
    // z x z block of the screen, dots and gaps alike.
    ASSERT_EQ(logical.size(), QSize(432, 56));
    for (int y = 0; y < 56; ++y)
        for (int x = 0; x < 432; ++x)
            for (int dy = 0; dy < z; ++dy)
                for (int dx = 0; dx < z; ++dx)
                    ASSERT_EQ(big.pixel(z * x + dx, z * y + dy), logical.pixel(x, y)) << x << "," << y;

    // One dot on its own, measured on the screen: exactly 2z x 2z, with the
    // background on every side.
    const QRgb lit = platform::toRgb(c.ForeColor()), back = platform::toRgb(c.BackColor());
    QPoint first(-1, -1);
    for (int y = 0; y < 56 && first.x() < 0; ++y)
        for (int x = 54; x < 432 && first.x() < 0; ++x)
            if (logical.pixel(x, y) == lit) first = QPoint(x, y);
    ASSERT_GE(first.x(), 0);
    const int x0 = z * first.x(), y0 = z * first.y();
    int w = 0, h = 0;
    while (big.pixel(x0 + w, y0) == lit)
        ++w;
    while (big.pixel(x0, y0 + h) == lit)
        ++h;
    EXPECT_EQ(w, 2 * z);
    EXPECT_EQ(h, 2 * z);
    for (int i = 0; i < 2 * z; ++i) {
        EXPECT_EQ(big.pixel(x0 + i, y0 - 1), back) << "above";
        EXPECT_EQ(big.pixel(x0 - 1, y0 + i), back) << "left";
    }
    EXPECT_TRUE(chimei_test::pixelCount(big, c.ForeColor()) ==
                chimei_test::pixelCount(logical, c.ForeColor()) * z * z);
}

TEST_P(Zoom, SegmentEdgesStaySharpAndAreDrawnAtTheSize) {
    const int z = GetParam();
    for (int style : {0, 1}) { // upright; slanted, as the fare cells
        SCOPED_TRACE(style);
        auto d = cell(style, z);
        ASSERT_EQ(d->size(), QSize(52 * z, 20 * z));
        // What the program reads stays logical.
        EXPECT_EQ(d->logicalSize(), QSize(52, 20));
        EXPECT_EQ(d->surface().size(), QSize(52, 20));
        EXPECT_EQ(d->shownText(), QStringLiteral("8188"));

        const QImage big = rendered(*d);
        const SevenSegmentPainter& sp = d->segmentPainter();
        const QRgb lit = platform::toRgb(kLit), unlit = platform::toRgb(kUnlit),
                   back = platform::toRgb(kBack);
        // Every segment where it belongs, in its colour: position 1 is a "1".
        for (int p = 0; p < 4; ++p)
            for (int s = 0; s < SevenSegmentPainter::SegmentCount; ++s) {
                const bool on = p != 1 || s == SevenSegmentPainter::B || s == SevenSegmentPainter::C;
                const QPoint at = sp.samplePoint(p, s) * z + QPoint(z / 2, z / 2);
                EXPECT_EQ(big.pixel(at), on ? lit : unlit) << p << "/" << s;
            }
        // The top edge of segment a (a horizontal edge at a whole logical
        // pixel): background right above it, lit right below, nothing between.
        const QPoint a = sp.samplePoint(0, SevenSegmentPainter::A);
        const int top = static_cast<int>(sp.segmentPolygon(SevenSegmentPainter::A).boundingRect().top());
        const int x = a.x() * z + z / 2;
        for (int y = 0; y < top * z; ++y)
            EXPECT_EQ(big.pixel(x, y), back) << "row " << y;
        for (int y = top * z; y <= a.y() * z; ++y)
            EXPECT_EQ(big.pixel(x, y), lit) << "row " << y;
        if (style == 1) {
            // The slanted edges are drawn at the size, not the small picture blown up.
            const QImage blownUp =
                d->surface().scaled(d->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            EXPECT_FALSE(big == blownUp);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TwiceAndThreeTimes, Zoom, ::testing::Values(2, 3));

TEST(ZoomBack, ZoomOneIsTheLogicalPictureAgain) {
    testing_support::TestServices services;
    auto d = cell(1, 2);
    d->setZoom(1);
    EXPECT_EQ(d->size(), QSize(52, 20));
    EXPECT_TRUE(rendered(*d) == d->surface());
    // A setter that resizes (Keta) keeps the zoom.
    d->setZoom(1.5);
    d->setKeta(2);
    EXPECT_EQ(d->size(), QSize(39, 30));
    EXPECT_EQ(d->logicalSize(), QSize(26, 20));
    EXPECT_EQ(d->surface().size(), QSize(26, 20));

    ChimeiCtl_DX c;
    c.SetChimei(QStringLiteral("駅前"));
    c.setZoom(3);
    c.setZoom(1);
    EXPECT_EQ(c.size(), QSize(432, 56));
    EXPECT_TRUE(rendered(c) == c.visibleImage());
}

} // namespace
