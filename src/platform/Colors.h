#pragma once
#include <QColor>
#include <cstdint>

namespace platform {

// Colours stay 0x00BBGGRR (red in the low byte) in the program and its files;
// they become QColor only at the drawing edge.
inline QColor toQColor(uint32_t bbggrr) {
    return QColor(static_cast<int>(bbggrr & 0xFF), static_cast<int>((bbggrr >> 8) & 0xFF),
                  static_cast<int>((bbggrr >> 16) & 0xFF));
}
inline uint32_t fromQColor(const QColor& c) {
    return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
           (static_cast<uint32_t>(c.blue()) << 16);
}
inline QRgb toRgb(uint32_t bbggrr) {
    return toQColor(bbggrr).rgb();
}

} // namespace platform
