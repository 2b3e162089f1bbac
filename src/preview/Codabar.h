#pragma once
// NW-7 (Codabar), the barcode printed on Japanese bus tickets. A symbol is a
// start character (A to D), data characters (digits and - $ : / . +) and a
// stop character; each character is four bars and three spaces, each narrow or
// wide, and characters are parted by one narrow space.
#include <QString>
#include <vector>

namespace preview::codabar {

// The wide width for a narrow width and a wide/narrow ratio, in whole pixels.
int wideFor(int narrow, double ratio);

// The element widths of the symbol start + data + stop, bar first, bars and
// spaces alternating; empty when a character has no Codabar pattern or the
// start or stop is not A to D.
std::vector<int> elements(QChar start, const QString& data, QChar stop, int narrow, int wide);

// The symbol's width in pixels (0 when it cannot be encoded).
int width(QChar start, const QString& data, QChar stop, int narrow, int wide);

} // namespace preview::codabar
