/*
 * Turns a start letter, data and a stop letter into pixel widths for alternating bars and spaces.
 * Each character is looked up in one table and spread into seven widths, and one unknown character
 * empties the whole result. The total width is summed from that same list, so measuring and
 * drawing agree.
 */
#include "preview/Codabar.h"

#include <cmath>
#include <numeric>

namespace preview::codabar {

namespace {

// Seven elements per character, bar space bar space bar space bar; 1 is wide.
struct Pattern {
    char c;
    const char* wide;
};
constexpr Pattern Patterns[] = {
    {'0', "0000011"}, {'1', "0000110"}, {'2', "0001001"}, {'3', "1100000"}, {'4', "0010010"},
    {'5', "1000010"}, {'6', "0100001"}, {'7', "0100100"}, {'8', "0110000"}, {'9', "1001000"},
    {'-', "0001100"}, {'$', "0011000"}, {':', "1000101"}, {'/', "1010001"}, {'.', "1010100"},
    {'+', "0010101"}, {'A', "0011010"}, {'B', "0101001"}, {'C', "0001011"}, {'D', "0001110"},
};

const char* patternFor(QChar c) {
    for (const Pattern& p : Patterns)
        if (c == QLatin1Char(p.c)) return p.wide;
    return nullptr;
}

bool isStartStop(QChar c) {
    return c >= QLatin1Char('A') && c <= QLatin1Char('D');
}

} // namespace

// Rounds to the nearest pixel: narrow 3 at ratio 2.5 gives 8. Narrow 1 at ratio 1.4 gives 1, which
// elements() then refuses because wide must exceed narrow.
int wideFor(int narrow, double ratio) {
    return static_cast<int>(std::lround(narrow * ratio));
}

std::vector<int> elements(QChar start, const QString& data, QChar stop, int narrow, int wide) {
    if (!isStartStop(start) || !isStartStop(stop) || narrow < 1 || wide <= narrow) return {};
    const QString symbol = start + data + stop;
    std::vector<int> out;
    out.reserve(static_cast<size_t>(symbol.size()) * 8);
    for (qsizetype i = 0; i < symbol.size(); ++i) {
        // Start and stop letters only at the ends.
        if (i > 0 && i + 1 < symbol.size() && isStartStop(symbol[i])) return {};
        const char* p = patternFor(symbol[i]);
        if (!p) return {};
        // The gap takes index 7, 15 and so on, which keeps bars on even indexes across characters.
        if (i > 0) out.push_back(narrow); // the gap between characters
        for (int e = 0; e < 7; ++e)
            out.push_back(p[e] == '1' ? wide : narrow);
    }
    return out;
}

// With narrow 2 and wide 5, A1B is 23 + 20 + 23 plus two gaps of 2, so 70.
int width(QChar start, const QString& data, QChar stop, int narrow, int wide) {
    const std::vector<int> e = elements(start, data, stop, narrow, wide);
    return std::accumulate(e.begin(), e.end(), 0);
}

} // namespace preview::codabar
