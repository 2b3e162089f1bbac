// The built-in panel picture must leave every element of the panel window on the
// part of the face drawn for it: the stop-name and clock windows on grey, the
// ticket-number labels on black strips, the fare cells inside the white grid.
#include "windows/PanelPicture.h"

#include <QColor>
#include <QRect>
#include <QResource>
#include <array>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The panel window's layout of its elements.
const QRect kStopName(122, 24, 432, 56);
const std::array<QRect, 2> kClock = {QRect(472, 94, 34, 26), QRect(513, 94, 34, 26)};
constexpr std::array<int, 10> kColumnX = {49, 103, 158, 213, 268, 322, 377, 432, 486, 543};
constexpr std::array<int, 3> kLabelY = {176, 215, 254};
constexpr std::array<int, 3> kCellY = {192, 232, 271};

QRect cellRect(int c) {
    return QRect(kColumnX[(c - 1) % 10], kCellY[(c - 1) / 10], 52, 20);
}
QRect labelRect(int c) {
    return QRect(kColumnX[(c - 1) % 10], kLabelY[(c - 1) / 10], 52, 16);
}

bool isGrey(QRgb p) {
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    return std::abs(r - g) <= 8 && std::abs(g - b) <= 8 && r >= 0x38 && r <= 0xC0;
}
bool isBlack(QRgb p) {
    return qRed(p) <= 0x10 && qGreen(p) <= 0x10 && qBlue(p) <= 0x10;
}
bool isDark(QRgb p) {
    return qRed(p) <= 0x30 && qGreen(p) <= 0x30 && qBlue(p) <= 0x30;
}
bool isWhite(QRgb p) {
    return qRed(p) >= 0xE0 && qGreen(p) >= 0xE0 && qBlue(p) >= 0xE0;
}
bool isCream(QRgb p) {
    return qRed(p) >= 0xC0 && qGreen(p) >= 0xB8 && qBlue(p) >= 0x98 && qRed(p) >= qBlue(p) + 0x10;
}

// Every pixel of r satisfies test; returns the first one that does not, or -1 -1.
QPoint firstPixelNot(const QImage& image, const QRect& r, const std::function<bool(QRgb)>& test) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (!test(image.pixel(x, y))) return QPoint(x, y);
    return QPoint(-1, -1);
}

bool anyWhite(const QImage& image, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (isWhite(image.pixel(x, y))) return true;
    return false;
}

int whiteCount(const QImage& image, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += isWhite(image.pixel(x, y)) ? 1 : 0;
    return n;
}

const QPoint kNone(-1, -1);

} // namespace

TEST(PanelPicture, IsThePanelWindowsSize) {
    const QImage picture = windows::BuiltInPanelPicture();
    EXPECT_EQ(picture.size(), QSize(621, 319));
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    // Drawn once: a second call gives the same picture.
    EXPECT_EQ(windows::BuiltInPanelPicture(), picture);
}

TEST(PanelPicture, TheShippedFaceIsTheOneTheArtworkDraws) {
    // Drawn when the program was built, with the same typefaces as now.
    EXPECT_TRUE(QResource(QStringLiteral(":/windows/panel-face.rgb")).isValid());
    EXPECT_EQ(windows::BuiltInPanelPicture(), windows::DrawPanelFace());
    EXPECT_EQ(windows::BuiltInPanelPicture(2.0).size(), QSize(1242, 638));
}

TEST(PanelPicture, StopNameAndClockWindowsAreGreyWithDarkFaceAround) {
    const QImage picture = windows::BuiltInPanelPicture();
    struct Case {
        const char* name;
        QRect rect;
    };
    const Case cases[] = {{"stop name", kStopName}, {"clock hours", kClock[0]}, {"clock minutes", kClock[1]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(firstPixelNot(picture, c.rect, isGrey), kNone);
        // Just outside, the window's rim belongs to the black face.
        const QPoint outside[] = {{c.rect.left() - 1, c.rect.center().y()},
                                  {c.rect.right() + 1, c.rect.center().y()},
                                  {c.rect.center().x(), c.rect.top() - 1},
                                  {c.rect.center().x(), c.rect.bottom() + 1}};
        for (const QPoint& p : outside)
            EXPECT_TRUE(isDark(picture.pixel(p))) << p.x() << "," << p.y();
    }
}

TEST(PanelPicture, ClockWindowsShowUnlitDigitsBrighterThanTheirGround) {
    // Two unlit 8s per clock window: each 17 px digit position has lighter segment
    // pixels on the grey.
    const QImage picture = windows::BuiltInPanelPicture();
    for (const QRect& box : kClock)
        for (int d = 0; d < 2; ++d) {
            const QRect position(box.left() + d * 17, box.top(), 17, box.height());
            const QRgb ground = picture.pixel(position.topLeft());
            int lighter = 0;
            for (int y = position.top(); y <= position.bottom(); ++y)
                for (int x = position.left(); x <= position.right(); ++x)
                    lighter += qGray(picture.pixel(x, y)) > qGray(ground) + 8 ? 1 : 0;
            EXPECT_GT(lighter, 40) << "clock at " << box.left() << ", digit " << d;
        }
}

TEST(PanelPicture, LabelStripsAreBlackAndCellsGrey) {
    const QImage picture = windows::BuiltInPanelPicture();
    for (int c = 1; c <= 30; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(firstPixelNot(picture, labelRect(c), isBlack), kNone);
        EXPECT_EQ(firstPixelNot(picture, cellRect(c), isGrey), kNone);
    }
}

TEST(PanelPicture, EveryCellSitsInsideWhiteGridLines) {
    const QImage picture = windows::BuiltInPanelPicture();
    for (int c = 1; c <= 30; ++c) {
        SCOPED_TRACE(c);
        const int r = (c - 1) / 10, k = (c - 1) % 10;
        const QRect label = labelRect(c), cell = cellRect(c);
        const QRect box = label.united(cell);
        // The free pixels between this cell and its neighbours (or up to 4 px beyond
        // the outer cells) must carry a white rule along the whole side.
        const int leftEnd = k > 0 ? cellRect(c - 1).right() + 1 : box.left() - 4;
        const int rightEnd = k < 9 ? cellRect(c + 1).left() - 1 : box.right() + 4;
        const int topEnd = r > 0 ? cellRect(c - 10).bottom() + 1 : box.top() - 4;
        const int bottomEnd = r < 2 ? labelRect(c + 10).top() - 1 : box.bottom() + 4;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            EXPECT_TRUE(anyWhite(picture, QRect(QPoint(leftEnd, y), QPoint(box.left() - 1, y))))
                << "left, y " << y;
            EXPECT_TRUE(anyWhite(picture, QRect(QPoint(box.right() + 1, y), QPoint(rightEnd, y))))
                << "right, y " << y;
        }
        for (int x = box.left(); x <= box.right(); ++x) {
            EXPECT_TRUE(anyWhite(picture, QRect(QPoint(x, topEnd), QPoint(x, box.top() - 1))))
                << "top, x " << x;
            EXPECT_TRUE(anyWhite(picture, QRect(QPoint(x, box.bottom() + 1), QPoint(x, bottomEnd))))
                << "bottom, x " << x;
        }
    }
}

TEST(PanelPicture, CornersShowTheCreamBorder) {
    const QImage picture = windows::BuiltInPanelPicture();
    const int right = picture.width() - 1, bottom = picture.height() - 1;
    const QPoint corners[] = {{2, 2}, {right - 2, 2}, {2, bottom - 2}, {right - 2, bottom - 2}};
    for (const QPoint& p : corners)
        EXPECT_TRUE(isCream(picture.pixel(p))) << p.x() << "," << p.y();
    // The border runs all round: the middle of each edge is cream too, the face inside it dark.
    const QPoint edges[] = {{picture.width() / 2, 2},
                            {picture.width() / 2, bottom - 2},
                            {2, picture.height() / 2},
                            {right - 2, picture.height() / 2}};
    for (const QPoint& p : edges)
        EXPECT_TRUE(isCream(picture.pixel(p))) << p.x() << "," << p.y();
    const QPoint face[] = {{picture.width() / 2, 10}, {picture.width() / 2, bottom - 10}};
    for (const QPoint& p : face)
        EXPECT_TRUE(isDark(picture.pixel(p))) << p.x() << "," << p.y();
}

TEST(PanelPicture, PrintedCaptionsLieBesideTheElementsNotOnThem) {
    // The 次は arrow fills the strip left of the stop-name window, 運賃 runs down the
    // left of the grid, the time caption sits left of the clock; each is white print.
    const QImage picture = windows::BuiltInPanelPicture();
    const QRect arrow(8, kStopName.top(), kStopName.left() - 4 - 8, kStopName.height());
    const QRect fareColumn(20, kLabelY[0], kColumnX[0] - 4 - 20, kCellY[2] + 20 - kLabelY[0]);
    const QRect timeCaption(kClock[0].left() - 100, kClock[0].top(), 96, kClock[0].height());
    EXPECT_GT(whiteCount(picture, arrow), 300);
    EXPECT_GT(whiteCount(picture, fareColumn), 100);
    EXPECT_GT(whiteCount(picture, timeCaption), 60);
}
