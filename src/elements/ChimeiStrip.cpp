/*
 * Keeps a wide line of dots as a list of stamps instead of pixels, and paints just the rectangle
 * asked for. stamp packs the raster into a column mask, stores equal masks once, and files the
 * stamp's index under every horizontal band it touches. render collects the bands under its region
 * and paints their stamps into one cached window, which later calls reuse or overwrite, so a
 * returned reference shows new content after the next render.
 */
#include "elements/ChimeiStrip.h"

#include <algorithm>

namespace elements::chimei {

namespace {

bool isPureBlack(QRgb p) {
    return (p & 0x00FFFFFF) == 0;
}

} // namespace

// Mixes the columns in order. Different masks may share a hash; the map still tells them apart by
// comparing the masks themselves.
std::size_t DotStrip::MaskHash::operator()(const Mask& m) const {
    std::size_t h = 1469598103934665603ull;
    for (uint32_t col : m)
        h = (h ^ col) * 1099511628211ull;
    return h;
}

DotStrip::DotStrip(int width, int height, QRgb background) : height_(height) {
    reset(width, background);
}

void DotStrip::reset(int width, QRgb background) {
    width_ = std::max(width, 0);
    background_ = background;
    stamps_.clear();
    stamps_.shrink_to_fit();
    // Rounds up so that a partly filled last band has its own list; width 0 gives no bands.
    bands_.assign(static_cast<std::size_t>((width_ + kBandPx - 1) / kBandPx), {});
    bands_.shrink_to_fit();
    // The glyphs a name uses are kept while the strip lives: a few hundred at most.
    windowValid_ = false;
}

void DotStrip::stamp(const GlyphRaster& raster, int x, int y, QRgb colour) {
    const QImage& img = raster.image();
    Mask m{};
    bool any = false;
    for (int c = 0; c < kRasterSize; ++c)
        for (int r = 0; r < kRasterSize; ++r)
            if (isPureBlack(img.pixel(c, r))) {
                // Bit r of word c is the pixel at column c, row r; 18 rows fit in 32 bits.
                m[static_cast<std::size_t>(c)] |= 1u << r;
                any = true;
            }
    // Dots that would all fall outside the strip are never seen.
    const int extent = kDotPitch * (kRasterSize - 1) + kDotSize;
    // extent is 3 * 17 + 2 = 53, so x = -53 is dropped and x = -52 still shows one pixel column. A
    // blank glyph is dropped too, and the cached window stays valid.
    if (!any || x + extent <= 0 || x >= width_ || y + extent <= 0 || y >= height_) return;
    // The id offered is the index the mask gets if it is pushed next, so ids and positions in
    // masks_ must stay in step.
    auto [it, added] = maskIds_.try_emplace(m, static_cast<uint32_t>(masks_.size()));
    if (added) masks_.push_back(m);
    const auto index = static_cast<uint32_t>(stamps_.size());
    stamps_.push_back({x, y, it->second, colour});
    // Both ends are clamped to the strip, as a stamp hanging over an edge would otherwise index
    // outside bands_.
    const int first = std::max(x, 0) / kBandPx;
    const int last = std::min(x + extent - 1, width_ - 1) / kBandPx;
    for (int b = first; b <= last; ++b)
        bands_[static_cast<std::size_t>(b)].push_back(index);
    windowValid_ = false;
}

const QImage& DotStrip::render(const QRect& wanted) const {
    const QRect region = wanted & rect();
    if (windowValid_ && region == windowRect_) return window_;
    if (window_.size() != region.size()) window_ = QImage(region.size(), QImage::Format_RGB32);
    windowRect_ = region;
    windowValid_ = true;
    window_.fill(background_);
    // Must precede the band loop: a strip of width 0 has no band 0 to read.
    if (region.isEmpty()) return window_;

    // The stamps touching the region, in the order they were drawn, so a later
    // dot covers an earlier one as on a real image.
    std::vector<uint32_t> touching;
    for (int b = region.left() / kBandPx; b <= region.right() / kBandPx; ++b) {
        const auto& band = bands_[static_cast<std::size_t>(b)];
        touching.insert(touching.end(), band.begin(), band.end());
    }
    std::sort(touching.begin(), touching.end());
    // A stamp that crosses a band border is listed in both bands; sorting has put the repeats side
    // by side.
    touching.erase(std::unique(touching.begin(), touching.end()), touching.end());

    const int left = region.left(), top = region.top();
    const int w = region.width(), h = region.height();
    for (uint32_t i : touching) {
        const Stamp& s = stamps_[i];
        const Mask& m = masks_[s.mask];
        for (int c = 0; c < kRasterSize; ++c) {
            const uint32_t col = m[static_cast<std::size_t>(c)];
            if (col == 0) continue;
            // Shifts into window coordinates: with s.x = 54 and left = 60, column 2 lands at 54 +
            // 6 - 60 = 0, and columns 0 and 1 are skipped.
            const int px = s.x + kDotPitch * c - left;
            if (px + kDotSize <= 0 || px >= w) continue;
            for (int r = 0; r < kRasterSize; ++r) {
                if (!(col & (1u << r))) continue;
                const int py = s.y + kDotPitch * r - top;
                for (int dy = 0; dy < kDotSize; ++dy) {
                    const int yy = py + dy;
                    if (yy < 0 || yy >= h) continue;
                    auto* line = reinterpret_cast<QRgb*>(window_.scanLine(yy));
                    for (int dx = 0; dx < kDotSize; ++dx) {
                        const int xx = px + dx;
                        if (xx >= 0 && xx < w) line[xx] = s.colour;
                    }
                }
            }
        }
    }
    return window_;
}

QImage DotStrip::image() const {
    QImage whole = render(rect()).copy();
    // The full strip is no window worth keeping.
    window_ = QImage();
    // windowRect_ still equals the whole strip, so without this the next render of it would return
    // the emptied image.
    windowValid_ = false;
    return whole;
}

// An estimate: vectors count by capacity, and each map entry is taken as a mask plus two pointers.
std::size_t DotStrip::bytesHeld() const {
    std::size_t n = masks_.capacity() * sizeof(Mask) + maskIds_.size() * (sizeof(Mask) + 2 * sizeof(void*)) +
                    stamps_.capacity() * sizeof(Stamp) + bands_.capacity() * sizeof(bands_[0]);
    for (const auto& b : bands_)
        n += b.capacity() * sizeof(uint32_t);
    return n + static_cast<std::size_t>(window_.sizeInBytes());
}

} // namespace elements::chimei
