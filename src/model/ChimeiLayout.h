#pragma once
// How a stop name is laid out on the display: the text is cut into cells of two
// code page 932 bytes, and the number of full cells and the prefix decide where
// the first cell goes, how far apart the cells are, how wide the display area
// becomes and whether the line scrolls. No widgets: the display draws by it, and
// the route-data tool asks it which names scroll.
#include <QString>
#include <QStringList>
#include <vector>

namespace model::chimei {

constexpr int kFrameWidth = 432; // the visible window: 8 cells
constexpr int kFrameHeight = 58; // only 56 px of it lie inside the element
constexpr int kElementWidth = 432;
constexpr int kElementHeight = 56;
constexpr int kAreaTop = -1; // the display area sits one pixel up in the frame
constexpr int kAreaHeight = 56;
constexpr int kPrefixWidth = 108; // 「次は」 takes the first two cells
constexpr int kCellPx = 54;       // one cell: 18 dots on a 3 px pitch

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

// How long one pass of a scrolling line lasts, in ms (one scroll round per
// ms): from the pass's start, the line entering at the frame's right edge,
// until it has left the frame at the left, moving Speed / 200 + (Speed div 200)
// px per round. The pause after it (ScrollStartWait) is not included. A Speed
// below 1 moves as 1, as the display raises it.
long long scrollPassMs(int areaWidth, int speed);

// What is drawn where: a text in the cell at `cell` (counted from 0), moved
// `half` half-width places (27 px) into it.
struct PlacedText {
    int cell = 0;
    int half = 0;
    QString text;
};

// A name cut into cells of two code page 932 bytes and the texts drawn in them.
// A cell that holds one double-byte character or two single-byte ones is drawn
// as one text, as the bytes give it. Where a double-byte character straddles
// two cells (it follows an odd number of half-width characters, as in
// 「白鳥台4丁目」), every character of the cells it touches is drawn on its own
// at its byte position: a half-width place further right for the second byte of
// a cell, so the straddling character shows whole across the two cells and the
// cells keep their places. Such a name whose last byte is the second half of a
// character counts that byte as a full cell in the layout (`byteLength` is one
// more than the name's), so the last character never falls off the display.
struct PlacedName {
    int byteLength = 0;
    std::vector<PlacedText> texts;
};
PlacedName placeName(const QString& text);

// How far one half-width place lies from the start of its cell.
constexpr int kHalfCellPx = 27;

} // namespace model::chimei
