#include "model/ChimeiLayout.h"

#include "platform/core/Cp932.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace model::chimei {

namespace {

// Start and pitch by the number of full cells, for short names placed about the
// middle of the free width: 0-432 px bare, 108-432 px behind the prefix.
struct Row {
    int x0Bare, pitchBare, x0Prefixed, pitchPrefixed;
};
constexpr Row kRows[] = {
    {188, 0, 242, 0},     // 1 cell (and a lone half-width character)
    {135, 108, 188, 108}, // 2
    {81, 108, 162, 81},   // 3
    {67, 81, 135, 72},    // 4
    {27, 81, 135, 54},    // 5
    {21, 66, 108, 54},    // 6
    {18, 57, 108, 54},    // 7
    {0, 54, 108, 54},     // 8 or more
};

} // namespace

LineLayout layoutLine(int byteLength, bool prefix) {
    const int cells = byteLength / 2;
    // A single half-width character has no full cell; it is placed like one
    // full-width character, so it neither lands on the prefix nor hugs the edge.
    const Row& row = kRows[std::clamp(cells, 1, 8) - 1];
    LineLayout l;
    l.x0 = prefix ? row.x0Prefixed : row.x0Bare;
    l.pitch = prefix ? row.pitchPrefixed : row.pitchBare;
    if (prefix && cells >= 7)
        l.areaWidth = ((byteLength + 4) / 2) * kCellPx;
    else if (!prefix && cells >= 8)
        l.areaWidth = cells * kCellPx;
    // The prefix counts two cells, so the line outgrows the 8-cell frame at 9.
    l.scrolls = prefix ? cells >= 7 : cells >= 9;
    l.startLeft = cells >= 9 ? kFrameWidth : 0;
    return l;
}

long long scrollPassMs(int areaWidth, int speed) {
    speed = std::max(speed, 1);
    const int whole = speed / 200;
    const double pace = whole + speed / 200.0;
    // Round n checks the position after its whole-pixel part:
    // kFrameWidth - (n - 1) * pace - whole; the pass ends at the first round
    // whose drawn edge, rounded down, is at or left of -areaWidth.
    const double distance = kFrameWidth + areaWidth - whole - 1;
    if (distance < 0) return 1;
    return static_cast<long long>(std::floor(distance / pace)) + 2;
}

PlacedName placeName(const QString& text) {
    const QByteArray bytes = platform::Cp932::encode(text);
    const int n = static_cast<int>(bytes.size());
    // The length in bytes of the character starting at each byte (0 for a
    // trail byte), so a cell can tell a trail byte from a lead byte.
    std::vector<int> lengthAt(static_cast<size_t>(n), 0);
    for (int i = 0; i < n;) {
        const bool doubleByte =
            platform::Cp932::isLeadByte(static_cast<unsigned char>(bytes.at(i))) && i + 1 < n;
        lengthAt[static_cast<size_t>(i)] = doubleByte ? 2 : 1;
        i += doubleByte ? 2 : 1;
    }
    const auto straddlesAt = [&](int i) { // a double-byte character from byte i into the next cell
        return i >= 0 && i < n && i % 2 == 1 && lengthAt[static_cast<size_t>(i)] == 2;
    };
    PlacedName placed;
    placed.byteLength = n;
    for (int first = 0, cell = 0; first < n; first += 2, ++cell) {
        if (!straddlesAt(first - 1) && !straddlesAt(first + 1)) {
            // The usual case: the cell is just its two bytes.
            placed.texts.push_back({cell, 0, platform::Cp932::decode(bytes.mid(first, 2))});
            continue;
        }
        for (int i = first; i < first + 2 && i < n; ++i) {
            const int len = lengthAt[static_cast<size_t>(i)];
            if (len == 0) continue; // the second half of the character drawn from the cell before
            placed.texts.push_back({cell, i - first, platform::Cp932::decode(bytes.mid(i, len))});
        }
    }
    if (straddlesAt(n - 2)) ++placed.byteLength;
    return placed;
}

} // namespace model::chimei
