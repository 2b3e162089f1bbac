#include "model/PictureFile.h"

#include <cstdint>
#include <cstdlib>

namespace model {

namespace {

uint32_t le(QByteArrayView b, qsizetype at, int width) {
    uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

bool bitmapComplete(QByteArrayView b) {
    // File header (14 bytes), then the size of the information header.
    if (b.size() < 18) return false;
    const qsizetype offBits = le(b, 10, 4);
    const uint32_t infoSize = le(b, 14, 4);
    if (b.size() < 14 + static_cast<qsizetype>(infoSize)) return false;
    int64_t width = 0, height = 0;
    uint32_t bits = 0, compression = 0, imageSize = 0;
    if (infoSize == 12) { // the old core header: 16-bit sizes
        width = le(b, 18, 2);
        height = le(b, 20, 2);
        bits = le(b, 24, 2);
    } else if (infoSize >= 40) {
        width = static_cast<int32_t>(le(b, 18, 4));
        height = static_cast<int32_t>(le(b, 22, 4));
        bits = le(b, 28, 2);
        compression = le(b, 30, 4);
        imageSize = le(b, 34, 4);
    } else {
        return false;
    }
    if (height < 0) height = -height;
    // Sizes no bitmap has (they would overflow the sums below).
    if (width < 0 || width > (1 << 24) || height > (1 << 24) || bits > 64) return false;
    int64_t pixels = 0;
    // Uncompressed rows (also with bit fields) are padded to four bytes; a
    // compressed image says how long it is, when it says so.
    if (compression == 0 || compression == 3 || compression == 6)
        pixels = ((width * bits + 31) / 32) * 4 * height;
    else
        pixels = imageSize;
    return static_cast<int64_t>(b.size()) >= static_cast<int64_t>(offBits) + pixels;
}

// Skips a chain of data sub-blocks ending with a zero-length one; false when
// the data ends first.
bool skipSubBlocks(QByteArrayView b, qsizetype& at) {
    for (;;) {
        if (at >= b.size()) return false;
        const int n = static_cast<uint8_t>(b[at++]);
        if (n == 0) return true;
        at += n;
    }
}

bool gifComplete(QByteArrayView b) {
    if (b.size() < 13) return false;
    qsizetype at = 13;
    const uint8_t screenFlags = static_cast<uint8_t>(b[10]);
    if (screenFlags & 0x80) at += 3 * (qsizetype(1) << ((screenFlags & 7) + 1));
    for (;;) {
        if (at >= b.size()) return false;
        const uint8_t block = static_cast<uint8_t>(b[at++]);
        if (block == 0x3B) return true; // trailer
        if (block == 0x21) {            // extension: label, then sub-blocks
            ++at;
            if (!skipSubBlocks(b, at)) return false;
        } else if (block == 0x2C) { // image: descriptor, colour table, code size, sub-blocks
            if (at + 9 > b.size()) return false;
            const uint8_t imageFlags = static_cast<uint8_t>(b[at + 8]);
            at += 9;
            if (imageFlags & 0x80) at += 3 * (qsizetype(1) << ((imageFlags & 7) + 1));
            ++at;
            if (!skipSubBlocks(b, at)) return false;
        } else {
            return false;
        }
    }
}

bool jpegComplete(QByteArrayView b) {
    // Inside the image data a 0xFF byte is always followed by 0x00 or a restart
    // marker, so an end marker after the first scan is the real end.
    const qsizetype scan = b.indexOf(QByteArrayView("\xFF\xDA", 2));
    return scan >= 0 && b.indexOf(QByteArrayView("\xFF\xD9", 2), scan + 2) >= 0;
}

uint32_t be16(QByteArrayView b, qsizetype at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 8) | static_cast<uint8_t>(b[at + 1]);
}

QSize jpegSize(QByteArrayView b) {
    // Segments follow the start marker, each FF, its code and a big-endian length;
    // a start-of-frame segment (C0..CF but for C4, C8, CC) gives height then width.
    qsizetype at = 2;
    while (at + 4 <= b.size()) {
        if (static_cast<uint8_t>(b[at]) != 0xFF) return {};
        const uint8_t code = static_cast<uint8_t>(b[at + 1]);
        if (code == 0xFF) { // fill byte
            ++at;
            continue;
        }
        const qsizetype length = be16(b, at + 2);
        if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) {
            if (at + 9 > b.size()) return {};
            return QSize(static_cast<int>(be16(b, at + 7)), static_cast<int>(be16(b, at + 5)));
        }
        if (code == 0xDA || length < 2) return {};
        at += 2 + length;
    }
    return {};
}

} // namespace

QSize declaredPictureSize(QByteArrayView b) {
    switch (pictureKind(b)) {
    case PictureKind::Bitmap:
        if (b.size() < 26) return {};
        if (le(b, 14, 4) == 12) return QSize(static_cast<int>(le(b, 18, 2)), static_cast<int>(le(b, 20, 2)));
        return QSize(std::abs(static_cast<int32_t>(le(b, 18, 4))),
                     std::abs(static_cast<int32_t>(le(b, 22, 4))));
    case PictureKind::Gif:
        if (b.size() < 10) return {};
        return QSize(static_cast<int>(le(b, 6, 2)), static_cast<int>(le(b, 8, 2)));
    case PictureKind::Jpeg:
        return jpegSize(b);
    case PictureKind::Other:
        break;
    }
    return {};
}

PictureKind pictureKind(QByteArrayView b) {
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return PictureKind::Bitmap;
    if (b.size() >= 6 && (b.first(6) == QByteArrayView("GIF87a") || b.first(6) == QByteArrayView("GIF89a")))
        return PictureKind::Gif;
    if (b.size() >= 3 && static_cast<uint8_t>(b[0]) == 0xFF && static_cast<uint8_t>(b[1]) == 0xD8 &&
        static_cast<uint8_t>(b[2]) == 0xFF)
        return PictureKind::Jpeg;
    return PictureKind::Other;
}

bool pictureComplete(QByteArrayView b) {
    switch (pictureKind(b)) {
    case PictureKind::Bitmap:
        return bitmapComplete(b);
    case PictureKind::Gif:
        return gifComplete(b);
    case PictureKind::Jpeg:
        return jpegComplete(b);
    case PictureKind::Other:
        return false;
    }
    return false;
}

} // namespace model
