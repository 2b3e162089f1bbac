#pragma once
// How a stop name is laid out on the display: the text is cut into cells of two
// code page 932 bytes, and the number of full cells and the prefix decide where
// the first cell goes, how far apart the cells are, how wide the display area
// becomes and whether the line scrolls.
#include <QString>
#include <QStringList>

namespace elements::chimei {

constexpr int kFrameWidth = 432; // the visible window: 8 cells
constexpr int kFrameHeight = 58; // only 56 px of it lie inside the element
constexpr int kElementWidth = 432;
constexpr int kElementHeight = 56;
constexpr int kAreaTop = -1; // the display area sits one pixel up in the frame
constexpr int kAreaHeight = 56;
constexpr int kPrefixWidth = 108; // 「次は」 takes the first two cells

struct LineLayout {
    int x0 = 0;    // left edge of the name's first cell in the display area
    int pitch = 0; // distance from one cell to the next
    int areaWidth = kFrameWidth;
    bool scrolls = false;
    int startLeft = 0; // the display area's left edge before any scrolling
};

// byteLength is the code page 932 length of the whole name; prefix is whether
// 「次は」 goes in front.
LineLayout layoutLine(int byteLength, bool prefix);

// The cell texts of a name, one per two bytes (the last one a single byte when
// the length is odd). A character whose two bytes straddle two cells is drawn
// in the cell where it starts, after the half-width character before it, and the
// next cell holds only what starts in it.
QStringList cellTexts(const QString& text);

} // namespace elements::chimei
