#pragma once
// Small helpers for looking at drawn tickets: parsing a plugin written in the
// test, counting dark pixels, and reading a drawn NW-7 barcode back.
#include "model/TicketPlugin.h"

#include <QImage>
#include <QRect>
#include <gtest/gtest.h>
#include <map>

namespace preview_test {

inline model::TicketPlugin pluginFrom(const QString& text) {
    const auto r = model::TicketPlugin::parse(text.toUtf8());
    EXPECT_TRUE(r.ok()) << r.error.text().toStdString();
    return r.plugin.value_or(model::TicketPlugin{});
}

inline QString samplePath(const char* name) {
    return QStringLiteral(FIXTURES_DIR "/../../samples/plugins/") + QLatin1String(name);
}

inline bool isDark(QRgb p) {
    return qGray(p) < 110;
}

inline int darkPixels(const QImage& image, const QRect& area) {
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (isDark(image.pixel(x, y))) ++n;
    return n;
}

inline int darkPixelsOutside(const QImage& image, const std::vector<QRect>& areas) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            bool inside = false;
            for (const QRect& a : areas)
                inside = inside || a.contains(x, y);
            if (!inside && isDark(image.pixel(x, y))) ++n;
        }
    return n;
}

// Run lengths of one pixel row from its first dark pixel to its last: bar,
// space, bar, ...
inline std::vector<int> runs(const QImage& image, int y, int fromX, int toX) {
    std::vector<int> out;
    int x = fromX;
    while (x < toX && !isDark(image.pixel(x, y)))
        ++x;
    int last = toX - 1;
    while (last >= x && !isDark(image.pixel(last, y)))
        --last;
    while (x <= last) {
        const bool dark = isDark(image.pixel(x, y));
        int n = 0;
        while (x <= last && isDark(image.pixel(x, y)) == dark) {
            ++n;
            ++x;
        }
        out.push_back(n);
    }
    return out;
}

// NW-7 read as a scanner reads it: every element narrow or wide by its width,
// seven elements a character, one narrow space between characters. The
// patterns, written bar space bar space bar space bar with n narrow and w wide.
inline QString decodeCodabar(const std::vector<int>& widths) {
    static const std::map<std::string, char> patterns = {
        {"nnnnnww", '0'}, {"nnnnwwn", '1'}, {"nnnwnnw", '2'}, {"wwnnnnn", '3'}, {"nnwnnwn", '4'},
        {"wnnnnwn", '5'}, {"nwnnnnw", '6'}, {"nwnnwnn", '7'}, {"nwwnnnn", '8'}, {"wnnwnnn", '9'},
        {"nnnwwnn", '-'}, {"nnwwnnn", '$'}, {"wnnnwnw", ':'}, {"wnwnnnw", '/'}, {"wnwnwnn", '.'},
        {"nnwnwnw", '+'}, {"nnwwnwn", 'A'}, {"nwnwnnw", 'B'}, {"nnnwnww", 'C'}, {"nnnwwwn", 'D'},
    };
    if (widths.empty() || (widths.size() + 1) % 8 != 0) return QStringLiteral("?size");
    const auto [lo, hi] = std::minmax_element(widths.begin(), widths.end());
    const double threshold = (*lo + *hi) / 2.0;
    QString out;
    for (size_t c = 0; c < widths.size(); c += 8) {
        std::string p;
        for (size_t e = 0; e < 7; ++e)
            p += widths[c + e] > threshold ? 'w' : 'n';
        if (c + 7 < widths.size() && widths[c + 7] > threshold) return out + QStringLiteral("?gap");
        const auto it = patterns.find(p);
        out += it == patterns.end() ? QLatin1Char('?') : QLatin1Char(it->second);
    }
    return out;
}

} // namespace preview_test
