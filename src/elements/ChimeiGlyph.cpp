/*
 * Turns the text of one cell into dots on a larger image. GlyphRaster::draw paints with whatever
 * typeface, size, weight and top state() holds at that moment, and stampDots then copies the black
 * pixels out at dot pitch. Drawing adds to what is already on the raster, so clear must come
 * between two glyphs that should not overlap. The free functions only compute: firstCharCode
 * yields the number by which faceForFontMode picks a typeface.
 */
#include "elements/ChimeiGlyph.h"

#include "platform/Fonts.h"
#include "platform/core/Cp932.h"

#include <QFontMetrics>
#include <QPainter>

namespace elements::chimei {

namespace {

constexpr QRgb kPaper = 0xFFFFFFFF;
constexpr QRgb kInk = 0xFF000000;

// The alpha byte is masked off because an RGB32 pixel reads back as 0xFFrrggbb. 0xFF000000 passes,
// while a near-black 0xFF010101 does not.
bool isPureBlack(QRgb p) {
    return (p & 0x00FFFFFF) == 0;
}

} // namespace

GlyphRaster::GlyphRaster() : image_(kRasterSize, kRasterSize, QImage::Format_RGB32) {
    state_.face = platform::face::Gothic;
    state_.points = 14.25;
    // A new QImage has undefined pixels, and stray black ones would be stamped as dots.
    image_.fill(kPaper);
}

void GlyphRaster::clear() {
    image_.fill(kPaper);
}

void GlyphRaster::draw(const QString& text) {
    if (text.isEmpty()) return;
    const QFont font = rasterFont(state_.face, state_.points, state_.bold);
    // The baseline sits at the font's ascent, so the em box's top-left corner is
    // the raster's (0, textTop); whatever falls below row 17 is cut off.
    const int ascent = QFontMetrics(font).ascent();
    QPainter p(&image_);
    // Smoothed edges would be grey, fail isPureBlack and leave holes in the stamped glyph.
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(font);
    p.setPen(QColor::fromRgb(kInk));
    p.drawText(QPoint(0, state_.textTop + ascent), text);
}

void GlyphRaster::stampDots(QImage& target, int x, int y, QRgb colour) const {
    const int w = target.width();
    const int h = target.height();
    for (int c = 0; c < kRasterSize; ++c) {
        const int px = x + kDotPitch * c;
        // Skips only columns wholly outside. At x = -1, column 0 covers pixels -1 and 0, so it
        // stays and the inner test clips its left half.
        if (px + kDotSize <= 0 || px >= w) continue;
        for (int r = 0; r < kRasterSize; ++r) {
            if (!isPureBlack(image_.pixel(c, r))) continue;
            const int py = y + kDotPitch * r;
            for (int dy = 0; dy < kDotSize; ++dy) {
                const int yy = py + dy;
                if (yy < 0 || yy >= h) continue;
                // Writes whole 32-bit pixels, so target must have a 32-bit format.
                auto* line = reinterpret_cast<QRgb*>(target.scanLine(yy));
                for (int dx = 0; dx < kDotSize; ++dx) {
                    const int xx = px + dx;
                    if (xx >= 0 && xx < w) line[xx] = colour;
                }
            }
        }
    }
}

// For example, あ is 0x82A0: mode 2 gives Mincho and mode 3 Gothic. The -1 of an empty text lies in
// neither range.
QString faceForFontMode(int fontMode, int code) {
    using platform::face::Gothic;
    using platform::face::Mincho;
    // 0x889F is the first kanji of code page 932, and single-byte characters
    // (codes below 0x100) fall outside 0x8000-0x889E, so they go with the kanji.
    const bool nonKanji = code >= 0x8000 && code <= 0x889E;
    const bool alphanumeric = code >= 0x824F && code <= 0x829A; // ０ .. ｚ
    switch (fontMode) {
    case 1:
        return Mincho;
    case 2:
        return nonKanji ? Mincho : Gothic;
    case 3:
        return nonKanji ? Gothic : Mincho;
    case 4:
        return alphanumeric ? Gothic : Mincho;
    default:
        return Gothic;
    }
}

int firstCharCode(const QString& text) {
    if (text.isEmpty()) return -1;
    // Only the first character matters; a surrogate pair stays whole.
    const int n = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    const QByteArray bytes = platform::Cp932::encode(text.left(n));
    if (bytes.isEmpty()) return -1;
    const auto lead = static_cast<unsigned char>(bytes.at(0));
    // あ encodes as 0x82 0xA0, giving 0x82 * 256 + 0xA0 = 0x82A0. A lead byte without its trail
    // byte is returned alone.
    if (platform::Cp932::isLeadByte(lead) && bytes.size() >= 2)
        return lead * 256 + static_cast<unsigned char>(bytes.at(1));
    return lead;
}

QString horizontalForm(const QString& text) {
    if (text.size() != 1) return text;
    switch (text.at(0).unicode()) {
    case 0x4E28:
        return QStringLiteral("ー"); // 丨
    case 0xFF5C:
        return QStringLiteral("－"); // ｜
    case 0x2193:
        return QStringLiteral("→"); // ↓
    case 0x2191:
        return QStringLiteral("←"); // ↑
    default:
        return text;
    }
}

PrefixFaces prefixFaces(int tsugiwaFontMode) {
    using platform::face::Gothic;
    using platform::face::Mincho;
    switch (tsugiwaFontMode) {
    case 0:
        return {Gothic, Gothic};
    case 1:
        return {Gothic, Mincho};
    case 2:
        return {Mincho, Mincho};
    case 3:
        return {Mincho, Gothic};
    default:
        return {};
    }
}

QFont rasterFont(const QString& face, double points, bool bold) {
    QFont f = platform::makeFont(face, points, bold);
    // Replaces any style strategy makeFont set.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

} // namespace elements::chimei
