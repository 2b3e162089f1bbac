#pragma once
// Reading the stop-name display back the way a passenger sees it: which dots
// are lit, in which colour, in which cell.
#include "elements/ChimeiCtl_DX.h"
#include "platform/Colors.h"

#include <QImage>
#include <QRect>
#include <array>
#include <functional>
#include <vector>

namespace chimei_test {

// The 18 x 18 dots of one cell whose top-left dot lies at (x, y): true where a
// 2 x 2 square of the colour is lit.
using Grid = std::array<std::array<bool, 18>, 18>; // [column][row]

inline bool pixelIs(const QImage& img, int x, int y, QRgb colour) {
    return x >= 0 && y >= 0 && x < img.width() && y < img.height() &&
           (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
}

inline Grid dotGrid(const QImage& img, int x, int y, uint32_t bbggrr) {
    const QRgb colour = platform::toRgb(bbggrr);
    Grid g{};
    for (int c = 0; c < 18; ++c)
        for (int r = 0; r < 18; ++r) {
            const int px = x + 3 * c, py = y + 3 * r;
            g[c][r] = pixelIs(img, px, py, colour) && pixelIs(img, px + 1, py, colour) &&
                      pixelIs(img, px, py + 1, colour) && pixelIs(img, px + 1, py + 1, colour);
        }
    return g;
}

inline int litCount(const Grid& g) {
    int n = 0;
    for (const auto& col : g)
        for (bool b : col)
            n += b;
    return n;
}

inline int pixelCount(const QImage& img, uint32_t bbggrr, QRect region = QRect()) {
    const QRgb colour = platform::toRgb(bbggrr);
    if (region.isNull()) region = img.rect();
    region &= img.rect();
    int n = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

// Lit dots of a colour: every dot is a 2 x 2 square.
inline int dotCount(const QImage& img, uint32_t bbggrr) {
    return pixelCount(img, bbggrr) / 4;
}

// Bounding box of the pixels in a colour inside a region (null when none).
inline QRect boundingBox(const QImage& img, uint32_t bbggrr, QRect region = QRect()) {
    const QRgb colour = platform::toRgb(bbggrr);
    if (region.isNull()) region = img.rect();
    region &= img.rect();
    QRect box;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
    return box;
}

// Indices of the 54 px cells (counted from `origin`) that hold pixels of a colour.
inline std::vector<int> cellsWithDots(const QImage& img, uint32_t bbggrr, int origin = 0) {
    std::vector<int> cells;
    for (int k = 0; origin + 54 * k < img.width(); ++k)
        if (pixelCount(img, bbggrr, QRect(origin + 54 * k, 0, 54, img.height())) > 0) cells.push_back(k);
    return cells;
}

// The dots one cell text gets from DrawDot54 on a fresh display set up by `setup`.
inline Grid cellGrid(const QString& text, const std::function<void(elements::ChimeiCtl_DX&)>& setup = {}) {
    elements::ChimeiCtl_DX ref;
    if (setup) setup(ref);
    ref.DrawDot54(0, 0, text);
    return dotGrid(ref.displayArea(), 0, 0, ref.ForeColor());
}

// Whether an image holds only the given colours (no smoothing in between).
inline bool onlyColours(const QImage& img, std::vector<uint32_t> allowed) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y) & 0xFFFFFF;
            bool ok = false;
            for (uint32_t a : allowed)
                ok = ok || p == (platform::toRgb(a) & 0xFFFFFF);
            if (!ok) return false;
        }
    return true;
}

} // namespace chimei_test
