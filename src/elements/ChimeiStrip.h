#pragma once
// The display area's persistent image, kept as what was drawn on it rather than
// as pixels: a background colour and the dots stamped from the glyph raster, in
// order. Any part of it is drawn on demand, so a name of 65,535 bytes (a strip
// 1.77 million pixels wide) holds about as little memory as a short one, and
// every pixel reads exactly as a full image of the strip would.
#include "elements/ChimeiGlyph.h"

#include <QImage>
#include <QRect>
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace elements::chimei {

class DotStrip {
  public:
    DotStrip(int width, int height, QRgb background);

    int width() const { return width_; }
    int height() const { return height_; }
    QRect rect() const { return QRect(0, 0, width_, height_); }

    // Empties the strip to the background colour (at a new width).
    void reset(int width, QRgb background);
    void fill(QRgb background) { reset(width_, background); }
    // Stamps the raster's pure-black pixels as 2 x 2 dots of colour at
    // (x + 3c, y + 3r), clipped to the strip, like GlyphRaster::stampDots on a
    // full image.
    void stamp(const GlyphRaster& raster, int x, int y, QRgb colour);

    // The pixels of a region of the strip (clipped to it). The image is the
    // strip's own buffer, good until the next call or change.
    const QImage& render(const QRect& region) const;
    // The whole strip as one image (for tests; a long name makes it large).
    QImage image() const;

    // Memory the strip holds for what is drawn on it, in bytes.
    std::size_t bytesHeld() const;

  private:
    using Mask = std::array<uint32_t, kRasterSize>; // bit r of column c: raster pixel (c, r) is black
    struct MaskHash {
        std::size_t operator()(const Mask& m) const;
    };
    struct Stamp {
        int32_t x, y;
        uint32_t mask;
        QRgb colour;
    };
    // Stamps are found by the band of columns they touch.
    static constexpr int kBandPx = 256;

    int width_;
    int height_;
    QRgb background_;
    std::vector<Mask> masks_;
    std::unordered_map<Mask, uint32_t, MaskHash> maskIds_;
    std::vector<Stamp> stamps_;
    std::vector<std::vector<uint32_t>> bands_;
    // The last region drawn, kept while nothing changes.
    mutable QImage window_;
    mutable QRect windowRect_;
    mutable bool windowValid_ = false;
};

} // namespace elements::chimei
